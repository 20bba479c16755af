/*
 * Puts a widget in a frameless area that scrolls vertically, with grounds and bars styled so that
 * what lies behind shows through. scrollColumn() sets up the area and calls slimScrollBars(),
 * which clears the palette's grounds and puts the text from slimScrollBarRules() on the vertical
 * bar. The other functions also work alone on an existing view.
 */
#include "core/ui/scroll_column.h"

#include <QScrollBar>

namespace kv::ui {

QScrollArea* scrollColumn(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which matters because no horizontal bar is there
    // to reach what sticks out.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style sheet below selects by this name, so renaming the object means changing the rules
    // too.
    scroll->setObjectName(QStringLiteral("scrollColumn"));
    scroll->setStyleSheet(
        QStringLiteral("#scrollColumn, #scrollColumn > QWidget > QWidget { background: transparent; }"));
    slimScrollBars(scroll, QColor(100, 116, 139, 110));
    content->setParent(scroll);
    scroll->setWidget(content);
    return scroll;
}

void clearScrollGround(QScrollArea* area) {
    // Replaces the area's whole style sheet; one set on a scroll bar itself stays.
    area->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
}

void slimScrollBars(QAbstractScrollArea* area, const QColor& handle, int width) {
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    area->setPalette(palette);
    area->viewport()->setAutoFillBackground(false);
    area->verticalScrollBar()->setStyleSheet(slimScrollBarRules(handle, width));
}

QString slimScrollBarRules(const QColor& handle, int width) {
    const QString rgba = QStringLiteral("rgba(%1,%2,%3,%4)")
                             .arg(handle.red())
                             .arg(handle.green())
                             .arg(handle.blue())
                             .arg(handle.alpha());
    // Each arg() fills every place of the lowest marker left, so the order is width, colour,
    // radius. The margin takes 2 px of the width: a bar of 8 has a handle of 6 with radius 8 / 2 -
    // 1 = 3, half its thickness.
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: %1px; margin: 4px 2px 4px 0; }"
               "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: 32px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"
               "QScrollBar:horizontal { background: transparent; height: %1px; margin: 0 4px 2px 4px; }"
               "QScrollBar::handle:horizontal { background: %2; border-radius: %3px; min-width: 32px; }"
               "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
               "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; "
               "}")
        .arg(width)
        .arg(rgba)
        .arg(width / 2 - 1);
}

}  // namespace kv::ui
