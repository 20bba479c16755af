// A sale made at the till reaches the back office with the next order push, which stores it.
#include <gtest/gtest.h>

#include "../../../../sync/sync_test_support.h"
#include "features/catalog/data/catalog_queries.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"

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

}  // namespace
