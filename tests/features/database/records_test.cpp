/*
 * Checks the database records in two stages, first in memory and then against a SQLite file. The
 * in-memory tests turn entities (whole rows) and companions (change records whose fields may be
 * absent) into presence masks, debug texts, JSON, column maps and integrity failures, and compare
 * these with values written out or derived from the column descriptions. The RowReadingTest tests
 * insert through the table accessors and read back through select, or through customSelect and
 * map, so the conversion from stored values is covered as well. Several tests turn on a companion
 * field having three states: absent, present but null, and present with a value.
 */
#include <gtest/gtest.h>

#include "db_test_support.h"

using namespace kv;
using namespace kv::db;

namespace {

// The columns a change record's insert form makes present, as a bit mask.
template <class Desc>
std::uint64_t requiredMask() {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < Desc::columns.size(); ++i) {
        // Bit i stands for column i, so the result can only be compared with presentMask() while
        // both count columns in the same order. The one is widened before the shift because a
        // plain int would overflow from column 31 on; 64 columns is the limit.
        if (Desc::columns[i].requiredOnInsert()) mask |= std::uint64_t{1} << i;
    }
    return mask;
}

// Ties two separate statements of the same rule together: the arguments insert() takes and the
// columns flagged requiredOnInsert(). A column that becomes required without a matching argument,
// or an argument for an optional column, makes the masks differ.
TEST(RecordsTest, InsertFormsMakeExactlyTheRequiredColumnsPresent) {
    const QDateTime t = QDateTime::fromSecsSinceEpoch(10);
    EXPECT_EQ(CategoriesCompanion::insert(1, Json::object()).presentMask(), requiredMask<Categories>());
    EXPECT_EQ(ProductsCompanion::insert(1, Json::object(), "s", 1, 2).presentMask(),
              requiredMask<Products>());
    EXPECT_EQ(ProductVariantsCompanion::insert(1, 2, "s", 1, 2).presentMask(),
              requiredMask<ProductVariants>());
    EXPECT_EQ(SettingsCompanion::insert("k", Json::object()).presentMask(), requiredMask<Settings>());
    EXPECT_EQ(CustomersCompanion::insert("n").presentMask(), requiredMask<Customers>());
    EXPECT_EQ(OrdersCompanion::insert("u", 1, 2, 3).presentMask(), requiredMask<Orders>());
    EXPECT_EQ(OrderItemsCompanion::insert(1, 2, "p", 1, 2, 3).presentMask(), requiredMask<OrderItems>());
    EXPECT_EQ(ShiftsCompanion::insert(1, 2, t).presentMask(), requiredMask<Shifts>());
    EXPECT_EQ(CashTransactionsCompanion::insert(1, 2, "drop", -5).presentMask(),
              requiredMask<CashTransactions>());

    // remoteId, name, sku, price, taxRate
    EXPECT_EQ(requiredMask<Products>(), (1u << 1) | (1u << 2) | (1u << 3) | (1u << 8) | (1u << 11));
}

TEST(RecordsTest, DebugTextsListEveryFieldInColumnOrder) {
    CategoryEntity category{.id = 3, .remoteId = 17, .name = Json{{"en", "Drinks"}}, .isActive = true};
    EXPECT_EQ(category.toString(),
              "CategoryEntity(id: 3, remoteId: 17, parentId: null, name: {en: Drinks}, image: null, "
              "isActive: true)");

    CategoriesCompanion change = CategoriesCompanion::insert(17, Json{{"en", "Drinks"}, {"fr", "Boissons"}});
    // Assigning nullopt makes the field present and null, which prints as Value(null); the
    // untouched id, image and isActive print as Value.absent(). An update depends on that
    // difference to tell clearing a column from leaving it alone.
    change.parentId = std::nullopt;
    EXPECT_EQ(change.toString(),
              "CategoriesCompanion(id: Value.absent(), remoteId: Value(17), parentId: Value(null), "
              "name: Value({en: Drinks, fr: Boissons}), image: Value.absent(), isActive: Value.absent())");

    EXPECT_EQ(SettingsCompanion::insert("currency", Json{{"v", 19.5}}).toString(),
              "SettingsCompanion(key: Value(currency), value: Value({v: 19.5}), rowid: Value.absent())");

    // The amounts are given as whole numbers but held as doubles, so -2 is printed as -2.0 and 6
    // as 6.0, while 1.25 keeps its digits. The unset variantId is still listed, as null.
    OrderItem line{.id = 1,
                   .orderId = 2,
                   .productId = 3,
                   .productName = "Tea",
                   .quantity = -2,
                   .price = 6,
                   .tax = 1.25,
                   .discount = 0};
    EXPECT_EQ(line.toString(),
              "OrderItem(id: 1, orderId: 2, productId: 3, variantId: null, productName: Tea, quantity: -2.0, "
              "price: 6.0, tax: 1.25, discount: 0.0)");
    std::ostringstream streamed;
    streamed << line;
    EXPECT_EQ(streamed.str(), line.toString());
}

