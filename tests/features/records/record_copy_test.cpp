/*
 * Checks that copyWith on Order, CartItem and Shift returns a changed copy and leaves its source
 * alone, then checks the defaults of sparsely filled records and how a shift counts as open. The
 * copy tests build the expected record by hand from the original and compare whole records, so a
 * field lost in copying shows up without being named. That leans on the records' equality, which
 * for Shift leaves out the summary; the shift test therefore reads the summary directly.
 */
#include <gtest/gtest.h>

#include "features/records/cart_item.h"
#include "features/records/order.h"
#include "features/records/shift.h"
#include "record_printers.h"

namespace kv {
namespace {

// The figures agree: 2 at 12 make 24, tax of 2 per unit makes 4, and 24 - 4 leaves 20. The date is
// fixed because the copy test builds a second ticket at its end and expects it to equal the first.
Order heldTicket() {
    return {.id = 5,
            .uuid = "u-1",
            .total = 24,
            .taxTotal = 4,
            .subtotal = 20,
            .status = Order::kHeld,
            .createdAt = QDateTime(QDate(2024, 3, 1), QTime(12, 0)),
            .items = {{.id = 1, .productId = 7, .productName = "Tea", .quantity = 2, .price = 12, .tax = 2}},
            .customerId = 11,
            .paymentMethod = "card",
            .paymentDetails = Json{{"paid", 24}, {"due", 0}}};
}

struct OrderCopyCase {
    const char* what;
    // A member left out of the braces counts as not given, so that field must keep its value.
    Order::Changes changes;
    std::function<void(Order&)> expected;  // applied to the original
};

TEST(RecordCopyTest, OrderCopyReplacesOnlyTheGivenValues) {
    const Json creditDetails{{"paid", 0}, {"due", 24}, {"cashier", "Salma"}};
    const OrderCopyCase cases[] = {
        {"nothing", {}, [](Order&) {}},
        {"status only", {.status = Order::kPending}, [](Order& o) { o.status = Order::kPending; }},
        {"method only", {.paymentMethod = "cheque"}, [](Order& o) { o.paymentMethod = "cheque"; }},
        {"details only",
         {.paymentDetails = creditDetails},
         [&](Order& o) { o.paymentDetails = creditDetails; }},
        {"all three",
         {.status = Order::kPending, .paymentMethod = "credit", .paymentDetails = creditDetails},
         [&](Order& o) {
             o.status = Order::kPending;
             o.paymentMethod = "credit";
             o.paymentDetails = creditDetails;
         }},
    };
    const Order original = heldTicket();
    for (const auto& c : cases) {
        // Starts as a full copy, so whatever the case does not touch must come through copyWith
        // unchanged.
        Order expected = original;
        c.expected(expected);
        EXPECT_EQ(original.copyWith(c.changes), expected) << c.what;
    }
    EXPECT_EQ(original, heldTicket()) << "the original stays as it was";
}

TEST(RecordCopyTest, CartItemCopyKeepsPriceUnlessGiven) {
    const CartItem line{.product = {.id = 7, .name = Json{{"en", "Tea"}}, .price = 12},
                        .variant = ProductVariant{.id = 31, .productId = 7, .price = 14},
                        .quantity = 1,
                        .price = 14,
                        .taxRate = 20};

    // The line's price is the variant's 14, not the product's 12, and a new quantity alone must
    // keep it.
    CartItem expected = line;
    expected.quantity = 3;
    EXPECT_EQ(line.copyWith(3), expected);

    expected.quantity = -3;
    expected.price = 13.5;
    EXPECT_EQ(line.copyWith(-3, 13.5), expected);

    // Both fields are set again, so nothing carries over from the step above; each copy is made
    // from the untouched line.
    expected.quantity = 2;
    expected.price = 0;  // a given price of 0 is a price, not "no price"
    EXPECT_EQ(line.copyWith(2, 0.0), expected);
}

TEST(RecordCopyTest, ShiftCopyAttachesSummaryAndStaysEqual) {
    const Shift shift{.id = 1,
                      .branchId = 2,
                      .userId = 4,
                      .status = "open",
                      .openedAt = QDateTime(QDate(2024, 3, 1), QTime(8, 0)),
                      .openingAmount = 100,
                      .cashierName = "Salma"};
    const ShiftSummary first{.cashier = "Salma", .openingAmount = 100, .expectedCash = 100};
    const ShiftSummary second{.cashier = "Salma", .openingAmount = 100, .expectedCash = 70, .cashDrops = 30};

    const Shift withFirst = shift.copyWith(first);
    // ASSERT ends the test here if the summary is absent, since dereferencing an empty optional
    // below would be undefined.
    ASSERT_TRUE(withFirst.summary.has_value());
    EXPECT_EQ(*withFirst.summary, first);
    EXPECT_EQ(withFirst, shift);  // the summary is not part of a shift's identity
    EXPECT_EQ(withFirst.cashierName, shift.cashierName);
    EXPECT_EQ(withFirst.openedAt, shift.openedAt);

    // A shift that already has a summary gets it replaced. The second one's 70 is the opening 100
    // less 30 in drops.
    const Shift withSecond = withFirst.copyWith(second);
    EXPECT_EQ(*withSecond.summary, second);
    EXPECT_FALSE(shift.summary.has_value());
}

TEST(RecordDefaultsTest, DeclaredDefaults) {
    const Product product{.id = 1, .name = Json{{"en", "Tea"}}, .sku = "TEA", .price = 10, .taxRate = 20};
    EXPECT_EQ(product.minPrice, 0.0);
    EXPECT_FALSE(product.isWeighed);
    EXPECT_TRUE(product.variants.empty());
    // Even a product built with no fields has an object as its name map, not JSON null.
    EXPECT_TRUE(Product{}.name.is_object());

    const Order order{.uuid = "u-1", .createdAt = QDateTime::currentDateTime()};
    EXPECT_EQ(order.paymentMethod, "cash");
    EXPECT_EQ(order.status, Order::kPending);
    EXPECT_FALSE(order.id.has_value());
    EXPECT_FALSE(order.paymentDetails.has_value());
}

// The match neither folds case nor trims, so "open " with a trailing space is not open.
TEST(ShiftTest, OpenOnlyForTheExactWordOpen) {
    const std::pair<const char*, bool> cases[] = {
        {"open", true}, {"closed", false}, {"Open", false}, {"OPEN", false}, {"open ", false}, {"", false},
    };
    for (const auto& [status, open] : cases) {
        EXPECT_EQ(Shift{.status = QString::fromLatin1(status)}.isOpen(), open) << '"' << status << '"';
    }
}

}  // namespace
}  // namespace kv
