// A sale refunded one line at a time on the demo, with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h). The owner signs in and opens the register, sells three lines in
// cash, opens the sale in the order history and hands it back for a refund, gives back one line
// alone, then finds the sale partly refunded in the history with the rest still offered; the rest is
// refunded, and the history then shows the sale refunded with neither a refund nor an edit offered.
// In English and Arabic.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/refund_shots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

#include "app/shell/main_window.h"
#include "app/shell/selling_slots.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/button.h"
#include "core/ui/sliding_panel.h"
#include "demo_terminal.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/orders/presentation/orders_history_screen.h"
#include "features/selling/presentation/dialogs/checkout_dialog.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

struct Shots {
    MainWindow& window;
    QString dir;
    CartSidebar* panel = nullptr;
    std::vector<Product> products;
    QString language;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }

    // Pays the cart through the checkout dialog, in cash, the exact amount.
    void pay() {
        QTest::mouseClick(panel->payButton(), Qt::LeftButton);
        auto* checkout = waitForChild<CheckoutDialog>(&window, "the checkout dialog opens");
        QTest::mouseClick(checkout->methodTile("cash"), Qt::LeftButton);
        QTest::mouseClick(checkout->confirmButton(), Qt::LeftButton);
        require(waitFor([&] { return !window.findChild<CheckoutDialog*>(); }), "the checkout closes");
        require(waitFor([&] { return panel->cart()->state().items.empty(); }), "the cart is paid");
    }

    // The order history with the sale `saleId` open in its detail panel.
    OrdersHistoryScreen* openSale(std::int64_t saleId) {
        openOrderHistory(window.findChild<PosSidebar*>());
        auto* screen = waitForChild<OrdersHistoryScreen>(&window, "the order history opens");
        require(waitFor([&] { return !screen->isBusy(); }), "the orders are read");
        screen->selectOrder(saleId);
        require(waitFor([&] {
                    return screen->opened().has_value() && screen->opened()->order.id == saleId &&
                           screen->detail()->progress() >= 1;
                }),
                "the sale opens");
        for (const HistoryRow& row : screen->shown()) {
            if (row.order.id != saleId) continue;
            QStringList badges;
            for (const OrderBadge& b : orderBadges(row.order)) badges << b.text;
            out() << "  sale #" << saleId << ": badges [" << badges.join(QStringLiteral(", ")) << "], edit "
                  << (screen->editButton()->isEnabled() ? "offered" : "not offered") << ", refund "
                  << (screen->refundButton()->isEnabled() ? "offered" : "not offered") << Qt::endl;
        }
        return screen;
    }

    // Hands the open sale back for a refund; the cart shows it.
    void refundFrom(OrdersHistoryScreen* screen) {
        QPointer<OrdersHistoryScreen> alive(screen);
        QTest::mouseClick(screen->refundButton(), Qt::LeftButton);
        require(waitFor([&] { return alive.isNull() || !alive->isVisible(); }), "the history closes");
        require(waitFor([&] { return panel->cart()->state().isRefund; }), "the cart shows the refund");
    }

    void run() {
        for (std::size_t i = 0; i < 3; ++i)
            panel->cart()->add(AddProduct{products[i], std::nullopt, i == 0 ? 2.0 : 1.0, std::nullopt});
        shoot(QStringLiteral("01_sale"));
        pay();
        const std::int64_t sale = *panel->cart()->state().lastOrder->id;
        out() << "  sold #" << sale << " for " << panel->cart()->state().lastOrder->total << Qt::endl;

        refundFrom(openSale(sale));
        shoot(QStringLiteral("02_refund_every_line"));
        // One line goes back: the other two are taken out of the refund.
        while (panel->lineRows().size() > 1)
            QTest::mouseClick(panel->lineRows().front()->deleteButton(), Qt::LeftButton);
        settle();
        shoot(QStringLiteral("03_refund_one_line"));
        pay();
        out() << "  refunded " << -panel->cart()->state().lastOrder->total << Qt::endl;

        OrdersHistoryScreen* history = openSale(sale);
        require(history->refundButton()->isEnabled(), "the rest is still offered for a refund");
        shoot(QStringLiteral("04_history_partly_refunded"));
        refundFrom(history);
        require(panel->cart()->state().items.size() == 2, "the refund brings back the two other lines");
        shoot(QStringLiteral("05_refund_the_rest"));
        pay();
        out() << "  refunded " << -panel->cart()->state().lastOrder->total << Qt::endl;

        history = openSale(sale);
        require(!history->refundButton()->isEnabled() && !history->editButton()->isEnabled(),
                "nothing more is offered");
        shoot(QStringLiteral("06_history_refunded"));
        history->close();
        settle();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("refund_shots");
    QDir().mkpath(dir);

    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);
    signInAs(window, QStringLiteral("Youssef El Amrani"), "1111");
    openRegisterFromLockedRow(window);

    Shots shots{window, dir, nullptr, {}, {}};
    for (auto* panel : window.findChildren<CartSidebar*>())
        if (panel->isVisible()) shots.panel = panel;
    require(shots.panel != nullptr, "the cart panel shows");
    auto watch = sl().get<PosRepository>()->watchProducts({}, [&](const ProductPage& page) {
        shots.products.clear();
        for (const Product& p : page.products)
            if (!p.isWeighed && p.variants.empty()) shots.products.push_back(p);
    });
    require(waitFor([&] { return shots.products.size() >= 3; }), "the catalogue is pulled");

    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        out() << "language " << language << Qt::endl;
        shots.language = language;
        auto settings = sl().get<AppSettingsCubit>();
        settings->saveAll(language, settings->state().currency, settings->state().accent);
        settle();
        shots.run();
    }
    out() << "done" << Qt::endl;
    return 0;
}
