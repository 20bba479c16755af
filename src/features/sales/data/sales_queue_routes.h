#pragma once

namespace kv {

class OfflineQueueService;

// The routes of quote and invoice writes queued while the server could not be reached: "quote"
// (create, update, delete, "convert_to_invoice") and "invoice" (create, update, delete,
// "record_payment"), at the paths of the live calls. Replies carry the server's envelope.
void addSalesQueueRoutes(OfflineQueueService& queue);

}  // namespace kv
