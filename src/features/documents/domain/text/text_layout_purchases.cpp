/*
 * Turns a purchase order into the pieces of a DocumentText: item lines, table columns and totals.
 * Line amounts are worked out by purchasing::lineSums, while the totals are taken from the order
 * as stored and are not added up from the lines. The cells and the columns are matched by position
 * only, so the two have to change together.
 */
#include "features/documents/domain/text/text_layout_purchases.h"

#include "core/i18n/tr_noop.h"
#include "features/purchases/domain/purchase_order_sums.h"

namespace kv::textlayout {

ItemText purchaseItemText(const PurchaseOrderItem& line) {
    const purchasing::LineSums sums = purchasing::lineSums(line);
    ItemText item{.name = line.productName,
                  .quantity = line.orderedQuantity,
                  .price = line.unitCost,
                  .total = sums.total,
                  .sku = line.sku};
    // The tax line goes under the amounts on the 80 mm roll, for example "  TVA 20%: 12.50"; a
    // rate of 0 adds no line, though the A4 cell still shows "0%".
    if (line.taxRate > 0)
        item.after << QStringLiteral("  TVA ") + percent(line.taxRate) + QStringLiteral(": ") +
                          money(sums.tax);
    // In the order of purchaseColumns. An empty SKU becomes "-" here, while item.sku stays empty
    // so that the roll leaves its line out.
    item.cells = {line.productName,
                  line.sku.isEmpty() ? QStringLiteral("-") : line.sku,
                  quantity(line.orderedQuantity),
                  money(line.unitCost),
                  percent(line.taxRate),
                  money(item.total)};
    return item;
}

std::vector<Column> purchaseColumns() {
    // The widths add up to 75, and the five spaces tableLine puts between them fill the 80 columns
    // of A4.
    return {{"Product", 30, false, true}, {"SKU", 12, false, false}, {"Qty", 6, true, false},
            {"Cost HT", 10, true, false}, {"TVA%", 5, true, false},  {"Total", 12, true, false}};
}

// Discount and shipping have no rollKey, so the 58 mm text goes from tax straight to the total.
// Amounts without onlyAboveZero print at 0 too, so an unpaid order still shows its paid line.
std::vector<TotalLine> purchaseTotals(const PurchaseOrder& o) {
    return {
        {.rollKey = KV_TR_NOOP("doc_subtotal"),
         .key = KV_TR_NOOP("doc_subtotal_ht"),
         .pageLabel = "Subtotal HT:",
         .amount = o.subtotal,
         .upperCaseLabel = true},
        {.rollKey = KV_TR_NOOP("doc_tva"),
         .key = KV_TR_NOOP("doc_tva"),
         .pageLabel = "TVA:",
         .amount = o.taxAmount,
         .onlyAboveZero = true},
        {.key = KV_TR_NOOP("doc_discount"),
         .pageLabel = "Discount:",
         .amount = o.discountAmount,
         .onlyAboveZero = true,
         .takenOff = true},
        {.key = KV_TR_NOOP("doc_shipping"),
         .pageLabel = "Shipping:",
         .amount = o.shippingCost,
         .onlyAboveZero = true},
        ruleLine('='),
        {.rollKey = KV_TR_NOOP("doc_total"),
         .key = KV_TR_NOOP("doc_total_ttc"),
         .pageLabel = "TOTAL TTC:",
         .amount = o.total,
         .bold = true},
        ruleLine('='),
        {.rollKey = KV_TR_NOOP("doc_paid"),
         .key = KV_TR_NOOP("doc_paid"),
         .pageLabel = "Amount Paid:",
         .amount = o.paidAmount},
        {.rollKey = KV_TR_NOOP("doc_due"),
         .key = KV_TR_NOOP("doc_due"),
         .pageLabel = "Amount Due:",
         .amount = o.dueAmount,
         .bold = true},
        ruleLine('-'),
    };
}

}  // namespace kv::textlayout
