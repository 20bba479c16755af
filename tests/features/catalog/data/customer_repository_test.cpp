/*
 * Runs CustomerRepositoryImpl on top of the StoreTest base and checks reading, balance changes,
 * text search and creation at the till. In both fixtures the repository is a member built during
 * construction, before SetUp seeds the rows, so what it takes from the base has to be ready by
 * then. The search fixture seeds its own larger set of customers, because the limit of 20 results
 * shows only when more rows match.
 */
#include <gtest/gtest.h>

#include "../../database/store_test_support.h"
#include "features/catalog/data/customer_repository_impl.h"

using namespace kv;

namespace {

class CustomerStoreTest : public kv::test::StoreTest {
protected:
    CustomerRepositoryImpl store{db};

    void SetUp() override {
        db->insertCatalog({}, {Json::parse(R"({"id": 7, "name": "Nadia", "phone": "0612", "balance": 40})")},
                          {}, Json::object());
        auto walkIn = db::CustomersCompanion::insert("Omar");
        walkIn.city = std::optional<std::string>("Fès");
        // The insert carries no id, so the one handed back is kept for the lookups in the tests.
        tillId = db->insertTillCustomer(walkIn);
    }

    std::int64_t tillId = 0;
};

TEST_F(CustomerStoreTest, CustomersReadBackFieldByField) {
    const auto all = store.getAllCustomers();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(store.getCustomerById(7),
              (Customer{.id = 7, .name = "Nadia", .phone = QString("0612"), .balance = 40}));
    // Fields not named here keep their defaults, so the expected record has no phone.
    EXPECT_EQ(store.getCustomerById(tillId),
              (Customer{.id = tillId, .name = "Omar", .city = QString("Fès")}));
    EXPECT_EQ(store.getCustomerById(8), std::nullopt);
}

TEST_F(CustomerStoreTest, UpdateBalanceSetsTheAmountAndNothingElse) {
    store.updateBalance(7, 120.5);
    store.updateBalance(12345, 9);  // no such customer: nothing happens
    EXPECT_EQ(store.getCustomerById(7),
              (Customer{.id = 7, .name = "Nadia", .phone = QString("0612"), .balance = 120.5}));
    EXPECT_EQ(store.getAllCustomers().size(), 2u);
}

class CustomerSearchTest : public kv::test::StoreTest {
protected:
    CustomerRepositoryImpl store{db};

    void SetUp() override {
        std::vector<Json> customers;
        // Thirty names contain "Client", ten more than a search may return.
        for (int i = 1; i <= 30; ++i) {
            customers.push_back(
                Json{{"id", i}, {"name", "Client " + std::to_string(i)}, {"phone", "0600"}, {"balance", 0}});
        }
        customers.push_back(
            Json{{"id", 40}, {"name", "100% Sure"}, {"email", "ab_c@x.test"}, {"balance", 0}});
        customers.push_back(Json{{"id", 41}, {"name", "Abxc"}, {"phone", "0611"}, {"balance", 0}});
        db->insertCatalog({}, customers, {}, Json::object());
    }
    std::vector<std::int64_t> customerIds(const QString& text) {
        std::vector<std::int64_t> out;
        for (const auto& c : store.searchCustomers(text)) out.push_back(c.id);
        return out;
    }
};

TEST_F(CustomerSearchTest, TextsAreLiteralAndAtMostTwentyCome) {
    EXPECT_EQ(store.searchCustomers("client").size(), 20u);
    EXPECT_EQ(store.searchCustomers("").size(), 20u);
    // As an unescaped LIKE wildcard, "%" would match every row instead of the one name that holds
    // the character.
    EXPECT_EQ(customerIds("%"), (std::vector<std::int64_t>{40}));
    EXPECT_EQ(customerIds("b_c"), (std::vector<std::int64_t>{40})) << "not Abxc";
    EXPECT_EQ(customerIds("0611"), (std::vector<std::int64_t>{41}));
    EXPECT_EQ(customerIds("X.TEST"), (std::vector<std::int64_t>{40}));
}

TEST_F(CustomerSearchTest, ACustomerMadeAtTheTillGetsItsOwnIdAndIsFoundAtOnce) {
    const Customer made = store.createCustomer(
        {.id = 99, .name = "Walk-in Wafa", .phone = QString("0700"), .city = QString("Rabat"), .balance = 5});
    // The id 99 passed in is not kept: the record comes back with a negative id.
    EXPECT_LT(made.id, 0) << "till customers never take a server customer's id";
    const auto found = store.searchCustomers("wafa");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (Customer{.id = made.id,
                                  .name = "Walk-in Wafa",
                                  .phone = QString("0700"),
                                  .city = QString("Rabat"),
                                  .balance = 5}));
}

}  // namespace