TEST(RecordsTest, JsonFormUsesFieldNamesMillisecondsAndNestedMaps) {
    ShiftEntity shift{.id = 1,
                      .branchId = 2,
                      .userId = 3,
                      .status = "open",
                      .openedAt = QDateTime::fromSecsSinceEpoch(10),
                      .openingAmount = 50,
                      .syncStatus = 0};
    const Json json = shift.toJson();
    std::vector<std::string> keys;
    // Collects the keys in iteration order, so the comparison below fails on a reordered field as
    // well as on a missing or renamed one.
    for (const auto& [k, v] : json.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "remoteId", "branchId", "userId", "terminalLicenseId",
                                              "status", "openedAt", "closedAt", "openingAmount",
                                              "expectedClosingAmount", "actualClosingAmount", "difference",
                                              "notes", "cashierName", "syncStatus"}));
    // Ten seconds since the epoch become 10000, as the JSON form counts in milliseconds.
    EXPECT_EQ(json["openedAt"], 10000);
    EXPECT_TRUE(json["closedAt"].is_null());
    // The type is checked on its own because a JSON integer 50 compares equal to 50.0, so
    // comparing values would not notice the amount turning into an integer.
    EXPECT_TRUE(json["openingAmount"].is_number_float());

    // The 999 milliseconds must survive in the JSON form; the column form keeps whole seconds and
    // would drop them.
    Order order{.id = 1,
                .uuid = "u",
                .paymentMethod = "card",
                .paymentDetails = Json{{"paid", 12.5}},
                .createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'999)};
    EXPECT_EQ(order.toJson()["paymentDetails"], (Json{{"paid", 12.5}}));
    EXPECT_EQ(order.toJson()["createdAt"], 1'700'000'000'999);
}

