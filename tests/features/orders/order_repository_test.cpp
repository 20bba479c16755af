#include <QDateTime>

#include <algorithm>

#include <gtest/gtest.h>

#include "../database/store_test_support.h"
#include "core/errors/exceptions.h"
#include "features/orders/data/order_history.h"
#include "features/orders/data/order_reads.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/orders/domain/order_history_rows.h"
#include "test_env.h"

using namespace kv;

namespace {

const QDateTime kNoon = QDateTime::fromSecsSinceEpoch(1'768'478'400);  // 2026-01-15 12:00 UTC

OrderItem line(const QString& name, double quantity = 1,
               std::optional<std::int64_t> variantId = std::nullopt) {
    return OrderItem{.productId = 40,
                     .variantId = variantId,
                     .productName = name,
                     .quantity = quantity,
                     .price = 12.5,
                     .tax = 2.08,
                     .discount = 0.5};
}

Order order(const QString& uuid, int status = Order::kPending, QDateTime createdAt = kNoon,
            std::vector<OrderItem> items = {}) {
    return Order{.uuid = uuid,
                 .total = 25,
                 .taxTotal = 4.16,
                 .subtotal = 20.84,
                 .status = status,
                 .createdAt = std::move(createdAt),
                 .items = std::move(items)};
}

template <class Orders>
std::vector<QString> uuids(const Orders& orders) {
    std::vector<QString> out;
    for (const auto& o : orders) out.push_back(o.uuid);
    return out;
}

class OrderStoreTest : public kv::test::StoreTest {
protected:
    OrderRepositoryImpl store{db};

    void addCustomer(std::int64_t id, double balance) {
        auto customer = db::CustomersCompanion::insert("Nadia");
        customer.id = id;
        customer.balance = balance;
        db->customers().insert(customer);
    }
    // `n` synced card sales without lines, newer than every order written before them (from
    // `from` on, a second apart), with references "B-1", "B-2", …: more than a search reads from
    // the newest orders before it turns to the search index.
    void addNewerSales(int n, const QDateTime& from) {
        db->connection().executeScript(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) +
            ") INSERT INTO orders (uuid, reference, total, tax_total, subtotal, payment_method, status, "
            "created_at) SELECT 'newer-' || i, 'B-' || i, 1, 0, 1, 'card', 1, " +
            std::to_string(from.toSecsSinceEpoch()) + " + i FROM n;");
    }
    double balanceOf(std::int64_t id) {
        return db->customers().select(db::Query::filter("id = ?", id)).at(0).balance;
    }
};

TEST_F(OrderStoreTest, AnOrderReadsBackAsItWasWrittenWithNewIds) {
    Order sale =
        order("u-1", Order::kPending, kNoon.addMSecs(750), {line("Tea"), line("Mint", -2, 7), line("Sugar")});
    sale.id = 99;  // ignored, like the line ids
    sale.items[0].id = 98;
    sale.customerId = 5;
    sale.paymentMethod = "cheque";
    sale.paymentDetails = Json::parse(R"({"paid": 25, "due": 0, "cheque_number": "A-17",
                                          "currency_counts": {"200": 1, "0.5": 4}})");
    const std::int64_t newId = store.createOrder(sale, 0);

    const auto stored = store.getOrders(100);
    ASSERT_EQ(stored.size(), 1u);
    const Order& back = stored[0];
    EXPECT_NE(back.id, std::optional<std::int64_t>(99));
    EXPECT_EQ(back.id, std::optional<std::int64_t>(newId)) << "the id given back is the stored row's";
    ASSERT_EQ(back.items.size(), 3u);
    EXPECT_NE(back.items[0].id, std::optional<std::int64_t>(98));

    Order expected = sale;
    expected.id = back.id;
    expected.createdAt = kNoon;  // stored to the second
    for (std::size_t i = 0; i < expected.items.size(); ++i) expected.items[i].id = back.items[i].id;
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back.paymentDetails->dump(), sale.paymentDetails->dump());  // key order kept
    EXPECT_EQ(back.createdAt.timeSpec(), Qt::LocalTime);
}

TEST_F(OrderStoreTest, AnOrderWithoutLinesOrOptionalFieldsReadsBackEmpty) {
    store.createOrder(order("u-1"), 0);
    const Order back = store.getPendingOrders().at(0);
    EXPECT_TRUE(back.items.empty());
    EXPECT_EQ(back.reference, std::nullopt);
    EXPECT_EQ(back.customerId, std::nullopt);
    EXPECT_EQ(back.paymentDetails, std::nullopt);
    EXPECT_EQ(back.paymentMethod, "cash");
}

