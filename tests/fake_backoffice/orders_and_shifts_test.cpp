// Orders pushed to the fake back office and the shift figures worked out from them.
#include <QDateTime>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "backoffice_steps.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;
using namespace kv::fake::test;

namespace {

using OrdersAndShiftsTest = BackOfficeTest;

// A pushed order made now (the till's local time) by `cashier`, as the terminal sends it.
Json pushedOrder(const std::string& uuid, double total, const char* method, Json details,
                 Json customer = nullptr, long long cashier = 4) {
    return Json{
        {"reference", nullptr},
        {"uuid", uuid},
        {"total_amount", total},
        {"tax_amount", 0.0},
        {"total_subtotal", total},
        {"status", 0},
        {"created_at", QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss.zzz").toStdString()},
        {"items", Json::array({Json{{"product_id", 301},
                                    {"variant_id", nullptr},
                                    {"product_name", "Milk"},
                                    {"quantity", 1.0},
                                    {"price", total},
                                    {"tax", 0.0},
                                    {"discount", 0.0}}})},
        {"payment_method", method},
        {"payment_details", std::move(details)},
        {"customer_id", std::move(customer)},
        {"cashier_id", cashier},
        {"cashier_name", "Fatima Zahra Idrissi"},
    };
}

Json pushOf(const Json& one) {
    return Json{{"orders", Json::array({one})}};
}

double balanceOf(DemoShop& shop, long long customer) {
    return shop.find("customers", customer)->value("balance", 0.0);
}

}  // namespace

TEST_F(OrdersAndShiftsTest, AnOrderIsKeptWithItsPaymentCustomerAndCashierAndChargesTheAccountOnce) {
    DemoShop& shop = server.shop();
    const double owed = balanceOf(shop, 2);
    const QString since = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    kv::test::spin(5);
    const Json credit = pushedOrder("credit-1", 80, "credit", Json{{"paid", 0.0}, {"due", 80.0}}, 2);

    const Reply first = send("POST", "/api/v1/sync/orders/push", pushOf(credit));
    ASSERT_EQ(first.status, 200) << first.body.dump();
    const Json& stored = shop.collection("orders").back();
    for (const char* key :
         {"payment_method", "payment_details", "customer_id", "cashier_id", "cashier_name"}) {
        EXPECT_EQ(stored[key], credit[key]) << key;
    }
    EXPECT_EQ(balanceOf(shop, 2), owed + 80);

    // The same order again (a reply that was lost): its first reference, no second charge.
    const Reply again = send("POST", "/api/v1/sync/orders/push", pushOf(credit));
    EXPECT_EQ(dataOf(again.body), dataOf(first.body));
    EXPECT_EQ(balanceOf(shop, 2), owed + 80);

    // Cash left partly unpaid by a customer named only in the details; a refund on the account.
    send("POST", "/api/v1/sync/orders/push",
         pushOf(pushedOrder("cash-1", 50, "cash", Json{{"paid", 30.0}, {"due", 20.0}, {"customer_id", 2}})));
    EXPECT_EQ(balanceOf(shop, 2), owed + 100);
    send("POST", "/api/v1/sync/orders/push",
         pushOf(pushedOrder("refund-1", -25, "credit", Json{{"mode", "refund"}, {"due", 25.0}}, 2)));
    EXPECT_EQ(balanceOf(shop, 2), owed + 75);
    // A customer the server does not know: the order is kept all the same.
    EXPECT_EQ(send("POST", "/api/v1/sync/orders/push",
                   pushOf(pushedOrder("credit-2", 5, "credit", Json::object(), 99)))
                  .status,
              200);
    EXPECT_EQ(shop.collection("orders").size(), 4u);

    // The account's change reaches the terminals with the next delta pull.
    const Reply pull = send("GET", "/api/v1/sync/catalog/pull?since=" + since);
    const Json& customers = dataOf(pull.body)["customers"];
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0]["balance"], owed + 75);
}

