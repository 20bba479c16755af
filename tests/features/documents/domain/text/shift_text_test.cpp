/*
 * Builds whole shift reports from a sample shift and searches the text for exact lines. Each test
 * takes a sample shift, often with one or two fields altered, wraps it with builder() and renders
 * it through ShiftTexts in one of four formats. The expected line comes from rowOf() at that
 * format's width: 32 columns for 58 mm, 42 for 80 mm, 80 for A4 and 64 for A5. Two helpers supply
 * the special shifts, one without totals and one still open. Some tests also call shiftFigures()
 * or durationText() directly to check the values behind the print.
 */
#include <gtest/gtest.h>

#include "document_fixtures.h"
#include "features/documents/domain/shift_figures.h"
#include "features/documents/domain/text/document_texts.h"
#include "test_env.h"

namespace kv {
namespace {

using test::at;

// A shift's report in each format, printed for "Shop" at `address`, phone "0600".
struct ShiftTexts {
    // Held by value, so builder() can be given a temporary such as withoutSummary() and the texts
    // can still be built later.
    Shift shift;
    QString address;
    QString lang;

    QString build(ReceiptFormat format) const {
        // The format travels inside the print context, and each call renders the report anew.
        return buildShiftReportText(test::printContext("Shop", address, "0600", lang, format), shift);
    }
    QString build58mm() const { return build(ReceiptFormat::mm58); }
    QString build80mm() const { return build(ReceiptFormat::mm80); }
    QString buildA4() const { return build(ReceiptFormat::a4); }
    QString buildA5() const { return build(ReceiptFormat::a5); }
};

// The braces fill the fields in their declared order. Address and language are both strings, so
// swapping them would still compile and only show up in the printed text.
ShiftTexts builder(const Shift& shift, const QString& address = "1 Rue X", const QString& lang = "en") {
    return {shift, address, lang};
}

Shift withoutSummary() {
    Shift s = test::sampleShift();
    s.summary.reset();
    return s;
}

// Clears the closing time, the counted cash and the stored difference together with the status, so
// no trace of a closing is left. The totals stay, which gives the open shift an expected cash.
Shift openShift() {
    Shift s = test::sampleShift();
    s.status = "open";
    s.closedAt.reset();
    s.actualClosingAmount.reset();
    s.difference.reset();
    return s;
}

// The line feeds at both ends make a match cover a whole line, so a longer label or stray padding
// does not pass. "Difference" (10) and "-10.00 DH" (9) at width 42 leave 23 spaces between them.
// Label and value must together be shorter than the width.
QString rowOf(const QString& label, const QString& value, int width) {
    return "\n" + label + QString(width - label.size() - value.size(), ' ') + value + "\n";
}

// ---- One consistent set of figures ----

TEST(ShiftText, TheDifferenceIsCountedMinusTheExpectedCashPrinted) {
    // Counted 1120.50 against the summary's expected 1130.50; the stored -7.00 came from another
    // expected figure and must not be printed beside this one.
    const ShiftTexts b = builder(test::sampleShift());
    const QString roll = b.build80mm();
    EXPECT_TRUE(roll.contains(rowOf("Expected Cash", "1130.50 DH", 42)));
    EXPECT_TRUE(roll.contains(rowOf("Actual Cash", "1120.50 DH", 42)));
    EXPECT_TRUE(roll.contains(rowOf("Difference", "-10.00 DH", 42)));
    for (const QString& wide : {b.buildA4(), b.buildA5()}) {
        // A sheet opens with a rule of "=" across its full width, so the position of the first
        // line feed is the width: 80 on A4 and 64 on A5.
        const int w = wide.indexOf('\n');
        EXPECT_TRUE(wide.contains(rowOf("= Expected Cash:", "1130.50 DH", w)));
        EXPECT_TRUE(wide.contains(rowOf("Actual Cash Counted:", "1120.50 DH", w)));
        EXPECT_TRUE(wide.contains(rowOf("Difference:", "-10.00 DH", w)));
        EXPECT_TRUE(wide.contains("1130.50 DH")) << "the EXPECTED cell";
        EXPECT_FALSE(wide.contains("-7.00"));
    }
    EXPECT_FALSE(roll.contains("-7.00"));

    // The same figures taken before any formatting. 1120.50 - 1130.50 = -10, and these values are
    // exact as doubles, so they can be compared without a tolerance.
    const ShiftFigures f = shiftFigures(test::sampleShift());
    EXPECT_EQ(f.expected, 1130.5);
    EXPECT_EQ(*f.difference, -10);
}

TEST(ShiftText, ADifferenceOfZeroPrintsWithAPlusSign) {
    Shift s = test::sampleShift();
    // Equal to the summary's expected cash. The stored difference is still -7.00, so a printed
    // zero can only have been calculated.
    s.actualClosingAmount = 1130.5;
    EXPECT_TRUE(builder(s).build80mm().contains(rowOf("Difference", "+0.00 DH", 42)));
    EXPECT_TRUE(builder(s).buildA4().contains(rowOf("Difference:", "+0.00 DH", 80)));

    // Without totals the stored difference is printed.
    Shift bare = withoutSummary();
    // A stored 0 is a value and must be printed. Only an empty optional means that there is no
    // difference.
    bare.difference = 0;
    EXPECT_TRUE(builder(bare).build80mm().contains(rowOf("Difference", "+0.00 DH", 42)));
    bare.difference = 5;
    EXPECT_TRUE(builder(bare).build80mm().contains(rowOf("Difference", "+5.00 DH", 42)));
}

// The difference is that of the two figures printed above it, each rounded to the cent first: 0.30
// counted against 0.285 expected (printed 0.29) is over by 0.01, not by the 0.015 held between them.
TEST(ShiftText, TheDifferenceIsThatOfThePrintedFigures) {
    Shift s = test::sampleShift();
    s.summary->expectedCash = 0.285;
    s.actualClosingAmount = 0.3;
    const QString a4 = builder(s).buildA4();
    EXPECT_TRUE(a4.contains(rowOf("= Expected Cash:", "0.29 DH", 80)));
    EXPECT_TRUE(a4.contains(rowOf("Actual Cash Counted:", "0.30 DH", 80)));
    EXPECT_TRUE(a4.contains(rowOf("Difference:", "+0.01 DH", 80)));
    // Subtracting the doubles 0.3 and 0.29 leaves slightly more than 0.01, so this exact
    // comparison also requires the result itself to be a whole number of cents.
    EXPECT_EQ(*shiftFigures(s).difference, 0.01);

    s.actualClosingAmount = 0.28;  // printed 0.28 against 0.29: short by a cent, not by half of one
    EXPECT_TRUE(builder(s).buildA4().contains(rowOf("Difference:", "-0.01 DH", 80)));
}

TEST(ShiftText, ACountedShiftWithoutStoredDifference) {
    Shift s = test::sampleShift();
    // The two layouts differ here. The 80 mm roll prints a difference only when the shift has one
    // stored, even though the amount it prints is calculated. The sheet needs just the counted and
    // the expected cash: 1118.00 - 1130.50 = -12.50.
    s.difference.reset();
    s.actualClosingAmount = 1118;  // 12.50 short
    EXPECT_FALSE(builder(s).build80mm().contains("Difference"));
    EXPECT_TRUE(builder(s).buildA4().contains(rowOf("Difference:", "-12.50 DH", 80)));
}

// ---- Shifts with and without totals ----

TEST(ShiftText, WithoutTotalsOnlyTheOpeningAndCountedCash) {
    const ShiftTexts b = builder(withoutSummary());
    // Without totals the expected cash falls back to the opening amount, 200.00, while sales and
    // orders read zero. The register cell still shows the counted 1120.50.
    const QString wide = b.buildA4();
    // Four 20-column cells, each text centred in its cell.
    EXPECT_TRUE(
        wide.contains("\n    IN REGISTER           EXPECTED          TOTAL SALES            ORDERS       \n"
                      "     1120.50 DH          200.00 DH            0.00 DH                0          \n"));
    // A heading is padded in front only: (80 - 11) / 2, rounded down, gives 34 spaces.
    EXPECT_TRUE(wide.contains("\n" + QString(34, ' ') + "CASH DRAWER\n" + QString(80, '-') + "\n"));
    EXPECT_TRUE(wide.contains(rowOf("Opening Amount:", "200.00 DH", 80)));
    EXPECT_TRUE(wide.contains(rowOf("Actual Cash:", "1120.50 DH", 80)));
    // The sheet leaves out the difference although -7.00 is still stored in the shift. The 80 mm
    // roll, checked at the end of this test, prints it.
    for (const char* absent :
         {"ORDERS SUMMARY", "PAYMENT METHODS", "Duration", "Difference", "Expected Cash"}) {
        EXPECT_FALSE(wide.contains(absent)) << absent;
    }

    // The 58 mm roll prints its amounts without the currency. mid(1) drops the second row's
    // leading line feed, because neighbouring lines share one, so the match also proves that the
    // two rows follow each other directly.
    const QString narrow = b.build58mm();
    EXPECT_TRUE(
        narrow.contains(rowOf("Opening Amount", "200.00", 32) + rowOf("Actual Cash", "1120.50", 32).mid(1)));
    EXPECT_FALSE(narrow.contains("Orders"));
    EXPECT_FALSE(narrow.contains("Expected"));

    const QString roll = b.build80mm();
    for (const char* absent : {"SALES SUMMARY", "PAYMENT BREAKDOWN", "CASH DETAILS", "Expected Cash"}) {
        EXPECT_FALSE(roll.contains(absent)) << absent;
    }
    // With no expected cash to calculate from, the roll prints the stored difference as it is.
    EXPECT_TRUE(roll.contains(rowOf("Difference", "-7.00 DH", 42)));
}

TEST(ShiftText, AnOpenShift) {
    const ShiftTexts b = builder(openShift());
    EXPECT_FALSE(b.build58mm().contains("Closed"));
    EXPECT_FALSE(b.build80mm().contains("Closed"));
    EXPECT_TRUE(b.build80mm().contains("\n" + QString(18, ' ') + "(OPEN)\n"));
    const QString wide = b.buildA4();
    EXPECT_TRUE(wide.contains(rowOf("Closed:", "Still Active", 80)));
    EXPECT_TRUE(wide.contains("\n" + QString(38, ' ') + "OPEN\n"));
    // While it runs, the drawer holds the expected cash.
    const QString cell = QString(5, ' ') + "1130.50 DH" + QString(5, ' ');
    // Using one cell string twice checks that the register and the expected cash show the same
    // amount. Each cell is 20 columns: 5 + 10 + 5 for the amounts and 9 + 2 + 9 for the order
    // count.
    EXPECT_TRUE(wide.contains("\n" + cell + cell + "     2480.75 DH     " + QString(9, ' ') + "37" +
                              QString(9, ' ') + "\n"));
    EXPECT_FALSE(wide.contains("Actual Cash"));
}

TEST(ShiftText, AClosedShiftWithoutCountedCashHasNothingInRegister) {
    Shift s = test::sampleShift();
    // A closed shift gets no fallback to the expected cash, unlike an open one, so its register
    // cell reads 0.00. The stored -7.00 is left in place, yet the sheet prints no difference
    // without a count.
    s.actualClosingAmount.reset();
    const QString wide = builder(s).buildA4();
    EXPECT_TRUE(
        wide.contains("\n      0.00 DH       "
                      "     1130.50 DH     "));
    EXPECT_FALSE(wide.contains("Difference"));
    EXPECT_FALSE(builder(s).build80mm().contains("Actual Cash"));
}

TEST(ShiftText, DurationsCashierAndMovements) {
    // 59 and 60 stand on either side of the full hour, and 125 = 2 × 60 + 5. Minutes are not
    // padded to two digits. The first pair is spelled out because it gives the list its element
    // type.
    for (const auto& [minutes, text] :
         {std::pair{59, "0h 59m"}, {60, "1h 0m"}, {125, "2h 5m"}, {0, "0h 0m"}}) {
        EXPECT_EQ(durationText(minutes), text);
    }
    Shift s = test::sampleShift();
    s.cashierName.reset();
    EXPECT_TRUE(builder(s).build58mm().contains("\nCashier: N/A\n"));
    EXPECT_TRUE(builder(s).build80mm().contains(rowOf("Cashier", "N/A", 42)));
    EXPECT_TRUE(builder(s).build80mm().contains(rowOf("Duration", "9h 5m", 42)));

    const QString roll = builder(test::sampleShift()).build80mm();
    // Money that left the drawer is printed with a minus sign.
    EXPECT_TRUE(roll.contains(rowOf("Cash Refunds", "-20.00 DH", 42)));
    EXPECT_TRUE(roll.contains(rowOf("Cash Drops", "-100.00 DH", 42)));
    EXPECT_FALSE(roll.contains("Cash Payouts")) << "payouts of 0 are left out";
    const QString wide = builder(test::sampleShift()).buildA4();
    EXPECT_TRUE(wide.contains(rowOf("- Cash Drops:", "-100.00 DH", 80)));
    EXPECT_FALSE(wide.contains("Payouts"));
}

TEST(ShiftText, PaymentMethodsAndTheChequeBlock) {
    const ShiftTexts b = builder(test::sampleShift());
    // Keys as stored in the wide table, upper-cased on the rolls.
    // Three columns of 36, 18 and 26 (the last text has 9 characters).
    EXPECT_TRUE(b.buildA4().contains("\nCheque" + QString(30, ' ') + QString(16, ' ') +
                                     QString::fromUtf8("×3") + QString(17, ' ') + "250.00 DH\n"));
    // The 80 mm roll puts the count in brackets behind the method. The 58 mm roll drops both the
    // count and the currency.
    EXPECT_TRUE(b.build80mm().contains(rowOf("CHEQUE (3)", "250.00 DH", 42)));
    EXPECT_TRUE(b.build58mm().contains(rowOf("CHEQUE", "250.00", 32)));
    EXPECT_TRUE(b.buildA4().contains(rowOf("Total Collected:", "2480.75 DH", 80)));
    // Here the last text has 2 characters: columns of 36, 21 and 23.
    EXPECT_TRUE(b.buildA4().contains(QString::fromUtf8("\nChèques") + QString(29, ' ') + QString(12, ' ') +
                                     "250.00 DH" + QString(21, ' ') + QString::fromUtf8("×3\n")));

    Shift none = test::sampleShift();
    // Index 2 is the cheque entry of the sample shift, so this depends on the order in the
    // fixture. A count of 0 removes the block even though the entry itself is still listed.
    none.summary->ordersByPaymentMethod[2].second.count = 0;
    EXPECT_FALSE(builder(none).buildA4().contains("CHEQUE DETAILS"));

    Shift upper = test::sampleShift();
    // The block is found whatever the case of the stored key: the sample's "Cheque" and this
    // "CHEQUE" both bring it up.
    upper.summary->ordersByPaymentMethod[2].first = "CHEQUE";
    EXPECT_TRUE(builder(upper).buildA4().contains("CHEQUE DETAILS"));
}

TEST(ShiftText, MerchantHeaderAndNotes) {
    const ShiftTexts b = builder(test::sampleShift(), "");
    // An empty address keeps its line on the 80 mm roll, as the 21 spaces that centre an empty
    // text in 42 columns. On A4 the line is left out and the phone follows the name directly.
    EXPECT_TRUE(b.build80mm().startsWith(QString(19, ' ') + "Shop\n" + QString(21, ' ') + "\n"));
    EXPECT_TRUE(b.buildA4().startsWith(QString(80, '=') + "\n" + QString(38, ' ') + "Shop\n" +
                                       QString(38, ' ') + "0600\n"));
    EXPECT_TRUE(
        builder(test::sampleShift()).build58mm().startsWith("              Shop\n              0600\n"))
        << "58 mm never prints the address";

    Shift s = test::sampleShift();
    // Longer than any format's line. The sheet moves the word to a line of its own and leaves it
    // uncut, while the 80 mm roll does not wrap at all and prints one line of 103 characters.
    const QString word(90, 'w');
    s.notes = "short " + word;
    const QString wide = builder(s).buildA4();
    EXPECT_TRUE(
        wide.contains("\n" + QString(37, ' ') + "NOTES\n" + QString(80, '-') + "\nshort\n" + word + "\n\n"));
    EXPECT_TRUE(builder(s).build80mm().contains("\nNotes: short " + word + "\n" + QString(42, '-') + "\n\n"));
}

TEST(ShiftText, FormatsAndLanguage) {
    const ShiftTexts b = builder(test::sampleShift());
    // Both sides are built separately, so they are equal only if the same shift and format give
    // the same text every time.
    EXPECT_EQ(b.build(ReceiptFormat::mm58), b.build58mm());
    EXPECT_EQ(b.build(ReceiptFormat::mm80), b.build80mm());
    EXPECT_EQ(b.build(ReceiptFormat::a4), b.buildA4());
    EXPECT_EQ(b.build(ReceiptFormat::a5), b.buildA5());
    EXPECT_TRUE(b.buildA5().startsWith(QString(64, '=') + "\n"));

    const ShiftTexts fr = builder(test::sampleShift(), "1 Rue X", "fr");
    for (const QString& text : {fr.build58mm(), fr.build80mm()}) {
        for (const char* english :
             {"Cashier", "Opened", "Closed", "Opening Amount", "Orders", "Total Sales", "Expected Cash",
              "Actual Cash", "Difference", "Duration", "Cash Sales", "SALES SUMMARY", "SHIFT REPORT"}) {
            EXPECT_FALSE(text.contains(QLatin1String(english))) << english;
        }
    }
    // An empty report would also pass the search for English words, so French labels are looked
    // for as well.
    EXPECT_TRUE(fr.build58mm().contains(rowOf("Commandes", "37", 32)));
    EXPECT_TRUE(fr.build80mm().contains(QString::fromUtf8("Écart")));
}

}  // namespace
}  // namespace kv
