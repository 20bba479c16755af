// What the print preview offers of each kind of document.
#include <gtest/gtest.h>

#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/preview/print_preview_content.h"
#include "features/documents/domain/text/document_fixtures.h"
#include "features/documents/domain/text/document_texts.h"
#include "test_env.h"

using namespace kv;

namespace {

using Formats = std::vector<ReceiptFormat>;
// Short names that keep the expected format lists below readable.
constexpr auto mm80 = ReceiptFormat::mm80, mm58 = ReceiptFormat::mm58, a4 = ReceiptFormat::a4,
               a5 = ReceiptFormat::a5;

// The expected texts and jobs are built from these same settings, so a comparison can differ only
// through the preview itself.
ReceiptSettings settingsOn(ReceiptFormat format) {
    ReceiptSettings settings;
    settings.merchantName = QStringLiteral("Atlas Grocery");
    settings.showLogo = false;
    settings.format = format;
    return settings;
}

// settingsFormat is the paper chosen in the settings, which is not necessarily the format the
// preview opens on. The print time is fixed so that results do not depend on the clock.
PrintPreviewContent contentOf(const PrintableDocument& document, ReceiptFormat settingsFormat,
                              const QString& language = QStringLiteral("en")) {
    return printPreviewContent(document, settingsOn(settingsFormat), language, test::at(2026, 4, 2, 10, 30));
}

// Keeps the order in which the content holds its formats, so comparing with a list checks the
// order as well as the set.
Formats formatsOf(const PrintPreviewContent& content) {
    Formats formats;
    for (const auto& entry : content.contentByFormat) formats.push_back(entry.first);
    return formats;
}

// The page width written in the file's media box: A4 595.28, A5 419.53.
bool hasPageWidth(const QByteArray& pdf, const char* width) {
    // Looks for the start of the box only, so the height is not compared. The width has to be
    // spelled exactly as the PDF writer prints it.
    return pdf.startsWith("%PDF") && pdf.contains(QByteArray("/MediaBox [0 0 ") + width);
}

TEST(PrintPreviewContent, SalesAndPurchasingDocumentsOfferFourFormatsWithPagesForPaper) {
    struct Case {
        PrintableDocument document;
        ReceiptFormat settingsFormat;
        QString title;
        ReceiptFormat initial;
        QString downloadName;
    };
    // Invoices and quotes open on A4 even when the settings say 58 mm or A5, while a purchase
    // order opens on the format of the settings. The purchase order is listed twice to show it
    // following both.
    const Case cases[] = {
        {InvoicePrint{test::sampleInvoice()}, mm58, "Invoice INV-2026-0042", a4, "invoice_INV-2026-0042.pdf"},
        {QuotePrint{test::sampleQuote()}, a5, "Quote Q-2026-0007", a4, "quote_Q-2026-0007.pdf"},
        {PurchaseOrderPrint{test::samplePurchaseOrder()}, mm58, "PO #PO-2026-0009", mm58,
         "po_PO-2026-0009.pdf"},
        {PurchaseOrderPrint{test::samplePurchaseOrder()}, a5, "PO #PO-2026-0009", a5, "po_PO-2026-0009.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const PrintPreviewContent content = contentOf(c.document, c.settingsFormat);
        EXPECT_EQ(content.title, c.title);
        EXPECT_EQ(formatsOf(content), (Formats{mm80, mm58, a4, a5}));
        EXPECT_EQ(content.firstFormat(), c.initial);
        EXPECT_EQ(content.downloadName, c.downloadName);
        // A5 has no text layout of its own here, whereas A4 and 58 mm must each differ from the 80
        // mm text.
        EXPECT_EQ(content.textFor(a5), content.textFor(mm80)) << "A5 prints the 80 mm text";
        EXPECT_NE(content.textFor(a4), content.textFor(mm80));
        EXPECT_NE(content.textFor(mm58), content.textFor(mm80));
        // An assertion that ends the test, because the lines below call the builder.
        ASSERT_TRUE(content.pdfBuilder);
        // One builder serves both page sizes; the format is passed at the call, and the result has
        // to be awaited.
        EXPECT_TRUE(hasPageWidth(test::await(content.pdfBuilder(a4)), "595.28"));
        EXPECT_TRUE(hasPageWidth(test::await(content.pdfBuilder(a5)), "419.53"));
    }
}

TEST(PrintPreviewContent, TextsAndThermalJobsAreThoseOfTheDocumentsBuilders) {
    const ReceiptSettings settings = settingsOn(mm58);
    const Invoice invoice = test::sampleInvoice();
    const PrintPreviewContent content = contentOf(InvoicePrint{invoice}, mm58, "fr");
    // The reference text comes straight from the document's builder, with only the format
    // replaced, so the preview may add or change nothing.
    const auto text = [&](ReceiptFormat f) {
        return buildInvoiceText(DocumentContext(settings, "fr").withFormat(f), invoice);
    };
    EXPECT_EQ(content.textFor(mm80), text(mm80));
    EXPECT_EQ(content.textFor(mm58), text(mm58));
    EXPECT_EQ(content.textFor(a4), text(a4));
    // The thermal job has the settings' paper width whatever format the preview shows.
    EXPECT_EQ(test::await(content.onThermal()), buildInvoiceEscPos(DocumentContext(settings, "fr"), invoice));

    const Quote quote = test::sampleQuote();
    EXPECT_EQ(test::await(contentOf(QuotePrint{quote}, mm58, "fr").onThermal()),
              buildQuoteEscPos(DocumentContext(settings, "fr"), quote));
    const PurchaseOrder order = test::samplePurchaseOrder();
    const PrintPreviewContent po = contentOf(PurchaseOrderPrint{order}, mm58, "fr");
    EXPECT_EQ(test::await(po.onThermal()), buildPurchaseOrderEscPos(DocumentContext(settings, "fr"), order));
    EXPECT_EQ(po.textFor(a4), buildPurchaseOrderText(DocumentContext(settings, "fr").withFormat(a4), order));
}

// The report has no 58 mm entry, so a 58 mm setting has to open on something else, namely 80 mm.
// The thermal job is not bound by that list and is still laid out for the 58 mm of the settings.
TEST(PrintPreviewContent, TheShiftReportOffersEightyMillimetresA4AndA5) {
    const Shift shift = test::sampleShift();
    const ReceiptSettings settings = settingsOn(mm58);
    const auto text = [&](ReceiptFormat f) {
        return buildShiftReportText(DocumentContext(settings, "en").withFormat(f), shift);
    };
    const PrintPreviewContent content = contentOf(ShiftReportPrint{.shift = shift}, mm58);
    EXPECT_EQ(content.title, "Shift Report — " + shift.cashierName.value_or("?"));
    EXPECT_EQ(formatsOf(content), (Formats{mm80, a4, a5}));
    EXPECT_EQ(content.textFor(mm80), text(mm80));
    EXPECT_EQ(content.textFor(a4), text(a4));
    EXPECT_EQ(content.textFor(a5), text(a5));
    EXPECT_EQ(content.firstFormat(), mm80) << "a roll setting opens on 80 mm";
    // A setting that is among the offered formats is taken as it is.
    EXPECT_EQ(contentOf(ShiftReportPrint{.shift = shift}, a5).firstFormat(), a5);
    EXPECT_EQ(content.downloadName, "shift_report_12.pdf");
    EXPECT_EQ(test::await(content.onThermal()),
              buildShiftReportEscPos(DocumentContext(settings, "en"), shift));
    ASSERT_TRUE(content.pdfBuilder);
    EXPECT_TRUE(hasPageWidth(test::await(content.pdfBuilder(a5)), "419.53"));

    // Without a cashier name the title falls back to the user id, 5 in the sample shift.
    Shift nameless = shift;
    nameless.cashierName.reset();
    EXPECT_EQ(contentOf(ShiftReportPrint{.shift = nameless}, mm80).title, "Shift Report — User #5");
}

// With withPages false there is one entry, whatever the format, so 58 mm is available here
// although the full preview leaves it out. No PDF can be built, not even for A4 or A5.
TEST(PrintPreviewContent, TheShiftListPrintsTheSettingsFormatAloneUnderThatFormat) {
    const Shift shift = test::sampleShift();
    for (const ReceiptFormat format : {mm80, mm58, a4, a5}) {
        const PrintPreviewContent content =
            contentOf(ShiftReportPrint{.shift = shift, .withPages = false}, format, "ar");
        const ReceiptSettings settings = settingsOn(format);
        // Ends the test on a mismatch, since the checks below read the text under this very
        // format.
        ASSERT_EQ(formatsOf(content), Formats{format});
        EXPECT_EQ(content.textFor(format), buildShiftReportText(DocumentContext(settings, "ar"), shift));
        EXPECT_EQ(content.firstFormat(), format);
        EXPECT_FALSE(content.pdfBuilder);
        EXPECT_EQ(content.title, QString::fromUtf8("تقرير الوردية — ") + *shift.cashierName);
    }
}

// Creating the content must succeed even if one output cannot be made: the text is still there,
// the thermal job's error comes out when the job is awaited, and the pages are built as usual.
TEST(PrintPreviewContent, AFailingBuildFailsItsJobNotTheContent) {
    // An Arabic name on an English roll cannot be sent as Latin-1 text.
    Invoice invoice = test::sampleInvoice();
    invoice.customerName = QString::fromUtf8("مؤسسة الأطلس");
    const PrintPreviewContent content = contentOf(InvoicePrint{invoice}, mm80);
    // The text keeps the Arabic name unchanged, as the Latin-1 limit concerns the thermal job
    // only.
    EXPECT_TRUE(content.textFor(mm80).contains(*invoice.customerName));
    EXPECT_ANY_THROW(test::await(content.onThermal()));
    EXPECT_TRUE(hasPageWidth(test::await(content.pdfBuilder(a4)), "595.28"))
        << "the pages embed an Arabic font";
}

// Content made from a plain text has a single 80 mm entry and no pages. Asking for another format
// gives that entry instead of an empty text.
TEST(PrintPreviewContent, ATextAloneIsAnEightyMillimetreRoll) {
    const PrintPreviewContent content = PrintPreviewContent::forText("Report", "line\n", {});
    EXPECT_EQ(formatsOf(content), Formats{mm80});
    EXPECT_EQ(content.firstFormat(), mm80);
    EXPECT_EQ(content.textFor(a4), "line\n") << "a format not offered gives the first text";
    EXPECT_FALSE(content.pdfBuilder);
}

}  // namespace
