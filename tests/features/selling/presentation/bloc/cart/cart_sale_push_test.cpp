// A sale made at the till reaches the back office with the next order push, which stores it.
#include <gtest/gtest.h>

#include "../../../../sync/sync_test_support.h"
#include "features/catalog/data/catalog_queries.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/orders/data/order_history.h"
#include "features/orders/presentation/logic/order_history_view.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/logic/payment_details.h"

using namespace kv;

namespace {

class CartSalePushTest : public test::SyncFixture {};

TEST_F(CartSalePushTest, ASaleOnCreditIsStoredPushedAndKeptByTheBackOffice) {
    test::await(repo->syncCatalog());
    CatalogQueries catalogue(db, [] { return std::vector<ScaleProfile>{}; });
    std::vector<Product> products;
    auto watch = catalogue.watchProducts({}, [&](const ProductPage& page) { products = page.products; });
    ASSERT_GE(products.size(), 2u);
    CustomerRepositoryImpl customers(db);
    const Customer customer = customers.getAllCustomers().at(0);

    auto cart = std::make_shared<CartBloc>(std::make_shared<RepositoryCartStore>(orders, nullptr));
    cart->add(AddProduct{products[0], std::nullopt, 2, std::nullopt});
    cart->add(AddProduct{products[1], std::nullopt, 1, std::nullopt});
    cart->add(SelectCustomer{customer});
    const double total = cart->state().total;
    Json details = Json::object();
    details["paid"] = 0.0;
    details["due"] = total;
    cart->add(Checkout{"credit", details});
    ASSERT_EQ(cart->state().status, CartStatus::success);
    const Order sold = *cart->state().lastOrder;
    // The published sale is the stored one, under its local id.
    ASSERT_TRUE(sold.id);
    EXPECT_EQ(sold.id, order(sold.uuid).id);
    EXPECT_DOUBLE_EQ(customers.getCustomerById(customer.id)->balance, customer.balance + total);

    test::await(repo->syncOrders());

    const Order stored = order(sold.uuid);
    EXPECT_EQ(stored.status, Order::kSynced);
    ASSERT_TRUE(stored.reference);
    const auto& received = server.shop().collection("orders");
    ASSERT_EQ(received.size(), 1u);
    const Json& kept = received[0];
    EXPECT_EQ(kept["uuid"], sold.uuid.toStdString());
    EXPECT_EQ(kept["reference"], stored.reference->toStdString());
    EXPECT_EQ(kept["total_amount"].get<double>(), total);
    ASSERT_EQ(kept["items"].size(), 2u);
    EXPECT_EQ(kept["items"][0]["product_id"], products[0].id);
    EXPECT_EQ(kept["items"][0]["quantity"].get<double>(), 2.0);
}

// A sale opened in the order history and handed back for a refund: the refund goes out with the
// next push as a refund order naming the sale; the history then marks the sale refunded and offers
// no second refund, and the cart refuses one all the same.
TEST_F(CartSalePushTest, ARefundFromTheHistoryIsPushedAndASecondOneIsRefused) {
    test::await(repo->syncCatalog());
    CatalogQueries catalogue(db, [] { return std::vector<ScaleProfile>{}; });
    std::vector<Product> products;
    auto watch = catalogue.watchProducts({}, [&](const ProductPage& page) { products = page.products; });
    ASSERT_GE(products.size(), 1u);

    auto cart = std::make_shared<CartBloc>(std::make_shared<RepositoryCartStore>(orders, nullptr));
    std::vector<CartNotice> notices;
    auto listening = cart->notices().listen([&](const CartNotice& n) { notices.push_back(n); });
    cart->add(AddProduct{products[0], std::nullopt, 3, std::nullopt});
    const double total = cart->state().total;
    cart->add(Checkout{"cash", Json{{"paid", total}, {"due", 0}, {"tendered", total}}});
    const Order sold = *cart->state().lastOrder;
    test::await(repo->syncOrders());

    OrderHistory history(db);
    const auto rows = test::await(history.page({}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(offersFor(rows[0].order), (OrderOffers{.edit = true, .refund = true}));
    const auto opened = test::await(history.open(*sold.id));
    ASSERT_TRUE(opened);
    const OrderActionResult handedBack{.type = OrderActionType::refund, .order = opened->order};

    cart->add(LoadOrderForRefund{handedBack.order});
    ASSERT_TRUE(cart->state().isRefund);
    const PaymentResult paid{.method = "cash", .details = Json{{"paid", cart->state().total}, {"due", 0}}};
    cart->add(Checkout{"cash", paymentDetailsFor(paid, cart->state(), std::nullopt)});
    ASSERT_EQ(cart->state().status, CartStatus::success);
    const Order refund = *cart->state().lastOrder;
    test::await(repo->syncOrders());

    const auto& received = server.shop().collection("orders");
    ASSERT_EQ(received.size(), 2u);
    const Json& kept = received[1];
    EXPECT_EQ(kept["uuid"], refund.uuid.toStdString());
    EXPECT_EQ(kept["total_amount"].get<double>(), -total);
    EXPECT_EQ(kept["payment_details"]["mode"], "refund");
    EXPECT_EQ(kept["payment_details"]["original_order_id"], *sold.id);
    EXPECT_EQ(order(refund.uuid).status, Order::kSynced);

    // The history now shows the sale refunded and the refund as one: neither is refunded again.
    const auto after = test::await(history.page({}));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].order.refundOf, sold.id);
    EXPECT_EQ(offersFor(after[0].order), OrderOffers{});
    EXPECT_TRUE(after[1].order.refunded);
    EXPECT_FALSE(offersFor(after[1].order).refund);

    // Handed back once more all the same, the cart refuses it and nothing more is pushed.
    notices.clear();
    cart->add(LoadOrderForRefund{handedBack.order});
    EXPECT_FALSE(cart->state().isRefund);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, CartNotice::Kind::refundRefused);
    test::await(repo->syncOrders());
    EXPECT_EQ(server.shop().collection("orders").size(), 2u);
    history.close();
}

}  // namespace
