/*
 * Gives a table view its row height, selection and header behaviour once, at construction, and its
 * colours through a style sheet built from the current colour scheme. The sheet is built again on
 * each palette change, so new colours reach a table that is already on screen. Column widths are
 * set on the header by index, so the model with those columns must be in place before
 * setColumnWidths is called.
 */
#include "core/ui/data_table.h"

#include <QEvent>
#include <QHeaderView>

#include "core/ui/painting.h"
#include "core/ui/scroll_column.h"
#include "core/ui/theme.h"

namespace kv::ui {

DataTable::DataTable(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("dataTable"));
    setShowGrid(false);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    // The last column fills the room left over, even when setColumnWidths gave it a width.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    horizontalHeader()->setMinimumHeight(kRowHeight);
    restyle();
}

void DataTable::setColumnWidths(const QList<int>& widths) {
    for (int c = 0; c < widths.size(); ++c) {
        // For {200, 0}, column 0 starts at 200 px and can be dragged, while column 1 takes the
        // rest.
        if (widths[c] > 0) {
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
            setColumnWidth(c, widths[c]);
        } else {
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
}

void DataTable::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) restyle();
    QTableView::changeEvent(event);
}

void DataTable::restyle() {
    const ColorScheme& s = currentScheme();
    // The five colour names fill %1 to %5 in one call, then the radius takes %6, the lowest marker
    // left. The scroll bar rules are appended after that, so their text is not searched for
    // markers.
    const QString sheet =
        QStringLiteral(
            "QTableView { border: 1px solid %1; border-radius: %6px; background: white; "
            "alternate-background-color: %2; selection-background-color: %3; "
            "selection-color: %4; }"
            "QTableView::item { padding: 0 12px; border: none; }"
            "QHeaderView::section { background: %2; color: %5; border: none; "
            "border-bottom: 1px solid %1; padding: 0 12px; font-weight: 600; }")
            .arg(s.outlineVariant.name(), s.surfaceContainer.name(), s.primaryContainer.name(),
                 s.onPrimaryContainer.name(), s.onSurfaceVariant.name())
            .arg(tokens::radius::md) +
        slimScrollBarRules(withOpacity(s.onSurfaceVariant, 110.0 / 255), 10);
    // Setting a style sheet changes the palette, which brings us back here: only a new look is set.
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

}  // namespace kv::ui
