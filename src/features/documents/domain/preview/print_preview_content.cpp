/*
 * Turns a printable document into what the preview shows: a title, its texts by format, and jobs
 * that build the ESC/POS bytes or the PDF on demand. `printPreviewContent` makes one context from
 * the settings and lets the variant pick the matching overload of `Maker`. Texts are built at
 * once; each job instead keeps a copy of the record and of the context, and builds only when
 * called.
 */
#include "features/documents/domain/preview/print_preview_content.h"

#include <functional>
#include <memory>
#include <tuple>

#include "features/documents/domain/document_context.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/documents/domain/text/document_texts.h"

namespace kv {
namespace {

// A document's ESC/POS job or pages, for a context: made when the content is, run when the preview
// asks for it. It holds its record, so a job outlives whoever started it.
using Build = std::function<QByteArray(const DocumentContext&)>;

// `Record` and `Extra` are deduced from the builder and from the arguments alike, so the types
// must match exactly: a builder taking `std::optional<ShiftReportDetails>` needs that optional,
// not a bare `ShiftReportDetails`.
template <class Record, class... Extra>
Build buildOf(QByteArray (*build)(const DocumentContext&, const Record&, const Extra&...), Record record,
              Extra... extra) {
    // `std::function` copies what it holds, so the record sits behind a shared pointer and copies
    // of a job share it. It is const, so running a job twice builds from the same data.
    auto held = std::make_shared<const std::tuple<Record, Extra...>>(std::move(record), std::move(extra)...);
    return [build, held](const DocumentContext& context) {
        return std::apply([&](const Record& r, const Extra&... e) { return build(context, r, e...); }, *held);
    };
}

// Both parameters are taken by value so that they live in the coroutine's frame. A reference could
// dangle, as `pdfJobOf` passes a temporary context. An exception from the builder is carried by
// the task.
QCoro::Task<QByteArray> run(Build build, DocumentContext context) {
    co_return build(context);
}

// Keeps the format of the context as it is, whatever format the preview is showing.
PrintPreviewContent::ThermalJob thermalJobOf(Build build, const DocumentContext& context) {
    return [build = std::move(build), context] { return run(build, context); };
}

// Here the format comes with the call and replaces the one in the context, so one job serves both
// A4 and A5.
PrintPreviewContent::PdfJob pdfJobOf(Build build, const DocumentContext& context) {
    return [build = std::move(build), context](ReceiptFormat format) {
        return run(build, context.withFormat(format));
    };
}

bool isPaper(ReceiptFormat format) {
    return format == ReceiptFormat::a4 || format == ReceiptFormat::a5;
}

// 80 mm, 58 mm, A4, and the 80 mm text again for A5: the sales and purchasing documents have no A5
// text of their own (their A5 is the pages).
template <class Record>
std::vector<std::pair<ReceiptFormat, QString>> salesTexts(const DocumentContext& context,
                                                          QString (*build)(const DocumentContext&,
                                                                           const Record&),
                                                          const Record& record) {
    // Built once and used for two entries. The roll also stands first, which makes it the text
    // `textFor` falls back on.
    const QString roll = build(context.withFormat(ReceiptFormat::mm80), record);
    return {{ReceiptFormat::mm80, roll},
            {ReceiptFormat::mm58, build(context.withFormat(ReceiptFormat::mm58), record)},
            {ReceiptFormat::a4, build(context.withFormat(ReceiptFormat::a4), record)},
            {ReceiptFormat::a5, roll}};
}

QString cashierOf(const DocumentContext& context, const Shift& shift) {
    // An empty name counts as missing, so the title does not end after its dash.
    if (shift.cashierName && !shift.cashierName->isEmpty()) return *shift.cashierName;
    //% "User #%1"
    return context.t("user_number").arg(shift.userId);
}

// Needs one overload for each alternative of `PrintableDocument`; a new alternative does not
// compile until it has one. The reference to the context is enough because the visit is over
// before the context goes.
struct Maker {
    const DocumentContext& context;

    PrintPreviewContent operator()(const InvoicePrint& print) const {
        const Invoice& invoice = print.invoice;
        // The texts are built in this expression, so a failure in one is thrown to the caller at
        // once and not from a task.
        return {
            .title = context.t("invoice_label") + QLatin1Char(' ') + invoice.invoiceNumber,
            .contentByFormat = salesTexts(context, buildInvoiceText, invoice),
            .onThermal = thermalJobOf(buildOf(buildInvoiceEscPos, invoice), context),
            .pdfBuilder = pdfJobOf(buildOf(buildInvoicePdf, invoice), context),
            .initialFormat = ReceiptFormat::a4,
            .downloadName = pdfFileName(invoice),
        };
    }

