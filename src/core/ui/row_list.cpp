/*
 * Builds one column of rows as the load area's content, swaps the widgets in it on setRows(), and
 * reports rows or placeholder text only in the mode that shows them.
 */
#include "core/ui/row_list.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/ui/labels.h"
#include "core/ui/scroll_column.h"

namespace kv::ui {
namespace {

QWidget* columnBox(int spacing, bool scrolls) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return scrolls ? scrollColumn(box, nullptr) : box;
}

}  // namespace

RowList::RowList(QWidget* parent, int spacing, bool scrolls) : LoadArea(columnBox(spacing, scrolls), parent) {
    // When the list scrolls, content() is the scroll area and the box is the widget inside it. The
    // casts rely on what columnBox() built for the same flag.
    QWidget* box = scrolls ? static_cast<QScrollArea*>(content())->widget() : content();
    column_ = static_cast<QVBoxLayout*>(box->layout());
    setFitsShownPage(!scrolls);
}

void RowList::setRows(const QList<QWidget*>& rows, std::string_view emptyIcon, const QString& emptyText) {
    clearLayout(column_);
    if (rows.isEmpty()) {
        showEmpty(emptyIcon, emptyText);
        return;
    }
    for (QWidget* row : rows) column_->addWidget(row);
    // The stretch takes the spare height. It is a layout item without a widget, so rows() skips
    // it: with three rows count() is 4 and three widgets come back.
    column_->addStretch(1);
    showContent();
}

QList<QWidget*> RowList::rows() const {
    QList<QWidget*> rows;
    if (mode() != Mode::content) return rows;
    for (int i = 0; i < column_->count(); ++i) {
        if (QWidget* w = column_->itemAt(i)->widget()) rows << w;
    }
    return rows;
}

QString RowList::message() const {
    return mode() == Mode::empty ? placeholder()->text() : QString();
}

}  // namespace kv::ui
