/*
 * Builds PDFs from variations of a sample invoice and checks what a reader of the file would find.
 * Text checks go from build through pdfText to a plain search for single words, or to hasLine
 * where figures must share a row or follow an order. Colour checks render two PDFs that differ in
 * one input and compare their pixel counts, so no absolute count is fixed here. Both routes start
 * poppler's command-line tools, which the machine running the tests must have. The file name test
 * needs no PDF at all.
 */
#include <gtest/gtest.h>

#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/documents/domain/pdf/pdf_palette.h"
#include "pdf_fixtures.h"
#include "pdf_test_support.h"
#include "test_env.h"

namespace kv {
namespace {

// The default print time, 2 April 2026, falls after the sample's due date of 31 March. Tests about
// the overdue colour therefore pass their own times.
QByteArray build(Invoice invoice, const QDateTime& now = test::printedAt()) {
    return buildInvoicePdf(test::printContext(test::kShopName, test::kShopAddress, test::kShopPhone, "en",
                                              ReceiptFormat::a4, now),
                           invoice);
}

using test::hasLine;

TEST(InvoicePdf, ChipsItemsTotalsAndPayments) {
    const QByteArray pdf = build(test::sampleInvoice());
    test::keepSample(pdf, "invoice_en_a4");
    const QString text = test::pdfText(pdf);
    for (const char* expected :
         {"INVOICE", "PARTIAL", "INV-2026-0042", "Atlas Traders", "01/03/2026", "31/03/2026",   // band, chips
          "Olive oil 1L", "Discount: 10%", "Green, 250 g", "Discount: -5.00 DH", "1200.00 DH",  // items
          "PAYMENT HISTORY (2)", "CASH", "BANK_TRANSFER", "05/03/2026", "Delivered to the back door",
          "TERMS & CONDITIONS", "Payment within 30 days"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // Quantities, unit prices, tax rates and line totals on one row.
    EXPECT_TRUE(hasLine(text, "Bread\\s+0.50\\s+14.00 DH\\s+0%\\s+7.00 DH"));
    // The unit price is before tax and the line total after it: 1 x 1000.00 at 20 % gives 1200.00.
    EXPECT_TRUE(hasLine(text, "Coffee machine\\s+1\\s+1000.00 DH\\s+20%\\s+1200.00 DH"));
    // The summary cards, then the totals in their order.
    EXPECT_TRUE(hasLine(
        text, "ITEMS\\s+TOTAL\\s+PAID\\s+BALANCE DUE\\s*\\n\\s*4\\s+1431.40 DH\\s+500.00 DH\\s+931.40 DH"));
    // The rows add up: 1209.00 + 237.40 - 15.00 = 1431.40, and 1431.40 - 500.00 leaves 931.40. One
    // pattern spans all six rows, so an extra row between them or a changed order fails the test.
    EXPECT_TRUE(hasLine(
        text,
        "Subtotal HT\\s+1209.00 DH\\s*\\n\\s*TVA\\s+237.40 DH\\s*\\n\\s*DISCOUNT\\s+-15.00 DH\\s*\\n\\s*"
        "TOTAL TTC\\s+1431.40 DH\\s*\\n\\s*PAID\\s+500.00 DH\\s*\\n\\s*BALANCE DUE\\s+931.40 DH"))
        << text.toStdString();
}

TEST(InvoicePdf, BlocksAndRowsWithNothingToShowAreLeftOut) {
    Invoice invoice = test::sampleInvoice();
    invoice.customerName.reset();
    invoice.taxAmount = Money::fromDouble(0);
    invoice.discountAmount = Money::fromDouble(0);
    invoice.payments.clear();
    invoice.notes = "";
    invoice.terms.reset();
    // One item for each discount case: a percentage of 0, a percentage with a fraction (12.5
    // prints as 12%), and a fixed amount. The rate of 5.5 on the first item checks that tax rates
    // are shortened in the same way, to 5%.
    invoice.items = {test::invoiceLine("Tea", 2, 5, "percent", 0, 5.5),
                     test::invoiceLine("Honey", 2.5, 80, "percent", 12.5, 20),
                     test::invoiceLine("Dates", 1, 40, "amount", 5, 0)};
    const QString text = test::pdfText(build(invoice));
    EXPECT_TRUE(text.contains(QString::fromUtf8("—")));  // the customer chip
    // Looks for the label followed by a digit, so the label standing alone, as in a column
    // heading, does not fail the check.
    EXPECT_FALSE(hasLine(text, "TVA\\s+\\d"));
    EXPECT_FALSE(text.contains("DISCOUNT"));
    EXPECT_FALSE(text.contains("PAYMENT HISTORY"));
    EXPECT_FALSE(text.contains("Notes"));
    EXPECT_FALSE(text.contains("TERMS"));
    // A discount of 0 prints nothing; rates and percentages keep their integer part.
    EXPECT_TRUE(hasLine(text, "Tea\\s+2\\s+5.00 DH\\s+5%\\s+\\S+ DH\\s*\\n(?!\\s*Discount)"));
    EXPECT_TRUE(hasLine(text, "Honey\\s+2.50\\s+80.00 DH\\s+20%"));
    EXPECT_TRUE(text.contains("Discount: 12%"));
    EXPECT_TRUE(text.contains("Discount: -5.00 DH"));
}

TEST(InvoicePdf, DueDateTurnsRedOnceOverdueWhileTheBadgeKeepsItsStatus) {
    // The sample is a partial invoice, so the status has to be changed before its due date can
    // count as overdue.
    Invoice unpaid = test::sampleInvoice();
    unpaid.status = "unpaid";
    const QColor red = pdf::palette::red.strong;
    const QColor amber = pdf::palette::amber.strong;
    const QByteArray due = build(unpaid, test::at(2026, 3, 20));
    const QByteArray overdue = build(unpaid, test::at(2026, 4, 2));
    EXPECT_GT(test::colorPixels(overdue, red), test::colorPixels(due, red));
    EXPECT_LT(test::colorPixels(overdue, amber), test::colorPixels(due, amber));  // the badge stays amber
    EXPECT_TRUE(test::pdfText(overdue).contains("UNPAID"));

    // A partial invoice is never overdue, so its date stays amber.
    Invoice partial = test::sampleInvoice();
    // Equal counts on both sides of the due date show that the date kept its colour. This works
    // because the status, amounts and items are the same in both builds.
    EXPECT_EQ(test::colorPixels(build(partial, test::at(2026, 4, 2)), amber),
              test::colorPixels(build(partial, test::at(2026, 3, 20)), amber));
}

TEST(InvoicePdf, ABalanceOfZeroOrLessIsGreen) {
    // The sample's partial status keeps its past due date from turning red, so a drop in red below
    // comes from the balance alone. Status and payments stay untouched in the copies: the colour
    // has to follow balanceDue itself.
    Invoice owing = test::sampleInvoice();
    Invoice settled = owing;
    settled.balanceDue = Money::fromDouble(0);
    Invoice overpaid = owing;
    overpaid.balanceDue = Money::fromDouble(-5);
    const QColor red = pdf::palette::red.strong;
    const QColor green = pdf::palette::green.strong;
    const int owingRed = test::colorPixels(build(owing), red);
    for (const Invoice& paid : {settled, overpaid}) {
        const QByteArray pdf = build(paid);
        EXPECT_LT(test::colorPixels(pdf, red), owingRed);
        EXPECT_GT(test::colorPixels(pdf, green), test::colorPixels(build(owing), green));
    }
}

TEST(InvoicePdf, DownloadsAreNamedAfterTheInvoice) {
    EXPECT_EQ(pdfFileName(test::sampleInvoice()), "invoice_INV-2026-0042.pdf");
}

}  // namespace
}  // namespace kv
