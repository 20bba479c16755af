#pragma once

// What purchase orders are made of, for their routes and the demo seed: the catalogue product a
// line names, its lines and the amounts the server works out.

#include "route_kit.h"

namespace kv::fake {

// A new order with that id (numbered "PO-000001"), a draft without supplier, date or lines.
Json newPurchaseOrder(DemoShop& shop, const std::string& id);

// The catalogue product (or the product's variant) a line names by its id as text ("101").
Json* productOf(DemoShop& shop, const Json& productId);
Json* variantOf(Json& product, const Json& variantId);

// A new order line (id `lineId`) from a checked request line (productId, variantId, quantity,
// unitCost, taxRate, unitType, conversionFactor, parentProductId, notes), with the product's name
// and SKU as the catalogue has them; nothing received.
Json purchaseLine(DemoShop& shop, const Json& orderId, const Json& item, const std::string& lineId);
// Works out each line's tax and total, the order's subtotal, tax, total, what was paid and what is
// due, and its payment status ("unpaid", "partial", "paid").
void purchaseTotals(Json& order);
// How many single units one unit of the line adds to the stock: its conversion factor, 12 for a
// dozen, else 1.
double unitsPer(const Json& line);

}  // namespace kv::fake
