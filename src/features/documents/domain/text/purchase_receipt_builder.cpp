#include "features/documents/domain/text/purchase_receipt_builder.h"

#include <utility>

namespace kv {

using namespace textlayout;

namespace {

// One order line. The line's total is worked out from the ordered quantity, the unit cost and the
// rate; the stored tax and total of the line are not printed.
ItemText itemText(const PurchaseOrderItem& line, const Labels& t) {
    const double base = line.orderedQuantity * line.unitCost;
    const double tax = base * line.taxRate / 100;
    ItemText item{.name = line.productName,
                  .quantity = line.orderedQuantity,
                  .price = line.unitCost,
                  .total = base + tax};
    if (!line.sku.isEmpty())
        item.before << QStringLiteral("  ") + t("doc_sku") + QStringLiteral(": ") + line.sku;
    if (line.taxRate > 0)
        item.after << QStringLiteral("  TVA ") + percent(line.taxRate) + QStringLiteral(": ") + money(tax);
    item.cells = {line.productName,
                  line.sku.isEmpty() ? QStringLiteral("-") : line.sku,
                  quantity(line.orderedQuantity),
                  money(line.unitCost),
                  percent(line.taxRate),
                  money(item.total)};
    return item;
}

// Product 30, SKU 12 (never cut), Qty 6, Cost HT 10, TVA% 5, Total 12: 80 columns.
std::vector<Column> purchaseColumns() {
    return {{"Product", 30, false, true}, {"SKU", 12, false, false}, {"Qty", 6, true, false},
            {"Cost HT", 10, true, false}, {"TVA%", 5, true, false},  {"Total", 12, true, false}};
}

}  // namespace

PurchaseReceiptBuilder::PurchaseReceiptBuilder(PurchaseOrder purchaseOrder, QString merchantName,
                                               QString merchantAddress, QString merchantPhone,
                                               QString languageCode)
    : order_(std::move(purchaseOrder)),
      merchant_{std::move(merchantName), std::move(merchantAddress), std::move(merchantPhone)},
      labels_(languageCode) {}

DocumentText PurchaseReceiptBuilder::describe() const {
    const PurchaseOrder& o = order_;
    const QString supplier = o.supplierName.value_or(QStringLiteral("-"));
    DocumentText doc{.titleKey = "doc_purchase_order",
                     .columns = purchaseColumns(),
                     .notes = o.notes,
                     .terms = o.terms,
                     .ending = Ending::ItemCount};

    doc.rollInfo = {
        {"doc_po_num_short", o.orderNumber}, {"doc_date", date(o.orderDate)}, {"doc_supplier", supplier}};

    doc.info = {{"doc_po_num", o.orderNumber}, {"doc_date", date(o.orderDate)}};
    if (o.expectedDeliveryDate) doc.info.push_back({"doc_expected", date(*o.expectedDeliveryDate)});
    doc.info.push_back({"doc_supplier", supplier});
    doc.info.push_back({"doc_status", o.status.toUpper()});
    doc.info.push_back({"doc_payment", o.paymentStatus.toUpper()});

    for (const PurchaseOrderItem& line : o.items) doc.items.push_back(itemText(line, labels_));

    doc.totals = {
        {.rollKey = "doc_subtotal",
         .key = "doc_subtotal_ht",
         .pageLabel = "Subtotal HT:",
         .amount = o.subtotal,
         .upperCaseLabel = true},
        {.rollKey = "doc_tva",
         .key = "doc_tva",
         .pageLabel = "TVA:",
         .amount = o.taxAmount,
         .onlyAboveZero = true},
        {.key = "doc_discount",
         .pageLabel = "Discount:",
         .amount = o.discountAmount,
         .onlyAboveZero = true,
         .takenOff = true},
        {.key = "doc_shipping", .pageLabel = "Shipping:", .amount = o.shippingCost, .onlyAboveZero = true},
        ruleLine('='),
        {.rollKey = "doc_total", .key = "doc_total_ttc", .pageLabel = "TOTAL TTC:", .amount = o.total},
        ruleLine('='),
        {.rollKey = "doc_paid", .key = "doc_paid", .pageLabel = "Amount Paid:", .amount = o.paidAmount},
        {.rollKey = "doc_due", .key = "doc_due", .pageLabel = "Amount Due:", .amount = o.dueAmount},
        ruleLine('-'),
    };
    return doc;
}

QString PurchaseReceiptBuilder::build(ReceiptFormat format) const {
    return documentText(format, describe(), merchant_, labels_);
}

QString PurchaseReceiptBuilder::build58mm() const {
    return rollText58(describe(), merchant_, labels_);
}

QString PurchaseReceiptBuilder::build80mm() const {
    return rollText80(describe(), merchant_, labels_);
}

QString PurchaseReceiptBuilder::buildA4() const {
    return pageTextA4(describe(), merchant_, labels_);
}

}  // namespace kv
