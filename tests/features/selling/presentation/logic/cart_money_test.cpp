// Money at the till: every amount in whole cents, a fraction (a weighed quantity) rounded once, half
// away from zero on the amount as written; and a sale's totals the same to the cent wherever they
// go: on the printed receipt, in the stored order row and in the pushed order.
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/money/money.h"
#include "fake_clock.h"
#include "features/database/pos_database.h"
#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/document_context.h"
#include "features/documents/domain/text/document_texts.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/logic/cart_line_view.h"
#include "features/selling/presentation/logic/checkout_form.h"
#include "features/sync/data/order_dto.h"
#include "test_env.h"

using namespace kv;

namespace {

CartItem taxedLine(double price, double quantity, double taxRate = 20, bool weighed = false) {
    return CartItem{.product = Product{.id = 1,
                                       .name = Json{{"en", "Item"}},
                                       .sku = QStringLiteral("I-1"),
                                       .price = price,
                                       .taxRate = taxRate,
                                       .isWeighed = weighed},
                    .variant = std::nullopt,
                    .quantity = quantity,
                    .price = price,
                    .taxRate = taxRate};
}

// price × quantity in cents by whole-number arithmetic, half away from zero: the price in cents and
// the quantity in thousandths, both as written.
std::int64_t expectedCents(std::int64_t priceCents, std::int64_t quantityThousandths) {
    const std::int64_t product = priceCents * quantityThousandths;  // cents × 1000
    const std::int64_t whole = std::llabs(product) / 1000;
    const std::int64_t rest = std::llabs(product) % 1000;
    const std::int64_t rounded = whole + (rest >= 500 ? 1 : 0);
    return product < 0 ? -rounded : rounded;
}

struct Case {
    const char* what;
    double price;
    double quantity;
    std::int64_t cents;
};

TEST(CartMoney, ALineIsItsPriceTimesItsQuantityRoundedOnceHalfAwayFromZero) {
    const Case cases[] = {
        {"1.234 kg at 8.99", 8.99, 1.234, 1109},     // 11.09366
        {"3 at 0.10", 0.1, 3, 30},                   // 0.30000000000000004 as doubles
        {"0.125 rounds up", 0.125, 1, 13},           //
        {"2.675 rounds up", 2.675, 1, 268},          // the double is 2.67499999…
        {"a refund line: -2.675", 2.675, -1, -268},  // away from zero on the way back too
        {"0.5 kg at 5.35", 5.35, 0.5, 268},          // 2.675
        {"0.333 kg at 0.01", 0.01, 0.333, 0},        // 0.00333
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Money::fromDouble(c.price).times(c.quantity).cents(), c.cents);
        EXPECT_EQ(CartLineView::of(taxedLine(c.price, c.quantity)).lineTotal,
                  Money::fromCents(c.cents).toDouble());
        const CartState cart = CartBloc::withLines(CartState{}, {taxedLine(c.price, c.quantity)});
        EXPECT_EQ(cart.total, Money::fromCents(c.cents).toDouble());
    }
    // 0.1 three times over is 0.30, not 0.30000000000000004.
    const CartState three =
        CartBloc::withLines(CartState{}, {taxedLine(0.1, 1), taxedLine(0.1, 1), taxedLine(0.1, 1)});
    EXPECT_EQ(three.total, 0.3);
    EXPECT_EQ(formatMoney(Money::fromDouble(three.total)), "0.30");

    // The checkout asks for the cart's amount, to the cent.
    const CheckoutForm form({.total = three.total});
    EXPECT_EQ(form.amountDue(), 0.3);
    EXPECT_EQ(CheckoutForm::amountText(2.675), "2.68");
}

