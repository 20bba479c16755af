/*
 * Stores a quote with its print frame and produces one ESC/POS job from them in build().
 * Construction only moves values into place; the header, logo included, is written when build()
 * creates its document. The body then goes out in paper order, with items and totals shaped by the
 * same helpers that serve invoices.
 */
#include "features/documents/domain/escpos/quote_escpos_builder.h"

#include <utility>

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/text/text_layout_sales.h"

namespace kv {

using namespace textlayout;

// The loose values are packed into a frame and passed on, so the members are set in one
// constructor only.
QuoteEscPosBuilder::QuoteEscPosBuilder(Quote quote, QString merchantName, QString merchantAddress,
                                       QString merchantPhone, std::optional<QString> logoPath,
                                       ReceiptFormat format, QString languageCode)
    : QuoteEscPosBuilder(std::move(quote), EscPosFrame{std::move(merchantName), std::move(merchantAddress),
                                                       std::move(merchantPhone), std::move(logoPath), format,
                                                       std::move(languageCode)}) {}

QuoteEscPosBuilder::QuoteEscPosBuilder(Quote quote, EscPosFrame frame)
    : quote_(std::move(quote)), frame_(std::move(frame)) {}

QuoteEscPosBuilder QuoteEscPosBuilder::forSettings(Quote quote, const ReceiptSettings& settings,
                                                   QString languageCode) {
    return {std::move(quote), EscPosFrame::fromSettings(settings, std::move(languageCode))};
}

QByteArray QuoteEscPosBuilder::build() const {
    const Quote& q = quote_;
    // Created anew on each call, because finish() takes the bytes out of the document's writer.
    EscPosDocument doc(frame_);

    doc.heading(doc.t("doc_quote"), '=');
    doc.text(doc.t("doc_quote_num") + q.quoteNumber);
    doc.field(KV_TR_NOOP("doc_date"), date(q.quoteDate));
    doc.field(KV_TR_NOOP("doc_valid_until"), date(q.validUntil));
    if (present(q.customerName)) doc.field(KV_TR_NOOP("doc_customer"), *q.customerName);
    doc.field(KV_TR_NOOP("doc_status"), q.status.toUpper());
    doc.rule();

    for (const QuoteItem& item : q.items) doc.item(salesItemText(SalesLine::of(item), doc.labels()));
    doc.rule();
    // Tax comes before discount in this call; exchanging them would put each amount under the
    // other's label.
    doc.totals(salesTotals(q.subtotal, q.taxAmount, q.discountAmount, q.total));

    if (present(q.notes)) doc.field(KV_TR_NOOP("doc_notes"), *q.notes);
    // Terms follow the notes and are independent of them; either line vanishes when its text is
    // missing.
    if (present(q.terms)) doc.field(KV_TR_NOOP("doc_terms"), *q.terms);
    doc.text(doc.t("doc_thank_you_business"), false, true);
    return doc.finish();
}

}  // namespace kv
