/*
 * Checks what the cart panel shows for a cart line and what the edit dialog accepts for it. The
 * line helper builds a cart item; CartLineView::of then derives prices, quantity text and total
 * from it, or a LineEditForm opens on it and judges typed text. Expected values are written out by
 * hand, so the tables also serve as worked examples of the rules. In both classes a variant's
 * minimum replaces the product's, even when it is 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "features/selling/presentation/logic/cart_line_view.h"
#include "features/selling/presentation/logic/line_edit_form.h"

using namespace kv;

namespace {

// The product's retail price stays 10 whatever price is passed, because price is what the line
// sells at now. So line(8, 1, 8) is a line already at wholesale that can still go back to 10.
CartItem line(double price, double quantity, std::optional<double> wholesale = {}, double minimum = 0,
              bool weighed = false) {
    return CartItem{.product = Product{.id = 1,
                                       .name = Json{{"en", "Tea"}},
                                       .price = 10,
                                       .minPrice = minimum,
                                       .wholesalePrice = wholesale,
                                       .isWeighed = weighed},
                    .quantity = quantity,
                    .price = price};
}

// --- The cart panel's line -----------------------------------------------------------------------------

TEST(CartLineViewTest, ThePriceToggleMovesBetweenRetailAndWholesaleAboveTheMinimum) {
    struct Case {
        const char* name;
        CartItem item;
        bool atWholesale;
        std::optional<double> toggled;
    };
    // The target is the other of the two prices, raised to the minimum: wholesale 8 under a
    // minimum of 9 gives 9. A line at 9 does not count as wholesale, so it aims at 8 again and
    // lands on 9 once more.
    const Case cases[] = {
        {"retail to wholesale", line(10, 1, 8), false, 8},
        {"wholesale back to retail", line(8, 1, 8), true, 10},
        {"never below the minimum", line(10, 1, 8, 9), false, 9},
        {"the minimum is not wholesale: it stays", line(9, 1, 8, 9), false, 9},
        {"no wholesale price: no toggle", line(10, 1), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = CartLineView::of(c.item);
        EXPECT_EQ(view.atWholesale, c.atWholesale);
        EXPECT_EQ(view.toggledPrice(), c.toggled);
        EXPECT_EQ(view.canTogglePrice(), c.toggled.has_value());
    }
}

TEST(CartLineViewTest, AVariantsPricesComeFirst) {
    CartItem item = line(12, 1, 8, 5);
    item.variant = ProductVariant{.id = 11, .productId = 1, .price = 12, .minPrice = 0};
    auto view = CartLineView::of(item);
    EXPECT_EQ(view.retailPrice, 12);
    EXPECT_EQ(view.wholesalePrice, 8.0) << "the product's, as the variant has none";
    EXPECT_EQ(view.minPrice, 0) << "the variant's, even 0";
    // The view is built again because the first was made before this price was set; 11 now wins
    // over the product's 8.
    item.variant->wholesalePrice = 11;
    EXPECT_EQ(CartLineView::of(item).wholesalePrice, 11.0);
}

TEST(CartLineViewTest, StepsQuantitiesAndTotals) {
    struct Case {
        const char* name;
        CartItem item;
        std::string quantityText;
        double up, down, total;
    };
    // A weighed line steps by 0.001 and a counted one by 1. Totals are rounded to cents: 8.99 ×
    // 0.25 = 2.2475 gives 2.25.
    const Case cases[] = {
        {"weighed 0.250", line(8.99, 0.25, {}, 0, true), "0.250", 0.251, 0.249, 2.25},
        {"weighed 0.001", line(8.99, 0.001, {}, 0, true), "0.001", 0.002, 0, 0.01},
        {"counted 1", line(10, 1), "1", 2, 0, 10},
        {"weighed 1.234 at 8.99", line(8.99, 1.234, {}, 0, true), "1.234", 1.235, 1.233, 11.09},
        {"a refund line shows its magnitude", line(10, -2), "2", -1, -1, -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = CartLineView::of(c.item);
        EXPECT_EQ(view.quantityText.toStdString(), c.quantityText);
        EXPECT_DOUBLE_EQ(view.decreased(c.item), c.down);
        // A refund line cannot be increased, so its up value is not compared. Decreasing it goes
        // towards zero, from -2 to -1.
        if (view.canIncrease()) {
            EXPECT_DOUBLE_EQ(view.increased(c.item), c.up);
        }
        EXPECT_DOUBLE_EQ(view.lineTotal, c.total);
    }
    // This line has a wholesale price, so it is the negative quantity that rules out the toggle.
    const auto refund = CartLineView::of(line(10, -2, 8));
    EXPECT_FALSE(refund.canIncrease());
    EXPECT_FALSE(refund.canTogglePrice());
    EXPECT_FALSE(refund.canEdit());
    EXPECT_EQ(normalizeQuantity(2.5, false), 3);
    EXPECT_EQ(normalizeQuantity(-2.5, false), -3);
}

// --- The line edit dialog --------------------------------------------------------------------------------

std::string submitted(const LineEditForm& form, const QString& quantity, const QString& price) {
    const auto outcome = form.submit(quantity, price);
    if (const auto* error = std::get_if<QString>(&outcome)) return error->toStdString();
    const auto& r = std::get<CartItemEditResult>(outcome);
    // QString::arg drops trailing zeros from a double, which is why a price typed as 12.50 is
    // expected as 12.5.
    return QStringLiteral("%1 x %2").arg(r.quantity).arg(r.price).toStdString();
}

TEST(LineEditFormTest, OpensWithTheLinesQuantityAndPrice) {
    EXPECT_EQ(LineEditForm(line(12.5, 2)).initialQuantityText(), "2");
    EXPECT_EQ(LineEditForm(line(12.5, 2)).initialPriceText(), "12.50");
    EXPECT_EQ(LineEditForm(line(8.99, 0.75, {}, 0, true)).initialQuantityText(), "0.750");
}

TEST(LineEditFormTest, UpdateChecksQuantityPriceAndMinimum) {
    const LineEditForm counted(line(12.5, 2));
    const LineEditForm weighed(line(8.99, 0.75, {}, 0, true));
    const LineEditForm minimum(line(12, 1, 8, 10));
    struct Case {
        const LineEditForm* form;
        const char* quantity;
        const char* price;
        std::string result;
    };
    // Text that is empty or a lone "." fails like a 0 quantity, a counted 2.5 becomes 3, and a
    // comma works as the decimal separator. A price equal to the minimum passes, but the wholesale
    // price 8.00 is refused under a minimum of 10.
    const Case cases[] = {
        {&counted, "3", "12.50", "3 x 12.5"},
        {&counted, "2.5", "12.50", "3 x 12.5"},
        {&counted, "", "12.50", "Quantity must be greater than 0"},
        {&counted, "0", "12.50", "Quantity must be greater than 0"},
        {&counted, ".", "12.50", "Quantity must be greater than 0"},
        {&counted, "2", "0", "Price must be greater than 0"},
        {&counted, "2", "12,75", "2 x 12.75"},
        {&weighed, "1.234", "8.99", "1.234 x 8.99"},
        {&minimum, "1", "9.99", "Price cannot be lower than min price (10.00)"},
        {&minimum, "1", "10.00", "1 x 10"},
        {&minimum, "1", "8.00", "Price cannot be lower than min price (10.00)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " / " + c.price);
        EXPECT_EQ(submitted(*c.form, c.quantity, c.price), c.result);
    }
    EXPECT_EQ(minimum.wholesalePrice(), 8.0);
    EXPECT_EQ(LineEditForm::priceText(8), "8.00");
}

TEST(LineEditFormTest, AVariantWithoutMinimumLiftsTheProducts) {
    CartItem item = line(12, 1, std::nullopt, 5);
    item.variant = ProductVariant{.id = 11, .productId = 1, .price = 12, .minPrice = 0};
    const LineEditForm form(item);
    EXPECT_EQ(form.minPrice(), 0);
    EXPECT_EQ(form.wholesalePrice(), std::nullopt);
    // A price of 1 would fail against the product's minimum of 5; it passes because the variant's
    // 0 has replaced it.
    EXPECT_EQ(submitted(form, "1", "1"), "1 x 1");
}

}  // namespace
