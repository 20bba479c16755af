/*
 * Sends events to the cart's state machine and checks the states and notices it publishes and the
 * orders it hands to a scripted store. That store can be given a catalogue, refunds, standings and
 * errors, and its gate holds a save back so that events can arrive in the middle of it. The
 * fixture records states and notices in the order they come. Most tests look at the result right
 * after sending an event, which works because the event has been handled by the time the call
 * returns, the save included when the gate is open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../../../../records/record_printers.h"
#include "core/util/number_format.h"
#include "fake_clock.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "scripted_cart_store.h"

using namespace kv;

namespace {

// Prices include tax, so a price of 12 at the default 20 % holds 10 net and 2 tax.
Product product(std::int64_t id, double price, double taxRate = 20, bool weighed = false) {
    return Product{.id = id,
                   .name = Json{{"en", "Product " + std::to_string(id)}, {"fr", "Produit"}},
                   .sku = QStringLiteral("SKU-%1").arg(id),
                   .price = price,
                   .taxRate = taxRate,
                   .isWeighed = weighed};
}

// A variant has a price of its own but is given no tax rate: its lines use the product's.
ProductVariant variant(std::int64_t id, std::int64_t productId, double price) {
    return ProductVariant{
        .id = id, .productId = productId, .sku = QStringLiteral("V-%1").arg(id), .price = price};
}

Customer customer(std::int64_t id, double balance) {
    return Customer{.id = id, .name = QStringLiteral("Customer %1").arg(id), .balance = balance};
}

// The total is taken as given and not added up from the lines, so a test can load an order whose
// total differs from its lines. The default status is the one a paid checkout stores.
Order pastOrder(std::int64_t id, std::vector<OrderItem> items, double total, int status = Order::kPending) {
    return Order{.id = id,
                 .uuid = QStringLiteral("past-%1").arg(id),
                 .total = total,
                 .status = status,
                 .items = std::move(items)};
}

// The tax is per unit and worked out on the price as it stands, price x rate / 100, as checkout
// stores it: 2.8 on a price of 14 means 20 %.
OrderItem orderLine(std::int64_t productId, double quantity, double price, double tax,
                    std::optional<std::int64_t> variantId = std::nullopt) {
    return OrderItem{.id = 1,
                     .productId = productId,
                     .variantId = variantId,
                     .productName = QStringLiteral("Sold %1").arg(productId),
                     .quantity = quantity,
                     .price = price,
                     .tax = tax};
}

// Both amounts are doubles, so 12 is written as 12.0, and paid is set before due; the text
// comparisons further down depend on both.
Json details(double paid, double due) {
    Json d = Json::object();
    d["paid"] = paid;
    d["due"] = due;
    return d;
}

class CartBlocTest : public ::testing::Test {
protected:
    std::shared_ptr<test::ScriptedCartStore> store = std::make_shared<test::ScriptedCartStore>();
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    // Shared, because a save under way keeps the machine alive after the test has let go of it.
    std::shared_ptr<CartBloc> bloc = std::make_shared<CartBloc>(store, clock);
    std::vector<CartState> states;
    std::vector<CartNotice> notices;
    // Listening does not replay the current state, so the list stays empty until something
    // changes. The subscriptions are declared after the lists they write to and are therefore
    // destroyed before them.
    Subscription statesSub = bloc->listen([this](const CartState& s) { states.push_back(s); });
    Subscription noticesSub = bloc->notices().listen([this](const CartNotice& n) { notices.push_back(n); });

    const CartState& state() const { return bloc->state(); }
    // Leaving the price out means the list price. Giving one makes the line an override, even when
    // the figure equals the list price.
    void add(const Product& p, double quantity = 1, std::optional<ProductVariant> v = std::nullopt,
             std::optional<double> price = std::nullopt) {
        bloc->add(AddProduct{p, std::move(v), quantity, price});
    }
};

// --- Totals: every amount in cents, line by line as the receipt prints it --------------------------

TEST_F(CartBlocTest, TotalsAreTaxInclusiveAndInCents) {
    struct Line {
        double price, quantity, taxRate;
        bool weighed;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        double total, subtotal, tax;
    };
    // 8.99 x 1.234 = 11.09366 gives 11.09, and 3.49 x 0.567 = 1.97883 gives 1.98, together 13.07;
    // without the 20 % that is 10.89, leaving 2.18 of tax. With two rates, 24 / 1.2 + 11 / 1.1 =
    // 20 + 10 = 30.
    const Case cases[] = {
        {"one line at 20 %", {{12.00, 1, 20, false}}, 12.00, 10.00, 2.00},
        {"a weighed line", {{8.99, 1.234, 0, true}}, 11.09, 11.09, 0.00},
        {"weighed lines at 20 %", {{8.99, 1.234, 20, true}, {3.49, 0.567, 20, true}}, 13.07, 10.89, 2.18},
        // 0.125 prints as 0.13 on each line: the total is what the lines add up to on the receipt.
        {"each line rounded as printed", {{0.125, 1, 0, false}, {0.125, 1, 0, false}}, 0.26, 0.26, 0.00},
        {"two rates", {{12.00, 2, 20, false}, {11.00, 1, 10, false}}, 35.00, 30.00, 5.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bloc->add(ClearCart{});
        std::int64_t id = 1;
        // A new id for each line keeps equal lines from merging. Merged, the two of 0.125 would
        // make 0.25, not the 0.26 the receipt adds up to.
        for (const auto& l : c.lines) add(product(id++, l.price, l.taxRate, l.weighed), l.quantity);
        EXPECT_DOUBLE_EQ(state().total, c.total);
        // Subtotal and tax may each be a cent away from the table's figure, but together they must
        // give the total exactly.
        EXPECT_NEAR(state().subtotal, c.subtotal, 0.011);
        EXPECT_DOUBLE_EQ(state().total, roundToCents(state().subtotal + state().taxTotal));
        EXPECT_NEAR(state().taxTotal, c.tax, 0.011);
        EXPECT_EQ(state().status, CartStatus::initial);
    }
}

TEST_F(CartBlocTest, TheStoredLineKeepsTheRateAppliedToItsUnitPrice) {
    add(product(1, 12.00, 20));
    bloc->add(Checkout{"card", details(12, 0)});
    ASSERT_EQ(store->saved.size(), 1u);
    const Order& order = store->saved[0].order;
    EXPECT_EQ(order.total, 12.00);
    EXPECT_EQ(order.subtotal, 10.00);
    EXPECT_EQ(order.taxTotal, 2.00);
    ASSERT_EQ(order.items.size(), 1u);
    // Not the order's 2.00: the line stores 12.00 x 20 / 100, from which the rate can be found
    // again, while the order's tax is the part contained in the price, 12.00 - 12.00 / 1.2.
    EXPECT_DOUBLE_EQ(order.items[0].tax, 2.40);
    EXPECT_EQ(order.items[0].productName, "Product 1");
    // The line's id is set to 0, not left empty.
    EXPECT_EQ(order.items[0].id, std::optional<std::int64_t>(0));
}

// --- Lines ------------------------------------------------------------------------------------------

TEST_F(CartBlocTest, LinesMergeOnlyWhenProductVariantAndUnitPriceAgree) {
    const Product shirt = product(1, 10);
    const ProductVariant red = variant(11, 1, 12);
    struct Case {
        const char* name;
        std::vector<AddProduct> adds;
        std::vector<std::pair<double, double>> lines;  // quantity, unit price
    };
    // Each add gives product, variant, quantity and override price. Only adds without an override
    // merge, and only into a line that has none: two overrides of 10.0 stay two lines, although
    // every figure on them is the same.
    const Case cases[] = {
        {"same product twice", {{shirt, {}, 1, {}}, {shirt, {}, 2, {}}}, {{3, 10}}},
        {"same variant twice", {{shirt, red, 1, {}}, {shirt, red, 1, {}}}, {{2, 12}}},
        {"with and without a variant", {{shirt, {}, 1, {}}, {shirt, red, 1, {}}}, {{1, 10}, {1, 12}}},
        {"an override price keeps its own line",
         {{shirt, {}, 1, {}}, {shirt, {}, 1, 7.5}},
         {{1, 10}, {1, 7.5}}},
        {"even at the list price", {{shirt, {}, 1, 10.0}, {shirt, {}, 1, 10.0}}, {{1, 10}, {1, 10}}},
        {"a plain add after an override at the same price",
         {{shirt, {}, 1, 10.0}, {shirt, {}, 1, {}}},
         {{1, 10}, {1, 10}}},
        {"a plain add goes to the plain line, not the override's",
         {{shirt, {}, 1, {}}, {shirt, {}, 1, 10.0}, {shirt, {}, 2, {}}},
         {{3, 10}, {1, 10}}},
        {"a variant at an override price takes the product's rate", {{shirt, red, 1, 9.0}}, {{1, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bloc->add(ClearCart{});
        for (const auto& a : c.adds) bloc->add(a);
        ASSERT_EQ(state().items.size(), c.lines.size());
        // Lines keep the order in which they were first added; merging changes a quantity but
        // moves nothing.
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(state().items[i].quantity, c.lines[i].first);
            EXPECT_EQ(state().items[i].price, c.lines[i].second);
            // The variant lines carry 20 as well, whether at their own price or at an override.
            EXPECT_EQ(state().items[i].taxRate, 20);
        }
    }
}

TEST_F(CartBlocTest, AnEditedPriceSeparatesTheLineFromLaterAdds) {
    const Product tea = product(1, 10);
    add(tea);
    // An empty quantity leaves the quantity as it is and changes the price alone.
    bloc->add(UpdateItem{state().items[0], std::nullopt, 8});
    add(tea);
    ASSERT_EQ(state().items.size(), 2u);
    EXPECT_EQ(state().items[0].price, 8);
    EXPECT_EQ(state().items[1].price, 10);
    // 8 for the edited line and 10 for the new one; had the second add joined the first line, the
    // total would be 16.
    EXPECT_EQ(state().total, 18);
}

TEST_F(CartBlocTest, QuantityChangesAndRemovals) {
    const Product tea = product(1, 10);
    add(tea, 2);
    // A copy, still with quantity 2 after the cart's line has changed. An event names its line by
    // value, so this copy stops matching once the quantity is 5.
    const CartItem line = state().items[0];

    bloc->add(UpdateQuantity{line, 5});
    EXPECT_EQ(state().items[0].quantity, 5);
    EXPECT_EQ(state().total, 50);

    // A line that is not in the cart (the old one) changes nothing.
    const std::size_t published = states.size();
    bloc->add(UpdateQuantity{line, 3});
    bloc->add(UpdateItem{line, 4.0, 9});
    // No new state at all: a stale event does not even publish the same cart again.
    EXPECT_EQ(states.size(), published);

    bloc->add(UpdateItem{state().items[0], std::nullopt, 9});
    EXPECT_EQ(state().items[0].quantity, 5);
    EXPECT_EQ(state().items[0].price, 9);

    // A quantity of 0 removes the line, whatever price comes with it.
    bloc->add(UpdateItem{state().items[0], 0.0, 9});
    EXPECT_TRUE(state().items.empty());

    add(tea);
    // In a sale a negative quantity removes the line too; it does not turn it into a return.
    bloc->add(UpdateQuantity{state().items[0], -1});
    EXPECT_TRUE(state().items.empty());
    EXPECT_EQ(state().total, 0);
}

// --- Edits and refunds --------------------------------------------------------------------------------

TEST_F(CartBlocTest, AnEditShowsTheDifferenceAndARefundIsNegative) {
    bloc->add(LoadOrderForEdit{pastOrder(7, {orderLine(1, 1, 50, 10)}, 50)});
    EXPECT_FALSE(state().isRefund);
    EXPECT_EQ(state().difference, 0);
    // The difference is the new total less the order's: 65 - 50 = 15 still to be paid.
    bloc->add(UpdateItem{state().items[0], std::nullopt, 65});
    EXPECT_EQ(state().total, 65);
    EXPECT_EQ(state().difference, 15);

    // Takes the place of the edit in the cart. Quantities change sign and prices do not: -2 x 10 =
    // -20.
    bloc->add(LoadOrderForRefund{pastOrder(8, {orderLine(2, 2, 10, 0)}, 20)});
    EXPECT_TRUE(state().isRefund);
    ASSERT_EQ(state().items.size(), 1u);
    EXPECT_EQ(state().items[0].quantity, -2);
    EXPECT_EQ(state().total, -20);
    EXPECT_EQ(state().originalOrder->id, std::optional<std::int64_t>(8));

    // A refund line goes when nothing is returned any more.
    bloc->add(UpdateQuantity{state().items[0], -1});
    EXPECT_EQ(state().items[0].quantity, -1);
    bloc->add(UpdateQuantity{state().items[0], 0});
    EXPECT_TRUE(state().items.empty());
}

TEST_F(CartBlocTest, LoadedLinesComeBackWithTheirCatalogueProduct) {
    Product shirt = product(1, 12, 20);
    // An order line has no minimum or wholesale price, so finding these on the loaded item shows
    // that the product came from the catalogue and was not rebuilt.
    shirt.minPrice = 9;
    shirt.wholesalePrice = 10;
    shirt.variants = {variant(11, 1, 12), variant(12, 1, 14)};
    Product apples = product(2, 8.99, 0, true);
    // Only products 1 and 2 exist; the lines for 3, 4 and 5 below have to be rebuilt.
    store->catalogue = {shirt, apples};

    bloc->add(LoadOrderForEdit{
        pastOrder(7,
                  {orderLine(1, 1, 14, 2.8, 12), orderLine(2, 1.5, 8.99, 0), orderLine(3, 0.75, 4, 0),
                   orderLine(4, 2, 5, 0, 44), orderLine(5, 1, 0, 0)},
                  40)});
    const auto& items = state().items;
    ASSERT_EQ(items.size(), 5u);
    // Found in the catalogue: the product as stored, the variant of the line.
    EXPECT_EQ(items[0].product, shirt);
    ASSERT_TRUE(items[0].variant);
    EXPECT_EQ(items[0].variant->id, 12);
    // The price is the one the line was sold at, and 2.8 of tax on 14 makes 20 %.
    EXPECT_EQ(items[0].price, 14);
    EXPECT_DOUBLE_EQ(items[0].taxRate, 20);
    EXPECT_TRUE(items[1].product.isWeighed);
    // Gone from the catalogue: rebuilt from the line; a fraction means a weighed product; the
    // variant id is kept.
    EXPECT_EQ(items[2].product.name, (Json{{"en", "Sold 3"}}));
    EXPECT_EQ(items[2].product.sku, "UNKNOWN");
    // 0.75 of a piece can only be a weight, whereas the next line's quantity of 2 is taken as
    // pieces.
    EXPECT_TRUE(items[2].product.isWeighed);
    EXPECT_FALSE(items[3].product.isWeighed);
    ASSERT_TRUE(items[3].variant);
    EXPECT_EQ(items[3].variant->id, 44);
    // The rate is tax over price, which has no value for a price of 0, so 0 is used.
    EXPECT_EQ(items[4].taxRate, 0);  // price 0

    // Paid again, the lines keep their variant ids.
    bloc->add(Checkout{"card", details(0, 0)});
    ASSERT_EQ(store->saved.size(), 1u);
    EXPECT_EQ(store->saved[0].order.items[0].variantId, std::optional<std::int64_t>(12));
    EXPECT_EQ(store->saved[0].order.items[3].variantId, std::optional<std::int64_t>(44));
}

TEST_F(CartBlocTest, ACatalogueThatCannotBeReadStillLoadsTheLines) {
    store->lookupError = "database locked";
    bloc->add(LoadOrderForEdit{pastOrder(7, {orderLine(1, 1, 14, 2.8)}, 14)});
    ASSERT_EQ(state().items.size(), 1u);
    // A lookup that fails is treated like a product that is gone: the line is rebuilt and can
    // still be sold. Compare the refund check further down, where a failed read stops the load.
    EXPECT_EQ(state().items[0].product.sku, "UNKNOWN");
}

TEST_F(CartBlocTest, ARefundOfAHeldTicketOrOfARefundedOrderIsRefused) {
    add(product(1, 10));
    // A sale is in progress; a refused load must leave it exactly as it was.
    const CartState before = state();
    store->refunded = {9};

    bloc->add(LoadOrderForRefund{pastOrder(5, {orderLine(2, 1, 10, 0)}, 10, Order::kHeld)});
    bloc->add(LoadOrderForRefund{pastOrder(9, {orderLine(2, 1, 10, 0)}, 10)});
    EXPECT_EQ(state(), before);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].kind, CartNotice::Kind::refundRefused);
    EXPECT_EQ(notices[0].message, "A held ticket cannot be refunded.");
    EXPECT_EQ(notices[1].message, "This order has already been refunded.");

    // Order 10 is neither held nor refunded, so this one loads and takes the place of the sale in
    // the cart.
    bloc->add(LoadOrderForRefund{pastOrder(10, {orderLine(2, 1, 10, 0)}, 10)});
    EXPECT_TRUE(state().isRefund);
}

// A sale refunded in full has nothing left: an edit of it, which would pay back again, is refused as
// a second refund is; so is any refund or edit of a sale an edit replaced (its edit is the sale now).
TEST_F(CartBlocTest, AnEditOfARefundedOrReplacedSaleIsRefused) {
    add(product(1, 10));
    const CartState before = state();
    store->refunded = {9};
    // Nothing was returned from order 11, yet it cannot be used again: being replaced by order 12
    // is enough to refuse both an edit and a refund.
    store->standings[11] = OrderStanding{.returned = {0}, .editedBy = 12};

    bloc->add(LoadOrderForEdit{pastOrder(9, {orderLine(2, 1, 20.5, 0)}, 20.5)});
    bloc->add(LoadOrderForEdit{pastOrder(11, {orderLine(2, 1, 10, 0)}, 10)});
    bloc->add(LoadOrderForRefund{pastOrder(11, {orderLine(2, 1, 10, 0)}, 10)});
    bloc->add(LoadOrderForEdit{pastOrder(5, {orderLine(2, 1, 10, 0)}, 10, Order::kHeld)});
    EXPECT_EQ(state(), before);
    ASSERT_EQ(notices.size(), 4u);
    // The kind tells which action was refused, the message why: the same reason comes back under
    // both kinds for order 11.
    EXPECT_EQ(notices[0].kind, CartNotice::Kind::editRefused);
    EXPECT_EQ(notices[0].message, "This order has been refunded in full: there is nothing left to edit.");
    const QString replaced = "This order was replaced by its edit: refund or edit the edited order.";
    EXPECT_EQ(notices[1].message, replaced);
    EXPECT_EQ(notices[2].kind, CartNotice::Kind::refundRefused);
    EXPECT_EQ(notices[2].message, replaced);
    EXPECT_EQ(notices[3].message, "A held ticket cannot be edited.");

    // What stands of an order cannot be read: nothing is loaded.
    store->standingError = "database locked";
    // Order 10 has no refund or edit recorded, but that cannot be known while the read fails.
    // Loading it anyway could pay the same money back twice, so it is refused and the store's
    // error is passed on in the message.
    bloc->add(LoadOrderForRefund{pastOrder(10, {orderLine(2, 1, 10, 0)}, 10)});
    EXPECT_EQ(state(), before);
    ASSERT_EQ(notices.size(), 5u);
    EXPECT_EQ(notices[4].message, "Could not check the order's refunds: database locked");
}

// A partly refunded sale comes back as it stands: a refund offers only what is left of each line
// (a line given back in full not at all), and an edit starts from what is left, so its difference,
// what it pays or pays back, is counted from there.
TEST_F(CartBlocTest, APartlyRefundedSaleLoadsWhatIsLeftOfIt) {
    const Order sale =
        pastOrder(7, {orderLine(1, 2, 10, 0), orderLine(2, 1, 5, 0), orderLine(3, 1, 2, 0)}, 27);
    // The returned quantities go by line position: one of the two pieces of the first line, none
    // of the second, the whole third line. That is 10 + 2 = 12.00 paid back, which leaves 27 - 12
    // = 15.
    store->standings[7] = OrderStanding{.returned = {1, 0, 1},
                                        .refundedTotal = Money::fromCents(1200),
                                        .refundedSubtotal = Money::fromCents(1200)};

    bloc->add(LoadOrderForRefund{sale});
    ASSERT_TRUE(state().isRefund);
    ASSERT_EQ(state().items.size(), 2u);
    EXPECT_EQ(state().items[0].product.id, 1);
    EXPECT_EQ(state().items[0].quantity, -1);
    EXPECT_EQ(state().items[1].product.id, 2);
    EXPECT_EQ(state().items[1].quantity, -1);
    // One piece at 10 and one at 5 are left to give back.
    EXPECT_EQ(state().total, -15);
    EXPECT_EQ(state().originalOrder->id, 7);
    // The order kept beside the cart carries the reduced total too, since differences are counted
    // from it.
    EXPECT_EQ(state().originalOrder->total, 15);

    // Loading the same sale again starts from the order and its standing, not from the refund
    // lines now in the cart.
    bloc->add(LoadOrderForEdit{sale});
    ASSERT_FALSE(state().isRefund);
    ASSERT_EQ(state().items.size(), 2u);
    EXPECT_EQ(state().items[0].quantity, 1);
    EXPECT_EQ(state().difference, 0);
    bloc->add(RemoveItem{state().items[1]});
    EXPECT_EQ(state().total, 10);
    // The line of 5 is gone: 10 - 15 = -5 to pay back.
    EXPECT_EQ(state().difference, -5);  // not -17 from the 27.00 once sold
    // A negative amount paid is money handed back to the customer.
    bloc->add(Checkout{"cash", details(-5, 0)});
    ASSERT_EQ(store->saved.size(), 1u);
    // The order is stored with what the sale is now worth, not with the 5 that changed hands.
    EXPECT_EQ(store->saved[0].order.total, 10);
}

// A held ticket keeps only lines: a refund or an edit held would come back as a plain sale, one that
// pays money back naming no sale (held again and again, as often as the sale is loaded). It is not
// held; the cart stays as it was, to be paid or cleared.
TEST_F(CartBlocTest, ARefundOrAnEditIsNotHeld) {
    for (const bool refund : {true, false}) {
        SCOPED_TRACE(refund ? "refund" : "edit");
        // Both rounds share the list, so it is emptied for the count below. The cart needs no
        // clearing, as the load replaces it.
        notices.clear();
        const Order sale = pastOrder(8, {orderLine(1, 2, 10, 0)}, 20);
        if (refund) {
            bloc->add(LoadOrderForRefund{sale});
        } else {
            bloc->add(LoadOrderForEdit{sale});
        }
        const CartState loaded = state();
        bloc->add(HoldOrder{});
        // Counts saves begun, not only those completed: the refusal comes before the store is
        // touched.
        EXPECT_EQ(store->savesStarted, 0);
        EXPECT_EQ(state(), loaded);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, CartNotice::Kind::holdRefused);
        EXPECT_EQ(notices[0].message, "A refund or an edit cannot be held: pay it or clear the cart.");
    }
}

// --- Checkout -----------------------------------------------------------------------------------------

TEST_F(CartBlocTest, ACheckoutStoresTheOrderAndStartsANewSale) {
    bloc->add(SelectCustomer{customer(3, 100)});
    add(product(1, 30));
    Json paid = details(0, 30);
    // A field the cart itself has no use for. It must reach the order unchanged, with the fields
    // in the same order, as the comparison of the two texts checks.
    paid["cashier"] = "Sara";
    bloc->add(Checkout{"credit", paid});

    ASSERT_EQ(store->saved.size(), 1u);
    const Order& order = store->saved[0].order;
    EXPECT_EQ(order.paymentMethod, "credit");
    EXPECT_EQ(order.paymentDetails->dump(), paid.dump());
    EXPECT_EQ(order.customerId, std::optional<std::int64_t>(3));
    EXPECT_EQ(order.status, Order::kPending);
    // 32 hexadecimal digits and 4 hyphens, in lower case.
    EXPECT_EQ(order.uuid.size(), 36);
    EXPECT_EQ(order.uuid, order.uuid.toLower());
    EXPECT_EQ(order.createdAt, clock->now().toLocalTime());
    // The unpaid 30 is added to what the customer owes.
    EXPECT_EQ(store->saved[0].balanceChange, 30);

    // The states: loading, then the new sale carrying the stored order with the local id the store
    // gave it (the number its receipts print).
    Order stored = order;
    // The first id the scripted store gives out. The order handed to it does not carry the id yet,
    // so the test fills it in before comparing.
    stored.id = 101;
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2].status, CartStatus::loading);
    // Compares the whole state, so the lines, the customer and the totals must all be back at
    // their defaults as well.
    EXPECT_EQ(state(), (CartState{.status = CartStatus::success, .lastOrder = stored}));

    // The next change drops the last order; clearing keeps it.
    bloc->add(ClearCart{});
    // After a sale, clearing resets the status but leaves the last order available, unlike a
    // change to the new cart.
    EXPECT_EQ(state().lastOrder, stored);
    EXPECT_EQ(state().status, CartStatus::initial);
}

TEST_F(CartBlocTest, SelectingACustomerAfterASaleDropsTheLastOrder) {
    add(product(1, 10));
    bloc->add(Checkout{"card", details(10, 0)});
    ASSERT_TRUE(state().lastOrder);
    // Choosing a customer already belongs to the next sale, so it takes the success status away
    // too.
    bloc->add(SelectCustomer{customer(3, 0)});
    EXPECT_EQ(state().status, CartStatus::initial);
    EXPECT_FALSE(state().lastOrder);
    EXPECT_EQ(state().customer, customer(3, 0));
}

TEST_F(CartBlocTest, TheBalanceChangeFollowsTheModeAndTheDue) {
    struct Case {
        const char* name;
        std::optional<Customer> who;
        std::function<void()> load;
        Json details;
        double change;
    };
    // The change is the amount due, not the cart's total: the first case owes 30 on a cart of 12.
    // A refund turns the sign, so 24 due lowers the balance by 24. An edit uses the due as it is:
    // its lines make 24 against an order of 36, and -12 goes through unchanged.
    const Case cases[] = {
        {"a sale left partly unpaid", customer(3, 100), [] {}, details(0, 30), 30},
        {"a sale paid in full", customer(3, 100), [] {}, details(12, 0), 0},
        {"no customer", std::nullopt, [] {}, details(12, 0), 0},
        {"a refund settled on the account", customer(3, 100),
         [this] { bloc->add(LoadOrderForRefund{pastOrder(8, {orderLine(1, 2, 12, 0)}, 24)}); },
         details(0, 24), -24},
        {"an edit lowered on credit", customer(3, 100),
         [this] { bloc->add(LoadOrderForEdit{pastOrder(8, {orderLine(1, 2, 12, 0)}, 36)}); }, details(0, -12),
         -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->saved.clear();
        bloc->add(ClearCart{});
        c.load();
        // The refund and the edit bring lines of their own; the other cases need one, as an empty
        // cart would not be saved.
        if (state().items.empty()) add(product(1, 12));
        if (c.who) bloc->add(SelectCustomer{*c.who});
        bloc->add(Checkout{"credit", c.details});
        ASSERT_EQ(store->saved.size(), 1u);
        EXPECT_EQ(store->saved[0].balanceChange, c.change);
    }
}

TEST_F(CartBlocTest, AFailedCheckoutLeavesTheCartAndSaysNothingWasSaved) {
    bloc->add(SelectCustomer{customer(3, 100)});
    add(product(1, 10));
    const CartState before = state();
    store->saveError = "disk I/O error";
    bloc->add(Checkout{"cash", details(10, 0)});

    CartState expected = before;
    // The status is the only thing that changes: lines, totals and customer stay ready for another
    // try.
    expected.status = CartStatus::failure;
    EXPECT_EQ(state(), expected);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, CartNotice::Kind::checkoutFailed);
    EXPECT_EQ(notices[0].message, "disk I/O error");

    // The cashier pays again.
    store->saveError.reset();
    // Works because a failed save also ends the saving; otherwise this checkout would be refused
    // like a second one.
    bloc->add(Checkout{"cash", details(10, 0)});
    EXPECT_EQ(store->saved.size(), 1u);
    EXPECT_EQ(state().status, CartStatus::success);
}

TEST_F(CartBlocTest, AnEmptyCartStoresAndPublishesNothing) {
    bloc->add(Checkout{"cash", details(0, 0)});
    bloc->add(HoldOrder{});
    EXPECT_EQ(store->savesStarted, 0);
    // Not even a loading state: the check for lines comes before anything is published.
    EXPECT_TRUE(states.empty());
}

// --- Held tickets -------------------------------------------------------------------------------------

TEST_F(CartBlocTest, AHoldStoresATicketAndAResumeTakesItBack) {
    Product tea = product(1, 10);
    // Needed for the resume: it looks the product up again, and the check below expects the full
    // product back.
    store->catalogue = {tea};
    bloc->add(SelectCustomer{customer(3, 0)});
    add(tea, 2);
    bloc->add(HoldOrder{});
    ASSERT_EQ(store->saved.size(), 1u);
    Order ticket = store->saved[0].order;
    EXPECT_EQ(ticket.status, Order::kHeld);
    // A ticket has a payment method although nothing has been paid; the missing payment details
    // and the unchanged balance show that no money moved.
    EXPECT_EQ(ticket.paymentMethod, "cash");
    EXPECT_FALSE(ticket.paymentDetails);
    EXPECT_EQ(store->saved[0].balanceChange, 0);
    EXPECT_EQ(store->saved[0].replacedTicket, std::nullopt);
    // Unlike a checkout, a hold leaves no last order, so there is nothing to print a receipt from.
    EXPECT_EQ(state(), (CartState{.status = CartStatus::success}));

    // An id set by hand, to be recognised when a later save names the ticket it replaces.
    ticket.id = 41;
    bloc->add(ResumeOrder{ticket});
    ASSERT_EQ(state().items.size(), 1u);
    EXPECT_EQ(state().items[0].product, tea);
    EXPECT_EQ(state().items[0].quantity, 2);
    EXPECT_EQ(state().total, 20);
    // A resumed ticket is an ordinary sale. With no original order there is no difference to
    // count, and it may be held again.
    EXPECT_FALSE(state().originalOrder);
    EXPECT_EQ(store->saved.size(), 1u) << "the ticket stays stored as long as it is in the cart";
    EXPECT_FALSE(bloc->isSaving());

    // The sale that replaces it removes it; the one after it replaces nothing.
    bloc->add(Checkout{"cash", details(20, 0)});
    ASSERT_EQ(store->saved.size(), 2u);
    EXPECT_EQ(store->saved[1].replacedTicket, 41);
    add(tea);
    bloc->add(Checkout{"cash", details(10, 0)});
    ASSERT_EQ(store->saved.size(), 3u);
    // The link to the ticket ends with the save that used it. Kept any longer, it would make an
    // unrelated sale remove ticket 41.
    EXPECT_EQ(store->saved[2].replacedTicket, std::nullopt);
}

// Which ticket a save replaces, after the ways a resumed ticket can leave the cart.
TEST_F(CartBlocTest, ASaveReplacesTheResumedTicketOnlyWhileItsLinesAreInTheCart) {
    const Product tea = product(1, 10);
    const Order ticket = pastOrder(41, {orderLine(1, 2, 10, 1.67)}, 20, Order::kHeld);
    const Order other = pastOrder(42, {orderLine(1, 1, 10, 1.67)}, 10, Order::kHeld);
    struct Case {
        const char* name;
        std::function<void()> then;
        std::optional<std::int64_t> replaced;
    };
    // Each case does something to the resumed ticket 41 and names the ticket the next save should
    // replace. Changing lines or failing to save keeps the link, another ticket takes it over, and
    // losing the ticket's lines in any of the other ways ends it.
    const std::vector<Case> cases = {
        {"lines changed", [&] { add(tea); }, 41},
        {"failed save first",
         [&] {
             store->saveError = "disk full";
             bloc->add(Checkout{"cash", details(20, 0)});
             store->saveError.reset();
         },
         41},
        {"another ticket resumed", [&] { bloc->add(ResumeOrder{other}); }, 42},
        {"cleared", [&] { bloc->add(ClearCart{}); }, std::nullopt},
        {"emptied line by line", [&] { bloc->add(RemoveItem{state().items.at(0)}); }, std::nullopt},
        {"an order loaded for an edit",
         [&] { bloc->add(LoadOrderForEdit{pastOrder(7, {orderLine(1, 1, 10, 1.67)}, 10)}); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bloc->add(ResumeOrder{ticket});
        c.then();
        // Two of the cases leave the cart empty, and an empty cart saves nothing; this line also
        // proves that a new product does not bring the link back.
        add(tea);
        // Counted after the case has run, so just the save below is expected on top.
        const std::size_t before = store->saved.size();
        // An original order in the cart marks the edit, for which a hold would be refused.
        if (state().originalOrder) {
            bloc->add(Checkout{"cash", details(10, 0)});  // an edit is paid, not held
        } else {
            bloc->add(HoldOrder{});
        }
        ASSERT_EQ(store->saved.size(), before + 1);
        EXPECT_EQ(store->saved.back().replacedTicket, c.replaced);
    }
}

// --- One save at a time -------------------------------------------------------------------------------

TEST_F(CartBlocTest, ASecondHoldOrCheckoutWhileOneIsSavingIsRefused) {
    add(product(1, 10));
    // From here a save starts but does not finish until the gate is released, so the events below
    // arrive while it is under way.
    store->gate.close();
    bloc->add(HoldOrder{});
    bloc->add(HoldOrder{});
    bloc->add(Checkout{"cash", details(10, 0)});
    bloc->add(ResumeOrder{pastOrder(5, {orderLine(2, 1, 3, 0)}, 3, Order::kHeld)});
    bloc->add(LoadOrderForEdit{pastOrder(6, {orderLine(2, 1, 3, 0)}, 3)});
    // The second hold and the checkout have begun nothing. A second save of the same lines would
    // store the sale twice.
    EXPECT_EQ(store->savesStarted, 1);
    EXPECT_TRUE(bloc->isSaving());

    store->gate.release();
    ASSERT_EQ(store->saved.size(), 1u);
    EXPECT_EQ(store->saved[0].order.status, Order::kHeld);
    // The ticket and the order sent meanwhile are dropped, not kept for later: the cart is empty
    // after the save and does not hold their lines.
    EXPECT_TRUE(state().items.empty());
    EXPECT_FALSE(bloc->isSaving());
}

TEST_F(CartBlocTest, ProductsAddedDuringACheckoutStayForTheNextSale) {
    const Product tea = product(1, 10);
    const Product mint = product(2, 4);
    add(tea);
    store->gate.close();
    bloc->add(Checkout{"cash", details(10, 0)});
    EXPECT_EQ(state().status, CartStatus::loading);

    // A scan while the sale is being saved: shown at once; the sold lines stay as they were.
    add(mint);
    // The same product as the one being sold. It must neither raise the quantity in the order
    // under way nor be lost.
    add(tea);
    EXPECT_EQ(state().items.size(), 2u);
    // Removing, clearing and choosing a customer have no effect during the save; adding products
    // is what stays possible.
    bloc->add(RemoveItem{state().items[0]});
    bloc->add(ClearCart{});
    bloc->add(SelectCustomer{customer(9, 0)});
    EXPECT_EQ(state().items.size(), 2u);
    EXPECT_FALSE(state().customer);

    std::vector<CartState> seen;
    // A second listener, started just before the release, so its first state is the first one
    // published after the save.
    auto sub = bloc->listen([&](const CartState& s) { seen.push_back(s); });
    store->gate.release();

    ASSERT_EQ(store->saved.size(), 1u);
    const Order& sold = store->saved[0].order;
    ASSERT_EQ(sold.items.size(), 1u);  // only what was in the cart at checkout
    EXPECT_EQ(sold.items[0].quantity, 1);
    EXPECT_EQ(sold.total, 10);
    // The sale is published complete (the receipt prints from it), then the next sale holds what was
    // scanned meanwhile.
    ASSERT_FALSE(seen.empty());
    Order stored = sold;
    stored.id = 101;
    // The finished sale is published without the new lines. Had they come in the same state, a
    // screen would show the last order and the next cart mixed together.
    EXPECT_EQ(seen.front(), (CartState{.status = CartStatus::success, .lastOrder = stored}));
    ASSERT_EQ(state().items.size(), 2u);
    // In the order they were scanned, and without the piece already sold: 4 + 10 = 14.
    EXPECT_EQ(state().items[0].product.id, 2);
    EXPECT_EQ(state().items[1].product.id, 1);
    EXPECT_EQ(state().total, 14);
}

TEST_F(CartBlocTest, TheOrderKeepsTheCustomerOfItsCheckout) {
    add(product(1, 30));
    bloc->add(SelectCustomer{customer(3, 100)});
    store->gate.close();
    bloc->add(Checkout{"credit", details(0, 30)});
    // Comes after the checkout but before the save is done. The order and the 30 owed must still
    // go to customer 3, or someone else would be charged.
    bloc->add(SelectCustomer{customer(4, 0)});
    store->gate.release();
    ASSERT_EQ(store->saved.size(), 1u);
    EXPECT_EQ(store->saved[0].order.customerId, std::optional<std::int64_t>(3));
    EXPECT_EQ(store->saved[0].balanceChange, 30);
}

TEST_F(CartBlocTest, AFailedCheckoutKeepsWhatWasAddedMeanwhile) {
    add(product(1, 10));
    store->gate.close();
    // The error is waiting before the checkout starts, but shows only once the gate lets the save
    // go on, after the second product has been added.
    store->saveError = "full";
    bloc->add(Checkout{"cash", details(10, 0)});
    add(product(2, 4));
    store->gate.release();
    EXPECT_EQ(state().status, CartStatus::failure);
    EXPECT_EQ(state().items.size(), 2u);
    // Nothing was sold, so the first line is still in the cart beside the new one: 10 + 4.
    EXPECT_EQ(state().total, 14);
}

TEST_F(CartBlocTest, AMachineClosedWhileSavingStoresTheOrderAndPublishesNothing) {
    add(product(1, 10));
    store->gate.close();
    bloc->add(Checkout{"cash", details(10, 0)});
    // Watches the machine without keeping it alive.
    std::weak_ptr<CartBloc> weak = bloc;
    bloc->close();
    // Taken after the close, so that anything published from here on shows as a difference.
    const std::size_t published = states.size();
    bloc.reset();  // the layout lets go of it at sign-out
    EXPECT_FALSE(weak.expired()) << "the save keeps its machine";

    store->gate.release();
    // The customer has already paid, so leaving the screen must not lose the order.
    EXPECT_EQ(store->saved.size(), 1u);
    EXPECT_EQ(states.size(), published);
    // Once the save is over nothing holds the machine and it is freed; a reference kept by mistake
    // would show here.
    EXPECT_TRUE(weak.expired());
}

// --- Text forms ---------------------------------------------------------------------------------------

TEST_F(CartBlocTest, TextForms) {
    EXPECT_EQ(CartStarted{}.toString(), "CartEvent.started()");
    EXPECT_EQ(ClearCart{}.toString(), "CartEvent.clearCart()");
    EXPECT_EQ(HoldOrder{}.toString(), "CartEvent.holdOrder()");
    EXPECT_EQ(toString(CartStatus::success), "CartStatus.success");
    // Nested details print without quotes, and whole amounts keep their ".0".
    EXPECT_EQ((Checkout{"cash", details(1, 0)}.toString()),
              "CartEvent.checkout(paymentMethod: cash, paymentDetails: {paid: 1.0, due: 0.0})");
    // Also fixes the defaults of a new cart: tax included, not a refund, and null for the orders
    // and the customer that are absent.
    EXPECT_EQ(CartState{}.toString(),
              "CartState(items: [], subtotal: 0.0, taxTotal: 0.0, total: 0.0, difference: 0.0, "
              "status: CartStatus.initial, taxIncluded: true, isRefund: false, originalOrder: null, "
              "customer: null, lastOrder: null)");
}

}  // namespace
