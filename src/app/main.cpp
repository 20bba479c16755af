// Kortiva POS: the terminal application.
//
//   kortiva-pos                 starts the terminal
//   kortiva-pos provision ...   stores this terminal's record and server address (see --help)
#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/shell/main_window.h"
#include "app/shell/paint_stamp.h"
#include "app/shell/startup.h"
#include "core/cache/local_json_cache.h"
#include "core/database/database_lock.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/ui/labels.h"
#include "features/database/pos_database.h"
#include "features/device/provisioning.h"
#include "platform/process_guard.h"
#include "platform/sodium_file_store.h"

namespace {

void nameApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Kortiva"));
    QCoreApplication::setApplicationName(QStringLiteral("kortiva-pos"));
}

// `kortiva-pos provision`: no window, so it also runs on a machine without a display.
int provision(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    nameApplication();
    QTextStream in(stdin), out(stdout), err(stderr);
    try {
        auto store = kv::SodiumFileStore::openDefault();
        return kv::runProvisionCommand(app.arguments().mid(2), in, out, err, *store);
    } catch (const kv::SecureStoreError& e) {
        err << "The terminal's encrypted store cannot be used: " << e.what() << Qt::endl;
        return 1;
    }
}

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
    //% "Kortiva POS could not start."
    auto* label = new kv::ui::PlainLabel(kv::tr("startup_failed") + QStringLiteral("\n\n") +
                                         kv::ui::wrappableText(failure));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(48);
    window.setCentralWidget(label);
}

// The terminal, until its window closes (or it asks to start again).
int runTerminal(int argc, char** argv) {
    QApplication app(argc, argv);
    nameApplication();
    QApplication::setApplicationDisplayName(QStringLiteral("Kortiva POS"));

    // The services (the HTTP client, timers, the database) are Qt objects and need the application
    // object: the locator lets them go before it, after the window.
    struct ResetLocator {
        ~ResetLocator() { kv::sl().reset(); }
    } resetLocator;

    // One terminal at a time on this profile's database: a second one says so and leaves before it
    // touches anything.
    QString refusal;
    const auto databaseLock = kv::db::DatabaseLock::acquire(kv::PosDatabase::defaultPath(), &refusal);
    if (!databaseLock) {
        QTextStream(stderr) << refusal << Qt::endl;
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
            // The lock's words name a file and a process: shown as typed, never read as markup.
            QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                            kv::ui::boundedText(refusal));
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        return 2;
    }

    kv::MainWindow window;
    kv::stampFirstPaint(window);
    auto startup = start(window);
    const int code = app.exec();
    // A change of an offline copy made just before quitting reaches its file before the process goes.
    kv::LocalJsonCache::finishWrites(10000);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything reads a secret: no core dump, and no other process of this user, may ever see
    // this process's memory (the token, the PINs, the store's key).
    if (!kv::keepSecretsOutOfCoreDumps()) std::fputs("warning: core dumps could not be turned off\n", stderr);
    // Whatever the terminal makes (the database and its journals, the store, lists, settings, lock
    // and temporary files) is private to the user running it, whatever the umask it was given.
    ::umask(077);
    if (argc > 1 && std::strcmp(argv[1], "provision") == 0) return provision(argc, argv);

    // The arguments as given (the application object takes its own out of argv).
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    const int code = runTerminal(argc, argv);
    if (!kv::restartRequested()) return code;
    // Everything let go of (the window, the services, the database and its lock): the program again.
    ::execv("/proc/self/exe", arguments.data());
    std::perror("kortiva-pos could not start again");
    return 1;
}
