#pragma once

namespace kv {

class OfflineQueueService;

// The routes of the catalogue and staff writes queued while the server could not be reached:
// "product" and "category" (with their pictures) and "user", each created, updated and deleted at
// the paths of the live calls (the units feature adds those of "unit").
void addCatalogQueueRoutes(OfflineQueueService& queue);

}  // namespace kv
