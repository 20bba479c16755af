#include "features/documents/domain/escpos/receipt_escpos_builder.h"

#include "core/util/number_format.h"
#include "features/documents/domain/escpos/escpos_document.h"
#include "features/documents/domain/sale_receipt_fields.h"

namespace kv {

ReceiptEscPosBuilder::ReceiptEscPosBuilder(Order order, QString merchantName, QString merchantAddress,
                                           QString merchantPhone, std::optional<QString> logoPath,
                                           ReceiptFormat format, QString languageCode, QString footerNote)
    : order_(std::move(order)),
      merchantName_(std::move(merchantName)),
      merchantAddress_(std::move(merchantAddress)),
      merchantPhone_(std::move(merchantPhone)),
      logoPath_(std::move(logoPath)),
      format_(format),
      languageCode_(std::move(languageCode)),
      footerNote_(std::move(footerNote)) {}

ReceiptEscPosBuilder ReceiptEscPosBuilder::forSettings(Order order, const ReceiptSettings& settings,
                                                       QString languageCode) {
    return ReceiptEscPosBuilder(std::move(order), settings.merchantName, settings.merchantAddress,
                                settings.merchantPhone, settings.printedLogoPath(), settings.format,
                                std::move(languageCode), settings.footerNote);
}

QByteArray ReceiptEscPosBuilder::build() const {
    EscPosDocument doc(format_, languageCode_);
    doc.header(logoPath_, merchantName_, merchantAddress_, merchantPhone_);

    doc.rule();
    doc.text(doc.t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order_));
    doc.text(doc.t("doc_date") + QStringLiteral(": ") + saleTime(order_));
    doc.rule();

    for (const OrderItem& item : order_.items) {
        doc.text(item.productName);
        doc.row(saleQuantity(item.quantity) + QStringLiteral(" x ") + formatFixed(item.price),
                formatFixed(item.quantity * item.price));
    }

    doc.rule();
    doc.row(doc.t("doc_subtotal"), formatFixed(order_.subtotal));
    doc.row(doc.t("doc_tax"), formatFixed(order_.taxTotal));
    doc.row(doc.t("doc_total"), formatFixed(order_.total), true);
    doc.rule();

    doc.text(doc.t("doc_payment") + QStringLiteral(": ") + salePaymentCode(order_.paymentMethod));
    doc.footerNote(saleFooterText(footerNote_, doc.t("doc_thank_you")));
    return doc.finish();
}

QByteArray buildSaleReceiptEscPos(const Order& order, const ReceiptSettings& settings,
                                  const QString& languageCode) {
    return ReceiptEscPosBuilder::forSettings(order, settings, languageCode).build();
}

}  // namespace kv