TEST_F(OrderStoreTest, AFailingLineLeavesNothingOfTheOrder) {
    addCustomer(5, 10);
    refuseInsert("order_items", "product_name", "Broken");
    Order sale = order("u-1", Order::kPending, kNoon, {line("Tea"), line("Broken"), line("Sugar")});
    sale.customerId = 5;

    EXPECT_THROW(store.createOrder(sale, 15), db::DatabaseError);
    EXPECT_EQ(count("orders"), 0);
    EXPECT_EQ(count("order_items"), 0);
    EXPECT_EQ(balanceOf(5), 10);
}

TEST_F(OrderStoreTest, ASecondOrderWithTheSameUuidIsRefusedWhole) {
    store.createOrder(order("u-1", Order::kPending, kNoon, {line("Tea")}), 0);
    EXPECT_THROW(store.createOrder(order("u-1", Order::kPending, kNoon, {line("Mint"), line("Sugar")}), 0),
                 db::DatabaseError);
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("order_items"), 1);
}

TEST_F(OrderStoreTest, TheAmountDueIsAddedToTheStoredBalanceWithTheOrder) {
    addCustomer(5, 10);
    Order first = order("u-1");
    first.customerId = 5;
    Order second = order("u-2");
    second.customerId = 5;
    // The caller read the customer once (balance 10) before both sales; neither sale is lost.
    store.createOrder(first, 15);
    store.createOrder(second, 7.5);
    EXPECT_EQ(balanceOf(5), 32.5);

    Order paidInFull = order("u-3");
    paidInFull.customerId = 5;
    store.createOrder(paidInFull, 0);
    EXPECT_EQ(balanceOf(5), 32.5);
}

TEST_F(OrderStoreTest, AnAmountDueWithoutACustomerIsRefusedBeforeWriting) {
    EXPECT_THROW(store.createOrder(order("u-1", Order::kPending, kNoon, {line("Tea")}), 20),
                 std::invalid_argument);
    EXPECT_EQ(count("orders"), 0);
}

TEST_F(OrderStoreTest, EveryReadOfAnEmptyTableIsEmpty) {
    EXPECT_TRUE(store.getPendingOrders().empty());
    EXPECT_TRUE(store.getHeldOrders().empty());
    EXPECT_TRUE(store.getOrders(100).empty());
    EXPECT_TRUE(order_reads::summariesBetween(db->connection(), kNoon.addDays(-1), kNoon.addDays(1)).empty());
    EXPECT_TRUE(order_reads::latestSummaries(db->connection(), 100).empty());
    EXPECT_EQ(order_reads::orderById(db->connection(), 1), std::nullopt);
}

TEST_F(OrderStoreTest, ReadsSelectByStatusAndTimeInTheirOrder) {
    // Written out of time order; each with a line of its own name to check the grouping.
    const std::vector<std::tuple<QString, int, int>> rows = {
        // uuid, status, minutes after noon
        {"pending-late", Order::kPending, 30}, {"held", Order::kHeld, 10},
        {"synced", Order::kSynced, 20},        {"pending-early", Order::kPending, 0},
        {"before", Order::kPending, -1},       {"after", Order::kSynced, 61},
    };
    for (const auto& [uuid, status, minutes] : rows) {
        store.createOrder(order(uuid, status, kNoon.addSecs(minutes * 60), {line(uuid), line(uuid)}), 0);
    }

    const auto pending = store.getPendingOrders();
    EXPECT_EQ(uuids(pending), (std::vector<QString>{"pending-late", "pending-early", "before"}));
    for (const auto& o : pending) {
        ASSERT_EQ(o.items.size(), 2u);
        EXPECT_EQ(o.items[0].productName, o.uuid);
        EXPECT_EQ(o.items[1].productName, o.uuid);
    }
    EXPECT_EQ(uuids(store.getHeldOrders()), std::vector<QString>{"held"});
    EXPECT_EQ(uuids(store.getOrders(3)), (std::vector<QString>{"after", "pending-late", "synced"}));
    // The history's rows: bounds included to the second (a fraction in a bound is dropped); held
    // tickets left out.
    EXPECT_EQ(uuids(order_reads::summariesBetween(db->connection(), kNoon.addMSecs(900),
                                                  kNoon.addSecs(3600).addMSecs(900))),
              (std::vector<QString>{"pending-late", "synced", "pending-early"}));
    EXPECT_EQ(uuids(order_reads::latestSummaries(db->connection(), 3)),
              (std::vector<QString>{"after", "pending-late", "synced"}));
}

