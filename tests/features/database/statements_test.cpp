/*
 * Runs typed inserts, selects, updates, deletes, transactions and watches on a SQLite database and
 * checks both the stored rows and the change announcements. Rows go in through companions, where a
 * column may be left absent, and come back as whole entities. The fixture listens on the change
 * bus from its construction, so a test can compare the recorded table sets with what it wrote. A
 * second fixture adds a record of the row lists a watch delivers. Tests that compare announcements
 * exactly must start from an empty record or clear it after their preparation.
 */
#include <QDateTime>

#include <gtest/gtest.h>

#include "db_test_support.h"

using namespace kv;
using namespace kv::db;

namespace {

class StatementsTest : public kv::test::DatabaseTest {
protected:
    // Every announcement on the change bus, in order.
    std::vector<TableSet> announcements;
    // Must stay declared after `announcements`: members are built in order and destroyed in
    // reverse, so the vector exists before the callback can run and outlives the subscription.
    Subscription bus = db->tableUpdates().listen([this](const TableSet& t) { announcements.push_back(t); });
};

TEST_F(StatementsTest, ColumnsLeftOutTakeTheirSqlDefaults) {
    // The default creation times come from the clock while the rows are written. Taking the time
    // before and after gives a range in whole seconds that holds however slowly the test runs.
    const std::int64_t before = QDateTime::currentSecsSinceEpoch();
    db->categories().insert(CategoriesCompanion::insert(1, Json{{"en", "Drinks"}}));
    db->products().insert(ProductsCompanion::insert(2, Json{{"en", "Tea"}}, "T", 2.5, 20));
    db->orders().insert(OrdersCompanion::insert("u-1", 12, 2, 10));
    // The opening time is given here, not defaulted, so it can be checked for one exact value
    // below.
    db->shifts().insert(ShiftsCompanion::insert(1, 9, QDateTime::fromSecsSinceEpoch(1000)));
    auto movement = CashTransactionsCompanion::insert(1, 9, "drop", -20);
    movement.description = std::nullopt;  // as the shift store writes it
    db->cashTransactions().insert(movement);
    // A negative, fractional quantity shows that the column keeps both sign and fraction; the
    // discount is left out and must read back as 0.0.
    db->orderItems().insert(OrderItemsCompanion::insert(1, 2, "Tea", -1.5, 2.5, 0.4));
    const std::int64_t after = QDateTime::currentSecsSinceEpoch();

    EXPECT_TRUE(db->categories().select().at(0).isActive);
    const auto product = db->products().select().at(0);
    EXPECT_EQ(product.minPrice, 0.0);
    EXPECT_FALSE(product.isWeighed);
    EXPECT_EQ(product.wholesalePrice, std::nullopt);
    EXPECT_EQ(product.barcode, std::nullopt);
    EXPECT_EQ(product.description, std::nullopt);
    EXPECT_EQ(product.categoryId, std::nullopt);
    EXPECT_EQ(product.image, std::nullopt);

    const auto order = db->orders().select().at(0);
    EXPECT_EQ(order.paymentMethod, "cash");
    EXPECT_EQ(order.status, 0);
    EXPECT_GE(order.createdAt.toSecsSinceEpoch(), before);
    EXPECT_LE(order.createdAt.toSecsSinceEpoch(), after);

    const auto shift = db->shifts().select().at(0);
    EXPECT_EQ(shift.status, "open");
    EXPECT_EQ(shift.openingAmount, 0.0);
    EXPECT_EQ(shift.syncStatus, 0);
    EXPECT_EQ(shift.closedAt, std::nullopt);
    EXPECT_EQ(shift.expectedClosingAmount, std::nullopt);
    EXPECT_EQ(shift.actualClosingAmount, std::nullopt);
    EXPECT_EQ(shift.difference, std::nullopt);
    EXPECT_EQ(shift.openedAt, QDateTime::fromSecsSinceEpoch(1000));

    const auto cash = db->cashTransactions().select().at(0);
    EXPECT_GE(cash.createdAt.toSecsSinceEpoch(), before);
    EXPECT_LE(cash.createdAt.toSecsSinceEpoch(), after);
    EXPECT_EQ(cash.syncStatus, 0);
    EXPECT_EQ(cash.referenceId, std::nullopt);
    EXPECT_EQ(cash.referenceType, std::nullopt);
    EXPECT_EQ(cash.amount, -20.0);

    const auto line = db->orderItems().select().at(0);
    EXPECT_EQ(line.quantity, -1.5);
    EXPECT_EQ(line.discount, 0.0);
}

TEST_F(StatementsTest, RefusedInsertWritesNothing) {
    auto shift = ShiftsCompanion::insert(1, 9, QDateTime::fromSecsSinceEpoch(1000));
    // The insert builder fills this column in, so it has to be taken out again to get a shift that
    // lacks a required value.
    shift.openedAt = Value<QDateTime>::absent();
    EXPECT_THROW(db->shifts().insert(shift), InvalidDataError);
    // An empty companion lacks the name, the one value CustomersCompanion::insert asks for.
    EXPECT_THROW(db->customers().insert(CustomersCompanion{}), InvalidDataError);
    EXPECT_EQ(count("shifts"), 0);
    EXPECT_EQ(count("customers"), 0);
    // A JSON-map column is not checked before the statement: SQLite refuses the missing name itself.
    CategoriesCompanion nameless;
    nameless.remoteId = 5;
    EXPECT_THROW(db->categories().insert(nameless), DatabaseError);
    EXPECT_EQ(count("categories"), 0);
}

TEST_F(StatementsTest, InsertModesOnKeysAndUniqueColumns) {
    // 17 goes into the unique remote_id column. The returned number is the row's own id, kept so
    // that the replacing insert further down can be compared with it.
    const std::int64_t first = db->categories().insert(CategoriesCompanion::insert(17, Json{{"en", "Old"}}));

    // Plain insert: a repeated UNIQUE value is SQLite's error, the stored row stays.
    try {
        db->categories().insert(CategoriesCompanion::insert(17, Json{{"en", "New"}}));
        // FAIL returns from the test at once, so an accepted duplicate does not run on into the
        // replace and update steps.
        FAIL();
    } catch (const DatabaseError& e) {
        // The text is SQLite's own and names table and column. The check holds only while
        // DatabaseError carries that message through.
        EXPECT_NE(std::string(e.what()).find("UNIQUE constraint failed: categories.remote_id"),
                  std::string::npos);
    }
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside the Json value would otherwise split the macro's arguments.
    EXPECT_EQ(db->categories().select().at(0).name, (Json{{"en", "Old"}}));

    // Insert or replace: the conflicting row is replaced whole, under a new id.
    auto replacement = CategoriesCompanion::insert(17, Json{{"en", "New"}});
    // Replacing in SQLite deletes the conflicting row and inserts a new one, so the old id is not
    // kept. Anything that still holds `first` no longer finds the row.
    const std::int64_t second = db->categories().insert(replacement, InsertMode::InsertOrReplace);
    const auto rows = db->categories().select();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, second);
    EXPECT_NE(second, first);
    EXPECT_EQ(rows[0].name, (Json{{"en", "New"}}));

