#pragma once

namespace kv {

class OfflineQueueService;

// The routes of purchase-order writes queued while the server could not be reached:
// "purchase_order" created, updated, deleted, "approve"d, "record_payment" and "cancel", at the
// paths of the live calls (purchase_repositories.h). Purchase orders are named by their text id,
// and their replies carry the record under "data" without a success flag: any 2xx is enough.
void addPurchaseQueueRoutes(OfflineQueueService& queue);

}  // namespace kv
