#include "features/documents/domain/text/sale_receipt_text.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/i18n/app_translations.h"
#include "core/util/number_format.h"
#include "features/documents/domain/sale_receipt_fields.h"

namespace kv {

namespace {

// Local helpers of the sale receipt; the other documents' text layouts have the same rules.

constexpr int kWidth80 = 42;
constexpr int kWidth58 = 32;

// Centred: (width - length) / 2 spaces in front, nothing behind; a text as long as the width or
// longer is cut to the width.
QString center(const QString& text, int width) {
    if (text.size() >= width) return text.left(width);
    return QString((width - text.size()) / 2, u' ') + text;
}

// Centred like center(), but a longer text is kept whole (a line that must not lose its end).
QString centerWhole(const QString& text, int width) {
    return text.size() >= width ? text : center(text, width);
}

// Label left, value right, exactly `width` long; when they do not fit, joined by one space.
QString row(const QString& label, const QString& value, int width) {
    const qsizetype free = width - label.size() - value.size();
    return label + QString(free >= 1 ? free : 1, u' ') + value;
}

QString padLeft(const QString& text, int width) {
    return text.rightJustified(width, u' ', false);
}

QString rule(int width) {
    return QString(width, u'-');
}

class Lines {
public:
    void add(const QString& line) {
        text_ += line;
        text_ += u'\n';
    }
    // Each line of a note, centred and never cut: the printer wraps a line longer than the paper.
    void addCentredNote(const QString& note, int width) {
        if (note.isEmpty()) return;
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        for (const QString& line : note.split(lineBreak)) add(centerWhole(line.trimmed(), width));
    }
    QString take() { return std::move(text_); }

private:
    QString text_;
};

}  // namespace

ReceiptBuilder::ReceiptBuilder(Order order, QString merchantName, QString merchantAddress,
                               QString merchantPhone, QString languageCode, QString footerNote)
    : order_(std::move(order)),
      merchantName_(std::move(merchantName)),
      merchantAddress_(std::move(merchantAddress)),
      merchantPhone_(std::move(merchantPhone)),
      languageCode_(std::move(languageCode)),
      footerNote_(std::move(footerNote)) {}

ReceiptBuilder ReceiptBuilder::forSettings(Order order, const ReceiptSettings& settings,
                                           QString languageCode) {
    return ReceiptBuilder(std::move(order), settings.merchantName, settings.merchantAddress,
                          settings.merchantPhone, std::move(languageCode), settings.footerNote);
}

QString ReceiptBuilder::t(std::string_view key) const {
    const QByteArray language = languageCode_.toUtf8();
    return AppTranslations::tr(key, std::string_view(language.constData(), language.size()));
}

QString ReceiptBuilder::build(ReceiptFormat format) const {
    return format == ReceiptFormat::mm58 ? build58mm() : build80mm();
}

QString ReceiptBuilder::build80mm() const {
    const int w = kWidth80;
    Lines out;
    out.add(center(merchantName_, w));
    out.add(center(merchantAddress_, w));
    out.add(center(merchantPhone_, w));
    out.add(rule(w));
    out.add(t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order_));
    out.add(t("doc_date") + QStringLiteral(": ") + saleTime(order_));
    out.add(rule(w));
    out.add(row(t("doc_item"), t("doc_total"), w));
    out.add(rule(w));
    for (const OrderItem& item : order_.items) {
        out.add(item.productName);
        out.add(padLeft(saleQuantity(item.quantity), 4) + QStringLiteral(" x ") +
                padLeft(formatFixed(item.price), 8) + QStringLiteral("    ") +
                padLeft(formatFixed(item.quantity * item.price), 10));
    }
    out.add(rule(w));
    out.add(row(t("doc_subtotal"), formatFixed(order_.subtotal), w));
    out.add(row(t("doc_tax"), formatFixed(order_.taxTotal), w));
    out.add(row(t("doc_total"), formatFixed(order_.total), w));
    out.add(rule(w));
    out.add(t("doc_payment") + QStringLiteral(": ") + salePaymentCode(order_.paymentMethod));
    out.addCentredNote(saleFooterText(footerNote_, t("doc_thank_you")), w);
    return out.take();
}

QString ReceiptBuilder::build58mm() const {
    const int w = kWidth58;
    Lines out;
    out.add(center(merchantName_, w));
    out.add(center(merchantAddress_, w));
    out.add(center(merchantPhone_, w));
    // The number is what a reprint is matched by: never cut, even when it is longer than the line.
    out.add(centerWhole(t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order_), w));
    out.add(center(t("doc_date") + QStringLiteral(": ") + saleTime(order_), w));
    out.add(rule(w));
    for (const OrderItem& item : order_.items) {
        out.add(item.productName);
        out.add(saleQuantity(item.quantity) + QStringLiteral("x") + formatFixed(item.price) +
                QStringLiteral(" = ") + formatFixed(item.quantity * item.price));
    }
    out.add(rule(w));
    out.add(t("doc_subtotal") + QStringLiteral(": ") + formatFixed(order_.subtotal));
    out.add(t("doc_tax") + QStringLiteral(": ") + formatFixed(order_.taxTotal));
    out.add(t("doc_total") + QStringLiteral(": ") + formatFixed(order_.total));
    out.add(rule(w));
    out.addCentredNote(saleFooterText(footerNote_, t("doc_thank_you")), w);
    return out.take();
}

QString buildSaleReceiptText(const Order& order, const ReceiptSettings& settings,
                             const QString& languageCode) {
    return ReceiptBuilder::forSettings(order, settings, languageCode).build(settings.format);
}

}  // namespace kv
