/*
 * Describes a supplier purchase order once as a DocumentText, which the shared layout functions
 * then shape for a roll or a page. The builder owns the order and the merchant header it was
 * given, and the build methods only read them. Each call describes the order again, so no build
 * depends on an earlier one.
 */
#include "features/documents/domain/text/purchase_receipt_builder.h"

#include <utility>

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/text/text_layout_purchases.h"

namespace kv {

using namespace textlayout;

PurchaseReceiptBuilder::PurchaseReceiptBuilder(PurchaseOrder purchaseOrder, QString merchantName,
                                               QString merchantAddress, QString merchantPhone,
                                               QString languageCode)
    : order_(std::move(purchaseOrder)),
      merchant_{std::move(merchantName), std::move(merchantAddress), std::move(merchantPhone)},
      labels_(languageCode) {}

DocumentText PurchaseReceiptBuilder::describe() const {
    const PurchaseOrder& o = order_;
    // The dash stands in only for an absent name; a name that is set but empty stays empty. The
    // supplier row is therefore there in both lists, whatever the order holds.
    const QString supplier = o.supplierName.value_or(QStringLiteral("-"));
    // Unlike the invoice and the quote, this document asks for the item count as its ending.
    DocumentText doc{.titleKey = KV_TR_NOOP("doc_purchase_order"),
                     .columns = purchaseColumns(),
                     .notes = o.notes,
                     .terms = o.terms,
                     .ending = Ending::ItemCount};

    doc.rollInfo = {{KV_TR_NOOP("doc_po_num_short"), o.orderNumber},
                    {KV_TR_NOOP("doc_date"), date(o.orderDate)},
                    {KV_TR_NOOP("doc_supplier"), supplier}};

    doc.info = {{KV_TR_NOOP("doc_po_num"), o.orderNumber}, {KV_TR_NOOP("doc_date"), date(o.orderDate)}};
    // The delivery date is optional and goes into the info list alone; rollInfo has no row for it.
    if (o.expectedDeliveryDate)
        doc.info.push_back({KV_TR_NOOP("doc_expected"), date(*o.expectedDeliveryDate)});
    doc.info.push_back({KV_TR_NOOP("doc_supplier"), supplier});
    doc.info.push_back({KV_TR_NOOP("doc_status"), o.status.toUpper()});
    doc.info.push_back({KV_TR_NOOP("doc_payment"), o.paymentStatus.toUpper()});

    for (const PurchaseOrderItem& line : o.items) doc.items.push_back(purchaseItemText(line));

    doc.totals = purchaseTotals(o);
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
