/*
 * Pins the exact text that toString() gives for the shop's records, from a lone category up to an
 * order with its lines and payment details. Records are mostly built with designated initializers
 * that set a few fields, so the expected strings also fix how untouched fields print: null for an
 * empty optional, 0.0 for an amount. One test walks a table of records, the other follows records
 * nested in records, lists and JSON. Adding, renaming or reordering a field of a record spelled
 * out in full here changes its expected string.
 */
#include <gtest/gtest.h>

#include "features/records/cart_item.h"
#include "features/records/category.h"
#include "features/records/customer.h"
#include "features/records/order.h"
#include "features/records/shift.h"

namespace kv {
namespace {

// The text forms end up in state texts and logs: class name, then every field in declared order.
TEST(RecordTextFormTest, NamesEveryFieldInOrder) {
    // Amounts print with a decimal part even when whole, so a balance of 12 reads 12.0, while
    // integer fields such as orderCount stay 12. JSON values appear without quotes: {"size": "L"}
    // becomes {size: L}.
    const std::pair<QString, QString> cases[] = {
        {Category{.id = 3, .name = Json{{"en", "Drinks"}, {"fr", "Boissons"}}}.toString(),
         "Category(id: 3, parentId: null, name: {en: Drinks, fr: Boissons}, image: null)"},
        {Customer{.id = 11, .name = "Karim", .phone = "0600", .balance = 12}.toString(),
         "Customer(id: 11, name: Karim, phone: 0600, email: null, address: null, city: null, balance: 12.0)"},
        {OrderItem{.productId = 7,
                   .variantId = 31,
                   .productName = "Tea",
                   .quantity = -0.25,
                   .price = 12.5,
                   .tax = 0.1}
             .toString(),
         "OrderItem(id: null, productId: 7, variantId: 31, productName: Tea, quantity: -0.25, price: 12.5, "
         "tax: 0.1, discount: 0.0)"},
        {ProductVariant{
             .id = 31, .productId = 7, .sku = "TEA-L", .price = 14, .attributes = Json{{"size", "L"}}}
             .toString(),
         "ProductVariant(id: 31, productId: 7, sku: TEA-L, barcode: null, price: 14.0, minPrice: 0.0, "
         "wholesalePrice: null, stockQuantity: 0.0, attributes: {size: L})"},
        {ShiftSummary{.cashier = "Salma",
                      .openedAt = "2024-03-01T08:00:00.000",
                      .durationMinutes = 89,
                      .orderCount = 12,
                      .ordersByPaymentMethod = {{"cash", {.count = 12, .total = 340.5}}},
                      .transactionCount = 2}
             .toString(),
         "ShiftSummary(cashier: Salma, openedAt: 2024-03-01T08:00:00.000, closedAt: null, durationMinutes: "
         "89, "
         "openingAmount: 0.0, expectedCash: 0.0, totalSales: 0.0, orderCount: 12, cashSales: 0.0, "
         "cashRefunds: 0.0, cashDrops: 0.0, cashPayouts: 0.0, "
         "ordersByPaymentMethod: {cash: PaymentMethodSummary(count: 12, total: 340.5)}, transactionCount: "
         "2)"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one wrong record does not hide the
    // others.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

TEST(RecordTextFormTest, NestedRecordsAndPaymentDetails) {
    // As doubles, 0.1 + 0.2 gives 0.30000000000000004, which shows that the text does not round.
    // The 7 milliseconds must be padded to .007.
    const Order order{.uuid = "u-1",
                      .total = 0.1 + 0.2,
                      .createdAt = QDateTime(QDate(2024, 3, 1), QTime(12, 0, 5, 7)),
                      .items = {{.id = 1, .productId = 7, .productName = "Tea", .quantity = 1, .price = 1}},
                      .paymentDetails = Json{{"paid", 24},
                                             {"tendered", 25.5},
                                             {"currency_counts", {{"20", 1}}},
                                             {"cheque_number", nullptr},
                                             {"codes", {1, "a"}}}};
    // JSON numbers keep their own kind: paid stays 24, whereas the line's quantity of 1 prints as
    // 1.0. Keys keep the order they were given in, not the alphabetical one, and the unset payment
    // method reads cash.
    EXPECT_EQ(order.toString().toStdString(),
              "Order(id: null, uuid: u-1, reference: null, total: 0.30000000000000004, taxTotal: 0.0, "
              "subtotal: 0.0, status: 0, createdAt: 2024-03-01T12:00:05.007, items: [OrderItem(id: 1, "
              "productId: 7, variantId: null, productName: Tea, quantity: 1.0, price: 1.0, tax: 0.0, "
              "discount: 0.0)], customerId: null, paymentMethod: cash, paymentDetails: {paid: 24, "
              "tendered: 25.5, currency_counts: {20: 1}, cheque_number: null, codes: [1, a]})");

    // Only the two ends of the text are compared, so the product fields between name and variants
    // are not fixed here.
    const CartItem line{.product = {.id = 7, .name = Json{{"en", "Tea"}}}, .quantity = 2};
    EXPECT_TRUE(line.toString().startsWith("CartItem(product: Product(id: 7, name: {en: Tea}, "));
    EXPECT_TRUE(line.toString().endsWith(
        ", variants: [], details: null), variant: null, quantity: 2.0, price: 0.0, taxRate: 0.0, "
        "priceOverridden: false)"));

    // A summary that is set prints as a whole nested record; the empty Shift below prints null in
    // its place.
    const Shift shift{.status = "open", .summary = ShiftSummary{.cashier = "Unknown"}};
    EXPECT_TRUE(shift.toString().contains(", summary: ShiftSummary(cashier: Unknown, "));
    EXPECT_TRUE(Shift{}.toString().endsWith(", cashierName: null, summary: null)"));
}

}  // namespace
}  // namespace kv
