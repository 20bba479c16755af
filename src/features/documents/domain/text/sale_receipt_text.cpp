/*
 * Lays out the receipt of a sale as plain text in one of two roll widths. buildSaleReceiptText()
 * picks the layout from the context's format, and that layout writes from top to bottom into its
 * own TextWriter: header, order number and date, items, totals, footer. The strings shared with
 * the other receipt form come from the sale_receipt_fields functions, so a change to a number or
 * code belongs there and not in a layout.
 */
#include "features/documents/domain/text/document_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include "features/documents/domain/sale_receipt_fields.h"

namespace kv {

using namespace textlayout;

namespace {

// Centred like center(), but a text as long as the width or longer is kept whole: the order number
// (what a reprint is matched by) and the shop's footer note lose nothing; the printer wraps them.
QString centerWhole(const QString& text, int width) {
    // A text exactly as wide as the line needs no padding, so it takes the same path as a longer
    // one.
    return text.size() >= width ? text : center(text, width);
}

// Each line of the footer note, centred.
void footer(TextWriter& out, const QString& note) {
    // Splitting an empty note would still give one empty part and so add a line to the receipt.
    if (note.isEmpty()) return;
    // "\r\n" has to be the first alternative; otherwise such a break would match twice and put an
    // empty line between two lines of the note.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : note.split(lineBreak)) out.line(centerWhole(line.trimmed(), out.width()));
}

QString saleRoll80(const Order& order, const Merchant& merchant, const QString& footerNote, const Labels& t) {
    TextWriter out(kRoll80);
    out.centered(merchant.name).centered(merchant.address).centered(merchant.phone);
    out.rule(u'-');
    out.line(t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order));
    out.line(t("doc_date") + QStringLiteral(": ") + saleTime(order));
    out.rule(u'-');
    out.row(t("doc_item"), t("doc_total"));
    out.rule(u'-');
    for (const OrderItem& item : order.items) {
        out.line(item.productName);
        // The figures fill 29 of the 42 columns when each fits its field: 4 for the quantity, 3
        // for " x ", 8 for the price, 4 blanks and 10 for the line total.
        out.line(alignRight(saleQuantity(item.quantity), 4) + QStringLiteral(" x ") +
                 alignRight(money(item.price), 8) + QStringLiteral("    ") +
                 alignRight(saleLineTotal(item), 10));
    }
    out.rule(u'-');
    out.row(t("doc_subtotal"), money(order.subtotal));
    out.row(t("doc_tax"), money(order.taxTotal));
    out.row(t("doc_total"), money(order.total));
    out.rule(u'-');
    out.line(t("doc_payment") + QStringLiteral(": ") + salePaymentCode(order.paymentMethod));
    footer(out, saleFooterText(footerNote, t("doc_thank_you")));
    return out.text();
}

QString saleRoll58(const Order& order, const Merchant& merchant, const QString& footerNote, const Labels& t) {
    TextWriter out(kRoll58);
    out.centered(merchant.name).centered(merchant.address).centered(merchant.phone);
    // The number may be a uuid, whose usual 36 characters alone exceed the 32 columns, hence
    // centerWhole() here and plain centring for the date.
    out.line(centerWhole(t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order), kRoll58));
    out.centered(t("doc_date") + QStringLiteral(": ") + saleTime(order));
    out.rule(u'-');
    for (const OrderItem& item : order.items) {
        out.line(item.productName);
        out.line(saleQuantity(item.quantity) + QStringLiteral("x") + money(item.price) +
                 QStringLiteral(" = ") + saleLineTotal(item));
    }
    out.rule(u'-');
    out.line(t("doc_subtotal") + QStringLiteral(": ") + money(order.subtotal));
    out.line(t("doc_tax") + QStringLiteral(": ") + money(order.taxTotal));
    out.line(t("doc_total") + QStringLiteral(": ") + money(order.total));
    out.rule(u'-');
    footer(out, saleFooterText(footerNote, t("doc_thank_you")));
    return out.text();
}

}  // namespace

QString buildSaleReceiptText(const DocumentContext& context, const Order& order) {
    const QString& note = context.settings().footerNote;
    // Every format other than mm58 takes the 42-column layout, a4 and a5 included.
    return context.format() == ReceiptFormat::mm58
               ? saleRoll58(order, context.merchant(), note, context.labels())
               : saleRoll80(order, context.merchant(), note, context.labels());
}

}  // namespace kv