    // Insert or update on the key: the stored setting takes the new value.
    db->settings().insert(SettingsCompanion::insert("currency", Json{{"v", "EUR"}}));
    // A plain insert on a stored key is refused even though the value differs; the same row is
    // accepted next because only the mode changes.
    EXPECT_THROW(db->settings().insert(SettingsCompanion::insert("currency", Json{{"v", "DH"}})),
                 DatabaseError);
    db->settings().insert(SettingsCompanion::insert("currency", Json{{"v", "DH"}}),
                          InsertMode::InsertOrUpdate);
    // No row has the key "tax" yet, so the same mode inserts here. That gives the two rows counted
    // below.
    db->settings().insert(SettingsCompanion::insert("tax", Json{{"v", 19.5}}), InsertMode::InsertOrUpdate);
    // The column name is quoted because KEY is an SQL keyword. Sorting puts "currency" before
    // "tax", which fixes the indexes used below.
    const auto settings = db->settings().select(Query{}.orderedBy("\"key\""));
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].value, (Json{{"v", "DH"}}));
    EXPECT_EQ(settings[1].value["v"], 19.5);
}

TEST_F(StatementsTest, CustomerIdsGivenOrAssigned) {
    auto given = CustomersCompanion::insert("Given");
    given.id = 42;
    EXPECT_EQ(db->customers().insert(given), 42);
    // The delete leaves the table empty, so an id counted from the rows present would start again
    // at 1 and not at 43.
    db->customers().remove(Query::filter("\"id\" = ?", 42));
    // The next number is above the largest ever used, even one since deleted.
    EXPECT_EQ(db->customers().insert(CustomersCompanion::insert("Next")), 43);
}

