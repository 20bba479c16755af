#include "features/purchases/data/purchase_queue_routes.h"

#include "core/offline/offline_queue_service.h"
#include "features/purchases/data/purchase_repositories.h"

namespace kv {

void addPurchaseQueueRoutes(OfflineQueueService& queue) {
    // An approval goes without a body, as its live call (the collection's action says so).
    addCollectionRoutes(queue, purchaseOrderCollection());
}

}  // namespace kv
