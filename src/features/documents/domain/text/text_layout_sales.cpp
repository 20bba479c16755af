/*
 * Turns sales lines and sums into the item texts, table columns and totals of a DocumentText.
 * Amounts are printed as they are handed in; nothing is recalculated here. salesItemText fills
 * both the roll's extra lines and the A4 cells, and the cells have to keep the order of
 * salesColumns. invoiceTotals extends the list of salesTotals, so a change there shows on invoices
 * as well.
 */
#include "features/documents/domain/text/text_layout_sales.h"

#include "core/i18n/tr_noop.h"

namespace kv::textlayout {

ItemText salesItemText(const SalesLine& line, const Labels& t) {
    // Any other type is treated as an amount of money.
    const bool isPercent = line.discountType == QLatin1String("percent");
    // A percentage is the rate it was written as.
    const double discountValue = line.discountValue.toDouble();
    // A discount of 0 or less counts as none: no line on the roll and "-" in the table.
    const bool discounted = discountValue > 0;

    ItemText item{.name = line.productName,
                  .quantity = line.quantity,
                  .price = line.unitPrice,
                  .total = line.lineTotal};
    // Added before the cells are filled, so the A4 table shows the variant too, within the 30
    // characters its column is cut to.
    if (present(line.variantAttributes))
        item.name += QStringLiteral(" (") + *line.variantAttributes + QLatin1Char(')');

    if (discounted) {
        // The roll shows the discount with a minus, "-10%" or "-5.00 DH"; the table cell below has
        // neither the minus nor the currency, "10%" or "5.00".
        item.after << QStringLiteral("  ") + t("doc_discount_item") + QStringLiteral(": -") +
                          (isPercent ? percent(discountValue) : moneyDh(line.discountValue));
    }
    if (line.taxRate > 0) item.after << QStringLiteral("  TVA ") + percent(line.taxRate);

    const QString discount = !discounted ? QStringLiteral("-")
                             : isPercent ? percent(discountValue)
                                         : money(line.discountValue);
    item.cells = {item.name, quantity(line.quantity), money(line.unitPrice),
                  discount,  percent(line.taxRate),   money(line.lineTotal)};
    return item;
}

std::vector<Column> salesColumns() {
    // The widths add up to 71, and with five spaces between them the table is 76 wide, four short
    // of the A4 rules.
    return {{"Product", 30, false, true}, {"Qty", 6, true, false},  {"Price", 10, true, false},
            {"Disc", 8, true, false},     {"TVA%", 5, true, false}, {"Total", 12, true, false}};
}

// The discount has no rollKey, so the 58 mm text leaves it out even when the total has been
// lowered by it.
std::vector<TotalLine> salesTotals(Money subtotal, Money taxAmount, Money discountAmount, Money total) {
    return {
        {.rollKey = KV_TR_NOOP("doc_subtotal"),
         .key = KV_TR_NOOP("doc_subtotal"),
         .pageLabel = "Subtotal:",
         .amount = subtotal},
        {.rollKey = KV_TR_NOOP("doc_tva"),
         .key = KV_TR_NOOP("doc_tva"),
         .pageLabel = "TVA:",
         .amount = taxAmount,
         .onlyAboveZero = true},
        {.key = KV_TR_NOOP("doc_discount"),
         .pageLabel = "Discount:",
         .amount = discountAmount,
         .onlyAboveZero = true,
         .takenOff = true},
        ruleLine('='),
        {.rollKey = KV_TR_NOOP("doc_total"),
         .key = KV_TR_NOOP("doc_total"),
         .pageLabel = "TOTAL:",
         .amount = total,
         .bold = true},
        ruleLine('='),
    };
}

// The paid and due lines follow the "=" rule that closes salesTotals, and the "-" rule added last
// closes the block in its turn. Both print at 0 as well, so a settled invoice still shows its
// balance.
std::vector<TotalLine> invoiceTotals(const Invoice& invoice) {
    std::vector<TotalLine> totals =
        salesTotals(invoice.subtotal, invoice.taxAmount, invoice.discountAmount, invoice.total);
    totals.push_back({.rollKey = KV_TR_NOOP("doc_paid"),
                      .key = KV_TR_NOOP("doc_paid"),
                      .pageLabel = "Amount Paid:",
                      .amount = invoice.amountPaid});
    totals.push_back({.rollKey = KV_TR_NOOP("doc_due"),
                      .key = KV_TR_NOOP("doc_balance_due"),
                      .pageLabel = "Balance Due:",
                      .amount = invoice.balanceDue,
                      .bold = true});
    totals.push_back(ruleLine('-'));
    return totals;
}

}  // namespace kv::textlayout
