// The terminal's cart saves a sale off the window's thread: while another connection (a catalogue
// pull) holds the database's write lock, the window goes on with its events, and the sale is stored
// once the lock is let go, however long past the window connection's own wait that is.
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <memory>

#include "features/database/pos_database.h"
#include "features/orders/data/order_reads.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/orders/data/order_saver.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "test_env.h"

using namespace kv;

namespace {

constexpr std::int64_t kCustomerId = 5;

class CartSaveOffWindow : public ::testing::Test {
protected:
    test::TempHome home;
    std::shared_ptr<PosDatabase> db = std::make_shared<PosDatabase>(home.path() + "/pos.sqlite");
    std::shared_ptr<OrderRepositoryImpl> orders = std::make_shared<OrderRepositoryImpl>(db);
    // The window connection waits 5 s for the lock; the saver as long as it is told.
    std::shared_ptr<CartBloc> cart = std::make_shared<CartBloc>(
        std::make_shared<RepositoryCartStore>(orders, nullptr, std::make_shared<OrderSaver>(db, 20'000)));

    void SetUp() override {
        auto row = db::CustomersCompanion::insert("Nadia");
        row.id = kCustomerId;
        row.balance = 100;
        db->customers().insert(row);
    }
    void addLines() {
        cart->add(AddProduct{Product{.id = 1, .name = Json{{"en", "Tea"}}, .price = 12, .taxRate = 20},
                             std::nullopt, 2, std::nullopt});
    }
    std::size_t storedOrders() { return order_reads::latest(db->connection(), 100).size(); }
};

// The lock is held here, on this (the window's) thread, and let go by a timer of its event loop:
// a save that waited on this thread would never let the timer fire and would fail after 5 s.
TEST_F(CartSaveOffWindow, ASaleWaitsForAPullsWriteLockOffTheWindowThreadAndIsStored) {
    sqlite3* pull = nullptr;
    ASSERT_EQ(sqlite3_open(db->path().toUtf8().constData(), &pull), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pull, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    int ordersAnnounced = 0, customersAnnounced = 0;
    auto listening = db->tableUpdates().listen([&](const db::TableSet& tables) {
        ordersAnnounced += tables.contains("orders") && tables.contains("order_items");
        customersAnnounced += tables.contains("customers");
    });
    bool released = false;
    QTimer::singleShot(std::chrono::milliseconds(5'600), [&] {
        sqlite3_exec(pull, "COMMIT", nullptr, nullptr, nullptr);
        released = true;
    });
    addLines();
    cart->add(SelectCustomer{Customer{.id = kCustomerId, .name = "Nadia", .balance = 100}});
    const double total = cart->state().total;
    const auto asked = std::chrono::steady_clock::now();
    cart->add(Checkout{"credit", Json{{"paid", 0.0}, {"due", total}}});
    // Back on the window's thread at once, the sale saving meanwhile.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500));
    EXPECT_EQ(cart->state().status, CartStatus::loading);

    ASSERT_TRUE(test::spinUntil([&] { return cart->state().status != CartStatus::loading; }, 15'000));
    EXPECT_TRUE(released) << "stored only once the lock was let go";
    ASSERT_EQ(cart->state().status, CartStatus::success);
    ASSERT_TRUE(cart->state().lastOrder && cart->state().lastOrder->id);
    const auto stored = order_reads::latest(db->connection(), 10);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, cart->state().lastOrder->id);
    EXPECT_EQ(stored[0].items.size(), 1u);
    EXPECT_DOUBLE_EQ(db->customers().select().at(0).balance, 100 + total);
    // The window's watchers hear of what the worker wrote.
    EXPECT_EQ(ordersAnnounced, 1);
    EXPECT_EQ(customersAnnounced, 1);
    sqlite3_close(pull);
}

// A save that fails on the worker fails the checkout on the window's thread, with nothing stored:
// a due owed by a customer who is not stored.
TEST_F(CartSaveOffWindow, AFailedSaveFailsTheCheckoutAndStoresNothing) {
    addLines();
    cart->add(SelectCustomer{Customer{.id = 77, .name = "Nobody"}});
    std::vector<CartNotice> notices;
    auto listening = cart->notices().listen([&](const CartNotice& n) { notices.push_back(n); });
    cart->add(Checkout{"credit", Json{{"paid", 0.0}, {"due", cart->state().total}}});
    ASSERT_TRUE(test::spinUntil([&] { return cart->state().status != CartStatus::loading; }));
    EXPECT_EQ(cart->state().status, CartStatus::failure);
    EXPECT_EQ(cart->state().items.size(), 1u) << "the lines stay for another try";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, CartNotice::Kind::checkoutFailed);
    EXPECT_EQ(storedOrders(), 0u);
}

}  // namespace
