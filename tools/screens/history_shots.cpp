// The order history and the orders tab on the demo, with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h), with a receipt printer of its own: a private CUPS scheduler whose
// raw queue sends each job to a listener on loopback, which keeps it as a file in RECEIPTS_DIR
// (.demo/receipts by default), as the demo's printer does. A few sales, a held ticket and a refund are
// stored on the terminal; the owner signs in, opens the order history from the side rail, opens a
// sale in the detail panel, reprints it (the job lands in RECEIPTS_DIR), searches, hands a sale back
// for a refund (the cart shows it), and opens the orders tab with an order's popup; in English,
// French and Arabic.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/history_shots OUT_DIR [RECEIPTS_DIR]
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QSaveFile>
#include <QTest>

#include <functional>

#include "app/shell/main_window.h"
#include "app/shell/selling_slots.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/button.h"
#include "core/ui/dialog.h"
#include "core/ui/notice_queue.h"
#include "core/ui/sliding_panel.h"
#include "core/ui/text_field.h"
#include "demo_terminal.h"
#include "fake_device.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/database/pos_database.h"
#include "features/device/hardware/hardware_service.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/orders/presentation/orders_history_screen.h"
#include "features/orders/presentation/orders_tab.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "features/selling/presentation/widgets/locked_pos_area.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "panel_shots.h"
#include "private_cupsd.h"

using namespace kv;
using namespace kv::demo;

namespace {

// The demo's orders: sales of every payment method over the last days, one for a customer on credit,
// a held ticket, and a refund of an earlier sale.
void storeOrders() {
    auto db = sl().get<PosDatabase>();
    OrderRepositoryImpl orders(db);
    const QDateTime now = QDateTime::currentDateTime();
    const auto sell = [&](const QString& uuid, int minutesAgo, const QString& method, Json details,
                          std::vector<std::tuple<const char*, double, double>> lines,
                          int status = Order::kSynced, std::optional<std::int64_t> customer = std::nullopt) {
        Order o{.uuid = uuid, .createdAt = now.addSecs(-minutesAgo * 60), .paymentMethod = method};
        for (const auto& [name, quantity, price] : lines) {
            o.items.push_back(OrderItem{.productId = 1,
                                        .productName = QString::fromUtf8(name),
                                        .quantity = quantity,
                                        .price = price});
            o.total += quantity * price;
        }
        o.subtotal = o.total / 1.2;
        o.taxTotal = o.total - o.subtotal;
        o.status = status;
        o.customerId = customer;
        o.paymentDetails = std::move(details);
        return orders.createOrder(o, 0);
    };
    // A customer of the demo shop, once the first catalogue pull has brought them.
    waitFor([&] { return !db->customers().select({}).empty(); }, 30000);
    const auto customers = db->customers().select({});
    const std::optional<std::int64_t> firstCustomer =
        customers.empty() ? std::nullopt : std::optional(customers.front().id);
    for (int i = 0; i < 14; ++i) {
        const char* methods[] = {"cash", "card", "cheque", "virement"};
        sell(QStringLiteral("demo-old-%1").arg(i), 3000 - i * 180, QString::fromLatin1(methods[i % 4]),
             Json{{"paid", 40 + i}, {"due", 0}},
             {{"Couscous 1kg", 1 + i % 3, 18.75}, {"Olive Oil 1L", 1, 89}});
    }
    sell("demo-credit", 240, "credit", Json{{"paid", 0}, {"due", 75.0}}, {{"Honey 500g", 1, 75}},
         Order::kSynced, firstCustomer);
    const std::int64_t refunded = sell("demo-refunded", 200, "card", Json{{"paid", 49}, {"due", 0}},
                                       {{"Atlas Mint Tea 250g", 2, 24.5}});
    Json refund{{"paid", -49}, {"due", 0}, {"mode", "refund"}, {"original_order_id", refunded}};
    sell("demo-refund", 190, "card", refund, {{"Atlas Mint Tea 250g", -2, 24.5}}, Order::kPending);
    sell("demo-held", 120, "cash", Json::object(), {{"Bread", 3, 2.5}, {"Sardines 125g", 2, 9.5}},
         Order::kHeld);
    sell("demo-big", 45, "cash", Json{{"tendered", 300}, {"paid", 262.25}, {"due", 0}, {"change", 37.75}},
         {{"Argan Oil 100ml", 1, 120},
          {"Dates Medjool 500g", 1, 65},
          {"Olives 1kg", 0.75, 12},
          {"Saffron 1g", 1, 45},
          {"Sugar cone", 1.5, 15.5}},
         Order::kPending);
}

struct Shots {
    MainWindow& window;
    QString dir;
    QString receipts;
    test::FakeDevice& printer;
    QString language;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }

    OrdersHistoryScreen* openHistory() {
        auto* rail = window.findChild<PosSidebar*>();
        QWidget* button = rail->button(RailAction::orderHistory);
        require(button != nullptr, "the rail offers the order history");
        // What the rail's button runs.
        openOrderHistory(rail);
        auto* screen = waitForChild<OrdersHistoryScreen>(&window, "the order history opens");
        require(waitFor([&] { return !screen->isBusy(); }), "the orders are read");
        return screen;
    }

