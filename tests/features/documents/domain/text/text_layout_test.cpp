#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "features/documents/domain/text/text_layout.h"
#include "test_env.h"

namespace kv::textlayout {
namespace {

TEST(TextLayout, CentringPadsInFrontOnlyAndCutsLongTexts) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"", 42, "                     "},  // 21 spaces
        {"", 32, "                "},       // 16
        {"", 80, "                                        "},
        {"ABC", 8, "  ABC"},  // (8 - 3) / 2 rounded down
        {"ABCD", 4, "ABCD"},
        {"ABCDEFG", 4, "ABCD"},
    };
    for (const Case& c : cases) EXPECT_EQ(center(c.text, c.width), c.expected) << c.text << " in " << c.width;
}

TEST(TextLayout, RowsFillTheWidthOrJoinWithOneSpace) {
    EXPECT_EQ(row("SUBTOTAL", "20.83", 42), "SUBTOTAL" + QString(29, ' ') + "20.83");
    EXPECT_EQ(row("SUBTOTAL", "20.83", 42).size(), 42);
    // 41 characters together: one space, exactly 42.
    EXPECT_EQ(row(QString(30, 'L'), QString(11, 'v'), 42), QString(30, 'L') + " " + QString(11, 'v'));
    // 45 together: one space, the line runs long and nothing is cut.
    EXPECT_EQ(row(QString(30, 'L'), QString(15, 'v'), 42).size(), 46);
    // Arabic labels count their letters.
    EXPECT_EQ(row(QStringLiteral("الإجمالي"), "5.00", 32).size(), 32);
}

