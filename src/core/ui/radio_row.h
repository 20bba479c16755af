#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>
#include <string_view>
#include <vector>

#include "core/ui/row_list.h"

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

// A list of radio rows to choose one from, in a row list (its spinner, its placeholder): a tap
// checks its row alone and tells `chosen` with the row's key.
class RadioList : public RowList {
    Q_OBJECT
public:
    struct Choice {
        QString key;
        QString text;
        QString badge;  // empty: none
        QColor badgeInk;
    };

    explicit RadioList(QWidget* parent = nullptr);

    // Shows a row per choice, the one whose key is `chosen` checked; without choices, the
    // placeholder.
    void setChoices(const std::vector<Choice>& choices, const std::optional<QString>& chosen,
                    std::string_view emptyIcon, const QString& emptyText);
    // The rows on screen, in list order.
    std::vector<QAbstractButton*> buttons() const;

Q_SIGNALS:
    void chosen(const QString& key);
};

}  // namespace kv::ui
