#include "app/di/injection.h"

#include "app/di/app_module.h"
#include "core/config/app_settings.h"
#include "core/connectivity/connectivity_service.h"
#include "core/di/registry_table.h"
#include "core/di/service_locator.h"
#include "core/images/product_image_cache.h"
#include "core/network/http_client.h"
#include "core/network/network_info.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_replayer.h"
#include "core/sync/sync_scheduler.h"
#include "features/auth/auth_module.h"
#include "features/catalog/catalog_module.h"
#include "features/database/database_module.h"
#include "features/device/data/device_local_data_source.h"
#include "features/device/device_module.h"
#include "features/orders/orders_module.h"
#include "features/purchases/purchases_module.h"
#include "features/sales/sales_module.h"
#include "features/selling/selling_module.h"
#include "features/sync/data/pos_sync_steps.h"
#include "features/sync/sync_module.h"
#include "features/units/units_module.h"

namespace kv {

void registerAppServices(RegistryTable& t, std::shared_ptr<AppModule> module) {
    // --- Registry rows. E eager, L lazy, F factory. ----------------------------------------------
    // 2 L  encrypted key-value store: the module's one store object
    t.lazy<SecureStore>(2, [module] { return module->secureStore(); });
    // 3 L  platform connectivity monitor
    t.lazy<ConnectivityMonitor>(3, [module] { return module->connectivityMonitor(); });
    // 4 L  the shared HTTP client, its base address and time-outs from the settings file
    t.lazy<HttpClient>(4, [module] { return module->httpClient(); });
    // 30 L network information
    t.lazy<NetworkInfo>(30, [] {
        sl().get<ConnectivityMonitor>();
        return std::make_shared<NetworkInfoImpl>();
    });
    // 38 E server settings, "DH" and "en" until loaded (builds the sync repository and what it needs)
    t.eager<AppSettings>(38, [] {
        return std::make_shared<AppSettings>(sl().get<SyncRepository>(), sl().get<DeviceLocalDataSource>());
    });

    // --- Background services. ---------------------------------------------------------------------
    t.lazy<ConnectivityService>(RegistryTable::kBackground, [] {
        return std::make_shared<ConnectivityService>(sl().get<ConnectivityMonitor>());
    });
    t.lazy<OfflineQueueService>(RegistryTable::kBackground, [] {
        auto queue = std::make_shared<OfflineQueueService>(sl().get<HttpClient>(), systemClock());
        // Passwords and PINs of queued staff writes stay in the encrypted store, not in the queue file.
        queue->setSecretStore(sl().get<SecureStore>());
        return queue;
    });
    // Sends the queue whenever the back office answers again, at start and on a backing-off timer.
    t.lazy<QueueReplayer>(RegistryTable::kBackground, [] {
        return std::make_shared<QueueReplayer>(sl().get<OfflineQueueService>(), sl().get<HttpClient>(),
                                               systemClock());
    });
    // Product and category pictures, through the shared client, kept in memory for every view.
    t.lazy<ProductImageCache>(RegistryTable::kBackground,
                              [] { return std::make_shared<ProductImageCache>(sl().get<HttpClient>()); });
    // The sync feature's catalogue pull and order push, every 600 s and after the connection returns.
    t.lazy<SyncScheduler>(RegistryTable::kBackground, [] {
        return std::make_shared<SyncScheduler>(
            std::make_shared<PosSyncSteps>(sl().get<SyncRepository>(), sl().get<SecureStore>()),
            sl().get<ConnectivityService>());
    });
}

void configureDependencies() {
    RegistryTable table;
    registerAppServices(table, std::make_shared<AppModule>());
    registerDevice(table);
    registerAuth(table);
    registerDatabase(table);
    registerCatalog(table);
    registerOrders(table);
    registerSync(table);
    registerSelling(table);
    registerSales(table);
    registerPurchases(table);
    registerUnits(table);
    table.registerAll(sl());
}

}  // namespace kv
