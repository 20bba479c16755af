/*
 * Turns an invoice into one neutral description, a DocumentText, and leaves the laying out to the
 * shared roll and page functions. Each build method calls describe() afresh and changes nothing in
 * the builder, so they can be called in any order and more than once. A change to what an invoice
 * shows belongs in describe(), where it reaches all the forms.
 */
#include "features/documents/domain/text/invoice_receipt_builder.h"

#include <utility>

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/text/text_layout_sales.h"

namespace kv {

using namespace textlayout;

InvoiceReceiptBuilder::InvoiceReceiptBuilder(Invoice invoice, QString merchantName, QString merchantAddress,
                                             QString merchantPhone, QString languageCode)
    : invoice_(std::move(invoice)),
      merchant_{std::move(merchantName), std::move(merchantAddress), std::move(merchantPhone)},
      labels_(languageCode) {}

DocumentText InvoiceReceiptBuilder::describe() const {
    const Invoice& v = invoice_;
    // Designated initialisers have to follow the order in which DocumentText declares its members;
    // the ones not named keep their defaults.
    DocumentText doc{
        .titleKey = KV_TR_NOOP("doc_invoice"), .columns = salesColumns(), .notes = v.notes, .terms = v.terms};

    doc.rollInfo = {{KV_TR_NOOP("doc_invoice_num_short"), v.invoiceNumber},
                    {KV_TR_NOOP("doc_date"), date(v.invoiceDate)},
                    {KV_TR_NOOP("doc_due_short"), date(v.dueDate)}};
    // This list takes a name that is merely set, while the info list below also asks present().
    if (v.customerName) doc.rollInfo.push_back({KV_TR_NOOP("doc_customer"), *v.customerName});

    doc.info = {{KV_TR_NOOP("doc_invoice_num"), v.invoiceNumber},
                {KV_TR_NOOP("doc_date"), date(v.invoiceDate)},
                {KV_TR_NOOP("doc_due_date"), date(v.dueDate)}};
    if (present(v.customerName)) doc.info.push_back({KV_TR_NOOP("doc_customer"), *v.customerName});
    doc.info.push_back({KV_TR_NOOP("doc_status"), v.status.toUpper()});

    // The item texts already use labels_, so the description has to be laid out with the same
    // labels.
    for (const InvoiceItem& item : v.items) doc.items.push_back(salesItemText(SalesLine::of(item), labels_));

    doc.totals = invoiceTotals(v);

    for (const InvoicePayment& p : v.payments) doc.payments.push_back({p.paymentMethod, p.amount});
    return doc;
}

QString InvoiceReceiptBuilder::build(ReceiptFormat format) const {
    return documentText(format, describe(), merchant_, labels_);
}

QString InvoiceReceiptBuilder::build58mm() const {
    return rollText58(describe(), merchant_, labels_);
}

QString InvoiceReceiptBuilder::build80mm() const {
    return rollText80(describe(), merchant_, labels_);
}

QString InvoiceReceiptBuilder::buildA4() const {
    return pageTextA4(describe(), merchant_, labels_);
}

}  // namespace kv
