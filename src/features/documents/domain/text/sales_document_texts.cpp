/*
 * Builds the plain text of invoices, quotes and supplier purchase orders. Each function fills a
 * DocumentText with the title, two lists of header rows, the items and the totals, then hands it
 * to documentText(), which lays it out with the context. The functions share no state and differ
 * only in what they describe. Rows print in the order they are pushed, so the sequence of the
 * statements is part of the document.
 */
#include "features/documents/domain/text/document_texts.h"

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/text/text_layout_purchases.h"
#include "features/documents/domain/text/text_layout_sales.h"

namespace kv {

using namespace textlayout;

QString buildInvoiceText(const DocumentContext& context, const Invoice& v) {
    // Members not named here keep their defaults until they are filled below; those named must
    // stay in the declaration order of DocumentText.
    DocumentText doc{
        .titleKey = KV_TR_NOOP("doc_invoice"), .columns = salesColumns(), .notes = v.notes, .terms = v.terms};

    doc.rollInfo = {{KV_TR_NOOP("doc_invoice_num_short"), v.invoiceNumber},
                    {KV_TR_NOOP("doc_date"), date(v.invoiceDate)},
                    {KV_TR_NOOP("doc_due_short"), date(v.dueDate)}};
    // A set name is enough for this list; the info list also requires present() to hold.
    if (v.customerName) doc.rollInfo.push_back({KV_TR_NOOP("doc_customer"), *v.customerName});

    doc.info = {{KV_TR_NOOP("doc_invoice_num"), v.invoiceNumber},
                {KV_TR_NOOP("doc_date"), date(v.invoiceDate)},
                {KV_TR_NOOP("doc_due_date"), date(v.dueDate)}};
    if (present(v.customerName)) doc.info.push_back({KV_TR_NOOP("doc_customer"), *v.customerName});
    // The status is the stored code in capitals, not a translated label, so it reads the same in
    // every language.
    doc.info.push_back({KV_TR_NOOP("doc_status"), v.status.toUpper()});

    // Item texts are made with the context's labels, the same ones the layout uses, so one
    // document does not mix languages.
    for (const InvoiceItem& item : v.items)
        doc.items.push_back(salesItemText(SalesLine::of(item), context.labels()));

    doc.totals = invoiceTotals(v);

    for (const InvoicePayment& p : v.payments) doc.payments.push_back({p.paymentMethod, p.amount});
    return documentText(context, doc);
}

QString buildQuoteText(const DocumentContext& context, const Quote& q) {
    // The totals are the four amounts stored with the quote; nothing is added up from the items
    // here. termsOnRoll is set for the quote alone among these three documents.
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

    doc.info = {{KV_TR_NOOP("doc_quote_num"), q.quoteNumber},
                {KV_TR_NOOP("doc_date"), date(q.quoteDate)},
                {KV_TR_NOOP("doc_valid_until"), date(q.validUntil)}};
    if (present(q.customerName)) doc.info.push_back({KV_TR_NOOP("doc_customer"), *q.customerName});
    doc.info.push_back({KV_TR_NOOP("doc_status"), q.status.toUpper()});

    for (const QuoteItem& item : q.items)
        doc.items.push_back(salesItemText(SalesLine::of(item), context.labels()));
    return documentText(context, doc);
}

QString buildPurchaseOrderText(const DocumentContext& context, const PurchaseOrder& o) {
    // Only an absent supplier name becomes a dash, so the supplier row is pushed without a test in
    // both lists.
    const QString supplier = o.supplierName.value_or(QStringLiteral("-"));
    DocumentText doc{.titleKey = KV_TR_NOOP("doc_purchase_order"),
                     .columns = purchaseColumns(),
                     .notes = o.notes,
                     .terms = o.terms,
                     .ending = Ending::ItemCount};

    doc.rollInfo = {{KV_TR_NOOP("doc_po_num_short"), o.orderNumber},
                    {KV_TR_NOOP("doc_date"), date(o.orderDate)},
                    {KV_TR_NOOP("doc_supplier"), supplier}};

    doc.info = {{KV_TR_NOOP("doc_po_num"), o.orderNumber}, {KV_TR_NOOP("doc_date"), date(o.orderDate)}};
    // An order without an expected date simply has no such row; rollInfo leaves the date out in
    // either case.
    if (o.expectedDeliveryDate)
        doc.info.push_back({KV_TR_NOOP("doc_expected"), date(*o.expectedDeliveryDate)});
    doc.info.push_back({KV_TR_NOOP("doc_supplier"), supplier});
    doc.info.push_back({KV_TR_NOOP("doc_status"), o.status.toUpper()});
    doc.info.push_back({KV_TR_NOOP("doc_payment"), o.paymentStatus.toUpper()});

    // Purchase items take no labels, unlike the items of an invoice or a quote.
    for (const PurchaseOrderItem& line : o.items) doc.items.push_back(purchaseItemText(line));

    doc.totals = purchaseTotals(o);
    return documentText(context, doc);
}

}  // namespace kv