TEST_F(OrderStoreTest, ASyncedOrderLeavesThePendingListWithItsReference) {
    store.createOrder(order("u-1", Order::kPending, kNoon, {line("Tea")}), 0);
    store.createOrder(order("u-2"), 0);
    const std::int64_t id = *store.getPendingOrders().at(0).id;

    store.markAsSynced(id, "ORD-2026-0001");

    EXPECT_EQ(uuids(store.getPendingOrders()), std::vector<QString>{"u-2"});
    const auto synced = order_reads::orderById(db->connection(), id);
    ASSERT_TRUE(synced);
    EXPECT_EQ(synced->status, Order::kSynced);
    EXPECT_EQ(synced->reference, std::optional<QString>("ORD-2026-0001"));
    EXPECT_EQ(synced->items.size(), 1u);
}

TEST_F(OrderStoreTest, DeletingAnOrderRemovesItsLinesAndNothingElse) {
    store.createOrder(order("held", Order::kHeld, kNoon, {line("Tea"), line("Mint")}), 0);
    store.createOrder(order("kept", Order::kPending, kNoon, {line("Sugar")}), 0);
    const std::int64_t id = *store.getHeldOrders().at(0).id;

    store.deleteOrder(id);
    store.deleteOrder(id);

    EXPECT_TRUE(store.getHeldOrders().empty());
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("order_items"), 1);
    EXPECT_EQ(store.getPendingOrders().at(0).items.at(0).productName, "Sugar");
}

TEST_F(OrderStoreTest, ADeleteThatFailsOnTheLinesKeepsTheOrder) {
    store.createOrder(order("held", Order::kHeld, kNoon, {line("Tea")}), 0);
    refuseDelete("order_items");

    EXPECT_THROW(store.deleteOrder(*store.getHeldOrders().at(0).id), db::DatabaseError);
    ASSERT_EQ(store.getHeldOrders().size(), 1u);
    EXPECT_EQ(store.getHeldOrders().at(0).items.size(), 1u);
}

TEST_F(OrderStoreTest, ALongOfflineBacklogKeepsEveryLine) {
    // More pending orders than one line query may name.
    const int n = 1203;
    db->transaction([&] {
        for (int i = 0; i < n; ++i) {
            store.createOrder(
                order(QString("u-%1").arg(i), Order::kPending, kNoon, {line(QString::number(i))}), 0);
        }
    });
    const auto pending = store.getPendingOrders();
    ASSERT_EQ(pending.size(), std::size_t(n));
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(pending[i].items.size(), 1u) << i;
        EXPECT_EQ(pending[i].items[0].productName, QString::number(i));
    }
}

}  // namespace

