/*
 * Checks quote PDFs: their text, the totals, the colours of the validity date and status badge,
 * and Arabic content. Each test changes a copy of the sample quote and passes it to build, whose
 * defaults are a fixed print time and English. Text is searched after extraction, and colours are
 * judged by comparing two builds that differ in a single date or status.
 */
#include <gtest/gtest.h>

#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/documents/domain/pdf/pdf_palette.h"
#include "pdf_fixtures.h"
#include "pdf_test_support.h"
#include "test_env.h"

namespace kv {
namespace {

// The time comes before the language, so a test that wants Arabic has to pass printedAt() itself.
QByteArray build(Quote quote, const QDateTime& now = test::printedAt(), const QString& language = "en") {
    return buildQuotePdf(test::printContext(test::kShopName, test::kShopAddress, test::kShopPhone, language,
                                            ReceiptFormat::a4, now),
                         quote);
}

using test::hasLine;

TEST(QuotePdf, ChipsCardsItemsAndTotalsWithoutPayments) {
    const QByteArray pdf = build(test::sampleQuote());
    test::keepSample(pdf, "quote_en_a4");
    const QString text = test::pdfText(pdf);
    for (const char* expected : {"QUOTE", "SENT", "Q-2026-0007", "Riad Zitoun", "10/02/2026", "12/03/2026",
                                 "Argan oil cosmetic grade, amber bottle", "100 ml", "Discount: 5%",
                                 "Prices held until the date above", "50% deposit on order"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The cards print as a row of labels above a row of values, so the pattern ties each figure to
    // its label by position.
    EXPECT_TRUE(
        hasLine(text, "ITEMS\\s+SUBTOTAL\\s+TVA\\s+TOTAL\\s*\\n\\s*2\\s+660.50 DH\\s+84.57 DH\\s+725.27 DH"));
    // 660.50 + 84.57 - 19.80 = 725.27, the same total as on the card above.
    EXPECT_TRUE(hasLine(
        text,
        "Subtotal HT\\s+660.50 DH\\s*\\n\\s*TVA\\s+84.57 DH\\s*\\n\\s*DISCOUNT\\s+-19.80 DH\\s*\\n\\s*"
        "TOTAL TTC\\s+725.27 DH"))
        << text.toStdString();
    EXPECT_TRUE(hasLine(text, "Handwoven basket\\s+2\\s+150.25 DH\\s+5%"));
    // A quote takes no payments, so the rows and the block that an invoice has for them must be
    // absent.
    EXPECT_FALSE(text.contains("PAID"));
    EXPECT_FALSE(text.contains("BALANCE"));
    EXPECT_FALSE(text.contains("PAYMENT HISTORY"));
}

TEST(QuotePdf, TheTaxCardShowsZeroWhileTheTotalsLeaveTheRowOut) {
    // The tax appears in two places that treat 0 differently, and the test holds both to their own
    // rule.
    Quote quote = test::sampleQuote();
    quote.taxAmount = Money::fromDouble(0);
    quote.customerName.reset();
    const QString text = test::pdfText(build(quote));
    EXPECT_TRUE(hasLine(text, "ITEMS\\s+SUBTOTAL\\s+TVA\\s+TOTAL\\s*\\n\\s*2\\s+660.50 DH\\s+0.00 DH"));
    // On the card, the label sits in the middle of a line and another label follows it. Asking for
    // a line start and a digit singles out the totals row.
    EXPECT_FALSE(hasLine(text, "\\n\\s*TVA\\s+\\d"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("—")));
}

TEST(QuotePdf, ValidityDateIsRedOncePastWhateverTheStatus) {
    Quote quote = test::sampleQuote();
    quote.status = "accepted";  // a green badge either way
    // The sample is valid until 12 March, so 1 March lies before the limit and 13 March is the
    // first day after it.
    const QByteArray valid = build(quote, test::at(2026, 3, 1));
    const QByteArray expired = build(quote, test::at(2026, 3, 13));
    EXPECT_GT(test::colorPixels(expired, pdf::palette::red.strong),
              test::colorPixels(valid, pdf::palette::red.strong));
    // Green goes down because the date gives it up, while the accepted badge contributes the same
    // amount to both builds.
    EXPECT_LT(test::colorPixels(expired, pdf::palette::green.strong),
              test::colorPixels(valid, pdf::palette::green.strong));
}

TEST(QuotePdf, StatusBadgeColours) {
    Quote draft = test::sampleQuote();
    draft.status = "draft";
    // Copied from the draft, so the status is the one difference between the two PDFs.
    Quote converted = draft;
    converted.status = "converted";
    const QByteArray draftPdf = build(draft);
    const QByteArray convertedPdf = build(converted);
    EXPECT_TRUE(test::pdfText(draftPdf).contains("DRAFT"));
    EXPECT_TRUE(test::pdfText(convertedPdf).contains("CONVERTED"));
    // Converted: indigo on the indigo band; draft: slate.
    EXPECT_GT(test::colorPixels(draftPdf, pdf::palette::slate.strong),
              test::colorPixels(convertedPdf, pdf::palette::slate.strong));
}

TEST(QuotePdf, ArabicLabelsAndNames) {
    Quote quote = test::sampleQuote();
    quote.customerName = QString::fromUtf8("رياض الزيتون");
    // The first item keeps its Latin name, so both scripts appear in the same table.
    quote.items[1].productName = QString::fromUtf8("سلة منسوجة يدويا");
    quote.notes = QString::fromUtf8("الأسعار ثابتة حتى التاريخ أعلاه");
    const QByteArray pdf = build(quote, test::printedAt(), "ar");
    test::keepSample(pdf, "quote_ar_a4");
    const QString text = test::pdfText(pdf);
    // The negative amount checks that the minus sign stays in front of its digits in a
    // right-to-left layout, and the quote number that its parts are not reordered.
    for (const char* expected :
         {"عرض سعر", "رياض الزيتون", "سلة منسوجة يدويا", "الأسعار ثابتة حتى التاريخ أعلاه", "725.27 DH",
          "-19.80 DH", "Q-2026-0007"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST(QuotePdf, DownloadsAreNamedAfterTheQuote) {
    // The number holds just letters, digits and hyphens, so it passes into the name unchanged.
    EXPECT_EQ(pdfFileName(test::sampleQuote()), "quote_Q-2026-0007.pdf");
}

}  // namespace
}  // namespace kv
