#include "features/documents/domain/preview/print_preview_content.h"

#include <memory>

#include "features/documents/domain/escpos/invoice_escpos_builder.h"
#include "features/documents/domain/escpos/purchase_escpos_builder.h"
#include "features/documents/domain/escpos/quote_escpos_builder.h"
#include "features/documents/domain/escpos/shift_escpos_builder.h"
#include "features/documents/domain/pdf/invoice_pdf_builder.h"
#include "features/documents/domain/pdf/purchase_order_pdf_builder.h"
#include "features/documents/domain/pdf/quote_pdf_builder.h"
#include "features/documents/domain/text/invoice_receipt_builder.h"
#include "features/documents/domain/text/purchase_receipt_builder.h"
#include "features/documents/domain/text/quote_receipt_builder.h"
#include "features/documents/domain/text/shift_receipt_builder.h"
#include "features/documents/domain/text/text_layout.h"

namespace kv {
namespace {

// The builders are made once, when the content is; each job builds from them when it is asked to.
// The coroutines hold their builder, so a job outlives whoever started it.
template <class Builder>
QCoro::Task<QByteArray> escPosJob(std::shared_ptr<const Builder> builder) {
    co_return builder->build();
}

template <class Builder>
QCoro::Task<QByteArray> pdfJob(std::shared_ptr<const Builder> builder, ReceiptFormat format) {
    co_return builder->build(format);
}

template <class Builder>
PrintPreviewContent::ThermalJob thermalJobOf(Builder builder) {
    auto shared = std::make_shared<const Builder>(std::move(builder));
    return [shared] { return escPosJob(shared); };
}

template <class Builder>
PrintPreviewContent::PdfJob pdfJobOf(std::shared_ptr<const Builder> builder) {
    return [builder](ReceiptFormat format) { return pdfJob(builder, format); };
}

bool isPaper(ReceiptFormat format) {
    return format == ReceiptFormat::a4 || format == ReceiptFormat::a5;
}

// 80 mm, 58 mm, A4, and the 80 mm text again for A5: the sales and purchasing documents have no A5
// text of their own (their A5 is the pages).
template <class TextBuilder>
std::vector<std::pair<ReceiptFormat, QString>> salesTexts(const TextBuilder& text) {
    const QString roll = text.build80mm();
    return {{ReceiptFormat::mm80, roll},
            {ReceiptFormat::mm58, text.build58mm()},
            {ReceiptFormat::a4, text.buildA4()},
            {ReceiptFormat::a5, roll}};
}

QString cashierOf(const Shift& shift) {
    if (shift.cashierName && !shift.cashierName->isEmpty()) return *shift.cashierName;
    return QStringLiteral("User #%1").arg(shift.userId);
}

struct Maker {
    const ReceiptSettings& settings;
    const QString& language;
    const QDateTime& now;

    PrintPreviewContent operator()(const InvoicePrint& print) const {
        const Invoice& invoice = print.invoice;
        auto pages = std::make_shared<const InvoicePdfBuilder>(
            invoice, settings.merchantName, settings.merchantAddress, settings.merchantPhone, language, now);
        const textlayout::Labels t(language);
        return {
            .title = t("invoice_label") + QLatin1Char(' ') + invoice.invoiceNumber,
            .contentByFormat = salesTexts(InvoiceReceiptBuilder(
                invoice, settings.merchantName, settings.merchantAddress, settings.merchantPhone, language)),
            .onThermal = thermalJobOf(InvoiceEscPosBuilder::forSettings(invoice, settings, language)),
            .pdfBuilder = pdfJobOf(pages),
            .initialFormat = ReceiptFormat::a4,
            .downloadName = pages->fileName(),
        };
    }

