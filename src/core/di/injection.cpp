#include "core/di/injection.h"

#include "core/connectivity/connectivity_service.h"
#include "core/di/app_module.h"
#include "core/di/service_locator.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "features/pos/data/local/database/pos_database.h"

namespace kv {

void configureDependencies() {
    auto& s = sl();
    auto module = std::make_shared<AppModule>();

    // --- Registration, in this order. E eager, L lazy, F factory. -----------------------------
    // 1 E  the local database; nothing is opened until its first statement
    s.registerEagerSingleton<PosDatabase>([] { return PosDatabase::createDefault(); });
    // 2 L  encrypted key-value store: the module's one store object
    s.registerLazySingleton<SecureStore>([module] { return module->secureStore(); });
    // 3 L  platform connectivity monitor
    s.registerLazySingleton<ConnectivityMonitor>([module] { return module->connectivityMonitor(); });
    // 9 L  printer and scale service
    s.registerLazySingleton<HardwareService>([] {
        auto store = sl().get<SecureStore>();
        return std::make_shared<HardwareServiceImpl>(std::make_unique<PrinterProfileStorage>(store),
                                                     std::make_unique<ScaleProfileStorage>(store));
    });

    // --- Background services. -----------------------------------------------------------------
    s.registerLazySingleton<ConnectivityService>(
        [] { return std::make_shared<ConnectivityService>(sl().get<ConnectivityMonitor>()); });
}

}  // namespace kv
