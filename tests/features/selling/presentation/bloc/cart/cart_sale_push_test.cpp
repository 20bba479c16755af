// A sale made at the till reaches the back office with the next order push, which stores it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "../../../../sync/sync_test_support.h"
#include "core/config/money_format.h"
#include "core/errors/exceptions.h"
#include "features/catalog/data/catalog_queries.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/documents/domain/document_builders.h"
#include "features/documents/domain/document_context.h"
#include "features/documents/domain/sale_receipt_fields.h"
#include "features/orders/data/order_history.h"
#include "features/orders/presentation/logic/order_history_view.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/logic/payment_details.h"

using namespace kv;

namespace {

class CartSalePushTest : public test::SyncFixture {
protected:
    // The demo shop's products, once the catalogue is pulled.
    std::vector<Product> pulledProducts() {
        test::await(repo->syncCatalog());
        CatalogQueries catalogue(db, [] { return std::vector<ScaleProfile>{}; });
        std::vector<Product> products;
        auto watch = catalogue.watchProducts({}, [&](const ProductPage& page) { products = page.products; });
        return products;
    }
    // A cart over the terminal's order store.
    std::shared_ptr<CartBloc> storeCart() {
        return std::make_shared<CartBloc>(std::make_shared<RepositoryCartStore>(orders, nullptr));
    }
    // Pays the cart's amount in full by `method`, as the checkout records it.
    static void pay(CartBloc& cart, const char* method) {
        const PaymentResult paid{.method = method,
                                 .details = Json{{"paid", std::abs(cart.state().total)}, {"due", 0}}};
        cart.add(Checkout{method, paymentDetailsFor(paid, cart.state(), std::nullopt)});
    }
};

TEST_F(CartSalePushTest, ASaleOnCreditIsStoredPushedAndKeptByTheBackOffice) {
    const std::vector<Product> products = pulledProducts();
    ASSERT_GE(products.size(), 2u);
    CustomerRepositoryImpl customers(db);
    const Customer customer = customers.getAllCustomers().at(0);

    auto cart = storeCart();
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
    const std::vector<Product> products = pulledProducts();
    ASSERT_GE(products.size(), 1u);

    auto cart = storeCart();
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

// One line of a sale refunded from the history: the sale reads partly refunded and still offers a
// refund, which brings back only the rest; a line's quantity already given back cannot go back again
// (the order store refuses it, nothing is pushed); once every line went back, the sale offers
// nothing, and an edit of it, which would pay back again, is refused by the cart and by the store.
// The refunds go up as refunds always did.
TEST_F(CartSalePushTest, APartialRefundLeavesTheRestRefundableAndNothingIsPaidBackTwice) {
    const std::vector<Product> products = pulledProducts();
    ASSERT_GE(products.size(), 2u);

    auto cart = storeCart();
    std::vector<CartNotice> notices;
    auto listening = cart->notices().listen([&](const CartNotice& n) { notices.push_back(n); });
    const auto pay = [&](const char* method) { CartSalePushTest::pay(*cart, method); };
    cart->add(AddProduct{products[0], std::nullopt, 2, std::nullopt});
    cart->add(AddProduct{products[1], std::nullopt, 1, std::nullopt});
    const double saleTotal = cart->state().total;
    pay("cash");
    const Order sold = *cart->state().lastOrder;

    OrderHistory history(db);
    const auto opened = [&] { return test::await(history.open(*sold.id))->order; };
    const auto saleRow = [&] {
        for (const HistoryRow& r : test::await(history.page({})))
            if (r.order.id == *sold.id) return r.order;
        throw std::logic_error("the sale is not listed");
    };

    // The second line alone goes back.
    cart->add(LoadOrderForRefund{opened()});
    ASSERT_EQ(cart->state().items.size(), 2u);
    cart->add(RemoveItem{cart->state().items[0]});
    const double firstBack = -cart->state().total;
    pay("cash");
    ASSERT_EQ(cart->state().status, CartStatus::success);
    EXPECT_TRUE(saleRow().partlyRefunded);
    EXPECT_FALSE(saleRow().refunded);
    EXPECT_EQ(offersFor(saleRow()), (OrderOffers{.edit = true, .refund = true}));

    // Handed back again: only the first line, whole.
    cart->add(LoadOrderForRefund{opened()});
    ASSERT_EQ(cart->state().items.size(), 1u);
    EXPECT_EQ(cart->state().items[0].product.id, products[0].id);
    EXPECT_EQ(cart->state().items[0].quantity, -2);
    EXPECT_DOUBLE_EQ(-cart->state().total, saleTotal - firstBack);
    // One more than is left cannot go back: the store refuses the refund and keeps nothing of it.
    cart->add(UpdateQuantity{cart->state().items[0], -3});
    notices.clear();
    pay("cash");
    EXPECT_EQ(cart->state().status, CartStatus::failure);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, CartNotice::Kind::checkoutFailed);
    EXPECT_EQ(notices[0].message, "This refund gives back more than remains of the order.");
    cart->add(UpdateQuantity{cart->state().items[0], -2});
    pay("cash");
    ASSERT_EQ(cart->state().status, CartStatus::success);
    EXPECT_TRUE(saleRow().refunded);
    EXPECT_EQ(offersFor(saleRow()), OrderOffers{});

    // No edit pays back from a sale given back in full, through the cart or straight to the store.
    notices.clear();
    cart->add(LoadOrderForEdit{opened()});
    EXPECT_FALSE(cart->state().originalOrder);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, CartNotice::Kind::editRefused);
    Order edit = opened();
    edit.uuid = QStringLiteral("edit-after-refund");
    edit.items.pop_back();
    edit.total = edit.items[0].quantity * edit.items[0].price;
    edit.paymentDetails =
        Json{{"paid", edit.total - saleTotal}, {"original_order_id", *sold.id}, {"mode", "edit"}};
    EXPECT_THROW(orders->createOrder(edit, 0), Exception);

