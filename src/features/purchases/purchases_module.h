#pragma once

namespace kv {

class RegistryTable;

// The purchasing feature: the purchase order and supplier repositories, PurchaseOrderBloc (a new
// machine per request) and the routes of purchase-order writes in the offline queue.
void registerPurchases(RegistryTable& table);

}  // namespace kv
