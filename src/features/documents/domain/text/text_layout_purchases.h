#pragma once

// What a purchase order's texts and thermal job share: its item lines, its item table and its
// totals.

#include <vector>

#include "features/documents/domain/text/text_layout_document.h"
#include "features/purchases/domain/entities/purchase_order.h"

namespace kv::textlayout {

// One order line. Its tax and total are worked out from the ordered quantity, the unit cost and the
// rate; the tax and total stored with the line are not printed.
ItemText purchaseItemText(const PurchaseOrderItem& line);

// Product 30, SKU 12 (never cut), Qty 6, Cost HT 10, TVA% 5, Total 12: 80 columns.
std::vector<Column> purchaseColumns();

// Subtotal before tax, tax, discount and shipping (each of the last three only above 0), the total
// with tax between "=" rules, the amount paid, the amount due and a rule.
std::vector<TotalLine> purchaseTotals(const PurchaseOrder& order);

}  // namespace kv::textlayout
