#include "features/sales/sales_module.h"

#include "core/di/registry_table.h"
#include "core/offline/offline_queue_service.h"
#include "features/sales/data/sales_queue_routes.h"

namespace kv {

void registerSales(RegistryTable& t) {
    t.add(RegistryTable::kWiring,
          [](ServiceLocator& s) { addSalesQueueRoutes(*s.get<OfflineQueueService>()); });
}

}  // namespace kv
