/*
 * Pins down which fields decide whether two records are equal, and that equal records hash alike.
 * The sample functions build well-filled records, and each test hands one to a helper with a list
 * of labelled single changes. One helper demands that each change makes the record differ, the
 * other that it leaves both equality and hash as they were. The helpers see only the changes
 * listed, so a field added to a record is not covered until it gets an entry. The last tests hold
 * the exceptions: a shift's summary, a summary's payment breakdown, and numbers that differ in
 * form but not in value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "features/records/cart_item.h"
#include "features/records/category.h"
#include "features/records/customer.h"
#include "features/records/order.h"
#include "features/records/product.h"
#include "features/records/shift.h"
#include "record_printers.h"

namespace kv {
namespace {

// One edit to a record. The label is printed when an expectation fails, which is the only way to
// tell the entries of a list apart.
template <class T>
struct Change {
    const char* what;
    // Works in place on a copy that the helper makes. It must really alter the value: resetting an
    // optional that is already empty would leave the record equal and fail expectEachChangeCounts.
    std::function<void(T&)> apply;
};

// Every change must make the record differ from the original.
template <class T>
void expectEachChangeCounts(const T& base, const std::vector<Change<T>>& changes) {
    // Without this check of an untouched copy, an equality that always said "different" would pass
    // the whole loop below.
    const T copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(qHash(copy), qHash(base));
    for (const auto& change : changes) {
        // A fresh copy for each change keeps the edits from adding up, so one field that counts
        // cannot hide another that is ignored.
        T changed = base;
        change.apply(changed);
        // Goes through operator!=, while the next line goes through operator==, so the two must
        // agree. Hashes are not compared here, because unequal records may lawfully share one.
        EXPECT_NE(changed, base) << change.what;
        EXPECT_FALSE(changed == base) << change.what;
    }
}

// Every change must leave the record equal, with the same hash.
template <class T>
void expectEachChangeIgnored(const T& base, const std::vector<Change<T>>& changes) {
    for (const auto& change : changes) {
        T changed = base;
        change.apply(changed);
        EXPECT_EQ(changed, base) << change.what;
        // Equal keys with different hashes would break lookups in a hash container, so whatever
        // equality ignores the hash must ignore too.
        EXPECT_EQ(qHash(changed), qHash(base)) << change.what;
    }
}

// A fixed moment, so that repeated calls of the sample functions give equal records.
const QDateTime kNoon(QDate(2024, 3, 1), QTime(12, 0));

// The optional fields are filled in so that the "absent" changes have something to remove. The
// weight is a whole number on purpose: the last test swaps it for 2.0 and expects no difference.
ProductVariant sampleVariant() {
    return {.id = 31,
            .productId = 7,
            .sku = "TEA-L",
            .barcode = "6111000000031",
            .price = 12.5,
            .minPrice = 10,
            .wholesalePrice = 9,
            .stockQuantity = 40,
            .attributes = Json{{"size", "L"}, {"colour", "green"}, {"weight", 2}}};
}

// Tests reach into variants[0], so at least one variant has to stay. The name holds English before
// French, which the entry order change turns round, and details is left at its default so that
// setting it is a change.
Product sampleProduct() {
    return {.id = 7,
            .name = Json{{"en", "Tea"}, {"fr", "Thé"}},
            .sku = "TEA",
            .barcode = "6111000000007",
            .description = Json{{"en", "Green tea"}},
            .categoryId = 3,
            .image = "products/tea.png",
            .price = 10,
            .minPrice = 8,
            .wholesalePrice = 7,
            .taxRate = 20,
            .isWeighed = true,
            .variants = {sampleVariant()}};
}

// Two different lines are needed, because one change swaps them and others index both. Amounts fit
// together: 2 at 10 plus 1 at 4 make 24, and 50 tendered less 24 paid gives 26 change. The payment
// details nest one object inside another so that a change deep down can be tried.
Order sampleOrder() {
    return {
        .id = 5,
        .uuid = "0d6f3c1e-0000-4000-8000-000000000001",
        .reference = "ORD-17",
        .total = 24,
        .taxTotal = 4,
        .subtotal = 20,
        .status = Order::kPending,
        .createdAt = kNoon,
        .items = {{.id = 1,
                   .productId = 7,
                   .variantId = 31,
                   .productName = "Tea",
                   .quantity = 2,
                   .price = 10,
                   .tax = 1.67,
                   .discount = 0},
                  {.id = 2, .productId = 8, .productName = "Bread", .quantity = 1, .price = 4, .tax = 0.67}},
        .customerId = 11,
        .paymentMethod = "cash",
        .paymentDetails = Json{
            {"tendered", 50}, {"change", 26}, {"paid", 24}, {"due", 0}, {"currency_counts", {{"50", 1}}}}};
}

// The figures add up: 08:00 to 16:00 is 480 minutes, expected cash is 100 + 300 - 10 - 30 - 10 =
// 350, and the breakdown's 8 + 4 orders and 300 + 600 in sales give 12 and 900. The breakdown
// needs two entries, as one change swaps them. The times are text here, unlike the QDateTime
// values of Shift.
ShiftSummary sampleSummary() {
    return {
        .cashier = "Salma",
        .openedAt = "2024-03-01T08:00:00.000",
        .closedAt = "2024-03-01T16:00:00.000",
        .durationMinutes = 480,
        .openingAmount = 100,
        .expectedCash = 350,
        .totalSales = 900,
        .orderCount = 12,
        .cashSales = 300,
        .cashRefunds = 10,
        .cashDrops = 30,
        .cashPayouts = 10,
        .ordersByPaymentMethod = {{"cash", {.count = 8, .total = 300}}, {"card", {.count = 4, .total = 600}}},
        .transactionCount = 3};
}

// A closed shift with its closing fields filled, so each can be removed or altered; the difference
// is actual less expected, 145 - 150 = -5. The summary is present so that a later test can take it
// away and find the shift still equal.
Shift sampleShift() {
    return {.id = 1,
            .remoteId = 901,
            .branchId = 2,
            .userId = 4,
            .terminalLicenseId = 6,
            .status = "closed",
            .openedAt = kNoon,
            .closedAt = kNoon.addSecs(3600),
            .openingAmount = 100,
            .expectedClosingAmount = 150,
            .actualClosingAmount = 145,
            .difference = -5,
            .notes = "short",
            .cashierName = "Salma",
            .summary = sampleSummary()};
}

// Variants are compared by content as part of their product, so one unit of stock on a variant, 40
// to 39, makes the whole product differ. Prices get no rounding allowance as wide as a cent: 10
// and 10.01 are different.
TEST(RecordEqualityTest, EveryProductAndVariantFieldCounts) {
    expectEachChangeCounts<Product>(
        sampleProduct(),
        {
            {"id", [](Product& p) { p.id = 8; }},
            {"name text", [](Product& p) { p.name["fr"] = "Thé vert"; }},
            {"name entry order",
             [](Product& p) {
                 // Same two texts, French first. Order has to count because localizedName falls
                 // back to the first entry when the map has neither the requested language nor
                 // English.
                 p.name = Json{{"fr", "Thé"}, {"en", "Tea"}};
             }},
            {"sku", [](Product& p) { p.sku = "TEA2"; }},
            {"barcode absent", [](Product& p) { p.barcode.reset(); }},
            {"description",
             [](Product& p) {
                 p.description = Json{{"en", "Black tea"}};
             }},
            {"description absent", [](Product& p) { p.description.reset(); }},
            {"categoryId", [](Product& p) { p.categoryId = 4; }},
            {"image", [](Product& p) { p.image = "products/tea2.png"; }},
            {"price", [](Product& p) { p.price = 10.01; }},
            {"minPrice", [](Product& p) { p.minPrice = 0; }},
            {"wholesalePrice absent", [](Product& p) { p.wholesalePrice.reset(); }},
            {"taxRate", [](Product& p) { p.taxRate = 10; }},
            {"isWeighed", [](Product& p) { p.isWeighed = false; }},
            {"no variants", [](Product& p) { p.variants.clear(); }},
            {"variant stock", [](Product& p) { p.variants[0].stockQuantity = 39; }},
            {"variant attribute", [](Product& p) { (*p.variants[0].attributes)["size"] = "XL"; }},
            {"variant attributes absent", [](Product& p) { p.variants[0].attributes.reset(); }},
            {"variant productId", [](Product& p) { p.variants[0].productId = 8; }},
            {"variant wholesalePrice", [](Product& p) { p.variants[0].wholesalePrice = 9.5; }},
            {"details",
             [](Product& p) {
                 // The sample never sets details, so this compares a filled value with the default
                 // one.
                 p.details = Json{{"is_active", false}};
             }},
        });
}

// A cart line holds whole copies of its product and variant, and these are compared in full, not
// just by id: altering the English name of product 7 is enough to make two lines differ.
TEST(RecordEqualityTest, EveryCategoryCustomerAndCartItemFieldCounts) {
    expectEachChangeCounts<Category>(
        Category{.id = 3, .parentId = 1, .name = Json{{"en", "Drinks"}}, .image = "c.png"},
        {
            {"id", [](Category& c) { c.id = 4; }},
            {"parentId absent", [](Category& c) { c.parentId.reset(); }},
            {"name", [](Category& c) { c.name["fr"] = "Boissons"; }},
            {"image absent", [](Category& c) { c.image.reset(); }},
        });

    // The email change leaves the field present but empty, whereas the phone and city changes
    // remove the value altogether.
    expectEachChangeCounts<Customer>(Customer{.id = 11,
                                              .name = "Karim",
                                              .phone = "0600",
                                              .email = "k@example.com",
                                              .address = "1 rue",
                                              .city = "Rabat",
                                              .balance = 12.5},
                                     {
                                         {"id", [](Customer& c) { c.id = 12; }},
                                         {"name", [](Customer& c) { c.name = "Karima"; }},
                                         {"phone absent", [](Customer& c) { c.phone.reset(); }},
                                         {"email empty", [](Customer& c) { c.email = QString(); }},
                                         {"address", [](Customer& c) { c.address = "2 rue"; }},
                                         {"city absent", [](Customer& c) { c.city.reset(); }},
                                         {"balance", [](Customer& c) { c.balance = 0; }},
                                     });

    // The sign of the quantity counts, so 2 and -2 of the same product are different lines. The
    // variant's price and the line's own price are separate fields, both 12.5 here, and each is
    // changed alone.
    expectEachChangeCounts<CartItem>(CartItem{.product = sampleProduct(),
                                              .variant = sampleVariant(),
                                              .quantity = 2,
                                              .price = 12.5,
                                              .taxRate = 20},
                                     {
                                         {"product", [](CartItem& c) { c.product.name["en"] = "Tea!"; }},
                                         {"variant absent", [](CartItem& c) { c.variant.reset(); }},
                                         {"variant price", [](CartItem& c) { c.variant->price = 13; }},
                                         {"quantity negated", [](CartItem& c) { c.quantity = -2; }},
                                         {"price", [](CartItem& c) { c.price = 12; }},
                                         {"taxRate", [](CartItem& c) { c.taxRate = 10; }},
                                     });
}

// Lines compare by position: the same two lines in the other order make a different order. Payment
// details compare to their full depth, so a count of 1 turned into 2 inside currency_counts is a
// difference.
TEST(RecordEqualityTest, EveryOrderFieldCountsAndLinesCompareInOrder) {
    expectEachChangeCounts<Order>(
        sampleOrder(),
        {
            {"id absent", [](Order& o) { o.id.reset(); }},
            {"uuid", [](Order& o) { o.uuid = "other"; }},
            {"reference absent", [](Order& o) { o.reference.reset(); }},
            {"total", [](Order& o) { o.total = 24.01; }},
            {"taxTotal", [](Order& o) { o.taxTotal = 4.01; }},
            {"subtotal", [](Order& o) { o.subtotal = 19.99; }},
            {"status held", [](Order& o) { o.status = Order::kHeld; }},
            {"createdAt", [](Order& o) { o.createdAt = o.createdAt.addSecs(1); }},
            {"lines swapped", [](Order& o) { std::swap(o.items[0], o.items[1]); }},
            {"line removed", [](Order& o) { o.items.pop_back(); }},
            {"line id", [](Order& o) { o.items[0].id = 9; }},
            {"line productId", [](Order& o) { o.items[0].productId = 9; }},
            {"line variantId absent", [](Order& o) { o.items[0].variantId.reset(); }},
            {"line productName", [](Order& o) { o.items[0].productName = "Thé"; }},
            {"line quantity", [](Order& o) { o.items[0].quantity = -2; }},
            {"line price", [](Order& o) { o.items[0].price = 11; }},
            {"line tax", [](Order& o) { o.items[0].tax = 1.66; }},
            {"line discount", [](Order& o) { o.items[1].discount = 1; }},
            {"customerId absent", [](Order& o) { o.customerId.reset(); }},
            {"paymentMethod", [](Order& o) { o.paymentMethod = "card"; }},
            {"paymentDetails absent", [](Order& o) { o.paymentDetails.reset(); }},
            {"nested payment detail", [](Order& o) { (*o.paymentDetails)["currency_counts"]["50"] = 2; }},
        });
}

// The summary is missing from the shift's list, and the payment breakdown from the summary's,
// because equality leaves them out; the next test holds those cases. An entry for either one here
// would fail.
TEST(RecordEqualityTest, EveryShiftAndSummaryFieldCounts) {
    expectEachChangeCounts<Shift>(
        sampleShift(), {
                           {"id absent", [](Shift& s) { s.id.reset(); }},
                           {"remoteId absent", [](Shift& s) { s.remoteId.reset(); }},
                           {"branchId", [](Shift& s) { s.branchId = 3; }},
                           {"userId", [](Shift& s) { s.userId = 5; }},
                           {"terminalLicenseId", [](Shift& s) { s.terminalLicenseId = 7; }},
                           {"status", [](Shift& s) { s.status = "open"; }},
                           {"openedAt", [](Shift& s) { s.openedAt = s.openedAt.addSecs(-60); }},
                           {"closedAt absent", [](Shift& s) { s.closedAt.reset(); }},
                           {"openingAmount", [](Shift& s) { s.openingAmount = 50; }},
                           {"expectedClosingAmount", [](Shift& s) { s.expectedClosingAmount = 151; }},
                           {"actualClosingAmount", [](Shift& s) { s.actualClosingAmount.reset(); }},
                           {"difference", [](Shift& s) { s.difference = 5; }},
                           {"notes", [](Shift& s) { s.notes.reset(); }},
                           {"cashierName", [](Shift& s) { s.cashierName = "Omar"; }},
                       });

    expectEachChangeCounts<ShiftSummary>(
        sampleSummary(), {
                             {"cashier", [](ShiftSummary& s) { s.cashier = "Unknown"; }},
                             {"openedAt", [](ShiftSummary& s) { s.openedAt = ""; }},
                             {"closedAt absent", [](ShiftSummary& s) { s.closedAt.reset(); }},
                             {"durationMinutes", [](ShiftSummary& s) { s.durationMinutes = 479; }},
                             {"openingAmount", [](ShiftSummary& s) { s.openingAmount = 0; }},
                             {"expectedCash", [](ShiftSummary& s) { s.expectedCash = 349; }},
                             {"totalSales", [](ShiftSummary& s) { s.totalSales = 901; }},
                             {"orderCount", [](ShiftSummary& s) { s.orderCount = 13; }},
                             {"cashSales", [](ShiftSummary& s) { s.cashSales = 301; }},
                             {"cashRefunds", [](ShiftSummary& s) { s.cashRefunds = 0; }},
                             {"cashDrops", [](ShiftSummary& s) { s.cashDrops = 0; }},
                             {"cashPayouts", [](ShiftSummary& s) { s.cashPayouts = 0; }},
                             {"transactionCount", [](ShiftSummary& s) { s.transactionCount = 4; }},
                         });

    // An entry of the breakdown does compare by its own count and total, even though the summary
    // that holds it ignores the breakdown.
    expectEachChangeCounts<PaymentMethodSummary>({.count = 3, .total = 30},
                                                 {
                                                     {"count", [](PaymentMethodSummary& s) { s.count = 4; }},
                                                     {"total", [](PaymentMethodSummary& s) { s.total = 31; }},
                                                 });
}

// Two equal shifts can therefore carry different summaries. Code that must notice a new or altered
// summary has to compare the summaries themselves, and even then a change in the breakdown alone
// goes unseen.
TEST(RecordEqualityTest, ShiftSummaryAndPaymentBreakdownPlayNoPart) {
    expectEachChangeIgnored<Shift>(sampleShift(),
                                   {
                                       {"summary absent", [](Shift& s) { s.summary.reset(); }},
                                       {"summary figures", [](Shift& s) { s.summary->totalSales = 1; }},
                                   });
    // Emptying, altering and reordering the breakdown are tried separately, as a comparison of its
    // size alone would miss the last two.
    expectEachChangeIgnored<ShiftSummary>(
        sampleSummary(),
        {
            {"breakdown empty", [](ShiftSummary& s) { s.ordersByPaymentMethod.clear(); }},
            {"breakdown total", [](ShiftSummary& s) { s.ordersByPaymentMethod[0].second.total = 1; }},
            {"breakdown order",
             [](ShiftSummary& s) { std::swap(s.ordersByPaymentMethod[0], s.ordersByPaymentMethod[1]); }},
        });
}

// Equality alone is not enough here. A hash that mixed in whether a number is stored as an integer
// or a float, or that used its raw bits, would give 24 and 24.0, or 0.0 and -0.0, different hashes
// although they compare equal. The order cases cover numbers at the top of the payment details and
// one nested inside.
TEST(RecordEqualityTest, NumbersCompareAndHashByValue) {
    // A whole amount written as 24 by one path and read back as 24.0 by another is the same amount.
    expectEachChangeIgnored<Order>(
        sampleOrder(),
        {
            {"paid as float", [](Order& o) { (*o.paymentDetails)["paid"] = 24.0; }},
            {"nested count as float", [](Order& o) { (*o.paymentDetails)["currency_counts"]["50"] = 1.0; }},
            {"due as negative zero", [](Order& o) { (*o.paymentDetails)["due"] = -0.0; }},
        });
    // The same rule for a plain number field rather than one inside JSON: zero and negative zero
    // differ in their sign bit but are one balance.
    expectEachChangeIgnored<Customer>(Customer{.id = 1, .name = "A", .balance = 0.0},
                                      {{"balance -0.0", [](Customer& c) { c.balance = -0.0; }}});
    // Variant attributes are JSON as well, so the whole number 2 and the float 2.0 must match
    // there too.
    expectEachChangeIgnored<ProductVariant>(
        sampleVariant(),
        {{"attribute as float", [](ProductVariant& v) { (*v.attributes)["weight"] = 2.0; }}});
}

}  // namespace
}  // namespace kv