    test::await(repo->syncOrders());
    const auto& received = server.shop().collection("orders");
    ASSERT_EQ(received.size(), 3u);
    double back = 0;
    for (std::size_t i = 1; i < received.size(); ++i) {
        EXPECT_EQ(received[i]["payment_details"]["mode"], "refund");
        EXPECT_EQ(received[i]["payment_details"]["original_order_id"], *sold.id);
        back -= received[i]["total_amount"].get<double>();
    }
    EXPECT_DOUBLE_EQ(back, saleTotal);
    history.close();
}

// A weighed line given back in parts: each part pays back its share of what the line was paid, so
// however the parts' cents round, the refunds never pay back more than the line was paid, and the
// part that gives back the rest pays back the rest of it. The back office receives the same.
TEST_F(CartSalePushTest, AWeighedLineRefundedInPartsPaysBackWhatItWasPaid) {
    struct Case {
        const char* name;
        double pricePerKilo;
        double kilos;
        std::vector<double> parts;
        std::int64_t paidCents;
    };
    const Case cases[] = {
        {"parts that round up", 0.99, 1.5, {0.5, 0.5, 0.5}, 149},         // 1.485 sold, 0.495 a part
        {"parts that round down", 10.01, 0.75, {0.25, 0.25, 0.25}, 751},  // 7.5075 sold, 2.5025 a part
    };
    auto cart = storeCart();
    const auto pay = [&] { CartSalePushTest::pay(*cart, "cash"); };
    OrderHistory history(db);
    std::int64_t productId = 9000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Product olives{.id = ++productId,
                             .name = Json{{"en", "Olives"}},
                             .sku = QStringLiteral("OLV"),
                             .price = c.pricePerKilo,
                             .isWeighed = true};
        cart->add(AddProduct{olives, std::nullopt, c.kilos, std::nullopt});
        pay();
        ASSERT_EQ(cart->state().status, CartStatus::success);
        const Order sold = *cart->state().lastOrder;
        ASSERT_EQ(Money::fromDouble(sold.total), Money::fromCents(c.paidCents));

        Money back;
        for (const double part : c.parts) {
            cart->add(LoadOrderForRefund{test::await(history.open(*sold.id))->order});
            ASSERT_EQ(cart->state().items.size(), 1u);
            cart->add(UpdateQuantity{cart->state().items[0], -part});
            back -= Money::fromDouble(cart->state().total);
            ASSERT_EQ(cart->state().lineTotals.size(), 1u);
            EXPECT_EQ(cart->state().lineTotals[0], cart->state().total) << "the line shows what it pays back";
            EXPECT_LE(back, Money::fromCents(c.paidCents)) << "after the part of " << part;
            pay();
            ASSERT_EQ(cart->state().status, CartStatus::success);
        }
        EXPECT_EQ(back, Money::fromCents(c.paidCents));
    }

    test::await(repo->syncOrders());
    std::map<std::int64_t, Money> paidBack;  // by sale, as the back office received the refunds
    for (const Json& received : server.shop().collection("orders")) {
        if (received["payment_details"].value("mode", "") != "refund") continue;
        paidBack[received["payment_details"]["original_order_id"].get<std::int64_t>()] -=
            Money::fromDouble(received["total_amount"].get<double>());
    }
    ASSERT_EQ(paidBack.size(), std::size(cases));
    std::size_t i = 0;
    for (const auto& [sale, amount] : paidBack) EXPECT_EQ(amount, Money::fromCents(cases[i++].paidCents));
    history.close();
}

