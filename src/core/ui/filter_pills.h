#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QHBoxLayout;

namespace kv::ui {

class Glide;

// One filter pill: a small rounded chip with its label. Chosen: the accent text in bold on a pale
// accent ground with an accent border; otherwise grey on light grey with a grey border.
class FilterPill : public QAbstractButton {
    Q_OBJECT
public:
    explicit FilterPill(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    Glide* chosen_;
};

// A row of filter pills, one chosen at a time ("All", "Low Stock (3)", …). A pill with a count
// reads its label, " (", the count and ")".
class FilterPills : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString key;
        QString label;
        std::optional<int> count;
    };

    explicit FilterPills(QWidget* parent = nullptr);

    // Replaces the pills; the chosen key stays chosen when it is still offered, else the first.
    void setOptions(std::vector<Option> options);
    void setLabel(const QString& key, const QString& label);
    void setCount(const QString& key, std::optional<int> count);
    // Chooses a pill without telling (no currentChanged).
    void setCurrent(const QString& key);
    QString current() const { return current_; }
    // The text a pill shows.
    QString pillText(const QString& key) const;
    FilterPill* pill(const QString& key) const;

Q_SIGNALS:
    // The user chose another pill.
    void currentChanged(const QString& key);

private:
    void refresh();

    std::vector<Option> options_;
    std::vector<FilterPill*> pills_;
    QString current_;
    QHBoxLayout* row_;
};

}  // namespace kv::ui
