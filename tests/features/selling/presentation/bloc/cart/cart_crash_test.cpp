// A checkout interrupted by the process being killed leaves every order whole or absent.
//
// The test runs itself again as a child process whose only work is a loop of checkouts through the
// cart machine and the real order store, against one database file; the parent kills it with SIGKILL
// at random moments, then opens the file as the terminal would after a restart and checks every
// order: all its lines are there, and the customer's balance holds exactly what the stored orders
// left owing.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/money/money.h"
#include "core/util/number_format.h"
#include "features/database/pos_database.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "test_env.h"

using namespace kv;

namespace {

constexpr const char* kDatabaseVariable = "KV_CART_CRASH_DATABASE";
constexpr std::int64_t kCustomerId = 5;
constexpr double kOpeningBalance = 100;

Product product(std::int64_t id) {
    return Product{.id = id,
                   .name = Json{{"en", "Item " + std::to_string(id)}},
                   .price = 1.25 + static_cast<double>(id) * 0.37,
                   .taxRate = 20,
                   .isWeighed = id % 3 == 0};
}

// The customer the credit sales go to.
void storeCustomer(PosDatabase& db, double balance) {
    auto row = db::CustomersCompanion::insert("Nadia");
    row.id = kCustomerId;
    row.balance = balance;
    db.customers().insert(row);
}

// The child: checkouts without end, until it is killed. Every order says in its payment details how
// many lines it was given, so that the parent can tell a whole order from a part of one.
TEST(CartCrashSafety, ChildCheckoutLoop) {
    const QString path = qEnvironmentVariable(kDatabaseVariable);
    if (path.isEmpty()) GTEST_SKIP() << "run by CartCrashSafety.OrdersAreWholeOrAbsentAfterAKill";
    auto db = std::make_shared<PosDatabase>(path);
    auto orders = std::make_shared<OrderRepositoryImpl>(db);
    // The loop never loads an order, so the catalogue is never asked for.
    auto cart = std::make_shared<CartBloc>(std::make_shared<RepositoryCartStore>(orders, nullptr));
    const Customer customer{.id = kCustomerId, .name = "Nadia"};
    bool announced = false;
    for (std::int64_t round = 0;; ++round) {
        const int lines = 1 + static_cast<int>(round % 6);
        for (int i = 0; i < lines; ++i) {
            const Product p = product(round % 40 + i * 41);
            cart->add(AddProduct{p, std::nullopt, p.isWeighed ? 0.75 : 2.0, std::nullopt});
        }
        const bool onCredit = round % 2 == 0;
        if (onCredit) cart->add(SelectCustomer{customer});
        const double total = cart->state().total;
        Json details = Json::object();
        details["paid"] = onCredit ? 0.0 : total;
        details["due"] = onCredit ? total : 0.0;
        details["test_lines"] = lines;
        cart->add(Checkout{onCredit ? "credit" : "cash", details});
        ASSERT_EQ(cart->state().status, CartStatus::success);
        if (!announced) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            announced = true;
        }
    }
}

TEST(CartCrashSafety, OrdersAreWholeOrAbsentAfterAKill) {
    test::TempHome home;
    const QString path = QDir(home.path()).filePath("kortiva_pos.sqlite");
    {
        PosDatabase db(path);
        storeCustomer(db, kOpeningBalance);
    }

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kDatabaseVariable, path);
    environment.insert("QT_LOGGING_RULES", "*.debug=false;kortiva.*=false");

    std::int64_t stored = 0;
    for (int kill = 0; kill < 12; ++kill) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CartCrashSafety.ChildCheckoutLoop")});
        ASSERT_TRUE(child.waitForStarted(10000));
        // GoogleTest's own lines come first.
        QByteArray said;
        ASSERT_TRUE(test::spinUntil(
            [&] {
                said += child.readAllStandardOutput();
                return said.contains("ready\n") || child.state() == QProcess::NotRunning;
            },
            20000));
        ASSERT_TRUE(said.contains("ready\n"))
            << said.toStdString() << child.readAllStandardError().toStdString();
        test::spin(static_cast<int>(random.bounded(5, 120)));
        child.kill();  // SIGKILL: no handler, no clean-up
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the loop never ends by itself";

        // After the restart: what the file holds.
        PosDatabase db(path);
        const auto check = db.customSelect("PRAGMA integrity_check");
        ASSERT_EQ(check.at(0).text(0), "ok");
        OrderRepositoryImpl orders(std::make_shared<PosDatabase>(path));
        double owed = kOpeningBalance;
        const auto all = orders.getPendingOrders();  // in the order they were written
        for (const Order& order : all) {
            ASSERT_TRUE(order.paymentDetails);
            ASSERT_EQ(static_cast<int>(order.items.size()), order.paymentDetails->at("test_lines").get<int>())
                << "a part of order " << order.uuid.toStdString();
            Money total;
            for (const auto& item : order.items) total += Money::fromDouble(item.price).times(item.quantity);
            EXPECT_DOUBLE_EQ(total.toDouble(), order.total);
            if (order.customerId) owed += order.paymentDetails->at("due").get<double>();
        }
        const auto customer = db.customers().select(db::Query::filter("\"id\" = ?", kCustomerId)).at(0);
        EXPECT_NEAR(customer.balance, owed, 1e-6) << "after " << all.size() << " orders";
        EXPECT_GE(static_cast<std::int64_t>(all.size()), stored) << "a stored order went missing";
        stored = static_cast<std::int64_t>(all.size());
    }
    EXPECT_GT(stored, 12) << "the child made progress between kills";
}

}  // namespace

