#include "app/shell/main_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace kv {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Kortiva POS"));
    setMinimumSize(1024, 600);
}

void MainWindow::maximise() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

}  // namespace kv
