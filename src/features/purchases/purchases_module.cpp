#include "features/purchases/purchases_module.h"

#include "core/di/registry_table.h"
#include "core/offline/offline_queue_service.h"
#include "features/purchases/data/purchase_queue_routes.h"

namespace kv {

void registerPurchases(RegistryTable& t) {
    t.add(RegistryTable::kWiring,
          [](ServiceLocator& s) { addPurchaseQueueRoutes(*s.get<OfflineQueueService>()); });
}

}  // namespace kv
