#include "features/purchases/data/purchase_queue_routes.h"

#include "core/offline/offline_queue_service.h"
#include "features/purchases/data/purchase_repositories.h"

namespace kv {

void addPurchaseQueueRoutes(OfflineQueueService& queue) {
    addCollectionRoutes(queue, purchaseOrderCollection());
}

}  // namespace kv