TEST_F(StatementsTest, WholeRowRecordsInsertAndCompare) {
    CustomerEntity customer{.id = 5, .name = "A", .phone = "0600", .balance = 3.5};
    db->customers().insert(customer);
    // The whole entity is compared, so the fields not named in the initialiser must also come back
    // as they went in.
    EXPECT_EQ(db->customers().selectSingle(Query::filter("\"id\" = ?", 5)), customer);
    EXPECT_EQ(db->customers().selectSingle(Query::filter("\"id\" = ?", 6)), std::nullopt);
    // With customers 5 and "B" stored, the unfiltered query matches two rows. selectSingle gives
    // nullopt for no match but throws for several, so it does not pick one of them silently.
    db->customers().insert(CustomersCompanion::insert("B"));
    EXPECT_THROW(db->customers().selectSingle(Query{}), DatabaseError);
}

TEST_F(StatementsTest, SelectWithConditionOrderAndLimit) {
    for (int i = 1; i <= 5; ++i) {
        auto order = OrdersCompanion::insert("u-" + std::to_string(i), i, 0, i);
        order.createdAt = QDateTime::fromSecsSinceEpoch(1000 + i);
        // Orders 1, 3 and 5 get status 1, orders 2 and 4 get status 0.
        order.status = i % 2;
        db->orders().insert(order);
    }
    // Of the status 1 orders, created at 1001, 1003 and 1005, descending order puts u-5 first,
    // then u-3, and the limit cuts off u-1.
    auto q = Query::filter("\"status\" = ?", 1).orderedBy("\"created_at\" DESC").limitedTo(2);
    const auto rows = db->orders().select(q);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].uuid, "u-5");
    EXPECT_EQ(rows[1].uuid, "u-3");
    // Only two of the three listed values exist; "x" matches nothing and is no error.
    EXPECT_EQ(db->orders().select(inList("uuid", std::vector<std::string>{"u-2", "u-4", "x"})).size(), 2u);
    // An empty list selects no rows. It neither drops the condition, which would return all five
    // orders, nor fails as a statement.
    EXPECT_TRUE(db->orders().select(inList("id", std::vector<std::int64_t>{})).empty());
    // Text that looks like SQL is only ever a bound value.
    EXPECT_TRUE(db->orders().select(Query::filter("\"uuid\" = ?", "x' OR '1'='1")).empty());
}

