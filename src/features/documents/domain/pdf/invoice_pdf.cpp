/*
 * Describes an invoice to the shared record layout and fills in its body. buildInvoicePdf gathers
 * the number, customer, dates, status colours, notes and terms in a RecordPage, then gives
 * recordPdf a callback that adds cards, items, totals and payments to a Flow in reading order.
 * Spacing is put in front of each block after the first, so a block that is left out leaves no gap
 * behind.
 */
#include "features/documents/domain/pdf/document_pdfs.h"

#include "features/documents/domain/pdf/pdf_document_parts.h"
#include "features/documents/domain/pdf/pdf_file_name.h"

namespace kv {

using namespace pdf;
using textlayout::moneyDh;

QByteArray buildInvoicePdf(const DocumentContext& context, const Invoice& invoice) {
    const textlayout::Labels& t = context.labels();
    const Invoice& inv = invoice;
    // The colour of the due date comes from isOverdueAt with context.now(), not from the status
    // entry: red when overdue at that time, amber otherwise.
    const RecordPage page{
        .title = QStringLiteral("Invoice ") + inv.invoiceNumber,
        .heading = t("doc_invoice"),
        .status = inv.status,
        .statusColors = {{Invoice::kPaid, &palette::green},
                         {Invoice::kPartial, &palette::blue},
                         {Invoice::kOverdue, &palette::red},
                         {Invoice::kCancelled, &palette::slate}},
        .otherStatus = &palette::amber,
        .number = {t("doc_invoice_num"), inv.invoiceNumber},
        .party = {t("doc_customer"), inv.customerName},
        .date = inv.invoiceDate,
        .term = {t("doc_due_date"), textlayout::date(inv.dueDate),
                 inv.isOverdueAt(context.now()) ? palette::red.strong : palette::amber.strong},
        .notes = inv.notes,
        .terms = inv.terms};

    // The callback captures locals by reference, so it must run before this function returns.
    return recordPdf(context, page, [&](Flow& flow) {
        // Only a balance greater than Money() is red; one equal to it or below, as after an
        // overpayment, is green.
        const PdfColor& balance = inv.balanceDue > Money() ? palette::red : palette::green;
        summaryCards(flow, {{t("doc_items"), QString::number(inv.items.size()), palette::indigo, {}},
                            {t("doc_total"), moneyDh(inv.total), palette::indigo, {}},
                            {t("doc_paid"), moneyDh(inv.amountPaid), palette::green, {}},
                            {t("doc_balance_due"), moneyDh(inv.balanceDue), balance, {}}});

        flow.space(kBlockGap);
        salesItemsSection(flow, t, inv.items);

        flow.space(kBlockGap);
        std::vector<AmountRow> totals =
            recordTotals(t, inv.subtotal, inv.taxAmount, inv.discountAmount, inv.total);
        // Appends to the rows recordTotals made, so it has to follow that call for the paid and
        // due amounts to stand under the total.
        addPaidAndDue(totals, t, inv.amountPaid, t("doc_balance_due"), inv.balanceDue);
        amountRows(flow, 240, totals);

        if (!inv.payments.empty()) {
            flow.space(kBlockGap);
            std::vector<std::vector<Cell>> rows;
            for (const InvoicePayment& payment : inv.payments) {
                // The tag is made only when table() lays out the row, so the cell keeps its own
                // copy of the method.
                const QString method = payment.paymentMethod;
                rows.push_back(
                    {textCell(textlayout::date(payment.paymentDate), cellStyle(palette::slate.strong)),
                     boxCell([method](const LayoutContext& c) {
                         return tag(c, method, salesMethodColor(method));
                     }),
                     textCell(moneyDh(payment.amount), cellStyle(palette::green.strong, true))});
            }
            // Three payments give "PAYMENT HISTORY (3)"; with none the whole section is skipped.
            const QString title = QStringLiteral("PAYMENT HISTORY (%1)").arg(inv.payments.size());
            section(flow, title, palette::green.strong, [&](Flow& body) {
                // Flexes of 2, 3 and 2 share the width in sevenths: a body 350 wide has columns of
                // 100, 150 and 100.
                table(body,
                      {{t("doc_col_date"), 2, Align::Leading},
                       {t("doc_col_method"), 3, Align::Leading},
                       {t("doc_col_amount"), 2, Align::Trailing}},
                      rows);
            });
        }
    });
}

// The call with a PdfKind resolves to the two-argument overload in pdf, so this function does not
// call itself.
QString pdfFileName(const Invoice& invoice) {
    return pdfFileName(PdfKind::Invoice, invoice.invoiceNumber);
}

}  // namespace kv
