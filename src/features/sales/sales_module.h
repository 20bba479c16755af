#pragma once

namespace kv {

class RegistryTable;

// The sales feature (quotes and invoices): so far the routes of their writes in the offline queue.
void registerSales(RegistryTable& table);

}  // namespace kv
