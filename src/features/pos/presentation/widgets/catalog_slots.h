#pragma once

namespace kv {

struct SellingSlots;

// The catalogue's part of the selling screen: the catalogue machine, provided lazily on the layout
// (a new one from the service locator, started as it is made, closed with the layout), the cart the
// grid and the scanner fill, and the category chips and product grid in their slots.
//
// Until the cart machine is part of the selling screen, the cart provided here only records in the
// log what it is given; binding it to the cart machine is the one change to make here.
void addCatalogSlots(SellingSlots& slots);

}  // namespace kv
