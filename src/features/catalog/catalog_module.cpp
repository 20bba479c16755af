#include "features/catalog/catalog_module.h"

#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "features/catalog/data/catalog_copy.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/catalog/data/pos_repository_impl.h"
#include "features/catalog/data/remote/catalog_queue_routes.h"
#include "features/catalog/data/remote/category_remote_data_source.h"
#include "features/catalog/data/remote/product_remote_data_source.h"
#include "features/catalog/data/remote/stock_remote_data_source.h"
#include "features/catalog/data/remote/user_remote_data_source.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/database/pos_database.h"

namespace kv {

void registerCatalog(RegistryTable& t) {
    // 6 L  customers
    t.lazy<CustomerRepository>(
        6, [] { return std::make_shared<CustomerRepositoryImpl>(sl().get<PosDatabase>()); });
    // 13-15, 17 L the catalogue, stock and staff endpoints (the units feature has its own)
    t.lazy<CategoryRemoteDataSource>(
        13, [] { return std::make_shared<CategoryRemoteDataSource>(sl().get<HttpClient>()); });
    t.lazy<ProductRemoteDataSource>(
        14, [] { return std::make_shared<ProductRemoteDataSource>(sl().get<HttpClient>()); });
    t.lazy<StockRemoteDataSource>(
        15, [] { return std::make_shared<StockRemoteDataSource>(sl().get<HttpClient>()); });
    t.lazy<UserRemoteDataSource>(
        17, [] { return std::make_shared<UserRemoteDataSource>(sl().get<HttpClient>()); });
    // 34 L catalogue and staff: server first, local copy, offline queue
    t.lazy<PosRepository>(34, [] {
        return std::make_shared<PosRepositoryImpl>(
            sl().get<PosDatabase>(), sl().get<ProductRemoteDataSource>(),
            sl().get<CategoryRemoteDataSource>(), sl().get<UserRemoteDataSource>(),
            sl().get<StockRemoteDataSource>());
    });
    // 41 F the catalogue machine, one per selling screen (and per management panel)
    t.factory<CatalogBloc>(41, [] { return std::make_shared<CatalogBloc>(sl().get<PosRepository>()); });

    // The catalogue and staff writes the repository queues while the server cannot be reached, and
    // the records the server gives back when it takes them.
    t.add(RegistryTable::kWiring, [](ServiceLocator& s) {
        addCatalogQueueRoutes(*s.get<OfflineQueueService>());
        catalog_copy::keepReplayedRecords(*s.get<OfflineQueueService>(), s.get<PosDatabase>());
    });
}

}  // namespace kv
