#pragma once

namespace kv {

class RegistryTable;

// The purchasing feature (purchase orders): so far the routes of their writes in the offline queue.
void registerPurchases(RegistryTable& table);

}  // namespace kv
