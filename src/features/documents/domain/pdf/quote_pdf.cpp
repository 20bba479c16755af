/*
 * Lays out a quote as a PDF. buildQuotePdf puts the heading, status, parties and dates into a
 * RecordPage, and its callback adds the summary cards, the items and the totals to the body flow
 * in that order. Amounts come straight from the quote.
 */
#include "features/documents/domain/pdf/document_pdfs.h"

#include "features/documents/domain/pdf/pdf_document_parts.h"
#include "features/documents/domain/pdf/pdf_file_name.h"

namespace kv {

using namespace pdf;
using textlayout::moneyDh;

QByteArray buildQuotePdf(const DocumentContext& context, const Quote& quote) {
    const textlayout::Labels& t = context.labels();
    const Quote& q = quote;
    // The validity date is red or green by comparing it with the context's time, not with the
    // system clock, and whatever the status says: an accepted quote past its date still shows red.
    const RecordPage page{
        .title = QStringLiteral("Quote ") + q.quoteNumber,
        .heading = t("doc_quote"),
        .status = q.status,
        .statusColors = {{Quote::kAccepted, &palette::green},
                         {Quote::kRejected, &palette::red},
                         {Quote::kConverted, &palette::indigo},
                         {Quote::kSent, &palette::blue},
                         {Quote::kExpired, &palette::amber}},
        .otherStatus = &palette::slate,
        .number = {t("doc_quote_num"), q.quoteNumber},
        .party = {t("doc_customer"), q.customerName},
        .date = q.quoteDate,
        .term = {t("doc_valid_until"), textlayout::date(q.validUntil),
                 q.isExpiredAt(context.now()) ? palette::red.strong : palette::green.strong},
        .notes = q.notes,
        .terms = q.terms};

    // Captures by reference, so it must run before this function returns.
    return recordPdf(context, page, [&](Flow& flow) {
        summaryCards(
            flow, {{t("doc_items"), QString::number(q.items.size()), palette::indigo, {}},
                   {t("doc_subtotal"), moneyDh(q.subtotal), {palette::blue.strong, palette::indigo.tint}, {}},
                   {t("doc_tva"), moneyDh(q.taxAmount), palette::amber, {}},
                   {t("doc_total"), moneyDh(q.total), palette::green, {}}});

        flow.space(kBlockGap);
        salesItemsSection(flow, t, q.items);

        flow.space(kBlockGap);
        // Unlike a purchase order, a quote passes no shipping cost and adds no paid or due rows.
        amountRows(flow, 220, recordTotals(t, q.subtotal, q.taxAmount, q.discountAmount, q.total));
    });
}

QString pdfFileName(const Quote& quote) {
    return pdfFileName(PdfKind::Quote, quote.quoteNumber);
}

}  // namespace kv
