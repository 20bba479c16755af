/*
 * Checks the text that invoices, quotes and purchase orders print on 58 mm, 80 mm, A5 and A4
 * paper. A test takes a sample document, sometimes with fields changed, hands it to a builder with
 * a print context, and compares exact pieces of the result. Small helpers split the text into
 * lines and find one by its content, which keeps these checks free of line numbers. Padding is
 * spelled out in the expected strings because column positions are part of what is tested. The
 * samples are shared fixtures, so changing an amount there breaks literals here.
 */
#include <gtest/gtest.h>

#include "document_fixtures.h"
#include "features/documents/domain/text/document_texts.h"
#include "test_env.h"

namespace kv {
namespace {

using test::at;

// Also checks the line endings on the way. Both checks are non-fatal, so a text without its final
// line feed is reported but still loses its last real line here.
QStringList linesOf(const QString& text) {
    EXPECT_TRUE(text.endsWith('\n'));
    EXPECT_FALSE(text.contains('\r'));
    QStringList lines = text.split('\n');
    lines.removeLast();  // after the last line feed
    return lines;
}

// The line that follows the first line equal to `line`.
QString after(const QStringList& lines, const QString& line) {
    // A missing line, or a match at the very end, gives a readable placeholder instead of an
    // out-of-range access, so the caller's comparison fails and names the line that was searched
    // for.
    const qsizetype i = lines.indexOf(line);
    return i >= 0 && i + 1 < lines.size() ? lines[i + 1] : QStringLiteral("<no line after '%1'>").arg(line);
}

// Returns the first line with this prefix, or a null string when there is none. A null string has
// size 0 and an empty mid(), so the callers' comparisons fail without a crash.
QString lineStarting(const QStringList& lines, const QString& prefix) {
    for (const QString& l : lines) {
        if (l.startsWith(prefix)) return l;
    }
    return {};
}

// The sample's stored totals stay as they were and do not match the new line, so a test built on
// this can rely on the item lines but not on the amounts under them.
Invoice oneLineInvoice(InvoiceItem line) {
    Invoice v = test::sampleInvoice();
    v.items = {std::move(line)};
    v.payments.clear();
    v.notes.reset();
    v.terms.reset();
    return v;
}

QString invoiceText(const Invoice& v, ReceiptFormat format, const QString& lang = "en") {
    return buildInvoiceText(test::printContext("Shop", "", "", lang, format), v);
}

// ---- The edge cases the documents are checked against ----

TEST(DocumentText, DiscountedTaxedLineOnEighty) {
    // 2 x 50.00 is 100.00, less 10 % is 90.00, plus 20 % tax is 108.00: the amount on the line
    // includes both the discount and the tax.
    const QStringList lines = linesOf(invoiceText(
        oneLineInvoice(test::invoiceLine("Olive oil", 2, 50, "percent", 10, 20)), ReceiptFormat::mm80));
    const QString amounts = after(lines, "Olive oil");
    EXPECT_EQ(amounts, "   2 x    50.00        108.00");
    // The line just found becomes the key of the next lookup, which proves the order amounts,
    // discount, tax with nothing in between.
    EXPECT_EQ(after(lines, amounts), "  Discount: -10%");
    EXPECT_EQ(after(lines, "  Discount: -10%"), "  TVA 20%");

    // A fixed discount of 5 on the same line: 114.00, and the discount as money with " DH".
    const QStringList fixed = linesOf(invoiceText(
        oneLineInvoice(test::invoiceLine("Olive oil", 2, 50, "amount", 5, 20)), ReceiptFormat::mm80));
    // (100.00 - 5.00) x 1.20 is 114.00. Taking the discount off after tax would give 115.00, so
    // this case fixes the order of the two steps, which a percentage cannot show.
    EXPECT_TRUE(after(fixed, "Olive oil").endsWith("114.00"));
    EXPECT_TRUE(fixed.contains("  Discount: -5.00 DH"));
}

TEST(DocumentText, TableLinesAreSeventySixColumnsOnInvoicesAndQuotesAndEightyOnPurchaseOrders) {
    const QStringList invoice = linesOf(
        buildInvoiceText(test::printContext("S", "", "", "en", ReceiptFormat::a4), test::sampleInvoice()));
    const QString header = lineStarting(invoice, "Product");
    // The columns are 30, 6, 10, 8, 5 and 12 wide with one space between them: 71 + 5 = 76. The
    // offsets used below follow from this, as the discount field starts at 30 + 1 + 6 + 1 + 10 + 1
    // = 49.
    EXPECT_EQ(header, "Product                           Qty      Price     Disc  TVA%        Total");
    EXPECT_EQ(header.size(), 76);
    const QString oil = lineStarting(invoice, "Olive oil 1L");
    EXPECT_EQ(oil, "Olive oil 1L                        2      50.00      10%   20%       108.00");
    // A line without discount: "-" right-aligned in the 8-column field.
    EXPECT_EQ(lineStarting(invoice, "Coffee machine").mid(49, 8), "       -");
    // A fixed discount shows its amount without currency.
    EXPECT_EQ(lineStarting(invoice, "Mint tea").mid(49, 8), "    5.00");

    const QStringList quote = linesOf(
        buildQuoteText(test::printContext("S", "", "", "en", ReceiptFormat::a4), test::sampleQuote()));
    EXPECT_EQ(lineStarting(quote, "Handwoven basket").size(), 76);
    // A name of more than 30 characters, attributes included, is cut to 30 in the table only.
    EXPECT_EQ(lineStarting(quote, "Argan oil").left(31), "Argan oil cosmetic grade, ambe ");
    EXPECT_TRUE(
        buildQuoteText(test::printContext("S", "", "", "en", ReceiptFormat::mm80), test::sampleQuote())
            .contains("Argan oil cosmetic grade, amber bottle (100 ml)\n"));

    const QStringList po = linesOf(buildPurchaseOrderText(
        test::printContext("S", "", "", "en", ReceiptFormat::a4), test::samplePurchaseOrder()));
    // Purchase orders have a 12-column sku field and no discount field: 30 + 12 + 6 + 10 + 5 + 12
    // and five spaces make 80.
    EXPECT_EQ(lineStarting(po, "Product").size(), 80);
    EXPECT_EQ(lineStarting(po, "Flour T55 25kg"),
              "Flour T55 25kg                 FL-T55-25         3      10.00   20%        36.00");
    // The sku field starts at 31, after the name and its space, and is left-aligned, so eleven
    // spaces follow the dash.
    EXPECT_EQ(lineStarting(po, "Sugar 1kg").mid(31, 12), "-           ") << "an empty sku prints -";
    // A sku longer than 12 characters is never cut and pushes the rest of its line.
    EXPECT_EQ(lineStarting(po, "Semolina").size(), 85);
}

TEST(DocumentText, RatesPrintTheirIntegerPartWhileTotalsUseTheWholeRate) {
    const Quote q = test::sampleQuote();  // the basket line is taxed at 5.5
    const QString text80 = buildQuoteText(test::printContext("S", "", "", "en", ReceiptFormat::mm80), q);
    // The rate is cut, not rounded: 5.5 would round to 6.
    EXPECT_TRUE(text80.contains("\n  TVA 5%\n"));
    // 300.50 x 1.055 is 317.0275, printed as 317.03. Tax at the displayed 5 % would give 315.53,
    // so a total worked out from the printed rate fails here.
    EXPECT_TRUE(text80.contains("   2 x   150.25        317.03\n")) << "300.50 plus 5.5 %";
    EXPECT_EQ(
        lineStarting(linesOf(buildQuoteText(test::printContext("S", "", "", "en", ReceiptFormat::a4), q)),
                     "Handwoven")
            .mid(58, 5),
        "   5%");

    const QString po80 = buildPurchaseOrderText(test::printContext("S", "", "", "en", ReceiptFormat::mm80),
                                                test::samplePurchaseOrder());
    // On 80 mm purchase orders the tax line carries the amount as well: 3 x 10.00 is 30.00, 20 %
    // of it is 6.00, together 36.00.
    EXPECT_TRUE(po80.contains("\n   3 x    10.00         36.00\n  TVA 20%: 6.00\n"));
    EXPECT_TRUE(po80.contains("\n  SKU: FL-T55-25\n"));
    // 2.5 x 115.50 is 288.75 and 10 % of that is 28.875, printed as 28.88. The sum 317.625 prints
    // as 317.63.
    EXPECT_TRUE(po80.contains("\n2.50 x   115.50        317.63\n  TVA 10%: 28.88\n"));
}

TEST(DocumentText, CustomerAndSupplierLines) {
    Invoice v = test::sampleInvoice();
    v.customerName = "";
    // A name that is set but empty still prints its label at 58 mm, while the 80 mm and A4 layouts
    // leave the line out. Only the reset below removes it at 58 mm.
    EXPECT_TRUE(invoiceText(v, ReceiptFormat::mm58).contains("\nCustomer: \n"));
    EXPECT_FALSE(invoiceText(v, ReceiptFormat::mm80).contains("Customer"));
    EXPECT_FALSE(invoiceText(v, ReceiptFormat::a4).contains("Customer"));
    v.customerName.reset();
    EXPECT_FALSE(invoiceText(v, ReceiptFormat::mm58).contains("Customer"));

    PurchaseOrder o = test::samplePurchaseOrder();
    // A missing supplier keeps its line and shows a dash, unlike a missing customer. A missing
    // delivery date drops its line.
    o.supplierName.reset();
    o.expectedDeliveryDate.reset();
    const auto b = [&o](ReceiptFormat f) {
        return buildPurchaseOrderText(test::printContext("S", "", "", "en", f), o);
    };
    EXPECT_TRUE(b(ReceiptFormat::mm58).contains("\nSupplier: -\n"));
    // The value is pushed to the right edge: 8 + 33 + 1 = 42 columns here, and 9 + 70 + 1 = 80 on
    // A4, where the label has a colon.
    EXPECT_TRUE(b(ReceiptFormat::mm80).contains("\nSupplier" + QString(33, ' ') + "-\n"));
    EXPECT_TRUE(b(ReceiptFormat::a4).contains("\nSupplier:" + QString(70, ' ') + "-\n"));
    EXPECT_FALSE(b(ReceiptFormat::mm80).contains("Expected"));
    EXPECT_FALSE(b(ReceiptFormat::a4).contains("Expected"));
    // Takes a fresh sample, not the changed `o`. Both rows fill 42 columns: 6 + 28 + 8 and 7 + 28
    // + 7.
    EXPECT_TRUE(
        buildPurchaseOrderText(test::printContext("S", "", "", "en", ReceiptFormat::mm80),
                               test::samplePurchaseOrder())
            .contains("\nStatus" + QString(28, ' ') + "APPROVED\nPayment" + QString(28, ' ') + "PARTIAL\n"));
}

TEST(DocumentText, ClosingLines) {
    // Without payments, notes or terms the A4 invoice ends with the "-" rule under the totals, an
    // empty line, the thank-you line and an empty line.
    const QString bare =
        invoiceText(oneLineInvoice(test::invoiceLine("Tea", 1, 10, "amount", 0, 0)), ReceiptFormat::a4);
    // The thank-you line has 28 characters, so centring it on 80 columns puts (80 - 28) / 2 = 26
    // spaces before it.
    EXPECT_TRUE(
        bare.endsWith(QString(80, '-') + "\n\n" + QString(26, ' ') + "Thank you for your business!\n\n"));

    const QString full =
        buildInvoiceText(test::printContext("S", "", "", "en", ReceiptFormat::a4), test::sampleInvoice());
    // The method sits in a left-aligned field of 16 columns: CASH and 12 spaces, BANK_TRANSFER and
    // 3.
    EXPECT_TRUE(full.contains("\n\nPayments:\n  CASH            300.00 DH\n  BANK_TRANSFER   200.00 DH\n"));
    EXPECT_TRUE(full.contains("\n\nNotes:\nDelivered to the back door\n"));
    EXPECT_TRUE(full.contains("\n\nTERMS & CONDITIONS:\nPayment within 30 days\n"));

    const QString roll =
        buildInvoiceText(test::printContext("S", "", "", "en", ReceiptFormat::mm80), test::sampleInvoice());
    // On the roll the payments are not aligned and the notes follow their label on the same line.
    // One long expected string ties the blocks and rules together, so a stray line between them
    // fails.
    EXPECT_TRUE(
        roll.contains(QString::fromUtf8("\nPayments:\n  CASH — 300.00 DH\n  BANK_TRANSFER — 200.00 DH\n") +
                      QString(42, '-') + "\nNotes: Delivered to the back door\n" + QString(42, '-') + "\n"));
    EXPECT_FALSE(roll.contains("Payment within 30 days")) << "the 80 mm invoice leaves the terms out";

    const QString quote =
        buildQuoteText(test::printContext("S", "", "", "en", ReceiptFormat::mm80), test::sampleQuote());
    // The 80 mm quote does print its terms, unlike the invoice of that width.
    EXPECT_TRUE(quote.contains("\nTerms: 50% deposit on order\n" + QString(42, '-') + "\n"));

    const auto po = [](ReceiptFormat f) {
        return buildPurchaseOrderText(test::printContext("S", "", "", "en", f), test::samplePurchaseOrder());
    };
    // Both lines are centred: (42 - 8) / 2 = 17 and (80 - 14) / 2 = 33. The count is of order
    // lines, not units, as the quantities 3 and 2.50 alone add up to more than 3.
    EXPECT_TRUE(po(ReceiptFormat::mm80).endsWith("\n" + QString(17, ' ') + "Items: 3\n\n"));
    EXPECT_TRUE(po(ReceiptFormat::a4).endsWith("\n\n" + QString(33, ' ') + "Total Items: 3\n\n"));
    EXPECT_FALSE(po(ReceiptFormat::mm80).contains("Thank you"));
}

TEST(DocumentText, TotalsSkipWhatIsNotAboveZeroAndNeverGroupThousands) {
    Invoice v = test::sampleInvoice();
    // One amount is zero and the other negative, which covers both ways of not being above zero.
    v.taxAmount = Money::fromDouble(0);
    v.discountAmount = Money::fromDouble(-3);
    const QString roll = invoiceText(v, ReceiptFormat::mm80);
    // The line feed before TVA keeps the indented tax lines of the items from matching. The search
    // for DISCOUNT is case-sensitive and so passes over their "Discount:" lines.
    EXPECT_FALSE(roll.contains("\nTVA "));
    EXPECT_FALSE(roll.contains("DISCOUNT"));
    // The rule straight after the subtotal shows that both rows are gone, not printed as 0.00.
    EXPECT_TRUE(roll.contains("\nSUBTOTAL" + QString(24, ' ') + "1209.00 DH\n" + QString(42, '=') + "\n"));

    const QString narrow = invoiceText(test::sampleInvoice(), ReceiptFormat::mm58);
    // 1209.00 - 15.00 + 237.40 = 1431.40, so the total includes the discount although this width
    // has no line for it. Less the 500.00 paid, 931.40 is due.
    EXPECT_TRUE(
        narrow.contains("\nSUBTOTAL: 1209.00\nTVA: 237.40\nTOTAL: 1431.40\nPAID: 500.00\nDUE: 931.40\n"))
        << "58 mm: bare amounts and no discount line";
    EXPECT_FALSE(narrow.contains(" DH"));

    const QString page =
        buildInvoiceText(test::printContext("S", "", "", "en", ReceiptFormat::a4), test::sampleInvoice());
    EXPECT_TRUE(page.contains("\nDiscount:" + QString(62, ' ') + "-15.00 DH\n"));
}

TEST(DocumentText, FormatsPickTheirLayout) {
    // 58 mm, 80 mm and A4 each have their own layout; A5 prints the 80 mm text.
    const auto v = [](ReceiptFormat f) {
        return buildInvoiceText(test::printContext("S", "A", "P", "en", f), test::sampleInvoice());
    };
    // The line feeds on both sides make the width exact: a rule of 80 does not pass for one of 42.
    const auto ruled = [](const QString& text, int width) {
        return text.contains("\n" + QString(width, '=') + "\n");
    };
    EXPECT_TRUE(ruled(v(ReceiptFormat::mm58), 32));
    EXPECT_TRUE(ruled(v(ReceiptFormat::mm80), 42));
    EXPECT_EQ(v(ReceiptFormat::a5), v(ReceiptFormat::mm80));
    EXPECT_TRUE(ruled(v(ReceiptFormat::a4), 80));
    const auto q = [](ReceiptFormat f) {
        return buildQuoteText(test::printContext("S", "A", "P", "en", f), test::sampleQuote());
    };
    EXPECT_EQ(q(ReceiptFormat::a5), q(ReceiptFormat::mm80));
    const auto p = [](ReceiptFormat f) {
        return buildPurchaseOrderText(test::printContext("S", "A", "P", "en", f),
                                      test::samplePurchaseOrder());
    };
    EXPECT_EQ(p(ReceiptFormat::a5), p(ReceiptFormat::mm80));
    EXPECT_TRUE(ruled(p(ReceiptFormat::a4), 80));
}

// ---- One language per document ----

// Fixed English labels that the 58 and 80 mm layouts take from the document's language.
// ("Date", "TOTAL" and "Notes" read the same in French.)
const char* const kEnglishRollLabels[] = {
    "Inv#",     "Quote#", "PO#",      "Due:",    "Valid:",   "Customer", "Supplier",
    "SUBTOTAL", "PAID",   "DUE",      "BALANCE", "DISCOUNT", "SHIPPING", "Discount",
    "Terms:",   "Items:", "Payments", "Status",  "Thank you"};

// The search is case-sensitive and looks anywhere in the text. That is why "Discount" and
// "DISCOUNT" are both listed, and why a sample whose item names or notes held one of these words
// would fail with correct labels.
TEST(DocumentText, RollLayoutsPrintEveryLabelInTheDocumentsLanguage) {
    // The indexes used below depend on this order: invoice, quote, purchase order, with 58 mm
    // before 80 mm, so texts[3] is the 80 mm quote.
    const QString texts[] = {
        buildInvoiceText(test::printContext("S", "", "", "fr", ReceiptFormat::mm58), test::sampleInvoice()),
        buildInvoiceText(test::printContext("S", "", "", "fr", ReceiptFormat::mm80), test::sampleInvoice()),
        buildQuoteText(test::printContext("S", "", "", "fr", ReceiptFormat::mm58), test::sampleQuote()),
        buildQuoteText(test::printContext("S", "", "", "fr", ReceiptFormat::mm80), test::sampleQuote()),
        buildPurchaseOrderText(test::printContext("S", "", "", "fr", ReceiptFormat::mm58),
                               test::samplePurchaseOrder()),
        buildPurchaseOrderText(test::printContext("S", "", "", "fr", ReceiptFormat::mm80),
                               test::samplePurchaseOrder()),
    };
    for (const QString& text : texts) {
        for (const char* english : kEnglishRollLabels) {
            EXPECT_FALSE(text.contains(QLatin1String(english))) << english << " in\n" << text.toStdString();
        }
    }
    EXPECT_TRUE(texts[0].contains(QString::fromUtf8("\nFact. N°: INV-2026-0042\n")));
    EXPECT_TRUE(texts[0].contains(QString::fromUtf8("\nÉchéance: 31/03/2026\n")));
    EXPECT_TRUE(texts[1].contains(QString::fromUtf8("\nRESTE À PAYER")));
    EXPECT_TRUE(texts[1].contains(QString::fromUtf8("\n  Remise: -10%\n")));
    // The label is translated, while the terms are the document's own text and stay as written.
    EXPECT_TRUE(texts[3].contains(QString::fromUtf8("\nConditions: 50% deposit on order\n")));
    EXPECT_TRUE(texts[5].contains(QString::fromUtf8("\nSOUS-TOTAL HT")));
    EXPECT_TRUE(texts[5].contains(QString::fromUtf8("Articles: 3\n")));

    // Arabic labels count their letters for centring and rows; the fixed parts stay as they are.
    const QStringList ar = linesOf(
        buildInvoiceText(test::printContext("S", "", "", "ar", ReceiptFormat::mm80), test::sampleInvoice()));
    const QString total = lineStarting(ar, QStringLiteral("الإجمالي "));
    // size() counts UTF-16 units, one for each of these letters. Padding worked out from UTF-8
    // bytes, two per Arabic letter, would leave the row short of 42.
    EXPECT_EQ(total.size(), 42);
    EXPECT_TRUE(total.endsWith("1431.40 DH"));
}

}  // namespace
}  // namespace kv
