// The editor's totals in cents, the saved lines with VAT off, the typed-amount fix-ups and the
// checks and words of a receipt.
#include <gtest/gtest.h>

#include "features/purchases/domain/purchase_order_sums.h"

using namespace kv;
using namespace kv::purchasing;

namespace {

// Builds a line through withFigures, so its tax and total are worked out from the quantity, cost
// and rate by the code under test and not typed in.
PurchaseOrderItem item(double quantity, double cost, double rate, double received = 0) {
    return withFigures(
        PurchaseOrderItem{.id = "l", .productId = "1", .productName = "Tea", .receivedQuantity = received},
        quantity, ExactAmount::of(cost), rate);
}

}  // namespace

TEST(PurchaseOrderSumsTest, TotalsUnderTheLines) {
    const struct {
        const char* what;
        std::vector<PurchaseOrderItem> items;
        bool vat;
        double shipping;
        const char *subtotal, *tax, *total;
    } cases[] = {
        {"2 × 10.00 at 20", {item(2, 10, 20)}, true, 0, "20.00", "4.00", "24.00"},
        {"the same with VAT off", {item(2, 10, 20)}, false, 0, "20.00", "0.00", "20.00"},
        {"shipping on 100 at 0 %", {item(4, 25, 0)}, true, 15, "100.00", "0.00", "115.00"},
        {"no lines: the shipping alone", {}, true, 7.5, "0.00", "0.00", "7.50"},
        // 0.333 × 3 = 0.999 (1.00) with 5.5 % is 1.053945 (1.05): its tax 0.054945 is 0.05, not the
        // 0.06 of 5.5 % on the rounded 1.00.
        {"cents, not doubles", {item(3, 0.1, 0), item(0.333, 3, 5.5)}, true, 0, "1.30", "0.05", "1.35"},
        {"VAT off with shipping",
         {item(2, 10, 20), item(0.333, 3, 5.5)},
         false,
         15,
         "21.00",
         "0.00",
         "36.00"},
        {"a cost of more than two decimals", {item(100, 9.4787, 0)}, true, 0, "947.87", "0.00", "947.87"},
    };
    // In the last row the cost keeps its four decimals: 100 × 9.4787 = 947.87, where a cost
    // rounded to cents first would give 948.00. With VAT off the shipping still counts: 20.00 +
    // 1.00 + 15.00 = 36.00.
    for (const auto& c : cases) {
        const OrderSums s = orderSums(c.items, c.vat, Money::fromDouble(c.shipping));
        EXPECT_EQ(s.subtotal.toString(), c.subtotal) << c.what;
        EXPECT_EQ(s.tax.toString(), c.tax) << c.what;
        EXPECT_EQ(s.total.toString(), c.total) << c.what;
    }
    EXPECT_EQ(lineSums(item(2, 10, 20)).total.toString(), "24.00");
}

TEST(PurchaseOrderSumsTest, VatOffSavesRateZeroAndNewLinesTakeTheProductsRateAndNoCost) {
    // The lines come in with rates of 20 and 10, and with VAT off both are saved at rate 0 with
    // their figures worked out again: the first line's total goes from 24 to 2 × 10 = 20.
    const auto saved = linesToSave({item(2, 10, 20), item(1, 5, 10)}, false);
    for (const auto& line : saved) {
        EXPECT_EQ(line.taxRate, 0);
        EXPECT_EQ(line.taxAmount.toDouble(), 0);
        EXPECT_EQ(line.total.toDouble(), line.orderedQuantity * line.unitCost.toDouble());
    }
    EXPECT_EQ(linesToSave({item(2, 10, 20)}, true)[0].taxRate, 20);

    const PurchaseOrderItem line = newLine("new-1", "101", "Tea", "TEA", 5.5, true);
    EXPECT_EQ(line.taxRate, 5.5);
    EXPECT_EQ(line.unitCost.toDouble(), 0) << "the selling price is not a cost";
    EXPECT_EQ(line.orderedQuantity, 1);
    EXPECT_EQ(line.unitType, "single");
    EXPECT_EQ(newLine("new-2", "101", "Tea", "TEA", 5.5, false).taxRate, 0);
}

// The text is cut, not rounded: 12.345 gives 12.34 and 7.55 gives 7.5. Reading stops at the first
// character that cannot belong to the amount, so 5a6 gives 5 and -3 gives nothing.
TEST(PurchaseOrderSumsTest, TypedAmountsKeepTheirLeadingPart) {
    const struct {
        const char* typed;
        int decimals;
        const char* kept;
    } cases[] = {{"12.345", 2, "12.34"}, {"7.55", 1, "7.5"}, {"0.3333", 3, "0.333"}, {"12.", 2, "12."},
                 {"abc", 2, ""},         {"5a6", 2, "5"},    {"-3", 2, ""}};
    for (const auto& c : cases) EXPECT_EQ(leadingAmount(c.typed, c.decimals), c.kept) << c.typed;
}

TEST(PurchaseOrderSumsTest, AReceiptTakesWhatIsLeftAndSaysWhatCame) {
    const PurchaseOrderItem line = item(10, 4, 0, 5);
    // 10 ordered less 5 received leaves 5. Taking exactly that is allowed, and receiptProblem then
    // gives an empty result; 6 is over the limit.
    EXPECT_EQ(leftToReceive(line), 5);
    EXPECT_FALSE(receiptProblem(line, 5));
    EXPECT_EQ(receiptProblem(line, 6), "Only 5.0 left to receive");
    EXPECT_EQ(receiptProblem(line, 0), "Enter a quantity above 0");
    EXPECT_EQ(receiptProblem(item(3, 4, 0, 3), 1), "Nothing left to receive");
    EXPECT_EQ(receivedMessage(5, "Green tea"), "Received 5.0 × Green tea ✓");
    EXPECT_EQ(quantityText(2.5), "2.5");
}

// Screens drop the decimals of a whole number, unlike the receipt messages above, which write 5 as
// 5.0. A fraction is shown with two decimals even when one would do, so 2.5 becomes 2.50.
TEST(PurchaseOrderSumsTest, ScreensShowWholeQuantitiesBareAndOthersWithTwoDecimals) {
    const struct {
        double quantity;
        const char* shown;
    } cases[] = {{3.0, "3"}, {2.5, "2.50"}, {0, "0"}, {-0.5, "-0.50"}, {-2, "-2"}, {0.333, "0.33"}};
    for (const auto& c : cases) EXPECT_EQ(shownQuantity(c.quantity), c.shown) << c.quantity;

    PurchaseOrderItem box = item(1, 1, 0, 0);
    box.unitType = "box";
    EXPECT_EQ(unitsPerPack(box), 1) << "no factor reads as 1";
    box.conversionFactor = 12.7;
    EXPECT_EQ(unitsPerPack(box), 12) << "the fraction is dropped";
}
