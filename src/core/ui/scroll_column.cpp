#include "core/ui/scroll_column.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kv::ui {

QScrollArea* scrollColumn(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("scrollColumn"));
    scroll->setStyleSheet(
        QStringLiteral("#scrollColumn, #scrollColumn > QWidget > QWidget { background: transparent; }"));
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 4px 2px 4px 0; }"
        "QScrollBar::handle:vertical { background: rgba(100,116,139,110); border-radius: 3px; min-height: "
        "32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    content->setParent(scroll);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace kv::ui
