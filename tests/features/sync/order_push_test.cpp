#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "core/errors/exceptions.h"
#include "sync_test_support.h"

using namespace kv;
using namespace kv::fake;

namespace {

FakeReply acknowledged(const char* uuid, const char* reference) {
    return FakeReply::ok(
        Json{{"synced_orders", Json::array({Json{{"uuid", uuid}, {"reference", reference}}})}});
}

class OrderPushTest : public test::SyncFixture {
protected:
    void push() { test::await(repo->syncOrders()); }

    // The message of a push that must stop with an error.
    QString failingPush() {
        try {
            push();
        } catch (const Exception& e) {
            EXPECT_EQ(e.toString(), "Exception: " + e.message());
            return e.message();
        }
        ADD_FAILURE() << "the push did not fail";
        return {};
    }

    std::vector<QString> pendingUuids() {
        std::vector<QString> out;
        for (const auto& o : orders->getPendingOrders()) out.push_back(o.uuid);
        return out;
    }
};

}  // namespace

TEST_F(OrderPushTest, EachPendingSaleGoesUpAloneAndIsMarkedSentWithTheServersReference) {
    sell("a-1", 13.0);
    sell("a-2", 20.0);
    sell("held");
    Order held = order("held");
    orders->deleteOrder(*held.id);
    orders->createOrder(held.copyWith({.status = Order::kHeld}), 0);

    push();

    ASSERT_EQ(pushes().size(), 2u) << "one request per pending sale, held tickets stay";
    const fake::RecordedRequest first = pushes()[0];
    EXPECT_EQ(first.header("Authorization"), "Bearer kvdemo_7c2e94b1f05a3d86e1b47c09a2f6d58e3b1c70a4");
    EXPECT_EQ(first.header("X-Tenant-ID"), "1");
    const Json expected = Json::parse(R"({"orders": [{
        "reference": null, "uuid": "a-1", "total_amount": 13.0, "tax_amount": 2.1666666666666665,
        "total_subtotal": 10.833333333333334, "status": 0, "created_at": "2026-01-15T11:05:30.000",
        "items": [
          {"product_id": 101, "variant_id": null, "product_name": "Tomatoes", "quantity": 1.25, "price": 6.5,
           "tax": 0.0, "discount": 0.0},
          {"product_id": 502, "variant_id": 5, "product_name": "Cola", "quantity": 1.0, "price": 10.0,
           "tax": 1.67, "discount": 0.5}],
        "payment_method": "cash", "payment_details": {}}]})");
    EXPECT_EQ(first.json(), expected);

    EXPECT_TRUE(pendingUuids().empty());
    EXPECT_EQ(order("a-1").status, Order::kSynced);
    EXPECT_EQ(order("a-1").reference, "ORD-000001");
    EXPECT_EQ(order("a-2").reference, "ORD-000002");
    EXPECT_EQ(order("held").status, Order::kHeld);
    EXPECT_EQ(serverOrders(), (std::vector<std::string>{"a-1", "a-2"}));

    push();
    EXPECT_EQ(pushes().size(), 2u) << "nothing left to send";
}

// How a sale was paid, for whom and by whom goes with it, after the keys the push has always sent:
// the back office tells a credit sale from a cash one and knows whose balance to raise. A customer
// made at this till has no server id yet and is not named.
// Many orders with several requests under way: each goes up once, in its own request, and each is
// marked sent with its own reference; a refund or an edit goes up only after the sale it settles.
TEST_F(OrderPushTest, ManyOrdersGoUpOnceEachWithSeveralUnderWay) {
    std::vector<std::string> uuids;
    std::int64_t last = 0;
    for (int i = 0; i < 40; ++i) {
        uuids.push_back("m-" + std::to_string(i));
        last = sell(QString::fromStdString(uuids.back()));
    }
    // A refund of the last sale (every line given back), queued right after it.
    Order refund = order("m-39");
    refund.uuid = "m-refund";
    refund.id.reset();
    for (auto& line : refund.items) line.quantity = -line.quantity;
    refund.total = -refund.total;
    refund.taxTotal = -refund.taxTotal;
    refund.subtotal = -refund.subtotal;
    refund.paymentDetails = Json{{"mode", "refund"}, {"original_order_id", last}};
    orders->createOrder(refund, 0);
    uuids.push_back("m-refund");
    // And an edit of the sale before it.
    Order edit = order("m-38");
    edit.uuid = "m-edit";
    edit.paymentDetails = Json{{"paid", 0.0}, {"mode", "edit"}, {"original_order_id", *edit.id}};
    edit.id.reset();
    orders->createOrder(edit, 0);
    uuids.push_back("m-edit");

    push();

    EXPECT_TRUE(pendingUuids().empty());
    EXPECT_EQ(pushes().size(), uuids.size());
    std::vector<std::string> received = serverOrders();
    std::vector<std::string> sorted = received;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> expected = uuids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "each order once";
    const auto at = [&](const std::string& uuid) {
        return std::find(received.begin(), received.end(), uuid);
    };
    EXPECT_LT(at("m-39"), at("m-refund"));
    EXPECT_LT(at("m-38"), at("m-edit"));
    std::set<QString> references;
    for (const auto& uuid : uuids) references.insert(*order(QString::fromStdString(uuid)).reference);
    EXPECT_EQ(references.size(), uuids.size());
}