    PrintPreviewContent operator()(const QuotePrint& print) const {
        const Quote& quote = print.quote;
        return {
            //% "Quote %1"
            .title = context.t("quote_title").arg(quote.quoteNumber),
            .contentByFormat = salesTexts(context, buildQuoteText, quote),
            .onThermal = thermalJobOf(buildOf(buildQuoteEscPos, quote), context),
            .pdfBuilder = pdfJobOf(buildOf(buildQuotePdf, quote), context),
            .initialFormat = ReceiptFormat::a4,
            .downloadName = pdfFileName(quote),
        };
    }

    PrintPreviewContent operator()(const PurchaseOrderPrint& print) const {
        const PurchaseOrder& order = print.purchaseOrder;
        return {
            //% "PO #%1"
            .title = context.t("purchase_order_title").arg(order.orderNumber),
            .contentByFormat = salesTexts(context, buildPurchaseOrderText, order),
            .onThermal = thermalJobOf(buildOf(buildPurchaseOrderEscPos, order), context),
            .pdfBuilder = pdfJobOf(buildOf(buildPurchaseOrderPdf, order), context),
            .initialFormat = context.format(),
            .downloadName = pdfFileName(order),
        };
    }

    PrintPreviewContent operator()(const ShiftReportPrint& print) const {
        const Shift& shift = print.shift;
        const ReceiptFormat format = context.format();
        // Made before the branch because both forms of the report use it; just one of the two
        // returns moves it out.
        auto thermal = thermalJobOf(buildOf(buildShiftReportEscPos, shift), context);
        // This form sets no `pdfBuilder`, which is how the preview learns that there are no pages.
        if (!print.withPages) {
            // The text of the settings' format, kept under that format: an A4 text is a sheet's text
            // and goes to the document printer, never to the receipt roll.
            return {
                .title = context.t("shift_report_label") + QStringLiteral(" — ") + cashierOf(context, shift),
                .contentByFormat = {{format, buildShiftReportText(context, shift)}},
                .onThermal = std::move(thermal),
                .initialFormat = format,
                .downloadName = pdfFileName(shift),
            };
        }
        // The details reach the pages alone; the texts and the thermal job are built from the
        // shift by itself.
        std::optional<ShiftReportDetails> details;
        if (print.includeDetails)
            details = ShiftReportDetails{print.orders, print.orderItems, print.cashTransactions};
        const auto text = [&](ReceiptFormat f) { return buildShiftReportText(context.withFormat(f), shift); };
        // There is no 58 mm entry, so settings on 58 mm open the 80 mm text.
        return {
            //% "Shift Report — %1"
            .title = context.t("shift_report_title").arg(cashierOf(context, shift)),
            .contentByFormat = {{ReceiptFormat::mm80, text(ReceiptFormat::mm80)},
                                {ReceiptFormat::a4, text(ReceiptFormat::a4)},
                                {ReceiptFormat::a5, text(ReceiptFormat::a5)}},
            .onThermal = std::move(thermal),
            .pdfBuilder = pdfJobOf(buildOf(buildShiftReportPdf, shift, std::move(details)), context),
            .initialFormat = isPaper(format) ? format : ReceiptFormat::mm80,
            .downloadName = pdfFileName(shift),
        };
    }
};

}  // namespace

// Leaves `pdfBuilder` and `initialFormat` empty: no pages, and `firstFormat` gives the only format
// there is.
PrintPreviewContent PrintPreviewContent::forText(QString title, QString text, ThermalJob onThermal) {
    return {.title = std::move(title),
            .contentByFormat = {{ReceiptFormat::mm80, std::move(text)}},
            .onThermal = std::move(onThermal)};
}

// Asking a shift report with pages for 58 mm finds no match and returns its 80 mm text.
QString PrintPreviewContent::textFor(ReceiptFormat format) const {
    for (const auto& [f, text] : contentByFormat) {
        if (f == format) return text;
    }
    return contentByFormat.empty() ? QString() : contentByFormat.front().second;
}

ReceiptFormat PrintPreviewContent::firstFormat() const {
    // Returned without checking that a text exists for it; `textFor` covers a format that has
    // none.
    if (initialFormat) return *initialFormat;
    return contentByFormat.empty() ? ReceiptFormat::mm80 : contentByFormat.front().first;
}

PrintPreviewContent printPreviewContent(const PrintableDocument& document, const ReceiptSettings& settings,
                                        const QString& languageCode, const QDateTime& now) {
    // Can be a local because each job copies it.
    const DocumentContext context(settings, languageCode, now);
    return std::visit(Maker{context}, document);
}

}  // namespace kv
