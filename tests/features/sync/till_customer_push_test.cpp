// Customers made at the till reach the back office with their first pushed sale: it finds or makes
// them, raises their balance and answers their id, which the till keeps from then on.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "sync_test_support.h"

using namespace kv;
using namespace kv::fake;

namespace {

class TillCustomerPushTest : public test::SyncFixture {
protected:
    CustomerRepositoryImpl customers{db};

    void push() { test::await(repo->syncOrders()); }
    void pull() { test::await(repo->syncCatalog()); }

    Customer madeAtTill(const QString& name, std::optional<QString> phone) {
        return customers.createCustomer(Customer{.name = name, .phone = std::move(phone)});
    }

    // The back office's customers of that name.
    std::vector<Json> serverCustomersNamed(const std::string& name) {
        std::vector<Json> out;
        for (const auto& c : server.shop().collection("customers")) {
            if (c["name"] == name) out.push_back(c);
        }
        return out;
    }
    // This till's customers of that name.
    std::vector<Customer> tillCustomersNamed(const QString& name) {
        std::vector<Customer> out;
        for (const auto& c : customers.getAllCustomers()) {
            if (c.name == name) out.push_back(c);
        }
        return out;
    }
    // The order as it was pushed, by uuid (the last push of it).
    Json pushedOrder(const std::string& uuid) {
        Json found;
        for (const auto& request : pushes()) {
            Json order = request.json()["orders"][0];
            if (order["uuid"] == uuid) found = std::move(order);
        }
        return found;
    }
};

}  // namespace

TEST_F(TillCustomerPushTest,
       ACreditSaleToATillCustomerRaisesTheirBalanceAtTheBackOfficeAndTheTillKeepsTheirId) {
    const Customer salma = madeAtTill("Salma Idrissi", "0611223344");
    ASSERT_LT(salma.id, 0);
    sell("credit-1", 40, salma.id, 40);

    push();

    // Sent by name and phone, beside the keys an order has always carried.
    Json sent = pushedOrder("credit-1");
    EXPECT_FALSE(sent.contains("customer_id"));
    EXPECT_EQ(sent["customer_name"], "Salma Idrissi");
    EXPECT_EQ(sent["customer_phone"], "0611223344");
    EXPECT_EQ(sent["payment_method"], "credit");

    // The back office made the customer, owing the sale.
    auto made = serverCustomersNamed("Salma Idrissi");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["phone"], "0611223344");
    EXPECT_EQ(made[0]["balance"], 40.0);
    const std::int64_t serverId = made[0]["id"].get<std::int64_t>();
    EXPECT_EQ(server.shop().collection("orders").back()["customer_id"], serverId);

    // The till knows them by that id now: the same one row, balance kept, the order pointing at it.
    const auto here = tillCustomersNamed("Salma Idrissi");
    ASSERT_EQ(here.size(), 1u);
    EXPECT_EQ(here[0].id, serverId);
    EXPECT_EQ(here[0].phone, "0611223344");
    EXPECT_EQ(here[0].balance, 40.0);
    EXPECT_FALSE(customers.getCustomerById(salma.id));
    EXPECT_EQ(order("credit-1").status, Order::kSynced);
    EXPECT_EQ(order("credit-1").customerId, serverId);

    // The next customer made here takes a new id, never the one that went.
    const Customer next = madeAtTill("Nour", std::nullopt);
    EXPECT_LT(next.id, 0);
    EXPECT_NE(next.id, salma.id);
}

TEST_F(TillCustomerPushTest, ARetriedPushAfterALostReplyMakesNoSecondCustomerNorASecondCredit) {
    const Customer salma = madeAtTill("Salma Idrissi", "0611223344");
    sell("credit-1", 40, salma.id, 40);
    // The back office took the order (and made the customer); its answers, the HTTP client's own
    // second try included, never came back.
    server.script("POST", SyncRepositoryImpl::kPushPath, FakeReply::appliedThenDropped());
    EXPECT_THROW(push(), Exception);
    EXPECT_EQ(order("credit-1").status, Order::kPending);
    EXPECT_EQ(order("credit-1").customerId, salma.id);
    const std::size_t tries = pushes().size();

    server.clearScripts();
    push();

    EXPECT_EQ(pushes().size(), tries + 1);
    EXPECT_EQ(pushedOrder("credit-1")["customer_name"], "Salma Idrissi") << "still unknown here";
    auto made = serverCustomersNamed("Salma Idrissi");
    ASSERT_EQ(made.size(), 1u) << "the second push is answered from the order the server has";
    EXPECT_EQ(made[0]["balance"], 40.0) << "credited once";
    EXPECT_EQ(server.shop().collection("orders").size(), 1u);
    const auto here = tillCustomersNamed("Salma Idrissi");
    ASSERT_EQ(here.size(), 1u);
    EXPECT_EQ(here[0].id, made[0]["id"].get<std::int64_t>());
    EXPECT_EQ(here[0].balance, 40.0);
    EXPECT_EQ(order("credit-1").status, Order::kSynced);
}

