#pragma once

namespace kv {

class RegistryTable;

// The catalogue's services: customers (6), the catalogue, stock and staff endpoints (13 to 15, 17),
// the catalogue and staff repository (34) and the catalogue machine (41); and the routes of the
// catalogue and staff writes in the offline queue.
void registerCatalog(RegistryTable& table);

}  // namespace kv