    // The bytes the printer received since `from`, kept as the demo's printer keeps a job.
    void keepReceipt(qsizetype from) {
        require(waitFor([&] { return printer.received().size() > from; }), "the reprint reaches the printer");
        settle(10);
        QDir().mkpath(receipts);
        QSaveFile file(QDir(receipts).filePath(
            QStringLiteral("receipt-%1-history-%2.bin")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")), language)));
        const QByteArray job = printer.received().mid(from);
        require(file.open(QIODevice::WriteOnly) && file.write(job) == job.size() && file.commit(),
                "the job is kept");
        out() << "  receipt " << file.fileName() << " (" << job.size() << " bytes)" << Qt::endl;
    }

    // The first order the list shows that `wanted` picks (the list is read before the order is opened,
    // which may change what it shows).
    static std::int64_t shownOrder(OrdersHistoryScreen* screen,
                                   const std::function<bool(const OrderSummary&)>& wanted) {
        for (const HistoryRow& row : screen->shown())
            if (wanted(row.order)) return row.order.id;
        require(false, "the list shows the order wanted");
        return 0;
    }

    void history() {
        OrdersHistoryScreen* screen = openHistory();
        shoot(QStringLiteral("01_history"));
        const std::int64_t big = screen->shown().at(0).order.id;
        screen->selectOrder(big);
        require(waitFor([&] { return screen->opened().has_value() && screen->detail()->progress() >= 1; }),
                "the detail panel opens");
        shoot(QStringLiteral("02_detail"));

        const qsizetype before = printer.received().size();
        QTest::mouseClick(screen->reprintButton(), Qt::LeftButton);
        require(waitFor([&] { return !screen->isPrinting(); }, 30000), "the reprint ends");
        keepReceipt(before);
        shoot(QStringLiteral("03_reprinted"));

        screen->setSearch(QStringLiteral("ali"));
        require(waitFor([&] { return !screen->isBusy(); }), "the search answers");
        settle();
        screen->setSearch(QStringLiteral("credit"));
        require(waitFor([&] { return !screen->isBusy(); }), "the search answers");
        shoot(QStringLiteral("04_search"));
        screen->setSearch(QString());
        screen->setFilter(HistoryFilter::pending);
        settle();
        screen->selectOrder(
            shownOrder(screen, [](const OrderSummary& o) { return o.status == Order::kHeld; }));
        require(waitFor([&] { return screen->opened().has_value(); }), "the held ticket opens");
        shoot(QStringLiteral("05_held"));
        screen->setFilter(HistoryFilter::all);
        settle();

        // A sale handed back for a refund: the cart shows it.
        screen->selectOrder(shownOrder(
            screen, [](const OrderSummary& o) { return o.uuid.startsWith(QLatin1String("demo-old-13")); }));
        require(waitFor([&] { return screen->opened().has_value(); }), "the sale opens");
        QPointer<OrdersHistoryScreen> alive(screen);
        QTest::mouseClick(screen->refundButton(), Qt::LeftButton);
        require(waitFor([&] { return alive.isNull() || !alive->isVisible(); }), "the history closes");
        CartSidebar* cart = nullptr;
        for (auto* panel : window.findChildren<CartSidebar*>())
            if (panel->isVisible()) cart = panel;
        require(cart != nullptr, "the cart panel shows");
        if (!waitFor([&] { return cart->cart()->state().isRefund; }))
            out() << "  the cart shows no refund (" << cart->cart()->state().items.size() << " lines, "
                  << window.findChildren<ui::Dialog*>().size() << " dialogs)" << Qt::endl;
        shoot(QStringLiteral("06_refund_in_cart"));
        cart->cart()->add(ClearCart{});
        settle();
    }

    void ordersTab() {
        auto* rail = window.findChild<PosSidebar*>();
        QTest::mouseClick(rail->button(RailAction::management), Qt::LeftButton);
        QPointer<ManagementPanel> panel = waitForChild<ManagementPanel>(&window, "the panel opens");
        panel->switchTab(QStringLiteral("orders"));
        OrdersTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<OrdersTab*>(panel->tab())) != nullptr; }),
                "orders tab");
        require(waitFor([&] { return !tab->isLoading(); }), "the orders are listed");
        waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
        shoot(QStringLiteral("07_orders_tab"));
        tab->showDetail(tab->model().record(0));
        auto* popup = waitForChild<ui::Dialog>(&window, "the order popup opens");
        shoot(QStringLiteral("08_order_popup"));
        popup->reject();
        settle();
        panel->close();
        require(waitFor([&] { return panel.isNull() || !panel->isVisible(); }), "the panel closes");
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("history_shots");
    const QString receipts = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".demo/receipts");
    QDir().mkpath(dir);

    test::PrivateCupsd cupsd;
    require(cupsd.running(), "a private CUPS scheduler runs");
    test::FakeDevice printer;
    const QString queue = QStringLiteral("Kortiva_Demo_Receipts");
    require(cupsd.addRawQueue(queue, QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())),
            "the receipt queue");
    qputenv("CUPS_SERVER", cupsd.server());

    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);
    PrinterProfile receipt{.id = QString::fromLatin1(PrinterProfile::kReceiptId),
                           .label = QStringLiteral("Receipt Printer"),
                           .printerId = queue};
    receipt.connectionMode = PrinterConnectionMode::installed;
    sl().get<HardwareService>()->saveProfile(receipt);

    signInAs(window, QStringLiteral("Youssef El Amrani"), "1111");
    // The owner finds the register locked and opens it from there: an order handed back from the
    // history goes into the cart the open register shows.
    openRegisterFromLockedRow(window);
    storeOrders();
    Shots shots{window, dir, receipts, printer, {}};
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")}) {
        out() << "language " << language << Qt::endl;
        shots.language = language;
        auto settings = sl().get<AppSettingsCubit>();
        settings->saveAll(language, settings->state().currency, settings->state().accent);
        settle();
        shots.history();
        shots.ordersTab();
    }
    out() << "done" << Qt::endl;
    return 0;
}
