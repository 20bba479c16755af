/*
 * Holds an invoice together with its print frame and turns the pair into one ESC/POS job on
 * build(). The public constructor and forSettings() both end in the private constructor, so they
 * differ only in where the frame's values come from. build() writes top to bottom into a fresh
 * document, taking line and totals layout from the textlayout helpers.
 */
#include "features/documents/domain/escpos/invoice_escpos_builder.h"

#include <utility>

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/text/text_layout_sales.h"

namespace kv {

using namespace textlayout;

InvoiceEscPosBuilder::InvoiceEscPosBuilder(Invoice invoice, QString merchantName, QString merchantAddress,
                                           QString merchantPhone, std::optional<QString> logoPath,
                                           ReceiptFormat format, QString languageCode)
    : InvoiceEscPosBuilder(
          std::move(invoice),
          EscPosFrame{std::move(merchantName), std::move(merchantAddress), std::move(merchantPhone),
                      std::move(logoPath), format, std::move(languageCode)}) {}

InvoiceEscPosBuilder::InvoiceEscPosBuilder(Invoice invoice, EscPosFrame frame)
    : invoice_(std::move(invoice)), frame_(std::move(frame)) {}

InvoiceEscPosBuilder InvoiceEscPosBuilder::forSettings(Invoice invoice, const ReceiptSettings& settings,
                                                       QString languageCode) {
    // The braces construct the return value through the private constructor, which this static
    // member may call.
    return {std::move(invoice), EscPosFrame::fromSettings(settings, std::move(languageCode))};
}

QByteArray InvoiceEscPosBuilder::build() const {
    const Invoice& v = invoice_;
    // The document is local and build() is const, so the writer's state never carries over from
    // one call to the next.
    EscPosDocument doc(frame_);

    doc.heading(doc.t("doc_invoice"), '=');
    doc.text(doc.t("doc_invoice_num") + v.invoiceNumber);
    doc.field(KV_TR_NOOP("doc_date"), date(v.invoiceDate));
    doc.field(KV_TR_NOOP("doc_due_date"), date(v.dueDate));
    if (present(v.customerName)) doc.field(KV_TR_NOOP("doc_customer"), *v.customerName);
    doc.field(KV_TR_NOOP("doc_status"), v.status.toUpper());
    doc.rule();

    for (const InvoiceItem& item : v.items) doc.item(salesItemText(SalesLine::of(item), doc.labels()));
    doc.rule();
    doc.totals(invoiceTotals(v));

    // With no payments the title and closing rule go too; otherwise a payment by "cash" prints as
    // "CASH" with its amount at the right.
    if (!v.payments.empty()) {
        doc.text(doc.t("doc_payments") + QLatin1Char(':'), true);
        for (const InvoicePayment& p : v.payments) doc.row(p.paymentMethod.toUpper(), moneyDh(p.amount));
        doc.rule();
    }
    if (present(v.notes)) doc.field(KV_TR_NOOP("doc_notes"), *v.notes);
    doc.text(doc.t("doc_thank_you_business"), false, true);
    return doc.finish();
}

}  // namespace kv
