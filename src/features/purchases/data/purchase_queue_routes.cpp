#include "features/purchases/data/purchase_queue_routes.h"

#include "core/offline/queue_routes.h"
#include "features/purchases/data/purchase_order_paths.h"

namespace kv {

void addPurchaseQueueRoutes(OfflineQueueService& queue) {
    const QString order = QStringLiteral("purchase_order");
    queue.useTextIds(order);
    addCrudRoutes(queue, order, {.collection = PurchaseOrderPaths::collection(), .envelope = false});
    queue.addRoute(order, QStringLiteral("approve"), [](const QueuedOp&, const std::optional<QString>& id) {
        QueueRoute r{queueRequest("POST", PurchaseOrderPaths::approve(*id))};
        r.envelope = false;
        return r;
    });
    queue.addRoute(order, QStringLiteral("record_payment"),
                   [](const QueuedOp& op, const std::optional<QString>& id) {
                       QueueRoute r{queueRequest("POST", PurchaseOrderPaths::payments(*id), op.payload)};
                       r.envelope = false;
                       return r;
                   });
}

}  // namespace kv