TEST_F(OrderPushTest, ThePushedOrderSaysHowItWasPaidForWhomAndByWhom) {
    const Json credit = Json::parse(R"({"paid": 0.0, "due": 13.0, "customer_id": 3, "cashier_id": 4,
        "cashier": "Fatima Zahra Idrissi", "cashier_role": "cashier"})");
    struct Case {
        const char* uuid;
        const char* method;
        std::optional<Json> details;
        std::optional<std::int64_t> customerId;
        Json extra;  // the keys after "items"
    };
    const std::vector<Case> cases = {
        {"credit", "credit", credit, 3,
         Json::parse(R"({"payment_method": "credit", "payment_details": )" + credit.dump() +
                     R"(, "customer_id": 3, "cashier_id": 4, "cashier_name": "Fatima Zahra Idrissi"})")},
        {"new-customer", "cash", Json::parse(R"({"paid": 13.0, "due": 0.0, "customer_id": -5})"), -5,
         Json::parse(R"({"payment_method": "cash",
                         "payment_details": {"paid": 13.0, "due": 0.0, "customer_id": -5}})")},
        {"no-details", "card", std::nullopt, std::nullopt,
         Json::parse(R"({"payment_method": "card", "payment_details": {}})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        sell(QString::fromLatin1(c.uuid));
        Order sale = order(QString::fromLatin1(c.uuid));
        orders->deleteOrder(*sale.id);
        sale.id.reset();
        sale.customerId = c.customerId;
        sale.paymentMethod = QString::fromLatin1(c.method);
        sale.paymentDetails = c.details;
        orders->createOrder(sale, 0);
        server.clearRequests();

        push();

        ASSERT_EQ(pushes().size(), 1u);
        const Json sent = pushes()[0].json()["orders"][0];
        std::vector<std::string> keys;
        for (const auto& [key, value] : sent.items()) keys.push_back(key);
        const std::vector<std::string> kept{"reference",      "uuid",   "total_amount", "tax_amount",
                                            "total_subtotal", "status", "created_at",   "items"};
        ASSERT_GE(keys.size(), kept.size());
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 8), kept) << "the keys sent before";
        EXPECT_EQ(sent["uuid"], c.uuid);
        EXPECT_EQ(sent["items"].size(), 2u);
        Json extra = Json::object();
        for (std::size_t i = kept.size(); i < keys.size(); ++i) extra[keys[i]] = sent[keys[i]];
        EXPECT_EQ(extra, c.extra);
        EXPECT_EQ(extra.dump(), c.extra.dump()) << "in this order";

        // The back office keeps them with the order.
        const Json& stored = server.shop().collection("orders").back();
        EXPECT_EQ(stored["uuid"], c.uuid);
        EXPECT_EQ(stored["payment_method"], c.method);
    }
}

TEST_F(OrderPushTest, OrderTheServerDoesNotTakeStaysPendingAndTheOthersGoOn) {
    sell("o-1");
    sell("o-2");
    sell("o-3");
    server.scriptOnce("POST", SyncRepositoryImpl::kPushPath, acknowledged("o-1", "R-1"));
    server.scriptOnce("POST", SyncRepositoryImpl::kPushPath, FakeReply::error(500, "Server Error"));
    server.scriptOnce("POST", SyncRepositoryImpl::kPushPath, acknowledged("o-3", "R-3"));

    push();

    EXPECT_EQ(pushes().size(), 3u);
    EXPECT_EQ(order("o-1").reference, "R-1");
    EXPECT_EQ(order("o-3").reference, "R-3");
    EXPECT_EQ(pendingUuids(), (std::vector<QString>{"o-2"}));

    push();
    EXPECT_EQ(pushes().back().json()["orders"][0]["uuid"], "o-2") << "sent again at the next push";
    EXPECT_TRUE(pendingUuids().empty());
}

