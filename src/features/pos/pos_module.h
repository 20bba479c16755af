#pragma once

namespace kv {

class RegistryTable;

// The selling feature's services: the local database (1), customers and orders, the customer picker's
// state holder, the shift, catalogue, stock, unit and staff endpoints, register shifts and their
// machine, the cart, the catalogue and staff repository, the catalogue pull and order push and the
// selling screen's sync (6 to 37), and the routes of the catalogue and staff writes in the offline
// queue.
void registerPos(RegistryTable& table);

}  // namespace kv
