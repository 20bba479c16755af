#pragma once

namespace kv {

class OfflineQueueService;

// The routes of purchase-order writes queued while the server could not be reached:
// "purchase_order" created, updated, deleted, "approve"d and "record_payment", at the paths of the
// live calls. Purchase orders are named by their text id when the write carries one, and their
// replies carry the record itself, without the envelope: any 2xx reply is enough.
void addPurchaseQueueRoutes(OfflineQueueService& queue);

}  // namespace kv
