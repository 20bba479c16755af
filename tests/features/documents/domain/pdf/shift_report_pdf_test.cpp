/*
 * Checks the PDF report of a cashier's shift by rendering it and reading the page back. Each
 * rendering test starts from test::sampleShift(), changes or clears the fields it is about, and
 * passes the shift through build(), which supplies a fixed shop, A4 paper and a print time. The
 * bytes then go to test::pdfText(), and the text is matched for phrases or, through hasLine(), for
 * whole rows; one test counts coloured pixels instead. Amounts expected here follow from the
 * figures of the sample shift, so a change to that fixture breaks these patterns. The last test
 * needs no PDF and looks at the file name alone.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/documents/domain/pdf/pdf_palette.h"
#include "pdf_fixtures.h"
#include "pdf_test_support.h"
#include "test_env.h"

namespace kv {
namespace {

using test::at;

// Input for the report's optional lists. The entries of items go with orders by position, and
// items may be shorter: an order past its end prints without an item line. With include false the
// three lists are ignored, which lets a test hold records and still ask for the plain report.
struct Details {
    bool include = false;
    std::vector<Order> orders;
    std::vector<std::vector<OrderItem>> items;
    std::vector<ShiftCashMovement> movements;
};

QByteArray build(Shift shift, const Details& details = {}, const QString& language = "en",
                 const QDateTime& now = test::printedAt()) {
    std::optional<ShiftReportDetails> listed;
    // Leaving listed unset differs from passing empty lists: the first asks for no details, the
    // second asks for details when there are none. Both cases are tested below.
    if (details.include) listed = ShiftReportDetails{details.orders, details.items, details.movements};
    return buildShiftReportPdf(test::printContext(test::kShopName, test::kShopAddress, test::kShopPhone,
                                                  language, ReceiptFormat::a4, now),
                               shift, listed);
}

using test::hasLine;

// The row of cards: its labels, then its values.
QString cards(const QString& inRegister, const QString& expected, const QString& sales,
              const QString& difference) {
    // The arguments are pasted into a regular expression unescaped. A dot in "1120.50 DH" then
    // matches any character, which does no harm, but a leading "+" would be read as a quantifier,
    // so a surplus has to be escaped first. The labels are the English ones, so this fits English
    // reports only.
    return "IN REGISTER\\s+EXPECTED CASH\\s+TOTAL SALES\\s+DIFFERENCE\\s*\\n\\s*" + inRegister + "\\s+" +
           expected + "\\s+" + sales + "\\s+" + difference;
}

Details sampleDetails() {
    Details d;
    d.include = true;
    // Order 8 alone has a reference and is listed under it; orders 7 and 9 fall back to "#7" and
    // "#9".
    d.orders = {Order{.id = 7, .total = 42.5, .createdAt = at(2026, 3, 3, 9, 15), .paymentMethod = "cash"},
                Order{.id = 8,
                      .reference = "ORD-2026-118",
                      .total = 120,
                      .createdAt = at(2026, 3, 3, 11, 40),
                      .paymentMethod = "card"},
                Order{.id = 9, .total = 15, .createdAt = at(2026, 3, 3, 12, 5), .paymentMethod = "cheque"}};
    // Two lists for three orders, leaving order 9 without items. The quantities cover the number
    // format: 1.5 stays 1.5, 2 prints without decimals and 0.333 is cut to 0.3.
    d.items = {
        {OrderItem{.productName = "Tea", .quantity = 1.5}, OrderItem{.productName = "Bread", .quantity = 2}},
        {OrderItem{.productName = "Honey", .quantity = 0.333}}};
    // The sale has no description, so its row must show a dash in that column.
    d.movements = {{.type = "drop",
                    .amount = Money::fromCents(10000),
                    .description = "Safe",
                    .createdAt = at(2026, 3, 3, 13, 0)},
                   {.type = "sale", .amount = Money::fromCents(3000), .createdAt = at(2026, 3, 3, 14, 30)}};
    return d;
}

TEST(ShiftReportPdf, ClosedShiftWithItsSummary) {
    const QByteArray pdf = build(test::sampleShift());
    test::keepSample(pdf, "shift_report_en_a4");
    const QString text = test::pdfText(pdf);
    for (const char* expected : {"SHIFT REPORT", "CLOSED", "Till roll replaced at noon"}) {
        EXPECT_TRUE(text.contains(expected)) << expected;
    }
    // The 545 minutes of the summary are 9 x 60 + 5, hence "9h 5m".
    EXPECT_TRUE(hasLine(text,
                        "CASHIER\\s+OPENED\\s+CLOSED\\s+DURATION\\s*\\n\\s*Yasmine\\s+03/03/2026 08:05\\s+"
                        "03/03/2026 17:10\\s+9h 5m"));
    // The difference is counted minus expected cash, 1120.50 - 1130.50 = -10.00, and not the -7
    // stored in the shift.
    EXPECT_TRUE(
        hasLine(text, cards("1120.50 DH", "1130.50 DH", "2480.75 DH", "-10.00 DH") + "\\s*\\n\\s*37 orders"));
    // The methods in the summary's order, and their sum.
    EXPECT_TRUE(
        hasLine(text,
                "cash\\s+×25\\s+1050.50 DH\\s*\\n\\s*card\\s+×9\\s+1180.25 DH\\s*\\n\\s*Cheque\\s+×3\\s+"
                "250.00 DH\\s*\\n\\s*TOTAL COLLECTED\\s+2480.75 DH"))
        << text.toStdString();
    // The drawer: taken-out amounts with "-", rows of 0 left out, the difference against the expected cash above it.
    EXPECT_TRUE(
        hasLine(text,
                "Opening Amount\\s+200.00 DH\\s*\\n\\s*Cash Sales\\s+1050.50 DH\\s*\\n\\s*Cash Refunds\\s+"
                "-20.00 DH\\s*\\n\\s*Cash Drops\\s+-100.00 DH\\s*\\n\\s*Expected Cash\\s+1130.50 DH\\s*\\n"
                "\\s*Actual Cash Counted\\s+1120.50 DH\\s*\\n\\s*Difference\\s+-10.00 DH"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Cash Payouts"));
    EXPECT_TRUE(hasLine(text, "CHEQUE DETAILS\\s*\\n\\s*Cheque\\s+×3\\s+250.00 DH"));
    EXPECT_TRUE(text.contains("NOTES"));
}

// The stored difference stays at -7 in all three cases, so the card can only follow the counted
// amount set against the summary's expected cash of 1130.50. An exact match still carries a plus
// sign.
TEST(ShiftReportPdf, DifferenceCardBySign) {
    const struct {
        double counted;
        QString shown;
        const pdf::PdfColor& color;
    } cases[] = {{1120.5, "-10.00 DH", pdf::palette::red},
                 {1130.5, "+0.00 DH", pdf::palette::slate},
                 {1135.5, "+5.00 DH", pdf::palette::green}};
    Shift base = test::sampleShift();
    base.actualClosingAmount = 1130.5;
    base.notes.reset();
    // The report without a difference is the baseline for the colours: red or green may occur
    // elsewhere on the page, so a case passes only if it has more pixels of its colour than this
    // one.
    const QByteArray even = build(base);
    for (const auto& c : cases) {
        Shift shift = base;
        shift.actualClosingAmount = c.counted;
        const QByteArray pdf = build(shift);
        // The escape is needed for the plus of "+0.00 DH" and "+5.00 DH".
        EXPECT_TRUE(hasLine(test::pdfText(pdf), "DIFFERENCE\\s*\\n.*" + QRegularExpression::escape(c.shown)))
            << c.shown.toStdString();
        // The balanced case is the baseline itself and would have nothing to exceed. Comparing
        // doubles exactly works because both sides are the same literal.
        if (c.counted != 1130.5) {
            EXPECT_GT(test::colorPixels(pdf, c.color.strong), test::colorPixels(even, c.color.strong))
                << c.shown.toStdString();
        }
    }
}

TEST(ShiftReportPdf, OpenShiftRunsToNow) {
    Shift shift = test::sampleShift();
    shift.status = "open";
    shift.closedAt.reset();
    shift.actualClosingAmount.reset();
    shift.difference.reset();
    // 125 minutes give "2h 5m", so the summary's duration is used here and not the clock.
    shift.summary->durationMinutes = 125;
    const QString text = test::pdfText(build(shift));
    EXPECT_TRUE(text.contains("OPEN"));
    EXPECT_TRUE(hasLine(text, "03/03/2026 08:05\\s+Active\\s+2h 5m"));
    // Nothing has been counted yet, so the register card repeats the expected cash and the
    // difference is a dash.
    EXPECT_TRUE(hasLine(text, cards("1130.50 DH", "1130.50 DH", "2480.75 DH", QString::fromUtf8("—"))));
    EXPECT_FALSE(text.contains("Actual Cash Counted"));
    // The search is case-sensitive: it rules out the row of the drawer table, while the card
    // labelled "DIFFERENCE" remains.
    EXPECT_FALSE(text.contains("Difference"));

    // Without a summary the duration is counted from the opening to now, in whole minutes.
    shift.summary.reset();
    // From 08:05:00 to 09:04:59 is one second short of an hour. Rounding would give 1h 0m; whole
    // minutes give 0h 59m.
    const QString bare = test::pdfText(build(shift, {}, "en", at(2026, 3, 3, 9, 4).addSecs(59)));
    EXPECT_TRUE(hasLine(bare, "Active\\s+0h 59m"));
}

// Unlike an open shift, a closed one with no count is taken as holding 0.00, so the card shows the
// whole expected cash as missing: 0 - 1130.50. The drawer table still leaves out both the counted
// and the difference row.
TEST(ShiftReportPdf, ClosedWithoutACountedAmount) {
    Shift shift = test::sampleShift();
    shift.actualClosingAmount.reset();
    shift.difference.reset();
    const QString text = test::pdfText(build(shift));
    EXPECT_TRUE(hasLine(text, cards("0.00 DH", "1130.50 DH", "2480.75 DH", "-1130.50 DH")));
    EXPECT_FALSE(text.contains("Actual Cash Counted"));
    EXPECT_FALSE(text.contains("Difference"));
}

TEST(ShiftReportPdf, WithoutASummaryOnlyTheOpeningAndCountedCash) {
    Shift shift = test::sampleShift();
    shift.summary.reset();
    shift.cashierName.reset();
    const QByteArray pdf = build(shift);
    test::keepSample(pdf, "shift_report_en_no_summary");
    const QString text = test::pdfText(pdf);
    // With no cashier name the user id stands in, and the duration comes from the opening and
    // closing times.
    EXPECT_TRUE(hasLine(text, "User #5\\s+03/03/2026 08:05\\s+03/03/2026 17:10\\s+9h 5m"));
    // Without the figures of the orders, the difference is the one stored when the shift closed, as the
    // text and thermal forms print it; counted minus opening would pass the day's takings for a surplus.
    EXPECT_TRUE(
        hasLine(text, cards("1120.50 DH", "200.00 DH", "0.00 DH", "-7.00 DH") + "\\s*\\n\\s*0 orders"));
    EXPECT_TRUE(hasLine(
        text, "CASH DRAWER\\s*\\n\\s*Opening Amount\\s+200.00 DH\\s*\\n\\s*Actual Cash\\s+1120.50 DH"));
    // These sections and rows draw on the summary, so none may appear, not even with zeros.
    for (const char* absent : {"PAYMENT METHODS", "CHEQUE DETAILS", "Expected Cash", "TOTAL COLLECTED"}) {
        EXPECT_FALSE(text.contains(absent)) << absent;
    }
}

TEST(ShiftReportPdf, ChequeDetailsOnlyWithChequeTakings) {
    Shift shift = test::sampleShift();
    // A method counts as a cheque by its name, accented or not and with a bank's name after it.
    // The pattern pins only the first row under the heading.
    shift.summary->ordersByPaymentMethod = {{"cash", {.count = 25, .total = 1050.5}},
                                            {QString::fromUtf8("Chèque BMCE"), {.count = 1, .total = 90}},
                                            {"cheque", {.count = 2, .total = 160}}};
    EXPECT_TRUE(hasLine(test::pdfText(build(shift)),
                        QString::fromUtf8("CHEQUE DETAILS\\s*\\n\\s*Chèque BMCE\\s+×1\\s+90.00 DH")));
    shift.summary->ordersByPaymentMethod = {{"cash", {.count = 25, .total = 1050.5}},
                                            {"card", {.count = 9, .total = 10}}};
    EXPECT_FALSE(test::pdfText(build(shift)).contains("CHEQUE DETAILS"));
}

TEST(ShiftReportPdf, DetailsListTheMovementsAndOrdersOnlyWhenAsked) {
    const Details details = sampleDetails();
    const QByteArray pdf = build(test::sampleShift(), details);
    test::keepSample(pdf, "shift_report_en_details");
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(hasLine(text, "Cash Transactions \\(2\\)"));
    // The movement's type is printed in capitals, and a drop has no minus here, although the
    // drawer table shows the same kind of amount as -100.00.
    EXPECT_TRUE(hasLine(text, "DROP\\s+Safe\\s+100.00 DH\\s+13:00"));
    EXPECT_TRUE(hasLine(text, QString::fromUtf8("SALE\\s+—\\s+30.00 DH\\s+14:30")));
    EXPECT_TRUE(text.contains("ORDERS DURING SHIFT (3)"));
    EXPECT_TRUE(hasLine(text, "#7\\s+CASH\\s+09:15\\s+42.50 DH\\s*\\n\\s*Tea ×1.5, Bread ×2"));
    EXPECT_TRUE(hasLine(text, "ORD-2026-118\\s+CARD\\s+11:40\\s+120.00 DH\\s*\\n\\s*Honey ×0.3"));
    EXPECT_TRUE(hasLine(text, "#9\\s+CHEQUE\\s+12:05\\s+15.00 DH\\s*\\n\\s*Generated by"));  // no item line

    Details hidden = details;
    hidden.include = false;
    const QString without = test::pdfText(build(test::sampleShift(), hidden));
    EXPECT_FALSE(without.contains("Cash Transactions"));
    EXPECT_FALSE(without.contains("ORDERS DURING SHIFT"));

    // Asking for details with nothing to list must not leave bare headings behind.
    const QString empty = test::pdfText(build(test::sampleShift(), Details{.include = true}));
    EXPECT_FALSE(empty.contains("Cash Transactions"));
    EXPECT_FALSE(empty.contains("ORDERS DURING SHIFT"));
}

TEST(ShiftReportPdf, ArabicReport) {
    Shift shift = test::sampleShift();
    shift.cashierName = QString::fromUtf8("ياسمين");
    const QByteArray pdf = build(shift, sampleDetails(), "ar");
    test::keepSample(pdf, "shift_report_ar_details");
    const QString text = test::pdfText(pdf);
    // Single phrases are looked for instead of rows. Amounts keep Western digits and the "DH"
    // suffix in Arabic too.
    for (const char* expected :
         {"ياسمين", "مغلقة", "إجمالي المبيعات", "2480.75 DH", "-10.00 DH", "Page 1 / "}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST(ShiftReportPdf, TheOrdersHeadingCountsInTheDocumentsLanguage) {
    // Works for up to the three sample orders; a larger n would append default ones. The item
    // lists are not trimmed, so one order comes with two lists.
    const auto orders = [](std::size_t n) {
        Details d = sampleDetails();
        d.orders.resize(n);
        d.movements.clear();
        return d;
    };
    struct Case {
        std::size_t count;
        const char* language;
        const char* heading;
    };
    // English and French need a singular and a plural, Arabic also a dual: two orders are a single
    // word with no number beside it.
    const Case cases[] = {
        {1, "en", "ORDER DURING SHIFT (1)"},
        {3, "en", "ORDERS DURING SHIFT (3)"},
        {1, "fr", "COMMANDE PENDANT LA SESSION (1)"},
        {3, "fr", "COMMANDES PENDANT LA SESSION (3)"},
        {2, "ar", "طلبان خلال الوردية"},
        // The count of a right-to-left line comes out of the page on either side of its words.
        {3, "ar", "طلبات خلال الوردية"},
    };
    for (const Case& c : cases) {
        const QString text = test::pdfText(build(test::sampleShift(), orders(c.count), c.language));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.heading))) << c.language << " " << c.count;
    }
    EXPECT_FALSE(test::pdfText(build(test::sampleShift(), orders(1))).contains("ORDERS DURING SHIFT"));
    EXPECT_FALSE(
        test::pdfText(build(test::sampleShift(), orders(3), "ar")).contains(QString::fromUtf8("الطلبات")));
}

// The number in the name is the local id, then the remote id, and with neither the opening time: 3
// March 2026 at 08:05 becomes 20260303-0805.
TEST(ShiftReportPdf, DownloadsAreNamedAfterTheShift) {
    Shift shift = test::sampleShift();
    const auto name = [](const Shift& s) { return pdfFileName(s); };
    EXPECT_EQ(name(shift), "shift_report_12.pdf");
    shift.id.reset();
    shift.remoteId = 340;
    EXPECT_EQ(name(shift), "shift_report_340.pdf");
    shift.remoteId.reset();
    EXPECT_EQ(name(shift), "shift_report_20260303-0805.pdf");
}

}  // namespace
}  // namespace kv
