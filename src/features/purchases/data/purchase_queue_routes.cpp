#include "features/purchases/data/purchase_queue_routes.h"

#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_routes.h"
#include "features/purchases/data/purchase_order_paths.h"
#include "features/purchases/data/purchase_repositories.h"

namespace kv {

void addPurchaseQueueRoutes(OfflineQueueService& queue) {
    addCollectionRoutes(queue, purchaseOrderCollection());
    // An approval carries no body.
    queue.addRoute(QStringLiteral("purchase_order"), QStringLiteral("approve"),
                   [](const QueuedOp&, const std::optional<QString>& id) {
                       QueueRoute r{queueRequest("POST", PurchaseOrderPaths::approve(*id))};
                       r.envelope = false;
                       return r;
                   });
}

}  // namespace kv