    PrintPreviewContent operator()(const QuotePrint& print) const {
        const Quote& quote = print.quote;
        auto pages = std::make_shared<const QuotePdfBuilder>(
            quote, settings.merchantName, settings.merchantAddress, settings.merchantPhone, language, now);
        return {
            .title = QStringLiteral("Quote ") + quote.quoteNumber,
            .contentByFormat = salesTexts(QuoteReceiptBuilder(
                quote, settings.merchantName, settings.merchantAddress, settings.merchantPhone, language)),
            .onThermal = thermalJobOf(QuoteEscPosBuilder::forSettings(quote, settings, language)),
            .pdfBuilder = pdfJobOf(pages),
            .initialFormat = ReceiptFormat::a4,
            .downloadName = pages->fileName(),
        };
    }

    PrintPreviewContent operator()(const PurchaseOrderPrint& print) const {
        const PurchaseOrder& order = print.purchaseOrder;
        auto pages = std::make_shared<const PurchaseOrderPdfBuilder>(
            order, settings.merchantName, settings.merchantAddress, settings.merchantPhone, language, now);
        return {
            .title = QStringLiteral("PO #") + order.orderNumber,
            .contentByFormat = salesTexts(PurchaseReceiptBuilder(
                order, settings.merchantName, settings.merchantAddress, settings.merchantPhone, language)),
            .onThermal = thermalJobOf(PurchaseEscPosBuilder::forSettings(order, settings, language)),
            .pdfBuilder = pdfJobOf(pages),
            .initialFormat = settings.format,
            .downloadName = pages->fileName(),
        };
    }

    PrintPreviewContent operator()(const ShiftReportPrint& print) const {
        const Shift& shift = print.shift;
        const ShiftReceiptBuilder text(shift, settings.merchantName, settings.merchantAddress,
                                       settings.merchantPhone, language);
        auto pages = std::make_shared<const ShiftReportPdfBuilder>(
            shift, settings.merchantName, settings.merchantAddress, settings.merchantPhone,
            print.includeDetails, print.orders, print.orderItems, print.cashTransactions, language, now);
        auto thermal = thermalJobOf(ShiftEscPosBuilder::forSettings(shift, settings, language));
        const textlayout::Labels t(language);
        if (!print.withPages) {
            // The text of the settings' format, kept under that format: an A4 text is a sheet's text
            // and goes to the document printer, never to the receipt roll.
            return {
                .title = t("shift_report_label") + QStringLiteral(" — ") + cashierOf(shift),
                .contentByFormat = {{settings.format, text.build(settings.format)}},
                .onThermal = std::move(thermal),
                .initialFormat = settings.format,
                .downloadName = pages->fileName(),
            };
        }
        return {
            .title = QStringLiteral("Shift Report — ") + cashierOf(shift),
            .contentByFormat = {{ReceiptFormat::mm80, text.build80mm()},
                                {ReceiptFormat::a4, text.buildA4()},
                                {ReceiptFormat::a5, text.buildA5()}},
            .onThermal = std::move(thermal),
            .pdfBuilder = pdfJobOf(pages),
            .initialFormat = isPaper(settings.format) ? settings.format : ReceiptFormat::mm80,
            .downloadName = pages->fileName(),
        };
    }
};

}  // namespace

PrintPreviewContent PrintPreviewContent::forText(QString title, QString text, ThermalJob onThermal) {
    return {.title = std::move(title),
            .contentByFormat = {{ReceiptFormat::mm80, std::move(text)}},
            .onThermal = std::move(onThermal)};
}

QString PrintPreviewContent::textFor(ReceiptFormat format) const {
    for (const auto& [f, text] : contentByFormat) {
        if (f == format) return text;
    }
    return contentByFormat.empty() ? QString() : contentByFormat.front().second;
}

ReceiptFormat PrintPreviewContent::firstFormat() const {
    if (initialFormat) return *initialFormat;
    return contentByFormat.empty() ? ReceiptFormat::mm80 : contentByFormat.front().first;
}

PrintPreviewContent printPreviewContent(const PrintableDocument& document, const ReceiptSettings& settings,
                                        const QString& languageCode, const QDateTime& now) {
    const QDateTime at = now.isValid() ? now : QDateTime::currentDateTime();
    return std::visit(Maker{settings, languageCode, at}, document);
}

}  // namespace kv
