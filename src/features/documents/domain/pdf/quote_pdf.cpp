#include "features/documents/domain/pdf/document_pdfs.h"

#include "features/documents/domain/pdf/pdf_document_parts.h"
#include "features/documents/domain/pdf/pdf_file_name.h"

namespace kv {

using namespace pdf;
using textlayout::moneyDh;

namespace {

const PdfColor& statusColor(const QString& status) {
    if (status == QLatin1String(Quote::kAccepted)) return palette::green;
    if (status == QLatin1String(Quote::kRejected)) return palette::red;
    if (status == QLatin1String(Quote::kConverted)) return palette::indigo;
    if (status == QLatin1String(Quote::kSent)) return palette::blue;
    if (status == QLatin1String(Quote::kExpired)) return palette::amber;
    return palette::slate;
}

}  // namespace

QByteArray buildQuotePdf(const DocumentContext& context, const Quote& quote) {
    const textlayout::Labels& t = context.labels();
    const Quote& q = quote;
    const QDateTime& now = context.now();
    const PdfFrame frame = documentFrame(context, QStringLiteral("Quote ") + q.quoteNumber, t("doc_quote"),
                                         q.status.toUpper(), statusColor(q.status).strong);

    return renderPdf(pageFormat(context.format()), frame, [&](Flow& flow) {
        infoBar(flow,
                {{t("doc_quote_num"), q.quoteNumber, palette::indigo.strong},
                 {t("doc_customer"), q.customerName.value_or(QStringLiteral("—")), palette::blue.strong},
                 {t("doc_date"), textlayout::date(q.quoteDate), palette::slate.strong},
                 {t("doc_valid_until"), textlayout::date(q.validUntil),
                  q.isExpiredAt(now) ? palette::red.strong : palette::green.strong}});

        flow.space(kBlockGap);
        summaryCards(
            flow, {{t("doc_items"), QString::number(q.items.size()), palette::indigo, {}},
                   {t("doc_subtotal"), moneyDh(q.subtotal), {palette::blue.strong, palette::indigo.tint}, {}},
                   {t("doc_tva"), moneyDh(q.taxAmount), palette::amber, {}},
                   {t("doc_total"), moneyDh(q.total), palette::green, {}}});

        flow.space(kBlockGap);
        salesItemsSection(flow, t, q.items);

        flow.space(kBlockGap);
        std::vector<AmountRow> totals{AmountRow::amount(t("doc_subtotal_ht"), moneyDh(q.subtotal))};
        if (q.taxAmount > 0) totals.push_back(AmountRow::amount(t("doc_tva"), moneyDh(q.taxAmount)));
        if (q.discountAmount > 0) {
            totals.push_back(AmountRow::amount(t("doc_discount"), textlayout::minusMoneyDh(q.discountAmount),
                                               false, palette::red.strong));
        }
        totals.push_back(AmountRow::rule());
        totals.push_back(
            AmountRow::amount(t("doc_total_ttc"), moneyDh(q.total), true, palette::indigo.strong));
        amountRows(flow, 220, totals);

        if (textlayout::present(q.notes)) {
            flow.space(kBlockGap);
            notesBlock(flow, t("doc_notes"), *q.notes);
        }
        if (textlayout::present(q.terms)) {
            flow.space(kBlockGap);
            notesBlock(flow, t("doc_terms_conditions"), *q.terms);
        }
    });
}

QString pdfFileName(const Quote& quote) {
    return pdfFileName(PdfKind::Quote, quote.quoteNumber);
}

}  // namespace kv
