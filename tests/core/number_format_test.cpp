/*
 * Checks with tables of cases that rounding works on the exact binary value, with ties going away
 * from zero, and that a rounded amount prints the same text as the raw one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/util/number_format.h"

using kv::formatFixed;

TEST(NumberFormatTest, TwoDecimalsRoundHalfAwayFromZeroOnTheExactValue) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 2.125 is exact in binary, a true tie, and gives 2.13; 1.005 is stored slightly below the tie
    // and gives 1.00.
    const Case cases[] = {
        {2.125, 2, "2.13"},   {0.125, 2, "0.13"},
        {1.005, 2, "1.00"},   {12.5, 2, "12.50"},
        {0.0, 2, "0.00"},     {-2.125, 2, "-2.13"},
        {-0.001, 2, "0.00"},  {9.995, 2, "9.99"},
        {9.9951, 2, "10.00"}, {1234567.891, 2, "1234567.89"},
        {1.5, 0, "2"},        {1.2345, 3, "1.234"},
        {0.0005, 3, "0.001"}, {100, 3, "100.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals).toStdString(), c.text) << c.value << " to " << c.decimals;
    }
}

TEST(NumberFormatTest, CentsAreRoundedAsTheyAreShown) {
    struct Case {
        double value;
        double cents;
    };
    const Case cases[] = {
        {11.09366, 11.09}, {1.234 * 8.99, 11.09}, {2.125, 2.13}, {-2.125, -2.13},
        {1.005, 1.00},     {37.5, 37.5},          {-0.001, 0.0}, {0.1 + 0.2, 0.3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::roundToCents(c.value), c.cents) << c.value;
        EXPECT_EQ(formatFixed(kv::roundToCents(c.value)), formatFixed(c.value)) << c.value;
    }
    // -0.0 equals 0.0, so the table above cannot tell them apart; the sign bit can.
    EXPECT_FALSE(std::signbit(kv::roundToCents(-0.001)));
}
