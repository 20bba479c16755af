/*
 * Lays a page over its host's window, keeps it at the window's size through an event filter, and
 * hands the keyboard back on closing.
 */
#include "core/ui/window_page.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "core/ui/theme.h"

namespace kv::ui {

WindowPage::WindowPage(QWidget* host) : QWidget(host ? host->window() : nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    // It paints all of itself: a repaint on the page paints nothing of the screen it covers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    if (parentWidget()) parentWidget()->installEventFilter(this);
}

void WindowPage::open() {
    // Read before setFocus below, which would make the page itself the answer.
    previousFocus_ = QApplication::focusWidget();
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    setFocus();
}

bool WindowPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void WindowPage::closeEvent(QCloseEvent* event) {
    // Directly connected slots run while the page still exists; focus they set is then overridden
    // by the earlier widget, if it is still alive.
    Q_EMIT closed();
    if (previousFocus_) previousFocus_->setFocus();
    QWidget::closeEvent(event);
}

void WindowPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color(roles::surfacePage));
}

}  // namespace kv::ui
