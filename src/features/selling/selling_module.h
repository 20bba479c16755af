#pragma once

namespace kv {

class RegistryTable;

// The selling screen's services: the customer picker's state holder (7), the shift endpoints (10),
// register shifts (27) and their machine (28), and the cart (32).
void registerSelling(RegistryTable& table);

}  // namespace kv
