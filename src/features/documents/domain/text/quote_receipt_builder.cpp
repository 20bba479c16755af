/*
 * Describes a quote as a DocumentText and passes it with the merchant header and labels to the
 * shared layout functions. The description is built anew for each call from the quote the builder
 * owns, so the build methods do not affect one another. What a quote shows is decided in
 * describe(); the build methods differ only in the layout they pick.
 */
#include "features/documents/domain/text/quote_receipt_builder.h"

#include <utility>

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/text/text_layout_sales.h"

namespace kv {

using namespace textlayout;

QuoteReceiptBuilder::QuoteReceiptBuilder(Quote quote, QString merchantName, QString merchantAddress,
                                         QString merchantPhone, QString languageCode)
    : quote_(std::move(quote)),
      merchant_{std::move(merchantName), std::move(merchantAddress), std::move(merchantPhone)},
      labels_(languageCode) {}

DocumentText QuoteReceiptBuilder::describe() const {
    const Quote& q = quote_;
    // The totals come straight from the quote's four stored amounts, and no payments are listed.
    // termsOnRoll is switched on here, which the invoice leaves at its default. The initialisers
    // must keep the member order of DocumentText.
    DocumentText doc{.titleKey = KV_TR_NOOP("doc_quote"),
                     .columns = salesColumns(),
                     .totals = salesTotals(q.subtotal, q.taxAmount, q.discountAmount, q.total),
                     .notes = q.notes,
                     .terms = q.terms,
                     .termsOnRoll = true};

    doc.rollInfo = {{KV_TR_NOOP("doc_quote_num_short"), q.quoteNumber},
                    {KV_TR_NOOP("doc_date"), date(q.quoteDate)},
                    {KV_TR_NOOP("doc_valid_short"), date(q.validUntil)}};
    if (q.customerName) doc.rollInfo.push_back({KV_TR_NOOP("doc_customer"), *q.customerName});

    // These rows carry the long labels and add the status, which rollInfo does not have.
    doc.info = {{KV_TR_NOOP("doc_quote_num"), q.quoteNumber},
                {KV_TR_NOOP("doc_date"), date(q.quoteDate)},
                {KV_TR_NOOP("doc_valid_until"), date(q.validUntil)}};
    if (present(q.customerName)) doc.info.push_back({KV_TR_NOOP("doc_customer"), *q.customerName});
    doc.info.push_back({KV_TR_NOOP("doc_status"), q.status.toUpper()});

    for (const QuoteItem& item : q.items) doc.items.push_back(salesItemText(SalesLine::of(item), labels_));
    return doc;
}

QString QuoteReceiptBuilder::build(ReceiptFormat format) const {
    return documentText(format, describe(), merchant_, labels_);
}

QString QuoteReceiptBuilder::build58mm() const {
    return rollText58(describe(), merchant_, labels_);
}

QString QuoteReceiptBuilder::build80mm() const {
    return rollText80(describe(), merchant_, labels_);
}

QString QuoteReceiptBuilder::buildA4() const {
    return pageTextA4(describe(), merchant_, labels_);
}

}  // namespace kv
