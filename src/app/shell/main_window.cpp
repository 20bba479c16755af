#include "app/shell/main_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "core/ui/key_guard.h"

namespace kv {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Kortiva POS"));
    setMinimumSize(1024, 600);
    // From the start, so that a form that comes after a PIN knows when the PIN's keys were typed.
    ui::KeyGuard::followKeyboard();
}

void MainWindow::maximise() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::firstPainted, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

}  // namespace kv