// A till's customer the server does not know yet comes by name and phone: the customer with the same
// name and phone (written in any way) is found, else one is made; their id is kept on the order and
// answered with it, and their account moves once, whatever the number of pushes.
TEST_F(OrdersAndShiftsTest, ACustomerSentByNameAndPhoneIsFoundOrMadeAndAnswered) {
    DemoShop& shop = server.shop();
    const auto byName = [](const std::string& uuid, double due, const char* name, Json phone) {
        Json order = pushedOrder(uuid, due, "credit", Json{{"paid", 0.0}, {"due", due}, {"customer_id", -1}});
        order.erase("customer_id");
        order["customer_name"] = name;
        if (!phone.is_null()) order["customer_phone"] = std::move(phone);
        return order;
    };
    const auto customerIn = [](const Reply& reply) {
        return dataOf(reply.body)["synced_orders"][0].value("customer_id", Json());
    };
    const std::size_t seeded = shop.collection("customers").size();

    const Json first = byName("till-1", 40, "Salma Idrissi", "0611 22 33 44");
    const Reply made = send("POST", "/api/v1/sync/orders/push", pushOf(first));
    ASSERT_EQ(made.status, 200) << made.body.dump();
    ASSERT_EQ(shop.collection("customers").size(), seeded + 1);
    const Json& salma = shop.collection("customers").back();
    const long long salmaId = salma["id"].get<long long>();
    EXPECT_EQ(customerIn(made), salmaId);
    EXPECT_EQ(salma["name"], "Salma Idrissi");
    EXPECT_EQ(salma["phone"], "0611 22 33 44");
    EXPECT_EQ(balanceOf(shop, salmaId), 40);
    EXPECT_EQ(shop.collection("orders").back()["customer_id"], salmaId);

    // The same push again, a lost reply: the same answer, nobody new, no second charge.
    EXPECT_EQ(dataOf(send("POST", "/api/v1/sync/orders/push", pushOf(first)).body), dataOf(made.body));
    EXPECT_EQ(shop.collection("customers").size(), seeded + 1);
    EXPECT_EQ(balanceOf(shop, salmaId), 40);

    // Another till, the same person written its own way; a customer of the back office's own.
    const Reply otherTill = send("POST", "/api/v1/sync/orders/push",
                                 pushOf(byName("till-2", 10, "  salma   IDRISSI", "06-11-22-33-44")));
    EXPECT_EQ(customerIn(otherTill), salmaId);
    EXPECT_EQ(balanceOf(shop, salmaId), 50);
    const Reply known =
        send("POST", "/api/v1/sync/orders/push", pushOf(byName("till-3", 5, "Nadia El Fassi", "0662345602")));
    EXPECT_EQ(customerIn(known), 2);
    EXPECT_EQ(shop.collection("customers").size(), seeded + 1);

    // A name alone tells no one apart: each such customer is a new one.
    const Reply noPhone =
        send("POST", "/api/v1/sync/orders/push", pushOf(byName("till-4", 5, "Salma Idrissi", nullptr)));
    EXPECT_NE(customerIn(noPhone), salmaId);
    EXPECT_EQ(shop.collection("customers").size(), seeded + 2);
    // The same name and phone under another name is someone else.
    send("POST", "/api/v1/sync/orders/push", pushOf(byName("till-5", 5, "Salma Benali", "0611223344")));
    EXPECT_EQ(shop.collection("customers").size(), seeded + 3);

    for (const Json& bad : {byName("bad-1", 5, "  ", "0600"), [&] {
                                Json o = byName("bad-2", 5, "Rim", nullptr);
                                o["customer_phone"] = 611;
                                return o;
                            }()}) {
        EXPECT_EQ(send("POST", "/api/v1/sync/orders/push", pushOf(bad)).status, 422) << bad["uuid"];
    }
    EXPECT_EQ(shop.collection("customers").size(), seeded + 3);
}