namespace {

TEST_F(OrderStoreTest, ADueForACustomerWhoIsNotStoredLeavesNothing) {
    addCustomer(5, 10);
    Order sale = order("u-1", Order::kPending, kNoon, {line("Tea")});
    sale.customerId = 6;
    EXPECT_THROW(store.createOrder(sale, 15), std::invalid_argument);
    EXPECT_EQ(count("orders"), 0);
    EXPECT_EQ(count("order_items"), 0);
    EXPECT_EQ(balanceOf(5), 10);

    // Paid in full, the sale needs no stored customer.
    store.createOrder(sale, 0);
    EXPECT_EQ(count("orders"), 1);
}

TEST_F(OrderStoreTest, ANegativeDueLowersTheBalanceWithTheOrder) {
    addCustomer(5, 100);
    Order refund = order("u-1");
    refund.customerId = 5;
    store.createOrder(refund, -24);
    EXPECT_EQ(balanceOf(5), 76);
}

TEST_F(OrderStoreTest, ARefundIsFoundByTheOrderItRefunds) {
    const auto stored = [&](const QString& uuid, int status, const char* details) {
        Order o = order(uuid, status);
        if (details) o.paymentDetails = Json::parse(details);
        store.createOrder(o, 0);
    };
    // The sales they name, stored first (a refund or an edit of an order not stored is refused).
    for (int id = 1; id <= 12; ++id) stored(QStringLiteral("earlier-%1").arg(id), Order::kPending, nullptr);
    stored("sale-7", Order::kPending, R"({"paid": 25, "due": 0})");
    stored("edit-of-7", Order::kPending, R"({"original_order_id": 7, "mode": "edit"})");
    stored("held-refund-of-8", Order::kHeld, R"({"original_order_id": 8, "mode": "refund"})");
    stored("refund-of-9", Order::kSynced, R"({"paid": 25, "original_order_id": 9, "mode": "refund"})");
    stored("refund-of-10", Order::kPending, R"({"original_order_id": 10, "mode": "refund"})");
    stored("text-id", Order::kPending, R"({"original_order_id": "11", "mode": "refund"})");
    stored("no-details", Order::kPending, nullptr);
    // A text that is not JSON in the column is passed over, not an error.
    db->connection().execute(
        "UPDATE \"orders\" SET \"payment_details\" = 'refund {' WHERE \"uuid\" = 'no-details'");

    EXPECT_FALSE(store.hasRefundOf(7));  // edited, not refunded
    EXPECT_FALSE(store.hasRefundOf(8));  // only a held ticket
    EXPECT_TRUE(store.hasRefundOf(9));
    EXPECT_TRUE(store.hasRefundOf(10));
    EXPECT_FALSE(store.hasRefundOf(11));
    EXPECT_FALSE(store.hasRefundOf(12));
}

// The order history reads its rows on a worker connection, without the lines: newest first by time
// and then by id, completed sales and refunds only, each with what its row shows; an order opened
// comes with its lines as the store wrote them; a write of the window's connection is seen by the
// next read.
TEST_F(OrderStoreTest, TheHistoryReadsItsRowsOnAWorkerAndAnOrderWithItsLines) {
    addCustomer(5, 0);
    store.createOrder(order("early", Order::kSynced, kNoon.addDays(-40), {line("Tea")}), 0);
    Order forCustomer = order("noon-a", Order::kPending, kNoon, {line("Tea"), line("Mint", 2)});
    forCustomer.customerId = 5;
    forCustomer.paymentMethod = "card";
    forCustomer.total = 2.675;  // shown as the cart's Money reads it
    forCustomer.paymentDetails = Json{{"paid", 25}, {"cashier", "Samir"}};
    store.createOrder(forCustomer, 0);
    Order gone = order("noon-b", Order::kPending, kNoon, {line("Sugar")});
    gone.customerId = 9;  // a customer this terminal no longer holds
    store.createOrder(gone, 0);
    store.createOrder(order("held", Order::kHeld, kNoon.addSecs(60), {line("Tea")}), 0);
    Order refund = order("refund-of-2", Order::kPending, kNoon.addSecs(120), {line("Mint", -2)});
    refund.paymentDetails = Json{{"mode", "refund"}, {"original_order_id", 2}};
    store.createOrder(refund, 0);
    // A held refund of the third order is no refund yet.
    Order heldRefund = order("held-refund-of-3", Order::kHeld, kNoon.addSecs(180));
    heldRefund.paymentDetails = Json{{"mode", "refund"}, {"original_order_id", 3}};
    store.createOrder(heldRefund, 0);

    OrderHistory history(db);
    const auto latest = test::await(history.latest(3));
    EXPECT_EQ(uuids(latest), (std::vector<QString>{"refund-of-2", "noon-b", "noon-a"}));
    const auto month = test::await(history.completedBetween(kNoon.addDays(-30), kNoon.addDays(1)));
    EXPECT_EQ(month, latest);
    const auto all = test::await(history.latest(100));
    EXPECT_EQ(uuids(all), (std::vector<QString>{"refund-of-2", "noon-b", "noon-a", "early"}));

    const OrderSummary expected{.id = 2,
                                .uuid = "noon-a",
                                .createdAt = kNoon,
                                .total = Money::fromCents(268),
                                .status = Order::kPending,
                                .paymentMethod = "card",
                                .customerId = 5,
                                .customerName = "Nadia",
                                .cashier = "Samir",
                                .refunded = false,
                                .lineCount = 2,
                                .partlyRefunded = true};
    EXPECT_EQ(all[2], expected) << all[2].toString().toStdString();
    EXPECT_EQ(all[1].customerId, 9);
    EXPECT_EQ(all[1].customerName, std::nullopt);
    EXPECT_FALSE(all[1].refunded || all[1].partlyRefunded);  // its only refund is held
    EXPECT_EQ(all[0].refundOf, 2);
    EXPECT_EQ(all[0].cashier, std::nullopt);
    EXPECT_EQ(all[0].lineCount, 1);

    const auto opened = test::await(history.order(2));
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, store.getOrders(100).at(4));
    EXPECT_EQ(opened->items.size(), 2u);  // in the order written
    EXPECT_EQ(opened->items[1].productName, "Mint");
    EXPECT_EQ(test::await(history.order(4))->status, Order::kHeld);  // any status opens
    EXPECT_EQ(test::await(history.order(99)), std::nullopt);

