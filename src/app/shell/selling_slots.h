#pragma once

#include "features/selling/presentation/widgets/selling_row.h"

namespace kv {

// The selling screen as the terminal has it: the cart machine on the layout's scope (a new one from
// the service locator, started as it is made, closed with the layout), the cart panel with the
// receipt printed after each completed sale, the catalogue's machine, chips and grid
// (addCatalogSlots), and the pages the side rail opens (today the settings dialog). A page the rail
// opens is wired here, by the feature that owns it.
SellingSlots standardSellingSlots();

// The order history over the window of `rail`; an edit or refund chosen there is loaded into the
// cart on the rail's scope.
void openOrderHistory(QWidget* rail);

// The pages the side rail opens.
RailPageOpeners standardRailPages();

}  // namespace kv