TEST_F(StatementsTest, UpdateChangesOnlyThePresentColumnsOfMatchingRows) {
    auto order = OrdersCompanion::insert("u-1", 12, 2, 10);
    // The payment method differs from its default "cash" and a customer is set, so an update that
    // also wrote the absent columns would show up in the comparison below.
    order.paymentMethod = "card";
    order.customerId = 3;
    const std::int64_t id = db->orders().insert(order);
    db->orders().insert(OrdersCompanion::insert("u-2", 1, 0, 1));
    const auto before = db->orders().select(Query::filter("\"id\" = ?", id)).at(0);
    // Both inserts above were announced; without this the exact comparison after the update would
    // see them too.
    announcements.clear();

    OrdersCompanion sent;
    sent.reference = "REF-9";
    sent.status = 1;
    EXPECT_EQ(db->orders().update(sent, Query::filter("\"id\" = ?", id)), 1);
    // The expected row is a copy of the one read earlier with just the two sent columns changed,
    // so one comparison covers the columns that must stay as they were.
    auto expected = before;
    expected.reference = "REF-9";
    expected.status = 1;
    EXPECT_EQ(db->orders().select(Query::filter("\"id\" = ?", id)).at(0), expected);
    EXPECT_EQ(db->orders().select(Query::filter("\"uuid\" = ?", "u-2")).at(0).status, 0);
    EXPECT_EQ(announcements, (std::vector<TableSet>{{"orders"}}));

    // The return value counts the rows changed, so a filter that matches none gives 0 and no
    // exception.
    EXPECT_EQ(db->orders().update(sent, Query::filter("\"id\" = ?", 999)), 0);
    EXPECT_EQ(announcements.size(), 1u);  // nothing changed, nothing announced
}

TEST_F(StatementsTest, DeletesNeverCascade) {
    db->products().insert(ProductsCompanion::insert(10, Json{{"en", "Tea"}}, "T", 2, 20));
    db->productVariants().insert(ProductVariantsCompanion::insert(100, 10, "T-L", 3, 4));
    const std::int64_t orderId = db->orders().insert(OrdersCompanion::insert("u-1", 12, 2, 10));
    db->orderItems().insert(OrderItemsCompanion::insert(orderId, 10, "Tea", 1, 12, 2));
    db->cashTransactions().insert(CashTransactionsCompanion::insert(77, 1, "payout", -5));  // no such shift

    // Product 10 is removed while a variant and an order line still refer to it. Both must stay
    // readable with their old references, so code that deletes a parent has to remove dependent
    // rows itself if they should go.
    EXPECT_EQ(db->products().removeAll(), 1);
    EXPECT_EQ(db->orders().remove(Query::filter("\"id\" = ?", orderId)), 1);
    EXPECT_EQ(db->productVariants().select().at(0).productId, 10);
    EXPECT_EQ(db->orderItems().select().at(0).orderId, orderId);
    EXPECT_EQ(count("cash_transactions"), 1);
}

TEST_F(StatementsTest, TransactionsCommitOrRollBackAsOneAndAnnounceAfterCommit) {
    auto writeOrder = [&](const std::string& uuid) {
        const std::int64_t id = db->orders().insert(OrdersCompanion::insert(uuid, 12, 2, 10));
        db->orderItems().insert(OrderItemsCompanion::insert(id, 10, "Tea", 1, 12, 2));
        EXPECT_TRUE(announcements.empty());  // nothing is announced before the commit
    };
    db->transaction([&] { writeOrder("u-1"); });
    // Two inserts into two tables inside one transaction give a single announcement that names
    // both.
    EXPECT_EQ(announcements, (std::vector<TableSet>{{"order_items", "orders"}}));

    // Cleared so that the check after the failing transaction can tell that it announced nothing.
    announcements.clear();
    EXPECT_THROW(db->transaction([&] {
        // The first two writes succeed and the third repeats u-1 from the transaction above. Its
        // exception undoes all three, so one order and one line, those of u-1, remain.
        const std::int64_t id = db->orders().insert(OrdersCompanion::insert("u-2", 1, 0, 1));
        db->orderItems().insert(OrderItemsCompanion::insert(id, 10, "Tea", 1, 1, 0));
        db->orders().insert(OrdersCompanion::insert("u-1", 1, 0, 1));  // repeated uuid
    }),
                 DatabaseError);
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("order_items"), 1);
    EXPECT_TRUE(announcements.empty());

    // A nested transaction that fails rolls back alone; the outer one carries on.
    db->transaction([&] {
        db->customers().insert(CustomersCompanion::insert("Outer"));
        // The exception is caught here, inside the outer body. If it got out of that body, the
        // outer transaction would see a failure as well and "Outer" would not be kept.
        EXPECT_THROW(db->transaction([&] {
            db->customers().insert(CustomersCompanion::insert("Inner"));
            db->shifts().insert(ShiftsCompanion::insert(1, 1, QDateTime::fromSecsSinceEpoch(1)));
            throw DatabaseError("stop");
        }),
                     DatabaseError);
    });
    EXPECT_EQ(count("customers"), 1);
    EXPECT_EQ(count("shifts"), 0);
    // Shifts were written only in the inner part that was rolled back, so the table is missing
    // from the announcement.
    EXPECT_EQ(announcements, (std::vector<TableSet>{{"customers"}}));
}

