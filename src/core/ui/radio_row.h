#pragma once

#include <QAbstractButton>
#include <QColor>

namespace kv::ui {

// One row of a list to choose one from (the installed printers): a radio mark, its text and, when
// given, a small badge at the end ("Default"); the chosen row is tinted with the highlight. A tap
// only asks: the owner chooses (setChecked).
class RadioRow : public QAbstractButton {
public:
    explicit RadioRow(const QString& text, QWidget* parent = nullptr);

    // A badge in `ink` on a faint ground of it; an empty text shows none.
    void setBadge(const QString& text, const QColor& ink);

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    QString badge_;
    QColor badgeInk_;
};

}  // namespace kv::ui
