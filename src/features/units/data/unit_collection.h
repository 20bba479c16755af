#pragma once

#include <memory>

#include "core/offline/offline_collection.h"
#include "features/units/domain/unit.h"

namespace kv {

using UnitCollection = OfflineCollection<Unit>;

// The units of measure ("/api/v1/catalog/units"): integer ids, the envelope, the copy "units_list",
// a 422 in the server's field messages, a delete's error in the server's words.
CollectionDescription unitCollectionDescription();

// The collection over the terminal's HTTP client and offline queue (from the service locator).
std::shared_ptr<UnitCollection> makeUnitCollection();

// Gives the offline queue the routes of the units' writes.
void addUnitQueueRoutes(OfflineQueueService& queue);

}  // namespace kv