    EXPECT_TRUE(test::await(history.hasRefundOf(2)));
    EXPECT_FALSE(test::await(history.hasRefundOf(3)));

    store.createOrder(order("late", Order::kPending, kNoon.addDays(1)), 0);
    EXPECT_EQ(uuids(test::await(history.latest(1))), (std::vector<QString>{"late"}));

    // Closed, it reads no more: the read fails as cancelled.
    history.close();
    try {
        test::await(history.latest(1));
        FAIL() << "a closed history read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Cancelled);
    }
}

// Payment details that are not JSON (a damaged row, a file another program wrote) cost that row its
// cashier, not the whole history.
TEST_F(OrderStoreTest, AnOrderWhosePaymentDetailsAreNotJsonStaysInTheHistory) {
    Order sale = order("damaged", Order::kPending, kNoon, {line("Tea")});
    sale.paymentDetails = Json{{"cashier", "Samir"}};
    store.createOrder(sale, 0);
    store.createOrder(order("sound"), 0);
    const std::vector<db::SqlValue> args{std::string(R"({"cashier": "Sam)"), std::string("damaged")};
    db->connection().execute("UPDATE orders SET payment_details = ? WHERE uuid = ?", args);

    const auto rows = order_reads::summariesBetween(db->connection(), kNoon, kNoon);
    ASSERT_EQ(uuids(rows), (std::vector<QString>{"sound", "damaged"}));
    EXPECT_EQ(rows[1].cashier, std::nullopt);
    EXPECT_EQ(rows[1].lineCount, 1);
}

// The history screen's pages: held tickets beside the completed orders, newest first, each with the
// names of its first three lines; the next page starts after the last row shown; the search reaches
// every stored order (number, customer, payment method, amount), never only a loaded page, and a
// text is only ever a value (quotes and wildcards find themselves).
TEST_F(OrderStoreTest, TheHistoryPagesHoldHeldTicketsAndItsSearchReachesEveryStoredOrder) {
    addCustomer(5, -12.5);
    for (int i = 1; i <= 12; ++i) {
        Order o = order(QStringLiteral("o%1").arg(i), i == 12 ? Order::kHeld : Order::kSynced,
                        kNoon.addSecs(i * 60));
        for (int l = 0; l < (i == 1 ? 5 : 1); ++l) o.items.push_back(line(QStringLiteral("P%1").arg(l)));
        if (i == 1) {
            o.customerId = 5;
            o.paymentMethod = "credit";
            o.total = 61.3;
        }
        store.createOrder(o, 0);
    }
    db->connection().executeScript(
        "UPDATE orders SET reference = 'ORD-' || printf('%04d', id) WHERE id <= 11");

    OrderHistory history(db);
    const auto first = test::await(history.page({.limit = 5, .after = {}, .search = {}}));
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].order.uuid, "o12");  // the held ticket is listed
    EXPECT_EQ(first[0].order.status, Order::kHeld);
    const auto next =
        test::await(history.page({.limit = 5,
                                  .after = HistoryCursor{first.back().order.createdAt, first.back().order.id},
                                  .search = {}}));
    EXPECT_EQ(next.front().order.uuid, "o7");
    const auto last =
        test::await(history.page({.limit = 5,
                                  .after = HistoryCursor{next.back().order.createdAt, next.back().order.id},
                                  .search = {}}));
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last.back().order.uuid, "o1");
    EXPECT_EQ(last.back().firstNames, (std::vector<QString>{"P0", "P1", "P2"}));
    EXPECT_EQ(last.back().order.lineCount, 5);

    // The search finds the oldest order, which no first page of 5 holds, however it is named.
    for (const QString& text : {QStringLiteral("ord-0001"), QStringLiteral("nad"), QStringLiteral("credit"),
                                QStringLiteral("61.30"), QStringLiteral("61,3")}) {
        const auto found = test::await(history.page({.limit = 5, .after = {}, .search = text}));
        ASSERT_EQ(found.size(), 1u) << text.toStdString();
        EXPECT_EQ(found[0].order.uuid, "o1") << text.toStdString();
        EXPECT_TRUE(matchesHistorySearch(found[0].order, text)) << text.toStdString();
    }
    EXPECT_EQ(test::await(history.page({.limit = 100, .after = {}, .search = QStringLiteral("#12")})).size(),
              1u);
    for (const QString& text : {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("' OR 1=1 --")})
        EXPECT_TRUE(test::await(history.page({.limit = 100, .after = {}, .search = text})).empty())
            << text.toStdString();
    EXPECT_EQ(count("orders"), 12);

    const auto opened = test::await(history.open(1));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->order.items.size(), 5u);
    EXPECT_EQ(opened->customerName, "Nadia");
    EXPECT_EQ(opened->customerBalance, Money::fromDouble(-12.5));
    EXPECT_EQ(test::await(history.open(99)), std::nullopt);
    history.close();
}

