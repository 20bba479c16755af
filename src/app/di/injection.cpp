#include "app/di/injection.h"

#include "app/di/app_module.h"
#include "core/config/app_settings.h"
#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/network/network_info.h"
#include "core/offline/offline_queue_service.h"
#include "core/sync/sync_scheduler.h"
#include "features/auth/data/auth_local_data_source_impl.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/device/data/auth_interceptor.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "features/pos/data/datasources/order_local_data_source.h"
#include "features/pos/data/datasources/order_remote_data_source.h"
#include "features/pos/data/datasources/remote/category_remote_data_source.h"
#include "features/pos/data/datasources/remote/product_remote_data_source.h"
#include "features/pos/data/datasources/remote/shift_remote_data_source.h"
#include "features/pos/data/datasources/remote/stock_remote_data_source.h"
#include "features/pos/data/datasources/remote/unit_remote_data_source.h"
#include "features/pos/data/datasources/remote/user_remote_data_source.h"
#include "features/pos/data/local/database/pos_database.h"
#include "features/pos/data/repositories/catalog/pos_repository_impl.h"
#include "features/pos/data/repositories/customer_repository_impl.h"
#include "features/pos/data/repositories/order_repository_impl.h"
#include "features/pos/data/repositories/shift_repository_impl.h"
#include "features/pos/data/sync/pos_sync_steps.h"
#include "features/pos/data/sync/sync_repository_impl.h"
#include "features/pos/presentation/bloc/sync_bloc.h"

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
    // 4 L  the shared HTTP client, its base address and time-outs from the settings file
    s.registerLazySingleton<HttpClient>([module] { return module->httpClient(); });
    // 5 L  the stored terminal record
    s.registerLazySingleton<DeviceLocalDataSource>(
        [] { return std::make_shared<DeviceLocalDataSourceImpl>(sl().get<SecureStore>()); });
    // 6 L  customers
    s.registerLazySingleton<CustomerRepository>(
        [] { return std::make_shared<CustomerRepositoryImpl>(sl().get<PosDatabase>()); });
    // 8 L  orders' local source (holds nothing)
    s.registerLazySingleton<OrderLocalDataSource>(
        [] { return std::make_shared<OrderLocalDataSourceImpl>(); });
    // 9 L  printer and scale service
    s.registerLazySingleton<HardwareService>([] {
        auto store = sl().get<SecureStore>();
        return std::make_shared<HardwareServiceImpl>(std::make_unique<PrinterProfileStorage>(store),
                                                     std::make_unique<ScaleProfileStorage>(store));
    });

    // 10 F the shift endpoints
    s.registerFactory<ShiftRemoteDataSource>(
        [] { return std::make_shared<ShiftRemoteDataSource>(sl().get<HttpClient>()); });
    // 13-17 L the catalogue, stock, unit and staff endpoints
    s.registerLazySingleton<CategoryRemoteDataSource>(
        [] { return std::make_shared<CategoryRemoteDataSourceImpl>(sl().get<HttpClient>()); });
    s.registerLazySingleton<ProductRemoteDataSource>(
        [] { return std::make_shared<ProductRemoteDataSourceImpl>(sl().get<HttpClient>()); });
    s.registerLazySingleton<StockRemoteDataSource>(
        [] { return std::make_shared<StockRemoteDataSourceImpl>(sl().get<HttpClient>()); });
    s.registerLazySingleton<UnitRemoteDataSource>(
        [] { return std::make_shared<UnitRemoteDataSourceImpl>(sl().get<HttpClient>()); });
    s.registerLazySingleton<UserRemoteDataSource>(
        [] { return std::make_shared<UserRemoteDataSourceImpl>(sl().get<HttpClient>()); });
    // 21 L orders
    s.registerLazySingleton<OrderRepository>(
        [] { return std::make_shared<OrderRepositoryImpl>(sl().get<PosDatabase>()); });
    // 24 L orders' remote source (holds nothing)
    s.registerLazySingleton<OrderRemoteDataSource>([] {
        sl().get<HttpClient>();
        return std::make_shared<OrderRemoteDataSourceImpl>();
    });
    // 25 L the cached user list and the signed-in user
    s.registerLazySingleton<AuthLocalDataSource>(
        [] { return std::make_shared<AuthLocalDataSourceImpl>(sl().get<SecureStore>()); });
    // 27 F register shifts: local first, then the server
    s.registerFactory<ShiftRepository>([] {
        return std::make_shared<ShiftRepositoryImpl>(sl().get<PosDatabase>(),
                                                     sl().get<ShiftRemoteDataSource>());
    });
    // 30 L network information
    s.registerLazySingleton<NetworkInfo>([] {
        sl().get<ConnectivityMonitor>();
        return std::make_shared<NetworkInfoImpl>();
    });
    // 33 L the terminal record, any problem reading as none
    s.registerLazySingleton<DeviceRepository>(
        [] { return std::make_shared<DeviceRepositoryImpl>(sl().get<DeviceLocalDataSource>()); });
    // 34 L catalogue and staff: server first, local copy, offline queue
    s.registerLazySingleton<PosRepository>([] {
        return std::make_shared<PosRepositoryImpl>(
            sl().get<PosDatabase>(), sl().get<ProductRemoteDataSource>(),
            sl().get<CategoryRemoteDataSource>(), sl().get<UnitRemoteDataSource>(),
            sl().get<UserRemoteDataSource>(), sl().get<StockRemoteDataSource>());
    });
    // 35 L catalogue pull and order push
    s.registerLazySingleton<SyncRepository>([] {
        return std::make_shared<SyncRepositoryImpl>(sl().get<PosDatabase>(), sl().get<DeviceRepository>(),
                                                    sl().get<OrderRepository>(), sl().get<HttpClient>(),
                                                    sl().get<SecureStore>());
    });
    // 37 F the selling screen's own sync; it reloads the server settings when done
    s.registerFactory<SyncBloc>([] {
        return std::make_shared<SyncBloc>(sl().get<SyncRepository>(),
                                          [] { sl().get<AppSettings>()->load(); });
    });
    // 38 E server settings, "DH" and "en" until loaded (builds the sync repository and what it needs)
    s.registerEagerSingleton<AppSettings>([] {
        return std::make_shared<AppSettings>(sl().get<SyncRepository>(), sl().get<DeviceLocalDataSource>());
    });
    // 39 L users and sign-in
    s.registerLazySingleton<AuthRepository>([] {
        return std::make_shared<AuthRepositoryImpl>(sl().get<AuthLocalDataSource>(),
                                                    sl().get<DeviceRepository>(), sl().get<HttpClient>());
    });
    // 40 F the request decorator with the terminal's credentials
    s.registerFactory<AuthInterceptor>(
        [] { return std::make_shared<AuthInterceptor>(sl().get<DeviceRepository>()); });

    // 42 F the sign-in state machine
    s.registerFactory<AuthBloc>([] { return std::make_shared<AuthBloc>(sl().get<AuthRepository>()); });

    // --- Exactly one request decorator on the one shared client. ----------------------------
    s.get<HttpClient>()->addInterceptor(s.get<AuthInterceptor>());

    // --- Background services. -----------------------------------------------------------------
    s.registerLazySingleton<ConnectivityService>(
        [] { return std::make_shared<ConnectivityService>(sl().get<ConnectivityMonitor>()); });
    s.registerLazySingleton<OfflineQueueService>([] {
        auto queue = std::make_shared<OfflineQueueService>(sl().get<HttpClient>(), systemClock());
        // Passwords and PINs of queued staff writes stay in the encrypted store, not in the queue file.
        queue->setSecretStore(sl().get<SecureStore>());
        return queue;
    });
    s.registerLazySingleton<SyncScheduler>([] {
        return std::make_shared<SyncScheduler>(
            std::make_shared<PosSyncSteps>(sl().get<SyncRepository>(), sl().get<SecureStore>()),
            sl().get<ConnectivityService>());
    });
}

}  // namespace kv
