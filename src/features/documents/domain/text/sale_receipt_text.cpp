#include "features/documents/domain/text/sale_receipt_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <utility>

#include "features/documents/domain/sale_receipt_fields.h"

namespace kv {

using namespace textlayout;

namespace {

// Centred like center(), but a text as long as the width or longer is kept whole: the order number
// (what a reprint is matched by) and the shop's footer note lose nothing; the printer wraps them.
QString centerWhole(const QString& text, int width) {
    return text.size() >= width ? text : center(text, width);
}

// Each line of the footer note, centred.
void footer(TextWriter& out, const QString& note) {
    if (note.isEmpty()) return;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : note.split(lineBreak)) out.line(centerWhole(line.trimmed(), out.width()));
}

}  // namespace

ReceiptBuilder::ReceiptBuilder(Order order, QString merchantName, QString merchantAddress,
                               QString merchantPhone, QString languageCode, QString footerNote)
    : order_(std::move(order)),
      merchantName_(std::move(merchantName)),
      merchantAddress_(std::move(merchantAddress)),
      merchantPhone_(std::move(merchantPhone)),
      labels_(languageCode),
      footerNote_(std::move(footerNote)) {}

ReceiptBuilder ReceiptBuilder::forSettings(Order order, const ReceiptSettings& settings,
                                           QString languageCode) {
    return ReceiptBuilder(std::move(order), settings.merchantName, settings.merchantAddress,
                          settings.merchantPhone, std::move(languageCode), settings.footerNote);
}

QString ReceiptBuilder::build(ReceiptFormat format) const {
    return format == ReceiptFormat::mm58 ? build58mm() : build80mm();
}

QString ReceiptBuilder::build80mm() const {
    const Labels& t = labels_;
    TextWriter out(kRoll80);
    out.centered(merchantName_).centered(merchantAddress_).centered(merchantPhone_);
    out.rule(u'-');
    out.line(t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order_));
    out.line(t("doc_date") + QStringLiteral(": ") + saleTime(order_));
    out.rule(u'-');
    out.row(t("doc_item"), t("doc_total"));
    out.rule(u'-');
    for (const OrderItem& item : order_.items) {
        out.line(item.productName);
        out.line(alignRight(saleQuantity(item.quantity), 4) + QStringLiteral(" x ") +
                 alignRight(money(item.price), 8) + QStringLiteral("    ") +
                 alignRight(money(item.quantity * item.price), 10));
    }
    out.rule(u'-');
    out.row(t("doc_subtotal"), money(order_.subtotal));
    out.row(t("doc_tax"), money(order_.taxTotal));
    out.row(t("doc_total"), money(order_.total));
    out.rule(u'-');
    out.line(t("doc_payment") + QStringLiteral(": ") + salePaymentCode(order_.paymentMethod));
    footer(out, saleFooterText(footerNote_, t("doc_thank_you")));
    return out.text();
}

QString ReceiptBuilder::build58mm() const {
    const Labels& t = labels_;
    TextWriter out(kRoll58);
    out.centered(merchantName_).centered(merchantAddress_).centered(merchantPhone_);
    out.line(centerWhole(t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order_), kRoll58));
    out.centered(t("doc_date") + QStringLiteral(": ") + saleTime(order_));
    out.rule(u'-');
    for (const OrderItem& item : order_.items) {
        out.line(item.productName);
        out.line(saleQuantity(item.quantity) + QStringLiteral("x") + money(item.price) +
                 QStringLiteral(" = ") + money(item.quantity * item.price));
    }
    out.rule(u'-');
    out.line(t("doc_subtotal") + QStringLiteral(": ") + money(order_.subtotal));
    out.line(t("doc_tax") + QStringLiteral(": ") + money(order_.taxTotal));
    out.line(t("doc_total") + QStringLiteral(": ") + money(order_.total));
    out.rule(u'-');
    footer(out, saleFooterText(footerNote_, t("doc_thank_you")));
    return out.text();
}

QString buildSaleReceiptText(const Order& order, const ReceiptSettings& settings,
                             const QString& languageCode) {
    return ReceiptBuilder::forSettings(order, settings, languageCode).build(settings.format);
}

}  // namespace kv