class WatchTest : public StatementsTest {
protected:
    // Each entry is the full result of one run of the query, not the difference from the run
    // before. The callback copies the rows, so later deliveries leave earlier entries alone.
    std::vector<std::vector<ProductEntity>> deliveries;
    Subscription watchProducts(Query q = {}) {
        return db->products().watch(std::move(q), [this](const auto& rows) { deliveries.push_back(rows); });
    }
    void addProduct(std::int64_t remoteId) {
        db->products().insert(ProductsCompanion::insert(remoteId, Json{{"en", "P"}}, "S", 1, 0));
    }
};

TEST_F(WatchTest, DeliversAtOnceAndAfterEachAnnouncedChange) {
    addProduct(1);
    // Product 1 does not pass the filter, so the first delivery is an empty list: a watch reports
    // at once even when nothing matches.
    auto sub = watchProducts(Query::filter("\"remote_id\" > ?", 1));
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].empty());

    addProduct(2);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].at(0).remoteId, 2);

    // The rows are the same as before, yet a delivery follows. Runs are set off by the
    // announcement, not by comparing results.
    db->announce({"products"});  // a caller's own announcement
    EXPECT_EQ(deliveries.size(), 3u);

    db->products().remove(Query::filter("\"remote_id\" = ?", 99));                    // removed nothing
    db->productVariants().insert(ProductVariantsCompanion::insert(5, 2, "V", 1, 1));  // another table
    db->products().update(ProductsCompanion{}, Query{});  // no column: no statement
    EXPECT_EQ(deliveries.size(), 3u);

    db->products().remove(Query::filter("\"remote_id\" = ?", 2));
    ASSERT_EQ(deliveries.size(), 4u);
    EXPECT_TRUE(deliveries[3].empty());

    // Product 3 would pass the filter, so the unchanged count comes from the cancelled
    // subscription alone.
    sub.cancel();
    addProduct(3);
    EXPECT_EQ(deliveries.size(), 4u);
}

TEST_F(WatchTest, SelectsThatReadWhileDeliveringAndLaterErrors) {
    // A watcher may read the same table again while its delivery runs.
    std::vector<std::size_t> nested;
    // The inner select sees 0 rows during the first delivery and 1 during the delivery that
    // addProduct sets off.
    auto sub =
        db->products().watch({}, [&](const auto&) { nested.push_back(db->products().select().size()); });
    addProduct(1);
    EXPECT_EQ(nested, (std::vector<std::size_t>{0, 1}));

    // A later run that fails reports to the error callback and keeps watching.
    std::vector<std::string> errors;
    // With one product stored the first delivery passes. The second product makes two rows, the
    // row callback throws, and the exception goes to the error callback instead of out of
    // addProduct.
    auto failing = db->products().watch(
        Query{},
        [&](const auto& rows) {
            if (rows.size() > 1) throw DatabaseError("mapping failed");
        },
        [&](const std::exception& e) { errors.push_back(e.what()); });
    addProduct(2);
    EXPECT_EQ(errors, (std::vector<std::string>{"mapping failed"}));
}

}  // namespace
