/*
 * Checks Money, which counts whole cents, and ExactAmount, a decimal figure kept to ten decimals
 * that becomes Money only when rounded() is called. Inputs arrive mostly as doubles, so the tables
 * pick values whose binary form sits just beside a tie and expect the result the written decimal
 * would give. Ties go away from zero on both sides of zero, and input that is not a number or does
 * not fit is expected to throw kv::Exception. Most tests walk a table of cases and compare cents
 * as integers, so no tolerance hides an error of one cent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/errors/exceptions.h"
#include "core/money/exact_amount.h"
#include "core/money/money.h"

using kv::ExactAmount;
using kv::Money;

namespace {

Money cents(std::int64_t c) {
    return Money::fromCents(c);
}

}  // namespace

TEST(MoneyTest, ADoubleRoundsHalfAwayFromZeroOnTheDecimalItWasWrittenAs) {
    struct Case {
        double amount;
        std::int64_t cents;
    };
    // The double nearest 2.675 lies slightly below it, so rounding its binary value would give
    // 267; 268 requires going through the shortest decimal. 1.005 is the same trap, 101 and not
    // 100. Amounts under half a cent, such as -0.004, become plain zero.
    const Case cases[] = {
        {0.125, 13},     {2.675, 268}, {-2.675, -268}, {1.005, 101},     {9.995, 1000},
        {0.1 + 0.2, 30}, {12.5, 1250}, {0.005, 1},     {-0.005, -1},     {0.0049, 0},
        {-0.004, 0},     {-0.0, 0},    {1e-9, 0},      {11.09366, 1109}, {123456789.994, 12345678999},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::fromDouble(c.amount).cents(), c.cents) << c.amount;
}

TEST(MoneyTest, BackToADoubleGivesTheNearestDoubleOfTheAmount) {
    // Compared with EXPECT_EQ and not a tolerance: the result must be the very double that the
    // literal compiles to.
    EXPECT_EQ(cents(268).toDouble(), 2.68);
    EXPECT_EQ(cents(-268).toDouble(), -2.68);
    EXPECT_EQ(cents(30).toDouble(), 0.3);
    EXPECT_EQ(Money::fromDouble(cents(1109).toDouble()), cents(1109));
    // -0.0 == 0.0 holds, so only the sign bit can show a negative zero.
    EXPECT_FALSE(std::signbit(cents(0).toDouble()));
}

TEST(MoneyTest, ProductsAreExactAndRoundedOnceAtTheEnd) {
    struct Case {
        const char* what;
        Money result;
        std::int64_t cents;
    };
    // percent() takes a share of the amount, while includedTax() takes out the tax already inside
    // it, amount * rate / (100 + rate): 1000 * 20 / 120 = 166.67, so 167 cents. Refunds mirror
    // sales, -12.5 cents going to -13 just as 12.5 goes to 13.
    const Case cases[] = {
        {"1.234 kg at 8.99", Money::fromDouble(8.99).times(1.234), 1109},
        {"3 x 0.1", Money::fromDouble(0.1) * 3, 30},
        {"0.1 x 3 as a fraction", Money::fromDouble(0.1).times(3.0), 30},
        {"a weighed refund", Money::fromDouble(8.99).times(-1.234), -1109},
        {"half a cent up", cents(1).times(0.5), 1},
        {"half a cent down", cents(-1).times(0.5), -1},
        // 0.335 kg at 3.00 is 1.005 exactly; the double product 3 * 0.335 reads 1.0050000000000001.
        {"an exact tie", cents(300).times(0.335), 101},
        {"2.5 kg at 0.03", cents(3).times(2.5), 8},
        {"20% of 12.50", cents(1250).percent(20), 250},
        {"10% of 1.25", cents(125).percent(10), 13},
        {"5.5% of 9.99", cents(999).percent(5.5), 55},
        {"-10% of 1.25", cents(-125).percent(10), -13},
        {"tax held in 12.00 at 20%", cents(1200).includedTax(20), 200},
        {"tax held in 10.00 at 20%", cents(1000).includedTax(20), 167},
        {"tax held in 1.07 at 7%", cents(107).includedTax(7), 7},
        {"tax held in 10.55 at 5.5%", cents(1055).includedTax(5.5), 55},
        {"tax held at 0%", cents(1000).includedTax(0), 0},
        {"tax held in a refund", cents(-1000).includedTax(20), -167},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.cents(), c.cents) << c.what;
}

TEST(ExactAmountTest, StepsAreExactAndOnlyTheEndIsRounded) {
    const auto exact = [](double value) { return ExactAmount::of(value); };
    struct Case {
        const char* what;
        ExactAmount figure;
        std::int64_t cents;
    };
    // Rounding midway would show in several rows. For 10 % off 1.25 the exact result is 1.25 -
    // 0.125 = 1.125, so 113 cents, whereas a discount rounded first to 0.13 would leave 112. In
    // the same way 9.4787 * 100 is 947.87, but 9.48 * 100 would be 948.00.
    const Case cases[] = {
        {"1.234 x 8.99", exact(8.99) * exact(1.234), 1109},
        {"3 x 0.1", exact(0.1) * exact(3), 30},
        {"0.125", exact(0.125), 13},
        {"2.675", exact(2.675), 268},
        {"-2.675", exact(-2.675), -268},
        // 24.975 with 20 % is 29.97 exactly; rounding 24.975 first would give 24.98 and 29.98.
        {"3 x 8.325 with 20 %", exact(8.325) * exact(3) + (exact(8.325) * exact(3)).percent(20), 2997},
        {"a price of four decimals", exact(9.4787) * exact(100), 94787},
        {"10 % off 1.25", exact(1.25) - exact(1.25).percent(10), 113},
        {"a sum and a difference", exact(0.1) + exact(0.2) - exact(0.3), 0},
        {"cents come back as they were", ExactAmount::of(Money::fromCents(-1234)), -1234},
    };
    for (const auto& c : cases) EXPECT_EQ(c.figure.rounded().cents(), c.cents) << c.what;

    EXPECT_THROW(ExactAmount::of(std::nan("")), kv::Exception);
    // The product is 1e36, far beyond 64-bit cents. The macro covers the whole expression, so the
    // test does not fix which step throws.
    EXPECT_THROW((exact(1e18) * exact(1e18)).rounded(), kv::Exception);
}

TEST(ExactAmountTest, ADivisionKeepsTenDecimalsAndAFigureGoesBackToTheDoubleItCameFrom) {
    const auto exact = [](double value) { return ExactAmount::of(value); };
    // A price net of its tax: 9.99 at 7 % is 9.336448598130841...; with ten decimals, a hundred of
    // them with the tax added back come to the hundred shelf prices, where four decimals (9.3364)
    // would lose a cent.
    const ExactAmount net = exact(9.99).dividedBy(exact(107).dividedBy(exact(100)));
    EXPECT_EQ(net.toString(), "9.3364485981");
    // Traced: 9.3364485981 * 100 = 933.64485981, its 7 % is 65.3551401867, and the sum
    // 998.9999999967 rounds to 999.00. With four decimals the sum is 933.64 + 65.3548 = 998.9948,
    // hence 998.99.
    EXPECT_EQ((net * exact(100) + (net * exact(100)).percent(7)).rounded().toString(), "999.00");
    EXPECT_EQ((exact(9.3364) * exact(100) + (exact(9.3364) * exact(100)).percent(7)).rounded().toString(),
              "998.99");
    EXPECT_EQ(exact(12).dividedBy(exact(1.2)), exact(10));
    // An exact quotient is written without padding zeros, although up to ten decimals are kept.
    EXPECT_EQ(exact(9.99).dividedBy(exact(1.2)).toString(), "8.325");
    EXPECT_EQ(exact(-1).dividedBy(exact(3)).toString(), "-0.3333333333");
    EXPECT_EQ(exact(2).dividedBy(exact(-3)).toString(), "-0.6666666667") << "half away from zero";
    EXPECT_THROW(exact(1).dividedBy(exact(0)), kv::Exception);

    // Each value has at most ten decimals, so nothing is lost on the way in and the same double
    // must come back. 1e-10 is the smallest step, and 4e15 counted in such steps is 4e25, more
    // than a 64-bit integer holds.
    for (const double value : {0.0, 10.0, 8.325, 0.1, 21.6, -2.675, 1234567.89, 9.3364485981, 1e-10, 4e15}) {
        EXPECT_EQ(exact(value).toDouble(), value) << value;
        EXPECT_EQ(exact(value), exact(value)) << value;
    }
    EXPECT_EQ(exact(10).toString(), "10");
    EXPECT_EQ(exact(0.5).toString(), "0.5");
    EXPECT_EQ(exact(1e-10).toString(), "0.0000000001");
    EXPECT_EQ(exact(1.5) + exact(1.5), exact(3)) << "equal whatever their written form";
    // Equal figures must hash alike under the same seed, or a QHash would miss a key that was
    // computed another way.
    EXPECT_EQ(qHash(exact(1.5) + exact(1.5), 7), qHash(exact(3), 7));
    EXPECT_NE(exact(0.1), exact(0.1000000001));
    EXPECT_EQ(exact(0.1), exact(0.10000000001)) << "past ten decimals a figure is rounded";
}

TEST(MoneyTest, ASumOfManyLinesIsTheSumOfTheLinesAsPrinted) {
    // 200 weighed lines: each rounded to the cent as its line is printed; the total printed is the
    // sum of the printed lines, to the cent, however many lines there are.
    std::vector<Money> lines;
    std::int64_t printedCents = 0;
    // The remainders spread the data: 23 prices from 0.99 to 9.13 and, as 37 shares no factor with
    // 1000, 200 different weights between 0.125 and 1.124 kg. The first line is 0.99 * 0.125 =
    // 0.12375, printed as 0.12.
    for (int i = 0; i < 200; ++i) {
        const double price = 0.99 + 0.37 * (i % 23);
        const double kilograms = 0.125 + 0.001 * (i * 37 % 1000);
        const Money line = Money::fromDouble(price).times(kilograms);
        lines.push_back(line);
        QString text = kv::formatMoney(line);
        // Reads the cents back from the printed text, "1.24" becoming 124. This works because the
        // format has exactly two decimals, no grouping and, here, no currency.
        printedCents += text.remove(QLatin1Char('.')).toLongLong();
    }
    EXPECT_EQ(Money::sum(lines).cents(), printedCents);
    EXPECT_EQ(Money::sum(lines, [](Money m) { return m; }), Money::sum(lines));
}

TEST(MoneyTest, FormatsTwoDecimalsWithoutGroupingAndWithTheCurrencyAfter) {
    struct Case {
        Money amount;
        QString currency;
        const char* text;
    };
    // -5 cents checks that the sign survives when the whole part is zero, since -5 / 100 is 0 in
    // integers. The smallest 64-bit value has no positive counterpart, so a formatter that simply
    // negates it would overflow.
    const Case cases[] = {
        {cents(0), "", "0.00"},
        {cents(1250), "", "12.50"},
        {cents(-268), "", "-2.68"},
        {cents(-5), "", "-0.05"},
        {cents(123456789), "", "1234567.89"},
        {cents(1250), "DH", "12.50 DH"},
        {cents(-1250), "DH", "-12.50 DH"},
        {cents(0), "EUR", "0.00 EUR"},
        {cents(std::numeric_limits<std::int64_t>::min()), "", "-92233720368547758.08"},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::formatMoney(c.amount, c.currency).toStdString(), c.text);
    EXPECT_EQ(cents(1250).toString(), "12.50");
}

TEST(MoneyTest, ComparesAddsAndNegatesInCents) {
    EXPECT_LT(cents(-1), cents(0));
    EXPECT_EQ(cents(150) + cents(-50), cents(100));
    EXPECT_EQ(cents(150) - cents(200), -cents(50));
    EXPECT_EQ((-cents(50)).abs(), cents(50));
    EXPECT_EQ(2 * cents(150), cents(300));
    EXPECT_EQ(qHash(cents(5)), qHash(Money::fromDouble(0.05)));
}

TEST(MoneyTest, AnAmountBeyondCentsOrNotANumberIsRefused) {
    // 1e17 is finite but would be 1e19 cents, above the 64-bit limit of about 9.22e18.
    const double refused[] = {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e17};
    for (double amount : refused) EXPECT_THROW(Money::fromDouble(amount), kv::Exception) << amount;
    EXPECT_THROW(cents(std::numeric_limits<std::int64_t>::max()).times(2.5), kv::Exception);
    EXPECT_THROW(cents(100).times(std::nan("")), kv::Exception);
    // At -100 % the divisor 100 + rate is zero.
    EXPECT_THROW(cents(100).includedTax(-100), kv::Exception);
    // This odd number of cents lies above 2^53, where doubles hold only even integers, so
    // multiplying the double by 100 could not produce it. The amount itself is exact, as .75 is a
    // sum of powers of two.
    EXPECT_EQ(Money::fromDouble(92233720368547.75).cents(), 9223372036854775);
}
