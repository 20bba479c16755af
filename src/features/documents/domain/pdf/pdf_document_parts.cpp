/*
 * Turns a record or its sale lines into the pieces a PDF page is built from: frame, information
 * bar, total rows and item table. recordPdf drives the page: it picks the badge colour, builds the
 * frame, then hands renderPdf a closure that lays out the bar, the caller's body, the notes and
 * the terms in that order. The totals functions only format amounts they are given, and compute
 * none of them.
 */
#include "features/documents/domain/pdf/pdf_document_parts.h"

namespace kv::pdf {

using textlayout::moneyDh;

const PdfPageFormat& pageFormat(ReceiptFormat format) {
    return format == ReceiptFormat::a5 ? kA5 : kA4;
}

PdfFrame documentFrame(const DocumentContext& context, const QString& title, const QString& heading,
                       const QString& badge, const QColor& badgeColor) {
    const ReceiptSettings& settings = context.settings();
    return {.title = title,
            .author = settings.merchantName,
            .merchantName = settings.merchantName,
            .merchantAddress = settings.merchantAddress,
            .merchantPhone = settings.merchantPhone,
            .heading = heading,
            .badge = badge,
            .badgeColor = badgeColor,
            .rightToLeft = context.rightToLeft(),
            .generatedAt = context.now()};
}

QByteArray recordPdf(const DocumentContext& context, const RecordPage& page,
                     const std::function<void(Flow&)>& body) {
    // Starts from the fallback, and the first exact, case-sensitive match replaces it. The pointer
    // is dereferenced below, so otherStatus must be set whenever the list may not hold the status.
    const PdfColor* status = page.otherStatus;
    for (const StatusColor& c : page.statusColors) {
        if (page.status == QLatin1String(c.status)) {
            status = c.color;
            break;
        }
    }
    const textlayout::Labels& t = context.labels();
    const PdfFrame frame =
        documentFrame(context, page.title, page.heading, page.status.toUpper(), status->strong);
    // The closure refers to the page, the labels and the body by reference, so it is only valid
    // during this call.
    return renderPdf(pageFormat(context.format()), frame, [&](Flow& flow) {
        infoBar(flow,
                {{page.number.label, page.number.value, palette::indigo.strong},
                 {page.party.label, page.party.name.value_or(QStringLiteral("—")), palette::blue.strong},
                 {t("doc_date"), textlayout::date(page.date), palette::slate.strong},
                 page.term});
        flow.space(kBlockGap);
        body(flow);
        // Each optional block brings the gap above it, so leaving one out leaves no blank space
        // behind.
        if (textlayout::present(page.notes)) {
            flow.space(kBlockGap);
            notesBlock(flow, t("doc_notes"), *page.notes);
        }
        if (textlayout::present(page.terms)) {
            flow.space(kBlockGap);
            notesBlock(flow, t("doc_terms_conditions"), *page.terms);
        }
    });
}

// The total is printed as passed, so the caller has to make it agree with the other amounts.
// Shipping is the last parameter although its row comes before the total; all five amounts share
// one type, so a swapped pair would still compile.
std::vector<AmountRow> recordTotals(const textlayout::Labels& t, Money subtotal, Money tax, Money discount,
                                    Money total, Money shipping) {
    std::vector<AmountRow> totals{AmountRow::amount(t("doc_subtotal_ht"), moneyDh(subtotal))};
    if (tax > Money()) totals.push_back(AmountRow::amount(t("doc_tva"), moneyDh(tax)));
    // The discount is passed as a positive amount and gets its minus sign when formatted. Zero or
    // negative values of tax, discount and shipping add no row.
    if (discount > Money()) {
        totals.push_back(AmountRow::amount(t("doc_discount"), textlayout::minusMoneyDh(discount), false,
                                           palette::red.strong));
    }
    if (shipping > Money()) totals.push_back(AmountRow::amount(t("doc_shipping"), moneyDh(shipping)));
    totals.push_back(AmountRow::rule());
    totals.push_back(AmountRow::amount(t("doc_total_ttc"), moneyDh(total), true, palette::indigo.strong));
    return totals;
}

// Appends to the rows already there, so it is called after recordTotals. The paid row appears even
// when nothing was paid, and a due amount of zero or below is green.
void addPaidAndDue(std::vector<AmountRow>& totals, const textlayout::Labels& t, Money paid,
                   const QString& dueLabel, Money due) {
    totals.push_back(AmountRow::space(4));
    totals.push_back(AmountRow::amount(t("doc_paid"), moneyDh(paid), false, palette::green.strong));
    totals.push_back(AmountRow::rule());
    totals.push_back(AmountRow::amount(dueLabel, moneyDh(due), true,
                                       due > Money() ? palette::red.strong : palette::green.strong));
}

const PdfColor& salesMethodColor(const QString& method) {
    const QString m = method.toLower();
    if (m == QLatin1String("cash")) return palette::green;
    if (m == QLatin1String("card")) return palette::blue;
    // A partial match, so text around the word does not matter, whereas "cash" and "card" must be
    // the whole method. The accented form needs a UTF-16 literal, as its UTF-8 bytes read as
    // Latin-1 would not match.
    if (m.contains(QLatin1String("cheque")) || m.contains(QStringLiteral("chèque"))) return palette::amber;
    return palette::violet;
}

TextStyle cellStyle(const QColor& color, bool bold) {
    return plainStyle(9, color, bold);
}

TextStyle smallCellStyle(const QColor& color) {
    return plainStyle(7.5, color);
}

QString discountText(const QString& discountType, const ExactAmount& discountValue) {
    // Written as a negation so that a value that is not a number counts as no discount, like zero
    // and negative ones.
    if (!(discountValue.toDouble() > 0)) return {};
    if (discountType == QLatin1String("percent")) {
        return QStringLiteral("Discount: ") + textlayout::percent(discountValue.toDouble());
    }
    return QStringLiteral("Discount: -") + moneyDh(discountValue);
}

void salesItemsSection(Flow& flow, const textlayout::Labels& t,
                       const std::vector<textlayout::SalesLine>& lines) {
    std::vector<std::vector<Cell>> rows;
    for (const textlayout::SalesLine& line : lines) {
        // The first cell holds one to three lines: the name, then the variant and the discount
        // when there are any.
        std::vector<CellLine> product{{line.productName, cellStyle(palette::darkText, true)}};
        if (textlayout::present(line.variantAttributes)) {
            product.push_back({*line.variantAttributes, smallCellStyle(palette::slate.strong)});
        }
        const QString discount = discountText(line.discountType, line.discountValue);
        if (!discount.isEmpty()) product.push_back({discount, smallCellStyle(palette::red.strong)});
        // The cells follow the order of the columns passed to table() below; a column added or
        // moved there has to change here too.
        rows.push_back({linesCell(std::move(product)),
                        textCell(textlayout::quantity(line.quantity), cellStyle(palette::darkText, true)),
                        textCell(moneyDh(line.unitPrice), cellStyle()),
                        textCell(textlayout::percent(line.taxRate), cellStyle(palette::slate.strong)),
                        textCell(moneyDh(line.lineTotal), cellStyle(palette::darkText, true))});
    }
    section(flow, t("doc_items"), palette::indigo.strong, [&](Flow& body) {
        table(body,
              {{t("doc_product"), 4, Align::Leading},
               {t("doc_qty"), 1.2, Align::Center},
               {t("doc_unit_price"), 2, Align::Trailing},
               {t("doc_tva"), 1.2, Align::Center},
               {t("doc_total"), 2, Align::Trailing}},
              rows);
    });
}

}  // namespace kv::pdf
