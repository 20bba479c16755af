// A weighed sale checked out through the cart into the terminal's order store, then printed by the
// sale receipt's text builder from what was stored: each line the receipt prints, its subtotal, tax
// and total are the amounts of the stored order, and the lines add up to the total to the cent.
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/util/number_format.h"
#include "fake_clock.h"
#include "features/database/pos_database.h"
#include "features/documents/domain/text/document_texts.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "test_env.h"

using namespace kv;

namespace {

// Sells a few products through the cart, reads the stored order back and compares the receipt text
// built from it with that order. Each case lists what is sold and the total expected; the cart
// writes the sale to the database at checkout, and the receipt is built from the order read back,
// not from the cart. The text is parsed into strings, so the checks cover the printed digits,
// rounding and number of decimals included. Both receipt widths are checked against the same
// stored order.
struct Sold {
    const char* name;
    double price;  // a unit or a kilogram, tax included
    double quantity;
    bool weighed;
};

// What a receipt prints for each line (quantity, unit price, line total) and at its foot.
struct Printed {
    struct Line {
        QString quantity, price, total;
    };
    std::vector<Line> lines;
    // Stay empty when the receipt has no such line, which then fails the comparison with the
    // formatted amount.
    QString subtotal, tax, total;
};

// Takes the receipt apart line by line: an item line is tried first, then a foot line, and
// whatever matches neither is skipped. Items keep their printed order, which lets the test pair
// them with the order's lines by index.
Printed readReceipt(const QString& text, ReceiptFormat format) {
    // Matches a line such as "1.234 x 8.99 11.09", with any run of spaces between the columns; the
    // narrow form below is "1.234x8.99 = 11.09".
    static const QRegularExpression wideLine(QStringLiteral("^\\s*(\\S+) x\\s+(\\S+)\\s+(\\S+)$"));
    static const QRegularExpression narrowLine(QStringLiteral("^(\\S+)x(\\S+) = (\\S+)$"));
    // Anchored at both ends, so the "total" inside "Subtotal" is not taken for the total.
    static const QRegularExpression foot(QStringLiteral("^(Subtotal|Tax|TOTAL):?\\s+(\\S+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    Printed printed;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const auto item = (format == ReceiptFormat::mm58 ? narrowLine : wideLine).match(line);
        if (item.hasMatch()) {
            printed.lines.push_back({item.captured(1), item.captured(2), item.captured(3)});
            continue;
        }
        const auto sum = foot.match(line);
        if (!sum.hasMatch()) continue;
        // The pattern ignores case, so the label is lowered before it is compared.
        const QString label = sum.captured(1).toLower();
        (label == "subtotal" ? printed.subtotal
         : label == "tax"    ? printed.tax
                             : printed.total) = sum.captured(2);
    }
    return printed;
}

TEST(CartReceiptTest, TheReceiptPrintsTheStoredSaleToTheCent) {
    struct Case {
        const char* name;
        std::vector<Sold> sold;
        double total;
    };
    // In the first case 1.234 x 8.99 = 11.09366 gives 11.09, and two at 2.50 add 5.00: 16.09. Tax
    // is already in the prices and adds nothing on top.
    const Case cases[] = {
        {"1.234 kg at 8.99 and two at 2.50",
         {{"Tomatoes", 8.99, 1.234, true}, {"Bread", 2.50, 2, false}},
         16.09},
        // Each line rounds up by half a cent: the total is the printed lines', 13.35, not the
        // rounded sum of the exact amounts, 13.34.
        {"lines that each round up",
         {{"Tomatoes", 8.99, 1.234, true}, {"Olives", 2.25, 0.5, true}, {"Dates", 1.25, 0.9, true}},
         13.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case gives it an empty database, so the order read back can only be
        // its own.
        test::TempHome home;
        auto db = std::make_shared<PosDatabase>(QDir(home.path()).filePath("kortiva_pos.sqlite"));
        auto orders = std::make_shared<OrderRepositoryImpl>(db);
        auto cart = std::make_shared<CartBloc>(std::make_shared<RepositoryCartStore>(orders, nullptr),
                                               std::make_shared<test::FakeClock>());
        std::int64_t id = 1;
        for (const Sold& s : c.sold) {
            const Product product{.id = id++,
                                  .name = Json{{"en", s.name}},
                                  .price = s.price,
                                  .taxRate = 20,
                                  .isWeighed = s.weighed};
            cart->add(AddProduct{product, std::nullopt, s.quantity, std::nullopt});
        }
        EXPECT_DOUBLE_EQ(cart->state().total, c.total);
        Json details = Json::object();
        details["paid"] = cart->state().total;  // cash, the exact amount
        details["due"] = 0.0;
        cart->add(Checkout{"cash", details});
        ASSERT_EQ(cart->state().status, CartStatus::success);

        const std::vector<Order> stored = orders->getOrders(10);
        // Guards the access to the first element below.
        ASSERT_EQ(stored.size(), 1u);
        const Order& order = stored[0];
        EXPECT_DOUBLE_EQ(order.total, c.total);
        EXPECT_DOUBLE_EQ(order.paymentDetails->at("paid").get<double>(), order.total);
        // With the count of printed lines checked further down, this keeps one index valid for the
        // sold, stored and printed lines alike.
        ASSERT_EQ(order.items.size(), c.sold.size());

        for (const ReceiptFormat format : {ReceiptFormat::mm80, ReceiptFormat::mm58}) {
            SCOPED_TRACE(format == ReceiptFormat::mm58 ? "58 mm" : "80 mm");
            ReceiptSettings settings;
            settings.format = format;
            const QString text = buildSaleReceiptText(DocumentContext(settings, "en"), order);
            const Printed printed = readReceipt(text, format);
            ASSERT_EQ(printed.lines.size(), order.items.size()) << text.toStdString();
            double linesTotal = 0;
            for (std::size_t i = 0; i < order.items.size(); ++i) {
                const OrderItem& item = order.items[i];
                // Rounded line by line, before any summing: 0.5 x 2.25 = 1.125 counts as 1.13.
                const double lineTotal = roundToCents(item.price * item.quantity);
                // Weighed quantities print three decimals, as in "0.500"; pieces print none, as in
                // "2".
                EXPECT_EQ(printed.lines[i].quantity,
                          QString::number(c.sold[i].quantity, 'f', c.sold[i].weighed ? 3 : 0));
                EXPECT_EQ(printed.lines[i].price, formatFixed(c.sold[i].price, 2));
                EXPECT_EQ(printed.lines[i].total, formatFixed(lineTotal, 2));
                linesTotal += printed.lines[i].total.toDouble();
            }
            EXPECT_EQ(printed.total, formatFixed(order.total, 2)) << text.toStdString();
            // Formatting the sum back to two decimals drops the binary residue of adding doubles.
            EXPECT_EQ(formatFixed(linesTotal, 2), printed.total) << "the printed lines add up to the total";
            EXPECT_EQ(printed.subtotal, formatFixed(order.subtotal, 2));
            EXPECT_EQ(printed.tax, formatFixed(order.taxTotal, 2));
            EXPECT_EQ(formatFixed(printed.subtotal.toDouble() + printed.tax.toDouble(), 2), printed.total);
        }
    }
}

}  // namespace
