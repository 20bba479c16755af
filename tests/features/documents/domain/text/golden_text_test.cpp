/*
 * Builds invoices, quotes, purchase orders and shift reports from fixed samples and compares the
 * whole text with a stored file. A table pairs a file name with the function that builds its text,
 * and one test walks that table. In update mode the same walk writes the files and compares
 * nothing, so a pass then says nothing about the texts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include "document_fixtures.h"
#include "features/documents/domain/text/document_texts.h"
#include "test_env.h"

// Every document kind in every width against its golden file. KV_UPDATE_GOLDEN=1 rewrites the files
// instead (review the diff before committing it).

namespace kv {
namespace {

const QString kName = QStringLiteral("Kortiva Shop");
const QString kAddress = QStringLiteral("123 Main St, Casablanca");
const QString kPhone = QStringLiteral("+212 600 000 000");

// `build` is a function, not a finished text, so documents are built when the test runs and not
// during static initialisation.
struct Golden {
    const char* file;
    std::function<QString()> build;
};

DocumentContext on(ReceiptFormat format) {
    return test::printContext(kName, kAddress, kPhone, "en", format);
}

using enum ReceiptFormat;

// A new entry needs its file first, which an update run creates.
const Golden kGoldens[] = {
    {"invoice_58mm.txt", [] { return buildInvoiceText(on(mm58), test::sampleInvoice()); }},
    {"invoice_80mm.txt", [] { return buildInvoiceText(on(mm80), test::sampleInvoice()); }},
    {"invoice_a4.txt", [] { return buildInvoiceText(on(a4), test::sampleInvoice()); }},
    {"quote_58mm.txt", [] { return buildQuoteText(on(mm58), test::sampleQuote()); }},
    {"quote_80mm.txt", [] { return buildQuoteText(on(mm80), test::sampleQuote()); }},
    {"quote_a4.txt", [] { return buildQuoteText(on(a4), test::sampleQuote()); }},
    {"purchase_order_58mm.txt", [] { return buildPurchaseOrderText(on(mm58), test::samplePurchaseOrder()); }},
    {"purchase_order_80mm.txt", [] { return buildPurchaseOrderText(on(mm80), test::samplePurchaseOrder()); }},
    {"purchase_order_a4.txt", [] { return buildPurchaseOrderText(on(a4), test::samplePurchaseOrder()); }},
    {"shift_report_58mm.txt", [] { return buildShiftReportText(on(mm58), test::sampleShift()); }},
    {"shift_report_80mm.txt", [] { return buildShiftReportText(on(mm80), test::sampleShift()); }},
    {"shift_report_a4.txt", [] { return buildShiftReportText(on(a4), test::sampleShift()); }},
    {"shift_report_a5.txt", [] { return buildShiftReportText(on(a5), test::sampleShift()); }},
};

TEST(GoldenText, EveryDocumentKindAndWidth) {
    const QDir dir(QStringLiteral(KV_GOLDEN_DIR));
    // A value that is not a number reads as 0, so "true" compares and rewrites nothing.
    const bool update = qEnvironmentVariableIntValue("KV_UPDATE_GOLDEN") == 1;
    for (const Golden& g : kGoldens) {
        const QString text = g.build();
        QFile file(dir.filePath(QString::fromLatin1(g.file)));
        if (update) {
            // Opening for writing empties an existing file but does not create a missing
            // directory.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << g.file;
            file.write(text.toUtf8());
            continue;
        }
        // A file that cannot be opened ends the test, while a differing text lets the remaining
        // files be compared.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << g.file << " is missing";
        EXPECT_EQ(text, QString::fromUtf8(file.readAll())) << g.file;
    }
}

}  // namespace
}  // namespace kv
