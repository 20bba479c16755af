// Kortiva POS: the terminal application.
//
//   kortiva-pos                 starts the terminal
//   kortiva-pos provision ...   stores this terminal's record and server address (see --help)
#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>

#include <qcoro/qcorotask.h>

#include "core/shell/main_window.h"
#include "core/shell/startup.h"

namespace {

// Runs start-up; if a step fails, the window says so instead of staying blank.
QCoro::Task<> start(kv::MainWindow& window) {
    QString failure;
    try {
        co_await kv::startApplication(window);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty()) co_return;
    qCritical("start-up failed: %s", qUtf8Printable(failure));
    auto* label = new QLabel(QStringLiteral("Kortiva POS could not start.\n\n%1").arg(failure));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(48);
    window.setCentralWidget(label);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kortiva"));
    QApplication::setApplicationName(QStringLiteral("kortiva-pos"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kortiva POS"));

    kv::MainWindow window;
    auto startup = start(window);
    return app.exec();
}
