#include "app/shell/startup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

#include <utility>
#include "app/di/injection.h"

#include "app/shell/after_database_check.h"
#include "app/shell/damage_screen.h"
#include "app/shell/main_window.h"
#include "app/shell/my_app.h"
#include "app/shell/quote_editor_wiring.h"
#include "app/startup/local_damage.h"
#include "core/config/app_settings.h"
#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/network/api_config.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_replayer.h"
#include "core/settings/app_settings_cubit.h"
#include "core/sync/sync_scheduler.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/database/pos_database.h"
#include "platform/sodium_file_store.h"

Q_LOGGING_CATEGORY(lcStartup, "kortiva.startup")

namespace kv {
namespace {

// The root view, its selling screen after the database's check before selling.
MyApp* rootView(const std::shared_ptr<AppSettingsCubit>& settings,
                const std::shared_ptr<DatabaseChecked>& checked) {
    RootScreens screens = RootScreens::standard();
    screens.sellingScreen = [checked, build = std::move(screens.sellingScreen)](QWidget* parent) -> QWidget* {
        return new AfterDatabaseCheck(checked, build, parent);
    };
    return new MyApp(settings, nullptr, std::move(screens));
}

// The steps of start-up after the user's settings, each run once whatever damage is shown between
// them.
struct StartupSteps {
    bool servicesStarted = false;
    bool databaseUsed = false;
};

// The steps that read neither the database nor its tables: they come before the root view.
void startServices(StartupSteps& steps) {
    if (std::exchange(steps.servicesStarted, true)) return;
    // The first connectivity reading; changes are watched from here on.
    sl().get<ConnectivityService>()->initialize();

    // The persisted offline write queue.
    sl().get<OfflineQueueService>()->load();
}

// The steps that use the database, once its check before selling has passed.
void startDatabaseWork(StartupSteps& steps) {
    if (std::exchange(steps.databaseUsed, true)) return;
    // The server settings: branch and tenant names, the branch's language and currency offered to the
    // settings state, the branch and terminal ids. Never fails.
    sl().get<AppSettings>()->load();

    // The background sync: every 600 s and shortly after the connection returns. Not awaited.
    sl().get<SyncScheduler>()->start();

    // The writes left in the queue go now, and from here on whenever the back office answers again.
    sl().get<QueueReplayer>()->start();

    // What the quote editor takes from the catalogue, the customers and the printed documents.
    registerQuoteEditorServices();

    // The catalogue's search index takes seconds to build at a large catalogue: made from here, on
    // a worker, while the cashier signs in, rather than once the selling screen opens.
    sl().get<PosRepository>();
}

// Looks at the store here and at the database on a worker: the database's checks read much of the
// file (the whole check a second or more at a million products), so the window paints and stays
// responsive meanwhile.
QCoro::Task<std::vector<LocalDamage>> lookForDamage(DatabaseCheck checkDatabase) {
    auto store = sl().get<SecureStore>();
    StoreFiles files;
    if (const auto sealed = std::dynamic_pointer_cast<SodiumFileStore>(store)) {
        files = {sealed->dataFile(), sealed->keyFile()};
    }
    const QString path = sl().get<PosDatabase>()->path();
    auto checking = QtConcurrent::run([checkDatabase, path] { return checkDatabase(path); });
    const db::DatabaseFileCheck database = co_await checking;
    co_return findLocalDamage(*store, files, database);
}

struct Start {
    MainWindow& window;
    std::shared_ptr<AppSettingsCubit> settings;
    DatabaseCheck checkWhole;
    std::function<void()> restart;
    std::shared_ptr<StartupSteps> steps = std::make_shared<StartupSteps>();
};

QCoro::Task<bool> showDamage(Start start, DatabaseCheck checkDatabase);

// Another look after the user dealt with the damage: the whole check; start-up goes on once nothing
// is damaged, the database in use before the root view shows.
QCoro::Task<> lookAgain(Start start) {
    // Named before the co_await: g++ 12 destroys a temporary made inside a co_await expression twice.
    auto looking = showDamage(start, start.checkWhole);
    if (co_await looking) co_return;
    startServices(*start.steps);
    startDatabaseWork(*start.steps);
    auto checked = std::make_shared<DatabaseChecked>();
    checked->pass();
    start.window.setCentralWidget(rootView(start.settings, checked));
}

// Shows what is damaged instead of a terminal that would look normal and fail; gives whether it
// did. Each answer of the screen looks again, and start-up goes on once nothing is damaged.
QCoro::Task<bool> showDamage(Start start, DatabaseCheck checkDatabase) {
    auto looking = lookForDamage(checkDatabase);
    const std::vector<LocalDamage> damage = co_await looking;
    if (damage.empty()) co_return false;
    for (const auto& d : damage) {
        qCCritical(lcStartup).noquote() << "local damage:" << d.file << ":" << d.finding;
    }
    // Later, from the event loop: the screen that asks is replaced by what follows.
    auto again = [start] {
        QMetaObject::invokeMethod(
            qApp, [start] { lookAgain(start); }, Qt::QueuedConnection);
    };
    const QString database = sl().get<PosDatabase>()->path();
    // Once the terminal has used the database (the damage was found by the whole check, while
    // selling), its connections hold the file: set aside, it is left by starting the program again.
    const bool inUse = start.steps->databaseUsed;
    start.window.setCentralWidget(
        new DamageScreen(damage, {.checkAgain = again,
                                  .setAsideDatabase =
                                      [database, inUse, restart = start.restart] {
                                          if (db::setAsideDatabaseFile(database).isEmpty()) return false;
                                          if (inUse) restart();
                                          return true;
                                      },
                                  .serverAddress = ApiConfig::baseUrl()}));
    co_return true;
}

}  // namespace

QCoro::Task<> startApplication(MainWindow& window, DatabaseCheck checkDatabase,
                               DatabaseCheck checkBeforeSelling, DatabaseCheck checkWhole,
                               std::function<void()> restart) {
    // Window manager, then the maximised window, painted before anything else is done: registering
    // the services and reading the settings would otherwise come first. A window that gets no paint
    // (nothing shows it) is not waited for long.
    window.maximise();
    if (!window.hasPainted()) {
        auto painted = qCoro(&window, &MainWindow::firstPainted, std::chrono::milliseconds(500));
        co_await painted;
    }

    // Every service, with the request decorator on the shared HTTP client.
    configureDependencies();

    // The user's language, currency and accent; from here on translations follow this state.
    auto settings = std::make_shared<AppSettingsCubit>(sl().get<SecureStore>());
    settings->load();
    sl().registerSingleton<AppSettingsCubit>(settings);

    // A damaged store or database is shown, in the user's language, before anything uses it: first
    // what opening the database reads, then, with the user selection on screen, what a sale needs.
    const Start start{
        .window = window, .settings = settings, .checkWhole = checkWhole, .restart = std::move(restart)};
    auto looking = showDamage(start, std::move(checkDatabase));
    if (co_await looking) co_return;

    startServices(*start.steps);
    auto checked = std::make_shared<DatabaseChecked>();
    window.setCentralWidget(rootView(settings, checked));

    auto lookingBeforeSelling = showDamage(start, std::move(checkBeforeSelling));
    if (co_await lookingBeforeSelling) co_return;
    startDatabaseWork(*start.steps);
    checked->pass();

    // The rest of the file while the terminal is in use: its damage ends on the damage screen too.
    auto lookingAtAll = showDamage(start, std::move(checkWhole));
    co_await lookingAtAll;
}

namespace {
bool gRestart = false;
}

void requestRestart() {
    gRestart = true;
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool restartRequested() {
    return gRestart;
}

}  // namespace kv
