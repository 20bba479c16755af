/*
 * Stores two customers by two routes, a catalogue insert and a till insert, then checks what the
 * customer repository reads back and how far a balance update reaches. Setup runs before each
 * test, so both start from the same two rows.
 */
#include <gtest/gtest.h>

#include "features/pos/data/repositories/customer_repository_impl.h"
#include "store_test_support.h"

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
        // The insert chooses the id and returns it, so the tests compare with this value.
        tillId = db->insertTillCustomer(walkIn);
    }

    std::int64_t tillId = 0;
};

TEST_F(CustomerStoreTest, CustomersReadBackFieldByField) {
    const auto all = store.getAllCustomers();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(store.getCustomerById(7),
              (Customer{.id = 7, .name = "Nadia", .phone = QString("0612"), .balance = 40}));
    EXPECT_EQ(store.getCustomerById(tillId),
              (Customer{.id = tillId, .name = "Omar", .city = QString("Fès")}));
    // An unknown id reads as nullopt; the till customer did not simply take the number after 7.
    EXPECT_EQ(store.getCustomerById(8), std::nullopt);
}

TEST_F(CustomerStoreTest, UpdateBalanceSetsTheAmountAndNothingElse) {
    store.updateBalance(7, 120.5);
    store.updateBalance(12345, 9);  // no such customer: nothing happens
    // Comparing the whole record catches a change to any other field.
    EXPECT_EQ(store.getCustomerById(7),
              (Customer{.id = 7, .name = "Nadia", .phone = QString("0612"), .balance = 120.5}));
    EXPECT_EQ(store.getAllCustomers().size(), 2u);
}

}  // namespace