// The receipt of each part of a line given back in parts, and the history's detail of it, print what
// that part paid back: the middle part of 1.5 kg at 0.99 paid 1.49 pays back 0.49, not its unit
// price times its quantity (0.50), so the line agrees with the refund's own total to the cent.
TEST_F(CartSalePushTest, TheReceiptOfEachPartOfARefundPrintsWhatItPaidBack) {
    auto cart = storeCart();
    OrderHistory history(db);
    const Product olives{.id = 9100,
                         .name = Json{{"en", "Olives"}},
                         .sku = QStringLiteral("OLV"),
                         .price = 0.99,
                         .isWeighed = true};
    cart->add(AddProduct{olives, std::nullopt, 1.5, std::nullopt});
    pay(*cart, "cash");
    ASSERT_EQ(cart->state().status, CartStatus::success);
    const Order sold = *cart->state().lastOrder;
    EXPECT_EQ(saleLineTotal(sold.items[0]), "1.49") << "a sale's line prints as it always did";
    EXPECT_FALSE(sold.items[0].paidBack.has_value());

    const char* const parts[] = {"-0.50", "-0.49", "-0.50"};
    for (const char* part : parts) {
        SCOPED_TRACE(part);
        cart->add(LoadOrderForRefund{test::await(history.open(*sold.id))->order});
        ASSERT_EQ(cart->state().items.size(), 1u);
        cart->add(UpdateQuantity{cart->state().items[0], -0.5});
        pay(*cart, "cash");
        ASSERT_EQ(cart->state().status, CartStatus::success);
        const Order printed = *cart->state().lastOrder;  // what the print after the sale takes
        const Order reopened = test::await(history.open(*printed.id))->order;  // the history's detail
        for (const Order* refund : {&printed, &reopened}) {
            EXPECT_EQ(formatMoney(Money::fromDouble(refund->total)), part);
            EXPECT_EQ(saleLineTotal(refund->items[0]), part);
            EXPECT_EQ(historyLineAmount(refund->items[0]),
                      MoneyFormat::asPrinted()(Money::fromDouble(refund->total)));
        }
        const QString receipt = buildSaleReceiptText(DocumentContext(ReceiptSettings{}, "en"), reopened);
        EXPECT_TRUE(receipt.contains(QStringLiteral("-0.500 x     0.99    ") +
                                     QString::fromLatin1(part).rightJustified(10)))
            << receipt.toStdString();
    }
    history.close();
}

}  // namespace
