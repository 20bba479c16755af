/*
 * Covers the parent window with a child filled in one colour: the constructor sizes, shows and
 * raises it, so creating it is enough, and an event filter on the window keeps its size in step.
 */
#include "features/auth/presentation/widgets/modal_barrier.h"

#include <QEvent>
#include <QPainter>

namespace kv {

ModalBarrier::ModalBarrier(QWidget* window, QColor color) : QWidget(window), color_(std::move(color)) {
    setObjectName(QStringLiteral("ModalBarrier"));
    setGeometry(window->rect());
    window->installEventFilter(this);
    show();
    raise();
}

void ModalBarrier::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), color_);
}

bool ModalBarrier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace kv
