#pragma once

namespace kv {

struct SellingSlots;

// The catalogue's part of the selling screen: the catalogue machine, provided lazily on the layout
// (a new one from the service locator, started as it is made, closed with the layout), the cart entry
// the grid, its dialogs and the scanner put products through (lines of the cart machine provided on
// the same layout), and the category chips and product grid in their slots.
void addCatalogSlots(SellingSlots& slots);

}  // namespace kv