// A customer without a phone, whom only this till can tell apart, sold to several times before the
// push: the back office makes them once, the orders after the first go up with their id, and so do
// the sales made afterwards, even from a record of them read before the push (the cart's customer).
TEST_F(TillCustomerPushTest, SeveralSalesBeforeThePushMakeOneCustomerAndLaterSalesUseTheirServerId) {
    const Customer karim = madeAtTill("Karim", std::nullopt);
    sell("other-1");  // goes alone first; the rest may go several at once
    sell("k-1", 10, karim.id, 10);
    sell("k-2", 20, karim.id, 20);
    sell("k-3", 5, karim.id);
    sell("other-2");

    push();

    auto made = serverCustomersNamed("Karim");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["balance"], 30.0);
    const std::int64_t serverId = made[0]["id"].get<std::int64_t>();
    EXPECT_EQ(pushedOrder("k-1")["customer_name"], "Karim");
    EXPECT_FALSE(pushedOrder("k-1").contains("customer_phone"));
    for (const char* uuid : {"k-2", "k-3"}) {
        SCOPED_TRACE(uuid);
        EXPECT_EQ(pushedOrder(uuid)["customer_id"], serverId);
        EXPECT_FALSE(pushedOrder(uuid).contains("customer_name"));
    }
    for (const char* uuid : {"k-1", "k-2", "k-3"}) EXPECT_EQ(order(uuid).customerId, serverId) << uuid;
    EXPECT_TRUE(orders->getPendingOrders().empty());

    sell("k-4", 7, karim.id, 7);  // the id the cart read before the push
    EXPECT_EQ(order("k-4").customerId, serverId);
    ASSERT_TRUE(customers.getCustomerById(serverId));
    EXPECT_EQ(customers.getCustomerById(serverId)->balance, 37.0);
    push();
    EXPECT_EQ(pushedOrder("k-4")["customer_id"], serverId);
    EXPECT_EQ(serverCustomersNamed("Karim")[0]["balance"], 37.0);
    EXPECT_EQ(serverCustomersNamed("Karim").size(), 1u);
}

// Another till made the same customer (same name and phone, written its own way) and this till has
// pulled them already: the push brings both together into one account, here as at the back office,
// and pulls after it keep one row under the server's id, owing what the back office says plus what
// this till has not sent yet.
TEST_F(TillCustomerPushTest, TheSameCustomerMadeAtTwoTillsIsOneAccountAndPullsKeepOneRow) {
    const std::int64_t otherTills = server.shop().nextId("customers");
    server.shop().insert("customers", Json{{"id", otherTills},
                                           {"name", "Salma Idrissi"},
                                           {"phone", "06 11 22 33 44"},
                                           {"email", nullptr},
                                           {"address", nullptr},
                                           {"city", nullptr},
                                           {"balance", 100.0}});
    const Customer salma = madeAtTill("salma idrissi", "0611223344");
    sell("credit-1", 40, salma.id, 40);
    pull();  // the other till's customer arrives beside this till's
    ASSERT_TRUE(customers.getCustomerById(otherTills));
    EXPECT_EQ(customers.getCustomerById(otherTills)->balance, 100.0);

    push();

    EXPECT_EQ(pushedOrder("credit-1")["customer_name"], "salma idrissi");
    EXPECT_EQ(server.shop().collection("customers").size(), static_cast<std::size_t>(otherTills));
    EXPECT_EQ(server.shop().find("customers", otherTills)->value("balance", 0.0), 140.0);
    EXPECT_FALSE(customers.getCustomerById(salma.id));
    ASSERT_TRUE(customers.getCustomerById(otherTills));
    EXPECT_EQ(customers.getCustomerById(otherTills)->balance, 140.0);
    EXPECT_EQ(order("credit-1").customerId, otherTills);

    // A sale not sent yet, then a full pull and a delta pull: still one row, with what is owed.
    sell("credit-2", 15, otherTills, 15);
    test::await(repo->syncCatalog({.full = true}));
    const auto afterFull = customers.getAllCustomers();
    EXPECT_EQ(std::count_if(afterFull.begin(), afterFull.end(),
                            [](const Customer& c) { return c.name.toCaseFolded() == "salma idrissi"; }),
              1);
    EXPECT_EQ(customers.getCustomerById(otherTills)->balance, 155.0);
    push();
    pull();  // a delta: the back office's account changed with the sale
    EXPECT_EQ(customers.getCustomerById(otherTills)->balance, 155.0);
    EXPECT_EQ(tillCustomersNamed("Salma Idrissi").size(), 1u);
    EXPECT_TRUE(tillCustomersNamed("salma idrissi").empty());
}