// An edit or a refund names its sale by this terminal's id: sent before the sale, it would name an
// order the back office does not have. While the sale is not on the server (its push failed, or it
// is still on its way), what settles it waits, and goes up after it.
TEST_F(OrderPushTest, AnEditOrARefundGoesUpOnlyAfterItsSale) {
    for (const char* mode : {"edit", "refund"}) {
        SCOPED_TRACE(mode);
        const QString sale = QString::fromLatin1(mode) + "-sale";
        const QString settling = QString::fromLatin1(mode) + "-of-sale";
        const std::int64_t saleId = sell(sale);
        Order settles = order(sale);
        settles.uuid = settling;
        settles.id.reset();
        const bool refund = std::string_view(mode) == "refund";
        if (refund) {
            for (auto& line : settles.items) line.quantity = -line.quantity;
            settles.total = -settles.total;
            settles.taxTotal = -settles.taxTotal;
            settles.subtotal = -settles.subtotal;
        }
        settles.paymentDetails = Json{{"paid", refund ? settles.total : 0.0},
                                      {"due", 0.0},
                                      {"original_order_id", saleId},
                                      {"mode", mode}};
        orders->createOrder(settles, 0);

        server.scriptOnce("POST", SyncRepositoryImpl::kPushPath, FakeReply::error(500, "Server Error"));
        push();
        EXPECT_EQ(pendingUuids(), (std::vector<QString>{sale, settling}));
        const auto received = serverOrders();
        EXPECT_EQ(std::find(received.begin(), received.end(), settling.toStdString()), received.end())
            << "sent before its sale";

        push();
        EXPECT_TRUE(pendingUuids().empty());
        const auto after = serverOrders();
        const auto at = [&](const QString& uuid) {
            return std::find(after.begin(), after.end(), uuid.toStdString());
        };
        EXPECT_LT(at(sale), at(settling));
        EXPECT_NE(at(settling), after.end());
    }
}

TEST_F(OrderPushTest, RepliesThatAcknowledgeNothingLeaveTheOrderPending) {
    sell("p-1");
    const std::vector<std::pair<const char*, FakeReply>> cases = {
        {"validation error", FakeReply::error(422, "The orders field is required.")},
        {"empty list", FakeReply::ok(Json{{"synced_orders", Json::array()}})},
        {"no data", FakeReply::json(Json{{"success", true}})},
        {"success false",
         FakeReply::json(Json{{"success", false}, {"data", Json{{"synced_orders", Json::array()}}}})},
        {"success as text", FakeReply::json(Json{{"success", "true"}})},
        {"reference not a text",
         FakeReply::ok(Json{{"synced_orders", Json::array({Json{{"reference", 7}}})}})},
        {"list not a list", FakeReply::ok(Json{{"synced_orders", "p-1"}})},
        {"another order acknowledged", acknowledged("p-0", "R-0")},
        {"empty reference", acknowledged("p-1", "")},
        {"blank reference", acknowledged("p-1", "  ")},
        {"empty reference in the older shape",
         FakeReply::ok(Json{{"synced_orders", Json::array({Json{{"reference", ""}}})}})},
        {"uuid not a text",
         FakeReply::ok(Json{{"synced_orders", Json::array({Json{{"uuid", 1}, {"reference", "R-1"}}})}})},
        {"not JSON", FakeReply{.body = "OK", .contentType = "text/plain"}},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        server.scriptOnce("POST", SyncRepositoryImpl::kPushPath, reply);
        EXPECT_NO_THROW(push());
        EXPECT_EQ(pendingUuids(), (std::vector<QString>{"p-1"}));
    }
    push();
    EXPECT_EQ(order("p-1").reference, "ORD-000001");
}

// An entry that names an order counts for that order alone, wherever it stands in the list. A reply
// of one entry that names no order (the older shape) acknowledges the order it answers; in a reply of
// several entries, an entry that names no order acknowledges none.
TEST_F(OrderPushTest, OnlyTheEntryThatNamesTheOrderAcknowledgesIt) {
    const Json other{{"uuid", "someone-else"}, {"reference", "R-9"}};
    const std::vector<std::tuple<const char*, Json, std::optional<QString>>> cases = {
        {"named alone", Json::array({Json{{"uuid", "u"}, {"reference", "R-1"}}}), "R-1"},
        {"named second", Json::array({other, Json{{"uuid", "u"}, {"reference", "R-2"}}}), "R-2"},
        {"older shape", Json::array({Json{{"reference", "R-3"}}}), "R-3"},
        {"named after an unnamed one",
         Json::array({Json{{"reference", "R-4"}}, Json{{"uuid", "u"}, {"reference", "R-5"}}}), "R-5"},
        {"two unnamed", Json::array({Json{{"reference", "R-6"}}, Json{{"reference", "R-7"}}}), std::nullopt},
        {"unnamed after another order's", Json::array({other, Json{{"reference", "R-8"}}}), std::nullopt},
        {"unnamed before another order's", Json::array({Json{{"reference", "R-8"}}, other}), std::nullopt},
        {"another order's alone", Json::array({other}), std::nullopt},
    };
    for (const auto& [name, synced, reference] : cases) {
        SCOPED_TRACE(name);
        const std::int64_t id = sell("u");
        server.scriptOnce("POST", SyncRepositoryImpl::kPushPath,
                          FakeReply::ok(Json{{"synced_orders", synced}}));
        push();
        EXPECT_EQ(order("u").status, reference ? Order::kSynced : Order::kPending);
        EXPECT_EQ(order("u").reference, reference);
        orders->deleteOrder(id);
    }
}