TEST(RecordsTest, ColumnMapsHoldWhatAStatementWrites) {
    ProductEntity product{.id = 4,
                          .remoteId = 40,
                          .name = Json{{"en", "Tea"}},
                          .sku = "T",
                          .price = 2.5,
                          .taxRate = 20,
                          .isWeighed = true};
    // Fields that are null are left out of an entity's map: the four columns between sku (index 3)
    // and price (index 8) do not appear here. min_price does, although the product never sets it,
    // because it holds 0 rather than null.
    ColumnValues expected;
    expected.add("id", std::int64_t{4});
    expected.add("remote_id", std::int64_t{40});
    expected.add("name", std::string(R"({"en":"Tea"})"));
    expected.add("sku", std::string("T"));
    expected.add("price", 2.5);
    expected.add("min_price", 0.0);
    expected.add("tax_rate", 20.0);
    expected.add("is_weighed", std::int64_t{1});
    EXPECT_EQ(product.toColumns(), expected);

    // A change record names only its present fields; a present none is NULL; seconds, not milliseconds.
    ShiftsCompanion closing;
    // 20'999 ms is stored as 20: the fraction of a second is cut off, not rounded up to 21.
    closing.closedAt = QDateTime::fromMSecsSinceEpoch(20'999);
    closing.notes = std::nullopt;
    ColumnValues closingColumns;
    closingColumns.add("closed_at", std::int64_t{20});
    closingColumns.add("notes", nullptr);
    EXPECT_EQ(closing.toColumns(), closingColumns);

    // A row's full change record writes every column back, nulls included.
    CustomerEntity customer{.id = 7, .name = "A", .balance = 12};
    // Seven set bits, one for each customer column, so phone and the other null fields count as
    // present. Writing this record back therefore clears those columns instead of skipping them.
    EXPECT_EQ(customer.toCompanion().presentMask(), 0b111'1111u);
    EXPECT_EQ(customer.toCompanion().phone.value(), std::nullopt);
}

TEST(RecordsTest, IntegrityCheckNamesEachFailedField) {
    struct Case {
        const char* what;
        std::vector<IntegrityFailure> failures;
        std::vector<IntegrityFailure> expected;
    };
    // Both columns are null, yet only remoteId is expected to fail. The empty category below shows
    // the same for absent values: name is required on insert too, but is not reported.
    ColumnValues nullRemoteId;
    nullRemoteId.add("remote_id", nullptr);
    nullRemoteId.add("name", nullptr);  // JSON-map columns are left to SQLite
    ColumnValues nullParent;
    nullParent.add("remote_id", std::int64_t{1});
    nullParent.add("parent_id", nullptr);
    const std::vector<Case> cases = {
        {"empty category",
         Table<Categories>::checkIntegrity(CategoriesCompanion{}.toColumns(), true),
         {{"remoteId", kRequiredMessage}}},
        {"NULL in NOT NULL",
         Table<Categories>::checkIntegrity(nullRemoteId, true),
         {{"remoteId", kNotNullableMessage}}},
        {"NULL in a nullable column", Table<Categories>::checkIntegrity(nullParent, true), {}},
        {"update need not name required columns",
         Table<Categories>::checkIntegrity(ColumnValues{}, false),
         {}},
        {"empty shift",
         Table<Shifts>::checkIntegrity(ShiftsCompanion{}.toColumns(), true),
         {{"branchId", kRequiredMessage}, {"userId", kRequiredMessage}, {"openedAt", kRequiredMessage}}},
        {"empty order",
         Table<Orders>::checkIntegrity(OrdersCompanion{}.toColumns(), true),
         {{"uuid", kRequiredMessage},
          {"total", kRequiredMessage},
          {"taxTotal", kRequiredMessage},
          {"subtotal", kRequiredMessage}}},
        {"line without tax",
         Table<OrderItems>::checkIntegrity(
             [] {
                 // Starts from a complete insert and takes away one field, so tax is the only
                 // possible failure.
                 auto c = OrderItemsCompanion::insert(1, 2, "p", 1, 2, 3);
                 c.tax = Value<double>::absent();
                 return c.toColumns();
             }(),
             true),
         {{"tax", kRequiredMessage}}},
    };
    // The vectors are compared whole, so the order of the failures counts too; it follows the
    // order of the columns.
    for (const auto& c : cases) EXPECT_EQ(c.failures, c.expected) << c.what;

    try {
        Table<Shifts>::validateIntegrity(ShiftsCompanion{}, true);
        // Reached only when nothing was thrown; without it the test would pass with the checks in
        // the handler never run.
        FAIL();
    } catch (const InvalidDataError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("ShiftsCompanion(id: Value.absent(), "), std::string::npos) << message;
        // Expects one bulleted line per failure, directly after one another and in column order;
        // an extra failure between them would break the match.
        EXPECT_NE(message.find("\n\u2022 branchId: This value was required, but isn't present\n"
                               "\u2022 userId: This value was required, but isn't present\n"
                               "\u2022 openedAt: This value was required, but isn't present"),
                  std::string::npos)
            << message;
    }
}

// Text that does not parse gives an empty object instead of an exception, and so does valid JSON
// of another kind, such as a list or a number.
TEST(RecordsTest, JsonMapConverterReadsAnythingButAnObjectAsEmpty) {
    const std::vector<std::pair<std::string, Json>> cases = {
        {R"({"en":"Tea","n":{"x":[1,2.5]}})", Json{{"en", "Tea"}, {"n", {{"x", {1, 2.5}}}}}},
        {"[]", Json::object()},
        {"null", Json::object()},
        {"42", Json::object()},
        {"\"text\"", Json::object()},
        {"not json", Json::object()},
        {"{\"cut\":", Json::object()},
        {"", Json::object()},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(JsonMapConverter::fromSql(text), expected) << text;
    // Keys stay in the order they were added, b before a, and 7.0 keeps its fraction, so a real
    // does not come back as an integer.
    EXPECT_EQ(JsonMapConverter::toSql(Json{{"b", 1}, {"a", 7.0}}), R"({"b":1,"a":7.0})");
}

class RowReadingTest : public kv::test::DatabaseTest {};

TEST_F(RowReadingTest, StoredValuesReadBackByKind) {
    db->orders().insert(OrdersCompanion::insert("a", 1, 0, 1));
    db->orders().insert(OrdersCompanion::insert("b", 1, 0, 1));
    db->orders().insert(OrdersCompanion::insert("c", 1, 0, 1));
    db->products().insert(ProductsCompanion::insert(1, Json{{"en", "Tea"}}, "T", 1, 0));
    // A second connection to the same file puts in values that the typed inserts would not write.
    // Each statement commits by itself, so db sees the changes in its next select.
    kv::test::RawSqlite raw(path);
    // SQLite keeps 2.9 as a real even in an integer column, because converting it would lose the
    // fraction.
    raw.exec(R"(UPDATE orders SET payment_details = '[]' WHERE uuid = 'a';
                UPDATE orders SET payment_details = 'not json', status = 2.9 WHERE uuid = 'b';
                UPDATE products SET name = 'damaged';)");

    // Sorting by uuid ties the indexes 0, 1 and 2 to the orders a, b and c. The third was never
    // altered, and shows that a NULL payment_details stays null while damaged text becomes an
    // empty object.
    const auto orders = db->orders().select(Query{}.orderedBy("\"uuid\""));
    EXPECT_EQ(orders[0].paymentDetails, Json::object());
    EXPECT_EQ(orders[1].paymentDetails, Json::object());
    EXPECT_EQ(orders[1].status, 2);  // a real read from an integer column is truncated
    EXPECT_EQ(orders[2].paymentDetails, std::nullopt);
    const auto product = db->products().select().at(0);
    EXPECT_EQ(product.name, Json::object());

    // A NOT NULL column that a result does not hold reads as NULL, which is an error.
    const auto partial = db->customSelect("SELECT \"id\", \"uuid\" FROM \"orders\"");
    EXPECT_THROW(db->orders().map(partial.at(0)), DatabaseError);
}

TEST_F(RowReadingTest, RecordsReadFromTheSameRowAreEqualAndHashAlike) {
    db->customers().insert(CustomersCompanion::insert("A"));
    db->products().insert(ProductsCompanion::insert(1, Json{{"en", "Tea"}}, "T", 1, 0));
    // Two selects give two separate objects, so equality and hash have to come from the field
    // values. The products compared below bring a JSON map into the comparison.
    const auto a = db->customers().select().at(0);
    const auto b = db->customers().select().at(0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(db->products().select().at(0), db->products().select().at(0));
    auto changed = a;
    changed.balance = 0.5;
    EXPECT_NE(a, changed);
}

TEST_F(RowReadingTest, JoinedSelectsMapEachTableUnderItsPrefix) {
    db->products().insert(ProductsCompanion::insert(10, Json{{"en", "Tea"}}, "T", 2, 20));
    db->productVariants().insert(ProductVariantsCompanion::insert(100, 10, "T-L", 3, 4));
    // Builds a list such as p."id" AS "p.id", p."remote_id" AS "p.remote_id". Both tables have
    // columns named id, sku and price, which would be ambiguous in the joined row without the
    // prefix.
    auto columnsAs = [](auto columns, const std::string& prefix) {
        std::string out;
        for (const auto& c : columns) {
            if (!out.empty()) out += ", ";
            out +=
                prefix + ".\"" + std::string(c.name) + "\" AS \"" + prefix + "." + std::string(c.name) + "\"";
        }
        return out;
    };
    // Variants point to their product by its server id, here 10, so the join is on remote_id and
    // not on the local id.
    const auto rows =
        db->customSelect("SELECT " + columnsAs(ProductsTable::columns(), "p") + ", " +
                         columnsAs(ProductVariantsTable::columns(), "v") +
                         " FROM products p JOIN product_variants v ON v.product_id = p.remote_id");
    // Stops the test when the join finds nothing, since rows[0] below needs a row.
    ASSERT_EQ(rows.size(), 1u);
    // The prefix given to map must be the one used in the aliases; the record must then equal the
    // one a plain select reads.
    EXPECT_EQ(db->products().map(rows[0], "p"), db->products().select().at(0));
    EXPECT_EQ(db->productVariants().map(rows[0], "v"), db->productVariants().select().at(0));
}

}  // namespace