// Two hundred lines of every kind (weighed and counted, four tax rates, halves of a cent, a few
// returned): the cart's total is the sum of its lines to the cent, and the receipt prints, the
// order row keeps and the order push sends that same total, subtotal and tax.
TEST(CartMoney, ALongCartsTotalsAgreeOnTheReceiptInTheStoreAndInThePush) {
    const std::int64_t prices[] = {899, 10, 535, 1250, 2675, 5, 12345, 199};
    const std::int64_t quantities[] = {1234, 3000, 500, 1000, 2000, 333, 1500, 7000, 125, 5000};
    const double rates[] = {0, 7, 10, 20};
    std::vector<CartItem> lines;
    std::int64_t expectedTotal = 0;
    for (int i = 0; i < 200; ++i) {
        const std::int64_t priceCents = prices[i % 8];
        std::int64_t thousandths = quantities[i % 10];
        if (i % 17 == 0) thousandths = -thousandths;  // returned
        const bool weighed = thousandths % 1000 != 0;
        lines.push_back(taxedLine(static_cast<double>(priceCents) / 100,
                                  static_cast<double>(thousandths) / 1000, rates[i % 4], weighed));
        expectedTotal += expectedCents(priceCents, thousandths);
    }
    const CartState cart = CartBloc::withLines(CartState{}, lines);
    EXPECT_EQ(Money::fromDouble(cart.total).cents(), expectedTotal);
    EXPECT_EQ(Money::fromDouble(cart.subtotal) + Money::fromDouble(cart.taxTotal),
              Money::fromDouble(cart.total));

    // Stored.
    test::TempHome home;
    auto database = std::make_shared<PosDatabase>(QDir(home.path()).filePath("pos.sqlite"));
    auto clock = std::make_shared<test::FakeClock>();
    const CartBloc bloc(nullptr, clock);
    const Order order = bloc.orderFromState(cart);
    OrderRepositoryImpl store(database);
    const std::int64_t id = store.createOrder(order, 0);
    const db::Order row = database->orders().select(db::Query::filter("\"id\" = ?", id)).at(0);
    const Order stored = store.getOrders(1).at(0);
    ASSERT_EQ(stored.items.size(), 200u);

    // Pushed.
    const Json pushed = OrderDto::fromDomain(stored).toJson();

    // Printed: the 58 mm receipt's subtotal, tax and total, in this order.
    ReceiptSettings settings;
    settings.format = ReceiptFormat::mm58;
    const QString receipt = buildSaleReceiptText(DocumentContext(settings, QStringLiteral("en")), stored);
    std::vector<Money> printed;
    static const QRegularExpression amountLine(QStringLiteral(": (-?\\d+\\.\\d\\d)$"));
    for (const QString& text : receipt.split(QLatin1Char('\n'))) {
        const auto match = amountLine.match(text.trimmed());
        if (match.hasMatch()) printed.push_back(Money::fromDouble(match.captured(1).toDouble()));
    }
    ASSERT_EQ(printed.size(), 3u) << receipt.toStdString();

    const Money total = Money::fromCents(expectedTotal);
    const Money subtotal = Money::fromDouble(cart.subtotal);
    const Money tax = Money::fromDouble(cart.taxTotal);
    EXPECT_EQ(Money::fromDouble(row.total), total);
    EXPECT_EQ(Money::fromDouble(row.subtotal), subtotal);
    EXPECT_EQ(Money::fromDouble(row.taxTotal), tax);
    EXPECT_EQ(Money::fromDouble(pushed["total_amount"].get<double>()), total);
    EXPECT_EQ(Money::fromDouble(pushed["total_subtotal"].get<double>()), subtotal);
    EXPECT_EQ(Money::fromDouble(pushed["tax_amount"].get<double>()), tax);
    EXPECT_EQ(printed[0], subtotal);
    EXPECT_EQ(printed[1], tax);
    EXPECT_EQ(printed[2], total);
    // Every one of them is a whole number of cents as the double it is written as.
    for (const double amount : {row.total, row.subtotal, row.taxTotal}) {
        EXPECT_EQ(Money::fromDouble(amount).toDouble(), amount);
    }
}

}  // namespace
