#include "features/units/units_module.h"

#include "core/di/registry_table.h"
#include "core/offline/offline_queue_service.h"
#include "features/units/data/unit_collection.h"

namespace kv {

void registerUnits(RegistryTable& t) {
    t.add(RegistryTable::kWiring,
          [](ServiceLocator& s) { addUnitQueueRoutes(*s.get<OfflineQueueService>()); });
}

}  // namespace kv
