/*
 * Keeps a purchase order and its print frame, and writes them as one ESC/POS job when build() is
 * called. Both public ways of making the builder lead to the same private constructor, so the
 * printed layout does not depend on which was used. build() follows paper order: heading, order
 * details, lines, totals, notes and the line count.
 */
#include "features/documents/domain/escpos/purchase_escpos_builder.h"

#include <utility>

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/text/text_layout_purchases.h"

namespace kv {

using namespace textlayout;

PurchaseEscPosBuilder::PurchaseEscPosBuilder(PurchaseOrder purchaseOrder, QString merchantName,
                                             QString merchantAddress, QString merchantPhone,
                                             std::optional<QString> logoPath, ReceiptFormat format,
                                             QString languageCode)
    : PurchaseEscPosBuilder(
          std::move(purchaseOrder),
          EscPosFrame{std::move(merchantName), std::move(merchantAddress), std::move(merchantPhone),
                      std::move(logoPath), format, std::move(languageCode)}) {}

PurchaseEscPosBuilder::PurchaseEscPosBuilder(PurchaseOrder purchaseOrder, EscPosFrame frame)
    : purchaseOrder_(std::move(purchaseOrder)), frame_(std::move(frame)) {}

PurchaseEscPosBuilder PurchaseEscPosBuilder::forSettings(PurchaseOrder purchaseOrder,
                                                         const ReceiptSettings& settings,
                                                         QString languageCode) {
    // Only the language is moved into the frame; the settings are a const reference and stay the
    // caller's.
    return {std::move(purchaseOrder), EscPosFrame::fromSettings(settings, std::move(languageCode))};
}

QByteArray PurchaseEscPosBuilder::build() const {
    const PurchaseOrder& o = purchaseOrder_;
    EscPosDocument doc(frame_);

    doc.heading(doc.t("doc_purchase_order"), '=');
    doc.text(doc.t("doc_po_num") + o.orderNumber);
    doc.field(KV_TR_NOOP("doc_date"), date(o.orderDate));
    // The date is optional and is dereferenced only inside this check; when unset, the line
    // disappears instead of showing a placeholder.
    if (o.expectedDeliveryDate) doc.field(KV_TR_NOOP("doc_expected_delivery"), date(*o.expectedDeliveryDate));
    doc.field(KV_TR_NOOP("doc_supplier"), o.supplierName.value_or(QStringLiteral("-")));
    doc.row(doc.t("doc_status") + QStringLiteral(": ") + o.status.toUpper(), o.paymentStatus.toUpper());
    doc.rule();

    // Purchase lines have their own converter, since they can carry a sku, which doc.item() prints
    // under the name when it is not empty.
    for (const PurchaseOrderItem& line : o.items) doc.item(purchaseItemText(line));
    doc.rule();
    doc.totals(purchaseTotals(o));

    if (present(o.notes)) doc.field(KV_TR_NOOP("doc_notes"), *o.notes);
    // The number of entries in the order, whatever their quantities: one line for 40 pieces prints
    // 1.
    doc.text(doc.t("doc_items") + QStringLiteral(": ") + QString::number(o.items.size()), false, true);
    return doc.finish();
}

}  // namespace kv
