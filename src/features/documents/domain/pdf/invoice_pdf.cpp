#include "features/documents/domain/pdf/document_pdfs.h"

#include "features/documents/domain/pdf/pdf_document_parts.h"
#include "features/documents/domain/pdf/pdf_file_name.h"

namespace kv {

using namespace pdf;
using textlayout::moneyDh;

namespace {

const PdfColor& statusColor(const QString& status) {
    if (status == QLatin1String(Invoice::kPaid)) return palette::green;
    if (status == QLatin1String(Invoice::kPartial)) return palette::blue;
    if (status == QLatin1String(Invoice::kOverdue)) return palette::red;
    if (status == QLatin1String(Invoice::kCancelled)) return palette::slate;
    return palette::amber;
}

}  // namespace

QByteArray buildInvoicePdf(const DocumentContext& context, const Invoice& invoice) {
    const textlayout::Labels& t = context.labels();
    const Invoice& inv = invoice;
    const QDateTime& now = context.now();
    const PdfFrame frame =
        documentFrame(context, QStringLiteral("Invoice ") + inv.invoiceNumber, t("doc_invoice"),
                      inv.status.toUpper(), statusColor(inv.status).strong);

    return renderPdf(pageFormat(context.format()), frame, [&](Flow& flow) {
        infoBar(flow,
                {{t("doc_invoice_num"), inv.invoiceNumber, palette::indigo.strong},
                 {t("doc_customer"), inv.customerName.value_or(QStringLiteral("—")), palette::blue.strong},
                 {t("doc_date"), textlayout::date(inv.invoiceDate), palette::slate.strong},
                 {t("doc_due_date"), textlayout::date(inv.dueDate),
                  inv.isOverdueAt(now) ? palette::red.strong : palette::amber.strong}});

        flow.space(kBlockGap);
        const PdfColor& balance = inv.balanceDue > 0 ? palette::red : palette::green;
        summaryCards(flow, {{t("doc_items"), QString::number(inv.items.size()), palette::indigo, {}},
                            {t("doc_total"), moneyDh(inv.total), palette::indigo, {}},
                            {t("doc_paid"), moneyDh(inv.amountPaid), palette::green, {}},
                            {t("doc_balance_due"), moneyDh(inv.balanceDue), balance, {}}});

        flow.space(kBlockGap);
        salesItemsSection(flow, t, inv.items);

        flow.space(kBlockGap);
        std::vector<AmountRow> totals{AmountRow::amount(t("doc_subtotal_ht"), moneyDh(inv.subtotal))};
        if (inv.taxAmount > 0) totals.push_back(AmountRow::amount(t("doc_tva"), moneyDh(inv.taxAmount)));
        if (inv.discountAmount > 0) {
            totals.push_back(AmountRow::amount(
                t("doc_discount"), textlayout::minusMoneyDh(inv.discountAmount), false, palette::red.strong));
        }
        totals.push_back(AmountRow::rule());
        totals.push_back(
            AmountRow::amount(t("doc_total_ttc"), moneyDh(inv.total), true, palette::indigo.strong));
        totals.push_back(AmountRow::space(4));
        totals.push_back(
            AmountRow::amount(t("doc_paid"), moneyDh(inv.amountPaid), false, palette::green.strong));
        totals.push_back(AmountRow::rule());
        totals.push_back(
            AmountRow::amount(t("doc_balance_due"), moneyDh(inv.balanceDue), true, balance.strong));
        amountRows(flow, 240, totals);

        if (!inv.payments.empty()) {
            flow.space(kBlockGap);
            std::vector<std::vector<Cell>> rows;
            for (const InvoicePayment& payment : inv.payments) {
                const QString method = payment.paymentMethod;
                rows.push_back(
                    {textCell(textlayout::date(payment.paymentDate), cellStyle(palette::slate.strong)),
                     boxCell([method](const LayoutContext& c) {
                         return tag(c, method, salesMethodColor(method));
                     }),
                     textCell(moneyDh(payment.amount), cellStyle(palette::green.strong, true))});
            }
            const QString title = QStringLiteral("PAYMENT HISTORY (%1)").arg(inv.payments.size());
            section(flow, title, palette::green.strong, [&](Flow& body) {
                table(body,
                      {{t("doc_col_date"), 2, Align::Leading},
                       {t("doc_col_method"), 3, Align::Leading},
                       {t("doc_col_amount"), 2, Align::Trailing}},
                      rows);
            });
        }
        if (textlayout::present(inv.notes)) {
            flow.space(kBlockGap);
            notesBlock(flow, t("doc_notes"), *inv.notes);
        }
        if (textlayout::present(inv.terms)) {
            flow.space(kBlockGap);
            notesBlock(flow, t("doc_terms_conditions"), *inv.terms);
        }
    });
}

QString pdfFileName(const Invoice& invoice) {
    return pdfFileName(PdfKind::Invoice, invoice.invoiceNumber);
}

}  // namespace kv
