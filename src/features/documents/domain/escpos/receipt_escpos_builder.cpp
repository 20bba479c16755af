/*
 * Builds a sale's receipt as one ESC/POS job from an order, a print frame and a footer note held
 * by value. The free function at the end is the short way in: it goes through forSettings() and
 * calls build() at once. build() writes order details, lines, sums, payment and footer in that
 * order, and amounts go through formatFixed.
 */
#include "features/documents/domain/escpos/receipt_escpos_builder.h"

#include "core/i18n/tr_noop.h"
#include "core/util/number_format.h"
#include "features/documents/domain/escpos/escpos_document.h"
#include "features/documents/domain/sale_receipt_fields.h"

namespace kv {

ReceiptEscPosBuilder::ReceiptEscPosBuilder(Order order, QString merchantName, QString merchantAddress,
                                           QString merchantPhone, std::optional<QString> logoPath,
                                           ReceiptFormat format, QString languageCode, QString footerNote)
    : ReceiptEscPosBuilder(
          std::move(order),
          EscPosFrame{std::move(merchantName), std::move(merchantAddress), std::move(merchantPhone),
                      std::move(logoPath), format, std::move(languageCode)},
          std::move(footerNote)) {}

// The note is kept beside the frame because the frame is built from merchant details, logo, format
// and language only.
ReceiptEscPosBuilder::ReceiptEscPosBuilder(Order order, EscPosFrame frame, QString footerNote)
    : order_(std::move(order)), frame_(std::move(frame)), footerNote_(std::move(footerNote)) {}

ReceiptEscPosBuilder ReceiptEscPosBuilder::forSettings(Order order, const ReceiptSettings& settings,
                                                       QString languageCode) {
    return {std::move(order), EscPosFrame::fromSettings(settings, std::move(languageCode)),
            settings.footerNote};
}

QByteArray ReceiptEscPosBuilder::build() const {
    EscPosDocument doc(frame_);

    doc.rule();
    doc.text(doc.t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order_));
    doc.field(KV_TR_NOOP("doc_date"), saleTime(order_));
    doc.rule();

    for (const OrderItem& item : order_.items) {
        doc.text(item.productName);
        // The amount is worked out here from the line itself: 3 at 2.50 prints 7.50 at the right.
        doc.row(saleQuantity(item.quantity) + QStringLiteral(" x ") + formatFixed(item.price),
                formatFixed(item.quantity * item.price));
    }

    doc.rule();
    // Subtotal, tax and total are taken from the order as stored, not summed from the amounts
    // computed above.
    doc.row(doc.t("doc_subtotal"), formatFixed(order_.subtotal));
    doc.row(doc.t("doc_tax"), formatFixed(order_.taxTotal));
    doc.row(doc.t("doc_total"), formatFixed(order_.total), true);
    doc.rule();

    doc.field(KV_TR_NOOP("doc_payment"), salePaymentCode(order_.paymentMethod));
    // The thank-you label goes in with the shop's note to settle the footer text; a blank result
    // adds no line.
    doc.footerNote(saleFooterText(footerNote_, doc.t("doc_thank_you")));
    return doc.finish();
}

QByteArray buildSaleReceiptEscPos(const Order& order, const ReceiptSettings& settings,
                                  const QString& languageCode) {
    // The order is copied into the temporary builder, so the caller's order is left untouched.
    return ReceiptEscPosBuilder::forSettings(order, settings, languageCode).build();
}

}  // namespace kv
