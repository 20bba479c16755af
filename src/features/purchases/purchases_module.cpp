/*
 * Registers how the purchasing objects are built: each recipe takes its collaborators from sl() at
 * the moment it runs, so registering builds nothing itself. Screens get a bloc over
 * PurchaseOrderRepository, which in turn works over the HTTP client and the offline queue. A
 * separate wiring step gives that queue the feature's routes.
 */
#include "features/purchases/purchases_module.h"

#include "core/di/registry_table.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "features/purchases/data/purchase_queue_routes.h"
#include "features/purchases/data/purchase_repositories.h"
#include "features/purchases/presentation/bloc/purchase_order_bloc.h"

namespace kv {

void registerPurchases(RegistryTable& t) {
    t.lazy<PurchaseOrderRepository>(43, [] {
        return std::make_shared<PurchaseOrderRepository>(
            CollectionCore::Collaborators{.client = sl().get<HttpClient>(),
                                          .queue = sl().get<OfflineQueueService>(),
                                          .clock = {},
                                          .copy = {}});
    });
    t.factory<SupplierRepository>(
        43, [] { return std::make_shared<SupplierRepository>(sl().get<HttpClient>()); });
    t.factory<PurchaseOrderBloc>(
        43, [] { return std::make_shared<PurchaseOrderBloc>(sl().get<PurchaseOrderRepository>()); });
    // The queue comes from the locator passed in, so OfflineQueueService must be obtainable when
    // this step runs.
    t.add(RegistryTable::kWiring,
          [](ServiceLocator& s) { addPurchaseQueueRoutes(*s.get<OfflineQueueService>()); });
}

}  // namespace kv