// The first summary after a push used to fail with 500: the push added the shop's "orders" member,
// which moved every collection, and the summary went on reading the shift it had found before.
TEST_F(OrdersAndShiftsTest, TheSummaryRightAfterAPushIsAnswered) {
    FakeBackOffice bare{DemoShop::empty()};
    ASSERT_NE(bare.start(), 0);
    const auto at = [&bare](const char* path) { return QString(path).prepend(bare.baseUrl().chopped(1)); };
    const auto post = [&](const char* path, const Json& body) {
        QNetworkRequest request{QUrl(at(path))};
        request.setRawHeader("Content-Type", "application/json");
        QNetworkReply* reply = nam.post(request, QByteArray::fromStdString(body.dump()));
        kv::test::spinUntil([&] { return reply->isFinished(); });
        reply->deleteLater();
    };
    post("/api/v1/shifts/open", Json{{"user_id", 4}, {"opening_amount", 100}});
    post("/api/v1/sync/orders/push", pushOf(pushedOrder("after-open", 10, "cash", Json{{"paid", 10.0}})));

    QNetworkReply* summary = nam.get(QNetworkRequest{QUrl(at("/api/v1/shifts/1/summary"))});
    kv::test::spinUntil([&] { return summary->isFinished(); });
    EXPECT_EQ(summary->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const Json body = parseJsonOrDiscarded(summary->readAll().toStdString());
    summary->deleteLater();
    EXPECT_EQ(dataOf(body)["summary"]["order_count"], 1);
    EXPECT_EQ(dataOf(body)["summary"]["expected_cash"], 110.0);
}

// The figures of a shift come from the orders made in it by its cashier and from its cash movements.
TEST_F(OrdersAndShiftsTest, ShiftFiguresComeFromItsOrdersAndMovements) {
    const Reply opened = send("POST", "/api/v1/shifts/open", Json{{"user_id", 4}, {"opening_amount", 100}});
    const QString shift = "/api/v1/shifts/" + QString::number(dataOf(opened.body)["id"].get<long long>());
    for (const Json& o :
         {pushedOrder("cash", 50, "cash", Json{{"tendered", 60.0}, {"change", 10.0}, {"paid", 50.0}}),
          pushedOrder("card", 30, "card", Json{{"paid", 30.0}}),
          pushedOrder("credit", 20, "credit", Json{{"paid", 0.0}, {"due", 20.0}}, 1),
          pushedOrder("refund", -10, "cash", Json{{"mode", "refund"}, {"paid", -10.0}}),
          pushedOrder("other-cashier", 999, "cash", Json{{"paid", 999.0}}, nullptr, 5)}) {
        ASSERT_EQ(send("POST", "/api/v1/sync/orders/push", pushOf(o)).status, 200);
    }
    send("POST", shift + "/cash-transactions",
         Json{{"type", "drop"}, {"amount", 15}, {"description", nullptr}});
    send("POST", shift + "/cash-transactions",
         Json{{"type", "payout"}, {"amount", -5}, {"description", "Ice"}});

    const Json summary = dataOf(send("GET", shift + "/summary").body)["summary"];
    EXPECT_EQ(summary["order_count"], 4);
    EXPECT_EQ(summary["total_sales"], 90.0);
    EXPECT_EQ(summary["cash_sales"], 50.0);
    EXPECT_EQ(summary["cash_refunds"], 10.0);
    EXPECT_EQ(summary["card_sales"], 30.0);
    EXPECT_EQ(summary["credit_sales"], 20.0);
    EXPECT_EQ(summary["cash_drops"], 15.0);
    EXPECT_EQ(summary["cash_payouts"], 5.0);
    EXPECT_EQ(summary["transaction_count"], 2);
    EXPECT_EQ(summary["expected_cash"], 100 + 50 - 10 - 15 - 5);
    EXPECT_EQ(summary["orders_by_payment_method"]["cash"], (Json{{"count", 2}, {"total", 40.0}}));
    EXPECT_EQ(summary["orders_by_payment_method"]["card"], (Json{{"count", 1}, {"total", 30.0}}));

    const Reply closed =
        send("POST", shift + "/close", Json{{"actual_closing_amount", 118}, {"notes", nullptr}});
    EXPECT_EQ(dataOf(closed.body)["expected_closing_amount"], 120.0);
    EXPECT_EQ(dataOf(closed.body)["difference"], -2.0);
    // A sale pushed after the closing is not the closed shift's.
    kv::test::spin(5);
    send("POST", "/api/v1/sync/orders/push", pushOf(pushedOrder("late", 7, "cash", Json{{"paid", 7.0}})));
    EXPECT_EQ(dataOf(send("GET", shift + "/summary").body)["summary"]["order_count"], 4);
}
