#pragma once

namespace kv {

class RegistryTable;

// The order store: the orders' local source (8), the orders (21) and the orders' remote source (24).
void registerOrders(RegistryTable& table);

}  // namespace kv
