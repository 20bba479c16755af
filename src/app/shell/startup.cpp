#include "app/shell/startup.h"

#include <qcoro/qcorotimer.h>

#include "app/di/injection.h"
#include "app/shell/main_window.h"
#include "app/shell/my_app.h"
#include "core/config/app_settings.h"
#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/offline/offline_queue_service.h"
#include "core/settings/app_settings_cubit.h"
#include "core/sync/sync_scheduler.h"

namespace kv {

QCoro::Task<> startApplication(MainWindow& window) {
    // Window manager, then the maximised window.
    window.maximise();
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));  // let the window come up

    // Every service, with the request decorator on the shared HTTP client.
    configureDependencies();

    // The user's language, currency and accent; from here on translations follow this state.
    auto settings = std::make_shared<AppSettingsCubit>(sl().get<SecureStore>());
    settings->load();
    sl().registerSingleton<AppSettingsCubit>(settings);

    // The first connectivity reading; changes are watched from here on.
    sl().get<ConnectivityService>()->initialize();

    // The persisted offline write queue.
    sl().get<OfflineQueueService>()->load();

    // The server settings: branch and tenant names, the branch's language and currency offered to the
    // settings state, the branch and terminal ids. Never fails.
    sl().get<AppSettings>()->load();

    // The background sync: every 600 s and shortly after the connection returns. Not awaited.
    sl().get<SyncScheduler>()->start();

    window.setCentralWidget(new MyApp(settings));
}

}  // namespace kv
