/*
 * These tests build shift reports as ESC/POS jobs and check which sections and amounts appear for
 * closed, open and partly filled shifts. One test compares a complete job byte by byte, and the
 * others compare the printed texts, most of them through body, which drops the shop's header. A
 * recurring point is where the cash difference comes from: with a summary attached it is worked
 * out from the printed figures, and without one the stored value is used. The figures are also
 * checked against the plain text report of the same shift.
 */
#include <gtest/gtest.h>

#include "escpos_job.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/text/document_texts.h"
#include "small_documents.h"

using namespace kv;
using test::hexText;
using test::Job;
using test::smallShift;
using test::textsOf;

namespace {

// Settings other than the format keep their defaults, so each report starts with the same three
// header texts. The body helper further down counts on that number.
QByteArray build(const Shift& shift, ReceiptFormat format = ReceiptFormat::mm80,
                 const QString& language = "en") {
    ReceiptSettings settings;
    settings.format = format;
    return buildShiftReportEscPos(DocumentContext(settings, language), shift);
}

// As alignment and bold are sent only when they change, the expected commands of a row depend on
// the row before it. Adding, removing or moving a row therefore usually means adjusting the codes
// of its neighbour too.
TEST(ShiftEscPos, SmallShiftOn80mm) {
    // Writes a section title between two rules. It expects the line before it to have left right
    // alignment on and bold off, as a value row does, so its first rule has to return to the left.
    // It ends left-aligned and not bold, which is why the first row after each section sends no
    // alignment.
    const auto section = [](Job& job, const char* title) {
        job.cmd("1B 24 00 00 1B 61 30 1C 2E")
            .rule(48)
            .cmd("0A")
            .cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
            .text(title)
            .cmd("0A")
            .cmd("1B 24 00 00 1B 61 30 1B 45 00 1C 2E")
            .rule(48)
            .cmd("0A");
    };
    Job expected;
    // Values stand at 570 minus 12 dots a character. "200.00 DH" has 9 characters and starts at
    // 462, sent as CE 01; "50.00 DH" has 8 and starts at 474, sent as DA 01.
    expected.cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
        .text("Kortiva Shop")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("123 Main St, Casablanca")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("+212 600 000 000")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
        .text("SHIFT REPORT")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("(CLOSED)")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Cashier: Yasmine")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Opened: 03/03/2026 08:05")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Closed: 03/03/2026 17:10")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Opening Amount")
        .cmd("1B 24 CE 01 1B 61 32 1C 2E")
        .text("200.00 DH")
        .cmd("0A");
    section(expected, "SALES SUMMARY");
    // The duration is printed in hours and minutes without padding, so 08:05 to 17:10 gives "9h
    // 5m".
    expected.cmd("1B 24 00 00 1C 2E")
        .text("Total Orders")
        .cmd("1B 24 2E 02 1B 61 32 1C 2E")  // one character: 558 dots
        .text("3")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("Transactions")
        .cmd("1B 24 2E 02 1B 61 32 1C 2E")
        .text("1")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1B 45 01 1C 2E")
        .text("Total Sales")
        .cmd("1B 24 CE 01 1B 61 32 1B 45 00 1C 2E")
        .text("150.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("Duration")
        .cmd("1B 24 FE 01 1B 61 32 1C 2E")
        .text("9h 5m")
        .cmd("0A");
    section(expected, "PAYMENT BREAKDOWN");
    // The number in brackets is the count of payments by that method. Here 2 + 1 matches the three
    // orders, and 100.00 + 50.00 the total sales.
    expected.cmd("1B 24 00 00 1C 2E")
        .text("CASH (2)")
        .cmd("1B 24 CE 01 1B 61 32 1C 2E")
        .text("100.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("CARD (1)")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("50.00 DH")
        .cmd("0A");
    section(expected, "CASH DETAILS");
    // The figures fit together: 200.00 opening cash plus 100.00 cash sales minus 10.00 drops gives
    // the 290.00 expected. Amounts taken off carry a minus sign, and the difference always shows a
    // sign in this test, even at zero.
    expected.cmd("1B 24 00 00 1C 2E")
        .text("Cash Sales")
        .cmd("1B 24 CE 01 1B 61 32 1C 2E")
        .text("100.00 DH")
        .cmd("0A")
        // No refunds or payouts: only the drops are taken off.
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("Cash Drops")
        .cmd("1B 24 CE 01 1B 61 32 1C 2E")
        .text("-10.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1B 45 01 1C 2E")
        .text("Expected Cash")
        .cmd("1B 24 CE 01 1B 61 32 1B 45 00 1C 2E")
        .text("290.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Actual Cash")
        .cmd("1B 24 CE 01 1B 61 32 1C 2E")
        .text("290.00 DH")
        .cmd("0A")
        // Counted minus the expected cash printed above, not the stale -7.00 stored with the shift.
        .cmd("1B 24 00 00 1B 61 30 1B 45 01 1C 2E")
        .text("Difference")
        .cmd("1B 24 DA 01 1B 61 32 1B 45 00 1C 2E")
        .text("+0.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 64 02 0A 0A 0A 0A 0A 1D 56 30");
    EXPECT_EQ(hexText(build(smallShift())), expected.hex());
}

// The texts after the merchant header.
QStringList body(const Shift& shift, ReceiptFormat format = ReceiptFormat::mm80) {
    // The first three texts are the shop's name, address and phone. They are covered by the
    // byte-exact test and left out of the comparisons below.
    return textsOf(build(shift, format)).mid(3);
}

TEST(ShiftEscPos, TheDifferencePrintedAgreesWithTheExpectedCashPrinted) {
    // Counted 1120.50 against the summary's 1130.50; the stored difference says -7.00.
    const QStringList texts = body(test::sampleShift());
    const auto expected = texts.indexOf("Expected Cash");
    // Stops the test when the label is missing, since an index of -1 would make the comparison
    // below meaningless.
    ASSERT_GE(expected, 0);
    // The difference is 1120.50 - 1130.50 = -10.00. The long note comes back as a single text
    // although it is wider than the 48-character line, unlike the labels in columns, which are
    // split to fit.
    EXPECT_EQ(texts.mid(expected),
              QStringList({"Expected Cash", "1130.50 DH", QString(48, u'-'), "Actual Cash", "1120.50 DH",
                           "Difference", "-10.00 DH", QString(48, u'='),
                           "Notes: Till roll replaced at noon; one "
                           "card terminal offline between 14:00 "
                           "and 14:20"}));
    // The text report of the same shift prints the same figures.
    const QString text = buildShiftReportText(test::printContext("Shop", "", "", "en", ReceiptFormat::mm80),
                                              test::sampleShift());
    EXPECT_TRUE(text.contains("-10.00 DH"));
    // The stored figure must not show up anywhere in the text report, so that the two reports
    // cannot disagree.
    EXPECT_FALSE(text.contains("-7.00"));
}

// The summary decides how much is printed. Without it the sales, payment and cash sections
// disappear, and counted cash is followed by the stored difference if there is one. With no stored
// difference the row is left out, not printed as zero.
TEST(ShiftEscPos, WhatEachKindOfShiftPrints) {
    struct Case {
        const char* name;
        Shift shift;
        QStringList printed;  // every text after the merchant header
    };
    const QString eq(48, u'='), dash(48, u'-');

    Shift bare = smallShift();  // no totals attached: the stored difference is all there is
    bare.summary.reset();
    // A stored zero is a value and prints as "+0.00 DH", in contrast to the reset difference in
    // the third case.
    bare.difference = 0;
    bare.cashierName.reset();

    // An open shift has no closing time and no counted cash, so the "Closed" line and the whole
    // block with actual cash and difference drop out, leaving the notes after the closing rule.
    Shift open = smallShift();
    open.status = "open";
    open.closedAt.reset();
    open.actualClosingAmount.reset();
    open.difference.reset();
    open.summary.reset();
    open.notes = "Float checked";

    // The cash has been counted here, but with neither a summary nor a stored difference there is
    // nothing to print a difference from.
    Shift noStoredDifference = smallShift();
    noStoredDifference.summary.reset();
    noStoredDifference.difference.reset();

    const Case cases[] = {
        {"without totals, counted, no cashier name",
         bare,
         {eq, "SHIFT REPORT", "(CLOSED)", eq, "Cashier: N/A", "Opened: 03/03/2026 08:05",
          "Closed: 03/03/2026 17:10", dash, "Opening Amount", "200.00 DH", dash, "Actual Cash", "290.00 DH",
          "Difference", "+0.00 DH", eq}},
        {"open, with notes",
         open,
         {eq, "SHIFT REPORT", "(OPEN)", eq, "Cashier: Yasmine", "Opened: 03/03/2026 08:05", dash,
          "Opening Amount", "200.00 DH", eq, "Notes: Float checked"}},
        {"counted, no difference stored",
         noStoredDifference,
         {eq, "SHIFT REPORT", "(CLOSED)", eq, "Cashier: Yasmine", "Opened: 03/03/2026 08:05",
          "Closed: 03/03/2026 17:10", dash, "Opening Amount", "200.00 DH", dash, "Actual Cash", "290.00 DH",
          eq}},
    };
    // The comparison covers the full list, so an unexpected extra row fails as well as a missing
    // one. The case name tells which shift was wrong.
    for (const Case& c : cases) EXPECT_EQ(body(c.shift), c.printed) << c.name;
}

TEST(ShiftEscPos, RefundsDropsAndPayoutsAreTakenOffWhenThereAreAny) {
    Shift shift = smallShift();
    shift.summary->cashRefunds = 12.5;
    // A zero amount removes its row entirely, which is why "Cash Drops" is absent from the list
    // expected below.
    shift.summary->cashDrops = 0;
    shift.summary->cashPayouts = 40;
    // Less than an hour still prints the hours, as "0h 59m".
    shift.summary->durationMinutes = 59;
    shift.actualClosingAmount = 287;
    const QStringList texts = body(shift);
    const auto sales = texts.indexOf("Cash Sales");
    ASSERT_GE(sales, 0);
    // The expected cash stays at the summary's 290.00 even though the refunds and payouts were
    // changed. The report prints that figure as given and does not add the rows up again, which
    // would give 200 + 100 - 12.50 - 40 = 247.50.
    EXPECT_EQ(texts.mid(sales, 8), QStringList({"Cash Sales", "100.00 DH", "Cash Refunds", "-12.50 DH",
                                                "Cash Payouts", "-40.00 DH", "Expected Cash", "290.00 DH"}));
    EXPECT_TRUE(texts.contains("0h 59m"));
    EXPECT_TRUE(texts.contains("-3.00 DH")) << "287 counted against 290 expected";
}

TEST(ShiftEscPos, LabelsInFrench) {
    const QStringList texts = textsOf(build(smallShift(), ReceiptFormat::mm80, "fr"));
    // Some words are split into two literals because a hex escape takes in every hex digit that
    // follows. Written in one piece, the E after \xC9 would be read as part of the escape, and the
    // same goes for the e and c in the other split words.
    for (const char* expected : {"RAPPORT DE SESSION",
                                 "(FERM\xC9"
                                 "E)",
                                 "Caissier: Yasmine", "Fond de caisse", "R\xC9SUM\xC9 DES VENTES",
                                 "Dur\xE9"
                                 "e",
                                 "Esp\xE8"
                                 "ces attendues",
                                 "\xC9"
                                 "cart"}) {
        // Each label has to match a whole printed text, so "Caissier" is checked together with the
        // name behind it.
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    }
}

}  // namespace
