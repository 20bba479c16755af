#include "features/pos/pos_module.h"

#include "core/config/app_settings.h"
#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "features/device/domain/device_repository.h"
#include "features/orders/data/order_local_data_source.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/catalog/data/remote/catalog_queue_routes.h"
#include "features/catalog/data/remote/category_remote_data_source.h"
#include "features/catalog/data/remote/product_remote_data_source.h"
#include "features/selling/data/shift_remote_data_source.h"
#include "features/catalog/data/remote/stock_remote_data_source.h"
#include "features/catalog/data/remote/unit_remote_data_source.h"
#include "features/catalog/data/remote/user_remote_data_source.h"
#include "features/database/pos_database.h"
#include "features/catalog/data/pos_repository_impl.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/selling/data/shift_repository_impl.h"
#include "features/sync/data/sync_repository_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/selling/presentation/bloc/customer_selection/customer_selection_cubit.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/sync/presentation/sync_bloc.h"
#include "platform/secure_store.h"

namespace kv {

void registerPos(RegistryTable& t) {
    // 1 E  the local database; nothing is opened until its first statement
    t.eager<PosDatabase>(1, [] { return PosDatabase::createDefault(); });
    // 6 L  customers
    t.lazy<CustomerRepository>(
        6, [] { return std::make_shared<CustomerRepositoryImpl>(sl().get<PosDatabase>()); });
    // 7 F  the customer picker's state holder (it looks the customers up, keeps nothing of them)
    t.factory<CustomerSelectionCubit>(7, [] {
        sl().get<CustomerRepository>();
        return std::make_shared<CustomerSelectionCubit>();
    });
    // 8 L  orders' local source (holds nothing)
    t.lazy<OrderLocalDataSource>(8, [] { return std::make_shared<OrderLocalDataSourceImpl>(); });
    // 10 F the shift endpoints
    t.factory<ShiftRemoteDataSource>(
        10, [] { return std::make_shared<ShiftRemoteDataSource>(sl().get<HttpClient>()); });
    // 13-17 L the catalogue, stock, unit and staff endpoints
    t.lazy<CategoryRemoteDataSource>(
        13, [] { return std::make_shared<CategoryRemoteDataSource>(sl().get<HttpClient>()); });
    t.lazy<ProductRemoteDataSource>(
        14, [] { return std::make_shared<ProductRemoteDataSource>(sl().get<HttpClient>()); });
    t.lazy<StockRemoteDataSource>(
        15, [] { return std::make_shared<StockRemoteDataSource>(sl().get<HttpClient>()); });
    t.lazy<UnitRemoteDataSource>(
        16, [] { return std::make_shared<UnitRemoteDataSource>(sl().get<HttpClient>()); });
    t.lazy<UserRemoteDataSource>(
        17, [] { return std::make_shared<UserRemoteDataSource>(sl().get<HttpClient>()); });
    // 21 L orders
    t.lazy<OrderRepository>(21,
                            [] { return std::make_shared<OrderRepositoryImpl>(sl().get<PosDatabase>()); });
    // 24 L orders' remote source (holds nothing)
    t.lazy<OrderRemoteDataSource>(24, [] {
        sl().get<HttpClient>();
        return std::make_shared<OrderRemoteDataSourceImpl>();
    });
    // 27 F register shifts: local first, then the server
    t.factory<ShiftRepository>(27, [] {
        return std::make_shared<ShiftRepositoryImpl>(sl().get<PosDatabase>(),
                                                     sl().get<ShiftRemoteDataSource>());
    });
    // 28 F the register shift machine, one per selling screen
    t.factory<ShiftBloc>(28, [] { return std::make_shared<ShiftBloc>(sl().get<ShiftRepository>()); });
    // 32 F the cart, one per selling screen: orders saved through the order store, the products of
    //      loaded orders looked up in the catalogue
    t.factory<CartBloc>(32, [] {
        return std::make_shared<CartBloc>(
            std::make_shared<RepositoryCartStore>(sl().get<OrderRepository>(), sl().get<PosRepository>()));
    });
    // 34 L catalogue and staff: server first, local copy, offline queue
    t.lazy<PosRepository>(34, [] {
        return std::make_shared<PosRepositoryImpl>(
            sl().get<PosDatabase>(), sl().get<ProductRemoteDataSource>(),
            sl().get<CategoryRemoteDataSource>(), sl().get<UnitRemoteDataSource>(),
            sl().get<UserRemoteDataSource>(), sl().get<StockRemoteDataSource>());
    });
    // 35 L catalogue pull and order push
    t.lazy<SyncRepository>(35, [] {
        return std::make_shared<SyncRepositoryImpl>(sl().get<PosDatabase>(), sl().get<DeviceRepository>(),
                                                    sl().get<OrderRepository>(), sl().get<HttpClient>(),
                                                    sl().get<SecureStore>());
    });
    // 37 F the selling screen's own sync; it reloads the server settings when done
    t.factory<SyncBloc>(37, [] {
        return std::make_shared<SyncBloc>(sl().get<SyncRepository>(),
                                          [] { sl().get<AppSettings>()->load(); });
    });
    // 41 F the catalogue machine, one per selling screen (and per management panel)
    t.factory<CatalogBloc>(41, [] { return std::make_shared<CatalogBloc>(sl().get<PosRepository>()); });

    // The catalogue and staff writes the repository queues while the server cannot be reached.
    t.add(RegistryTable::kWiring,
          [](ServiceLocator& s) { addCatalogQueueRoutes(*s.get<OfflineQueueService>()); });
}

}  // namespace kv