// The search over all stored orders folds case across Unicode, as the loaded rows' search does: "É"
// finds "é" and "é" finds "É", but "e" finds neither; Greek final and capital sigmas find each
// other; Arabic, which has no case, finds itself. Whatever is typed is only text: GLOB's and LIKE's
// wildcards find the orders that hold them, and none other.
TEST_F(OrderStoreTest, TheSearchFoldsCaseAcrossUnicodeAndTakesTheTextLiterally) {
    const std::vector<std::pair<std::int64_t, const char*>> customers = {
        {1, "Émile Roux"}, {2, "hélène faure"}, {3, "ΣΟΦΊΑ"},         {4, "سارة العلوي"},
        {5, "kiosk Ünal"}, {6, "Bar [a-z]*?"},  {7, "Nadia 50% _off"}};
    for (const auto& [id, name] : customers) {
        auto customer = db::CustomersCompanion::insert(name);
        customer.id = id;
        db->customers().insert(customer);
        Order o = order(QStringLiteral("c%1").arg(id), Order::kSynced, kNoon.addSecs(id * 60));
        o.customerId = id;
        store.createOrder(o, 0);
    }
    store.createOrder(order("ref", Order::kSynced, kNoon.addSecs(3600)), 0);
    db->connection().executeScript("UPDATE orders SET reference = 'CAFÉ-0042' WHERE uuid = 'ref'");

    OrderHistory history(db);
    const auto found = [&](const QString& text, int limit = 100) {
        std::vector<QString> ids;
        for (const HistoryRow& row : test::await(history.page({.limit = limit, .after = {}, .search = text})))
            ids.push_back(row.order.uuid);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const auto all = test::await(history.page({.limit = 100, .after = {}, .search = {}}));
    ASSERT_EQ(all.size(), 8u);
    const struct {
        QString text;
        std::vector<QString> uuids;
    } cases[] = {
        {QStringLiteral("émi"), {"c1"}},
        {QStringLiteral("ÉMI"), {"c1"}},
        {QStringLiteral("HÉLÈNE"), {"c2"}},
        {QStringLiteral("emi"), {}},
        {QStringLiteral("café"), {"ref"}},
        {QStringLiteral("σοφία"), {"c3"}},
        {QStringLiteral("ςοφ"), {"c3"}},
        {QStringLiteral("سارة"), {"c4"}},
        {QStringLiteral("العلوي"), {"c4"}},
        {QStringLiteral("ünal"), {"c5"}},
        {QString(QChar(0x212A)) + QStringLiteral("IOSK"), {"c5"}},  // the Kelvin sign folds to "k"
        {QStringLiteral("[a-z]"), {"c6"}},
        {QStringLiteral("*?"), {"c6"}},
        {QStringLiteral("?"), {"c6"}},
        {QStringLiteral("["), {"c6"}},
        {QStringLiteral("50%"), {"c7"}},
        {QStringLiteral("_"), {"c7"}},
        {QStringLiteral("%"), {"c7"}},
        {QStringLiteral("*"), {"c6"}},
        {QStringLiteral("[b]ar"), {}},
        {QStringLiteral("' OR 1=1 --"), {}},
        {QStringLiteral("CASH"), {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "ref"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(found(c.text), c.uuids);
        // The loaded rows' search finds the same.
        std::vector<QString> matching;
        for (const HistoryRow& row : all)
            if (matchesHistorySearch(row.order, c.text)) matching.push_back(row.order.uuid);
        std::sort(matching.begin(), matching.end());
        EXPECT_EQ(matching, c.uuids);
    }
    // A page filled from the newest orders finds the same way.
    EXPECT_EQ(found(QStringLiteral("É"), 1), (std::vector<QString>{"ref"}));

    // Behind more newer orders than a search reads first, the search index finds the same.
    addNewerSales(3100, kNoon.addSecs(7200));
    for (const auto& c : cases) {
        SCOPED_TRACE("behind newer orders: " + c.text.toStdString());
        EXPECT_EQ(found(c.text), c.uuids);
    }
    EXPECT_EQ(found(QStringLiteral("É"), 1), (std::vector<QString>{"ref"}));
    history.close();
}

// A text found in few of the newest orders is found through the search index, made at the first
// such search from the orders stored: by number (the reference, or "#" and the local id), payment
// method, customer and amount, on a page after a cursor too. The index follows every write of an
// order after it was made, on the till's connection: a new order, a reference given once the order
// was sent, an order deleted, a payment method changed.
TEST_F(OrderStoreTest, ARareTextIsFoundThroughTheSearchIndexWhichFollowsEveryWrite) {
    addCustomer(5, 0);
    Order credit = order("credit", Order::kSynced, kNoon);
    credit.customerId = 5;
    credit.paymentMethod = "credit";
    credit.total = 61.3;
    const std::int64_t creditId = store.createOrder(credit, 0);
    store.markAsSynced(creditId, "ORD-0001");
    Order cheque = order("cheque", Order::kPending, kNoon.addSecs(60));
    cheque.paymentMethod = "cheque";
    const std::int64_t chequeId = store.createOrder(cheque, 0);
    addNewerSales(3100, kNoon.addSecs(3600));

    OrderHistory history(db);
    const auto found = [&](const QString& text, std::optional<HistoryCursor> after = std::nullopt) {
        std::vector<QString> ids;
        for (const HistoryRow& row :
             test::await(history.page({.limit = 100, .after = after, .search = text})))
            ids.push_back(row.order.uuid);
        return ids;
    };
    const QString chequeNumber = QStringLiteral("#%1").arg(chequeId);
    const struct {
        QString text;
        std::vector<QString> uuids;
    } cases[] = {
        {QStringLiteral("ord-0001"), {"credit"}},
        {QStringLiteral("RD-00"), {"credit"}},
        {QStringLiteral("nadia"), {"credit"}},
        {QStringLiteral("credit"), {"credit"}},
        {QStringLiteral("61.30"), {"credit"}},
        {QStringLiteral("cheq"), {"cheque"}},
        {chequeNumber, {"cheque"}},
        {QStringLiteral("zzz"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(found(c.text), c.uuids);
    }
    EXPECT_EQ(count("order_search"), 3102);
    // A page after the newest orders: the cursor holds for what the index finds.
    const HistoryCursor beforeCheque{kNoon.addSecs(60), chequeId};
    EXPECT_EQ(found(QStringLiteral("nadia"), beforeCheque), std::vector<QString>{"credit"});
    EXPECT_TRUE(found(QStringLiteral("cheq"), beforeCheque).empty());

    // Written after the index was made.
    Order later = order("later", Order::kPending, kNoon.addSecs(120));
    const std::int64_t laterId = store.createOrder(later, 0);
    EXPECT_EQ(found(QStringLiteral("#%1").arg(laterId)), std::vector<QString>{"later"});
    store.markAsSynced(laterId, "KV-LATER-7");
    EXPECT_EQ(found(QStringLiteral("later-7")), std::vector<QString>{"later"});
    EXPECT_TRUE(found(QStringLiteral("#%1").arg(laterId)).empty());
    store.deleteOrder(creditId);
    EXPECT_TRUE(found(QStringLiteral("ord-0001")).empty());
    EXPECT_TRUE(found(QStringLiteral("nadia")).empty());
    db->connection().executeScript("UPDATE orders SET payment_method = 'virement' WHERE uuid = 'cheque'");
    EXPECT_EQ(found(QStringLiteral("virement")), std::vector<QString>{"cheque"});
    EXPECT_TRUE(found(QStringLiteral("cheq")).empty());
    EXPECT_EQ(count("order_search"), 3102);
    history.close();
}

}  // namespace