// The server took the order, then this terminal's database refused to record it: the push stops
// with an error that says so instead of a quiet "not pushed", and the order, still pending here,
// gets the same reference once the database can be written again.
TEST_F(OrderPushTest, AnAcknowledgementTheTerminalCannotRecordStopsThePushAndSaysSo) {
    sell("w-1");
    sell("w-2");
    db->connection().executeScript("PRAGMA query_only = ON");

    const QString message = failingPush();
    EXPECT_TRUE(
        message.startsWith("The server took sale ORD-000001, but this terminal could not record it: "))
        << message.toStdString();
    EXPECT_TRUE(message.contains("readonly")) << message.toStdString();
    EXPECT_EQ(pushes().size(), 1u) << "the other orders are not sent into the same failure";
    EXPECT_EQ(serverOrders(), (std::vector<std::string>{"w-1"}));

    db->connection().executeScript("PRAGMA query_only = OFF");
    push();
    EXPECT_TRUE(pendingUuids().empty());
    EXPECT_EQ(order("w-1").reference, "ORD-000001");
    EXPECT_EQ(serverOrders(), (std::vector<std::string>{"w-1", "w-2"})) << "the server kept one of each";
}

// A back office that redirects the push to another server: the orders and the token do not follow,
// and no acknowledgement from there can mark an order sent.
TEST_F(OrderPushTest, APushRedirectedToAnotherServerSendsNothingThere) {
    FakeBackOffice elsewhere;
    ASSERT_NE(elsewhere.start(), 0);
    sell("v-1");
    for (const int status : {307, 308, 302}) {
        SCOPED_TRACE(status);
        server.scriptOnce("POST", SyncRepositoryImpl::kPushPath,
                          FakeReply::redirect(status, elsewhere.baseUrl() + "api/v1/sync/orders/push"));
        EXPECT_NO_THROW(push());
        EXPECT_EQ(pendingUuids(), (std::vector<QString>{"v-1"}));
    }
    EXPECT_TRUE(elsewhere.requests().empty());
    EXPECT_TRUE(elsewhere.shop().collection("orders").empty());

    push();
    EXPECT_EQ(order("v-1").reference, "ORD-000001") << "sent to the configured server at the next push";
}

TEST_F(OrderPushTest, RefusedAuthorisationStopsThePush) {
    sell("q-1");
    sell("q-2");
    sell("q-3");
    server.requireCredentials("another-token", "1");

    EXPECT_EQ(failingPush(), "Auth Failed during Order Sync");

    EXPECT_EQ(pushes().size(), 1u) << "the orders after the refused one are not tried";
    EXPECT_EQ(pendingUuids().size(), 3u);
}

TEST_F(OrderPushTest, UnreachableServerStopsThePushAndTheOrdersGoUpOnceItIsBack) {
    sell("r-1");
    sell("r-2");
    server.script("POST", SyncRepositoryImpl::kPushPath, FakeReply::dropped());

    EXPECT_EQ(failingPush(), "Unable to reach server. Working offline.");
    EXPECT_EQ(pendingUuids().size(), 2u);
    EXPECT_TRUE(serverOrders().empty());

    server.clearScripts();
    push();
    EXPECT_TRUE(pendingUuids().empty());
    EXPECT_EQ(serverOrders(), (std::vector<std::string>{"r-1", "r-2"}));
}

TEST_F(OrderPushTest, WithoutATerminalTokenNothingIsSent) {
    sell("s-1");
    Json noToken = server.shop().terminal;
    noToken["api_token"] = nullptr;
    for (const Json& record : {Json(nullptr), noToken}) {
        setTerminal(record);
        EXPECT_NO_THROW(push());
    }
    EXPECT_TRUE(pushes().empty());
    EXPECT_EQ(pendingUuids().size(), 1u);
}

TEST_F(OrderPushTest, SecondPushOfAnOrderTheServerAlreadyHasGetsTheSameReference) {
    sell("t-1");
    // The server took the order but its answer never came back.
    server.shop().collection("orders").push_back(
        Json{{"id", 1}, {"uuid", "t-1"}, {"reference", "ORD-000001"}});
    push();
    EXPECT_EQ(order("t-1").reference, "ORD-000001");
    EXPECT_EQ(server.shop().collection("orders").size(), 1u);
}
