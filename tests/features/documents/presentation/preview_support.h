#pragma once

// Helpers of the print preview's tests: sample content, PDF builds the test lets finish (or fail)
// when it chooses, and the notices of a window.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include "core/errors/exceptions.h"
#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/documents/domain/preview/print_preview_content.h"
#include "features/documents/domain/text/document_fixtures.h"
#include "widget_steps.h"

namespace kv::test {

inline QDateTime previewTime() {
    return at(2026, 4, 2, 10, 30);
}

inline ReceiptSettings previewSettings() {
    ReceiptSettings settings;
    settings.merchantName = QStringLiteral("Atlas Grocery");
    settings.showLogo = false;
    return settings;
}

// The sample invoice as the preview offers it: 80 mm, 58 mm, A4 and A5, opening on A4.
inline PrintPreviewContent invoiceContent(const QString& language = QStringLiteral("en")) {
    return printPreviewContent(InvoicePrint{sampleInvoice()}, previewSettings(), language, previewTime());
}

// Real pages of the sample invoice, built once per format.
inline QByteArray invoicePages(ReceiptFormat format) {
    static std::map<ReceiptFormat, QByteArray> built;
    auto& bytes = built[format];
    if (bytes.isEmpty()) {
        bytes = buildInvoicePdf(printContext(QStringLiteral("Atlas Grocery"), {}, {}, QStringLiteral("en"),
                                             format, previewTime()),
                                sampleInvoice());
    }
    return bytes;
}

// PDF builds that wait until the test opens their format's gate, then give the invoice's pages or
// fail with the message set for the format.
struct PdfGate {
    std::map<ReceiptFormat, bool> open;
    std::map<ReceiptFormat, QString> failure;
    std::vector<ReceiptFormat> started;
};

inline QCoro::Task<QByteArray> gatedPdf(std::shared_ptr<PdfGate> gate, ReceiptFormat format) {
    gate->started.push_back(format);
    while (!gate->open[format]) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    if (gate->failure.contains(format)) throw Exception(gate->failure[format]);
    co_return invoicePages(format);
}

inline PrintPreviewContent withGate(PrintPreviewContent content, const std::shared_ptr<PdfGate>& gate) {
    content.pdfBuilder = [gate](ReceiptFormat format) { return gatedPdf(gate, format); };
    return content;
}

}  // namespace kv::test