namespace {

// The till over one database file, as a start of the terminal makes it; a "restart" makes it again.
struct Till {
    explicit Till(const QString& path)
        : db(std::make_shared<PosDatabase>(path)),
          orders(std::make_shared<OrderRepositoryImpl>(db)),
          cart(std::make_shared<CartBloc>(std::make_shared<RepositoryCartStore>(orders, nullptr))) {}
    ~Till() { cart->close(); }

    std::vector<Order> held() { return orders->getHeldOrders(); }

    std::shared_ptr<PosDatabase> db;
    std::shared_ptr<OrderRepositoryImpl> orders;
    std::shared_ptr<CartBloc> cart;
};

}  // namespace

// A held ticket taken back into the cart stays stored until the sale that replaces it is stored (in
// the same transaction) or the cashier deletes it: the terminal stopping at any moment before loses
// nothing, and taking it back again never makes two of it.
TEST(HeldTicketSafety, AResumedTicketStaysStoredUntilTheSaleThatReplacesItIsStored) {
    test::TempHome home;
    const QString path = QDir(home.path()).filePath("kortiva_pos.sqlite");
    {
        Till till(path);
        storeCustomer(*till.db, 0);
        till.cart->add(AddProduct{product(1), std::nullopt, 2, std::nullopt});
        till.cart->add(AddProduct{product(2), std::nullopt, 1, std::nullopt});
        till.cart->add(HoldOrder{});
        ASSERT_EQ(till.held().size(), 1u);
        till.cart->add(ResumeOrder{till.held()[0]});
        ASSERT_EQ(till.cart->state().items.size(), 2u);
    }  // the terminal stops with the ticket in the cart, unpaid

    Till till(path);
    ASSERT_EQ(till.held().size(), 1u) << "the resumed ticket outlives the stop";
    const Order ticket = till.held()[0];
    EXPECT_EQ(ticket.items.size(), 2u);

    // Taken back twice, then held again: still one ticket, with its lines once.
    till.cart->add(ResumeOrder{ticket});
    till.cart->add(ResumeOrder{ticket});
    ASSERT_EQ(till.cart->state().items.size(), 2u);
    till.cart->add(HoldOrder{});
    ASSERT_EQ(till.held().size(), 1u);
    EXPECT_EQ(till.held()[0].items.size(), 2u);

    // A sale that cannot be stored (its debt names a customer the database lacks) keeps the ticket.
    const Order again = till.held()[0];
    till.cart->add(ResumeOrder{again});
    till.cart->add(SelectCustomer{Customer{.id = 404, .name = "Nobody"}});
    const double total = till.cart->state().total;
    till.cart->add(Checkout{"credit", Json{{"paid", 0.0}, {"due", total}}});
    ASSERT_EQ(till.cart->state().status, CartStatus::failure);
    EXPECT_EQ(till.held().size(), 1u);
    EXPECT_TRUE(till.orders->getPendingOrders().empty());

    // Paid: the sale is stored and the ticket is gone, together.
    till.cart->add(SelectCustomer{Customer{.id = kCustomerId, .name = "Nadia"}});
    till.cart->add(Checkout{"credit", Json{{"paid", 0.0}, {"due", total}}});
    ASSERT_EQ(till.cart->state().status, CartStatus::success);
    EXPECT_TRUE(till.held().empty());
    ASSERT_EQ(till.orders->getPendingOrders().size(), 1u);
    EXPECT_EQ(till.orders->getPendingOrders()[0].items.size(), 2u);

    // A ticket taken back and then cleared from the cart, or replaced there by another, stays stored;
    // a sale made after that replaces no ticket.
    till.cart->add(AddProduct{product(3), std::nullopt, 1, std::nullopt});
    till.cart->add(HoldOrder{});
    till.cart->add(AddProduct{product(4), std::nullopt, 1, std::nullopt});
    till.cart->add(HoldOrder{});
    ASSERT_EQ(till.held().size(), 2u);
    till.cart->add(ResumeOrder{till.held()[0]});
    till.cart->add(ClearCart{});
    till.cart->add(ResumeOrder{till.held()[0]});
    till.cart->add(ResumeOrder{till.held()[1]});
    till.cart->add(RemoveItem{till.cart->state().items.at(0)});
    till.cart->add(AddProduct{product(5), std::nullopt, 1, std::nullopt});
    till.cart->add(Checkout{"cash", Json{{"paid", till.cart->state().total}, {"due", 0.0}}});
    ASSERT_EQ(till.cart->state().status, CartStatus::success);
    EXPECT_EQ(till.held().size(), 2u);
}