// Amounts held as doubles round as the cart's Money reads them: the decimal they were written as, half
// away from zero, although 2.675 and 1.005 are held a little below the half.
TEST(TextLayout, AmountsRoundHalfAwayFromZeroAsWritten) {
    const std::pair<double, const char*> cases[] = {
        {2.675, "2.68"}, {0.125, "0.13"},   {-2.675, "-2.68"},  {1.005, "1.01"},
        {2.665, "2.67"}, {-0.005, "-0.01"}, {0.004999, "0.00"}, {1234567.895, "1234567.90"},
    };
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(money(amount), text) << amount;
        EXPECT_EQ(moneyDh(amount), QString::fromLatin1(text) + " DH") << amount;
        EXPECT_EQ(money(amount), money(Money::fromDouble(amount))) << amount;
    }
    EXPECT_EQ(money(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(moneyDh(1e20), "100000000000000000000.00 DH") << "beyond cents: its plain text";
}

TEST(TextLayout, NumbersQuantitiesRatesAndDates) {
    EXPECT_EQ(money(1234.5), "1234.50") << "no grouping";
    EXPECT_EQ(money(-12.5), "-12.50");
    EXPECT_EQ(money(std::nan("")), "NaN");
    EXPECT_EQ(money(Money::fromCents(-268)), "-2.68");
    EXPECT_EQ(moneyDh(5), "5.00 DH");
    EXPECT_EQ(minusMoneyDh(5), "-5.00 DH");

    EXPECT_EQ(signedMoneyDh(0), "+0.00 DH");
    EXPECT_EQ(signedMoneyDh(5), "+5.00 DH");
    EXPECT_EQ(signedMoneyDh(-12.5), "-12.50 DH");
    EXPECT_EQ(signedMoneyDh(-0.001), "+0.00 DH") << "a difference that prints as zero is no shortage";
    EXPECT_EQ(signedMoneyDh(-0.0), "+0.00 DH");

    EXPECT_EQ(quantity(2), "2");
    EXPECT_EQ(quantity(-1), "-1");
    EXPECT_EQ(quantity(0.5), "0.50");
    EXPECT_EQ(quantity(1.25), "1.25");
    EXPECT_EQ(quantity(1000000), "1000000");

    EXPECT_EQ(percent(20), "20%");
    EXPECT_EQ(percent(5.5), "5%");
    EXPECT_EQ(percent(12.99), "12%");
    EXPECT_EQ(percent(-0.5), "0%");

    const QDateTime t(QDate(2026, 3, 4), QTime(7, 5));
    EXPECT_EQ(date(t), "04/03/2026");
    EXPECT_EQ(dateTime(t), "04/03/2026 07:05");
    EXPECT_EQ(dateTime(QDateTime(QDate(2026, 3, 4), QTime(23, 30), Qt::UTC)), "04/03/2026 23:30")
        << "printed as held, never moved to local time";
}

TEST(TextLayout, ThreeColumnLine) {
    // W = 80 and a last text of 9 characters: 36, 18 and 26 columns.
    const QString line = columns3("cash", QString::fromUtf8("×25"), "100.00 DH", 80);
    EXPECT_EQ(line.size(), 80);
    EXPECT_EQ(line.left(36), "cash" + QString(32, ' '));
    EXPECT_EQ(line.mid(36, 18), QString(15, ' ') + QString::fromUtf8("×25"));
    EXPECT_EQ(line.mid(54), QString(17, ' ') + "100.00 DH");

    // W = 64: the first column is 29 wide.
    EXPECT_EQ(columns3("Method", "Qty", "Total", 64).indexOf("Qty"), 29 + 15 - 3);

    // A first text of w1 or more characters is cut one short of w1 and not filled.
    const QString longFirst = columns3(QString(40, 'a'), "m", "last", 80);
    EXPECT_EQ(longFirst.left(36), QString(35, 'a') + " ");
    EXPECT_TRUE(longFirst.startsWith(QString(35, 'a') + " "));
    EXPECT_EQ(longFirst.size(), 79);
}

TEST(TextLayout, CellStripCentresEachCellAndCutsLongTexts) {
    const QStringList a5 = cellStrip(
        {{"IN REGISTER", "1.00 DH"}, {"EXPECTED", "2.00 DH"}, {"TOTAL SALES", "3.00 DH"}, {"ORDERS", "4"}},
        64);
    ASSERT_EQ(a5.size(), 2);
    EXPECT_EQ(a5[0].size(), 64);
    // 16-column cells: "TOTAL SALES" gets two spaces in front and three behind.
    EXPECT_EQ(a5[0].mid(32, 16), "  TOTAL SALES   ");
    EXPECT_EQ(a5[1].mid(48, 16), "       4        ");

    const QStringList cut = cellStrip({{"A VERY LONG LABEL HERE", "x"}, {"B", "y"}}, 20);
    EXPECT_EQ(cut[0],
              "A VERY LON"
              "    B     ");
}

TEST(TextLayout, WrapsWordsAndLeavesLongWordsUncut) {
    EXPECT_EQ(wrapWords("one two three four", 9), QStringList({"one two", "three", "four"}));
    const QString longWord(90, 'w');
    EXPECT_EQ(wrapWords("short " + longWord + " end", 80), QStringList({"short", longWord, "end"}));
    EXPECT_EQ(wrapWords(longWord, 80), QStringList({longWord}));
    // Two spaces in a row keep an empty word, which adds one more space.
    EXPECT_EQ(wrapWords("a  b", 80), QStringList({"a  b"}));
    EXPECT_EQ(wrapWords("", 80), QStringList());
}

TEST(TextLayout, LabelsComeFromTheDocumentsLanguage) {
    EXPECT_EQ(Labels("en")("doc_subtotal"), "SUBTOTAL");
    EXPECT_EQ(Labels("fr")("doc_subtotal"), QString::fromUtf8("SOUS-TOTAL"));
    EXPECT_EQ(Labels("de")("doc_subtotal"), "SUBTOTAL") << "an unknown language reads as English";
}

TEST(TextLayout, EveryLineEndsWithOneLineFeed) {
    TextWriter out(10);
    out.line("a").blank().rule('-').centered("b").row("l", "v");
    EXPECT_EQ(out.text(), "a\n\n----------\n    b\nl        v\n");
}

}  // namespace
}  // namespace kv::textlayout
