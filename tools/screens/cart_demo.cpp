// The cart and checkout on the demo, end to end, with screenshots for review.
//
// Runs the terminal application as it starts for real (the window, start-up, the registry, the local
// database in a fresh KORTIVA_HOME) against the demo back office served on 127.0.0.1, provisioned
// with the demo terminal. It signs the cashier in, opens the register, and then, adding products to
// the cart as the product grid will, goes through:
//   1. a cash sale paid with a 100 banknote, with change;
//   2. a credit sale to a customer chosen in the picker;
//   3. a held ticket, resumed over a cart that has a line (the replace question), and a line edited;
//   4. the cash sale loaded for a refund (as the order history hands it over), up to its checkout;
//   5. the side rail's sync, after which the back office holds every sale;
// in English, French and Arabic.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/cart_demo OUT_DIR
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <functional>

#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/dialog.h"
#include "core/ui/grid_view.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "demo_shop.h"
#include "demo_terminal.h"
#include "fake_back_office.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/catalog/domain/customer_repository.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/device/provisioning.h"
#include "features/orders/domain/order_repository.h"
#include "features/selling/presentation/dialogs/cart_item_edit_dialog.h"
#include "features/selling/presentation/dialogs/checkout_dialog.h"
#include "features/selling/presentation/dialogs/customer_selection_dialog.h"
#include "features/selling/presentation/dialogs/held_orders_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "platform/sodium_file_store.h"

using namespace kv;
using namespace kv::demo;

namespace {

// Runs the event loop for a fixed time, 20 rounds of 25 ms or about half a second by default, so
// that layouts, animations and queued work can finish. It proves nothing about the state reached,
// so where a step depends on a result, use waitFor with a condition instead.
void settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) QTest::qWait(25);
}

// QWidget::grab paints a widget with its children but not other top-level windows, so dialogs and
// popups that are windows of their own are painted over the main window's picture here. Hidden
// windows and tooltips are left out.
QImage composite(QWidget* main) {
    QImage shot(main->size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::black);
    QPainter p(&shot);
    p.drawPixmap(0, 0, main->grab());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == main || !w->isVisible() || w->windowType() == Qt::ToolTip) continue;
        // Both positions are on the screen, so their difference is the place inside the shot: a
        // dialog at (400, 200) over a main window at (100, 50) is drawn at (300, 150).
        p.drawPixmap(w->geometry().topLeft() - main->geometry().topLeft(), w->grab());
    }
    return shot;
}

template <class T>
T* find(QWidget* root) {
    return root->findChild<T*>();
}

// The topmost open kit dialog's button with this text.
QAbstractButton* dialogButton(QWidget* root, const QString& text) {
    // Searches everything below root and takes the first visible button whose text matches
    // exactly. The text must therefore be in the language now shown, which is why the caller
    // passes it through kv::tr.
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text() == text) return button;
    }
    return nullptr;
}

// The steps of the walk-through and what they share. main sets panel and fills products after
// construction, and no step may run before both are there. Each step expects an empty cart and
// leaves one behind, so the whole series can be repeated for the next language.
struct Demo {
    MainWindow& window;
    fake::FakeBackOffice& server;
    QString dir;
    QString language;
    CartSidebar* panel = nullptr;
    std::vector<Product> products;

    // Settles first, so a step can call this straight after a click. The language ends the file
    // name, which keeps the passes apart: "01_cart" in French becomes "01_cart_fr.png".
    void shoot(const QString& name) {
        settle();
        const QString file = dir + QStringLiteral("/%1_%2.png").arg(name, language);
        composite(&window).save(file);
        out() << "  shot " << file << Qt::endl;
    }

    // Gives the first product that fits, or the first of all when none does, so products must not
    // be empty. The reference points into products, which the watch in main replaces with each
    // page it receives; use it at once and don't keep it while events run.
    const Product& product(const std::function<bool(const Product&)>& which) {
        for (const auto& p : products) {
            if (which(p)) return p;
        }
        return products.front();
    }

    // Sends the event to the cart directly, without going through the product grid. A product with
    // variants goes in with its first variant, as no one is there to pick one.
    void add(const Product& p, double quantity = 1) {
        panel->cart()->add(AddProduct{p,
                                      p.variants.empty() ? std::nullopt : std::optional(p.variants.front()),
                                      quantity, std::nullopt});
    }

    // Needs something to pay for in the cart. The dialog is looked up below the window, and it is
    // gone once it closes, so the pointer must not be used after confirming or cancelling.
    CheckoutDialog* openCheckout() {
        QTest::mouseClick(panel->payButton(), Qt::LeftButton);
        return waitForChild<CheckoutDialog>(&window, "the checkout dialog opens");
    }

    // Puts one line of each kind in the cart: a weighed product with a fractional quantity, a
    // plain one by the piece and one with a variant. The order it leaves behind is the one
    // refund() looks for later.
    void cashSale() {
        add(product([](const Product& p) { return p.isWeighed; }), 1.234);
        add(product([](const Product& p) { return !p.isWeighed && p.variants.empty(); }), 2);
        add(product([](const Product& p) { return !p.variants.empty(); }));
        shoot("01_cart");
        auto* checkout = openCheckout();
        shoot("02_checkout_open");
        QTest::mouseClick(checkout->denominationButton(100), Qt::LeftButton);  // replaces the exact amount
        shoot("03_checkout_change");
        QTest::mouseClick(checkout->confirmButton(), Qt::LeftButton);
        // The dialog disappearing from the window's children is the sign that the sale went
        // through. The cart is then checked without any further wait, so it has to be emptied by
        // the time the dialog is gone.
        require(waitFor([&] { return !window.findChild<CheckoutDialog*>(); }), "the checkout closes");
        require(panel->cart()->state().items.empty(), "the cash sale leaves an empty cart");
        shoot("04_cash_sale_done");
    }

    void creditSale() {
        add(product([](const Product& p) { return !p.isWeighed; }), 3);
        QTest::mouseClick(panel->customerButton(), Qt::LeftButton);
        auto* picker = waitForChild<CustomerSelectionDialog>(&window, "the customer picker opens");
        QTest::keyClicks(picker->searchField(), "Nadia");
        // The list is filtered while the name is typed. Waiting for exactly one row makes sure the
        // click on the first row hits Nadia and not a customer of the unfiltered list.
        require(waitFor([&] { return picker->rows().size() == 1; }), "the picker finds Nadia");
        shoot("05_customer_picker");
        QTest::mouseClick(picker->rows().front(), Qt::LeftButton);
        // The credit sale needs its customer, so checkout is not opened before the cart has one.
        require(waitFor([&] { return panel->cart()->state().customer.has_value(); }), "Nadia is chosen");
        shoot("06_cart_with_customer");
        auto* checkout = openCheckout();
        QTest::mouseClick(checkout->methodTile("credit"), Qt::LeftButton);
        shoot("07_checkout_credit");
        QTest::mouseClick(checkout->confirmButton(), Qt::LeftButton);
        require(waitFor([&] { return !window.findChild<CheckoutDialog*>(); }), "the credit checkout closes");
        shoot("08_credit_sale_done");
    }

    void heldTicket() {
        add(product([](const Product& p) { return !p.isWeighed; }), 1);
        add(product([](const Product& p) { return p.isWeighed; }), 0.5);
        QTest::mouseClick(panel->holdButton(), Qt::LeftButton);
        require(waitFor([&] { return panel->cart()->state().items.empty(); }), "the ticket is held");
        shoot("09_ticket_held");
        // A line in the cart is what makes resuming a ticket ask whether to replace it; over an
        // empty cart the question would have no ground.
        add(products.back());
        QTest::mouseClick(panel->ticketsButton(), Qt::LeftButton);
        auto* held = waitForChild<HeldOrdersDialog>(&window, "the held tickets open");
        require(waitFor([&] { return !held->orders().empty(); }), "the ticket is listed");
        shoot("10_held_tickets");
        QTest::mouseClick(held->resumeButton(0), Qt::LeftButton);
        settle();
        shoot("11_replace_question");
        auto* replace = dialogButton(&window, kv::tr("replace"));
        require(replace != nullptr, "the replace question is asked");
        QTest::mouseClick(replace, Qt::LeftButton);
        // Two is the number of lines the held ticket was made with, one by the piece and one by
        // weight. The line added in between has to be gone.
        require(waitFor([&] { return panel->cart()->state().items.size() == 2; }), "the ticket is resumed");
        shoot("12_ticket_resumed");
        QTest::mouseClick(panel->lineRows().front()->editButton(), Qt::LeftButton);
        auto* edit = waitForChild<CartItemEditDialog>(&window, "the line edit dialog opens");
        shoot("13_line_edit");
        QTest::mouseClick(edit->cancelButton(), Qt::LeftButton);
        // The edit was cancelled and the resumed ticket is not sold; the cart is cleared so that
        // refund() starts from nothing and no further order arises.
        panel->cart()->add(ClearCart{});
    }

    // A past sale brought back for a refund, as the order history hands it over.
    void refund() {
        std::optional<Order> sale;
        // There is no break, so the last fitting order in the list is taken. The limit of 20
        // covers the run, which makes two sales in each of three languages. Cash orders whose
        // payment details carry a "mode" are passed over.
        for (const auto& order : sl().get<OrderRepository>()->getOrders(20)) {
            if (order.paymentMethod == QLatin1String("cash") && !order.paymentDetails->contains("mode"))
                sale = order;
        }
        require(sale.has_value(), "a cash sale to refund");
        panel->cart()->add(LoadOrderForRefund{*sale});
        shoot("14_refund_cart");
        auto* checkout = openCheckout();
        shoot("15_refund_checkout");
        // The refund is cancelled, not confirmed, so it adds no order to the six that main counts
        // at the end.
        QTest::mouseClick(checkout->cancelButton(), Qt::LeftButton);
        panel->cart()->add(ClearCart{});
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("cart_demo_shots");
    QDir().mkpath(dir);
    DemoTerminal terminal;
    auto& server = terminal.server();
    MainWindow window;
    terminal.start(window);

    // Sign in as the cashier.
    auto* users = waitForChild<UserSelectionScreen>(&window, "user selection shows");
    // The rows arrive after the screen itself, so the search by name has to wait for them. If the
    // name is not among them no PIN dialog is opened, and the wait below fails.
    require(waitFor([&] { return users->users()->rowCount() > 0; }), "the staff list arrives");
    for (const User& user : users->users()->users()) {
        if (user.name == QLatin1String("Fatima Zahra Idrissi")) users->showPinDialog(user);
    }
    auto* pin = waitForChild<PinEntryDialog>(&window, "the PIN dialog opens");
    QTest::keyClicks(pin, "1234");
    auto* layout = waitForChild<RetailPosLayout>(&window, "the selling screen shows");

    // Open the register with 500 in the drawer.
    require(waitFor([&] { return layout->gate()->openRegisterScreen() || layout->gate()->sellingRow(); }),
            "the shift is looked up");
    // The gate shows either the opening form or the selling row. When it already shows the selling
    // row there is nothing to fill in and this is skipped.
    if (auto* open = layout->gate()->openRegisterScreen()) {
        open->form()->amountField()->setText(QStringLiteral("500"));
        open->form()->confirm();
    }
    require(waitFor([&] { return window.findChild<CartSidebar*>() != nullptr; }), "the cart panel shows");

    Demo demo{window, server, dir, QStringLiteral("en")};
    // Looked up once and used for all three languages, so the panel has to survive a change of
    // language.
    demo.panel = window.findChild<CartSidebar*>();
    // The callback writes into demo, so demo must outlive the watch; being declared after it, the
    // watch is destroyed first.
    auto watch = sl().get<PosRepository>()->watchProducts(
        {}, [&](const ProductPage& page) { demo.products = page.products; });
    require(waitFor([&] { return demo.products.size() > 3; }), "the catalogue is pulled");
    // The first sync's notice goes first, so each step's own notice shows in its shot.
    waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 8000);

    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")}) {
        out() << "language " << language << Qt::endl;
        demo.language = language;
        auto settings = sl().get<AppSettingsCubit>();
        // Currency and accent are passed back as they are, so that only the language changes.
        settings->saveAll(language, settings->state().currency, settings->state().accent);
        settle();
        // The cash sale comes before the refund, which needs one to load.
        demo.cashSale();
        demo.creditSale();
        demo.heldTicket();
        demo.refund();
    }

    // The rail's sync pushes the sales; the back office keeps them.
    auto* rail = window.findChild<PosSidebar*>();
    QTest::mouseClick(rail->button(RailAction::sync), Qt::LeftButton);
    // Three languages with one cash and one credit sale each make 6 orders; held tickets and
    // cancelled refunds add none. Both sides are checked: the back office has received the orders,
    // and the terminal no longer counts any as pending.
    require(waitFor([&] {
                return server.shop().collection("orders").size() == 6 &&
                       sl().get<OrderRepository>()->getPendingOrders().empty();
            }),
            "the back office has the sales and the terminal knows it");
    for (const auto& order : sl().get<OrderRepository>()->getOrders(10)) {
        out() << "order " << order.uuid << " " << order.paymentMethod << " total " << order.total
              << " status " << order.status << " reference " << order.reference.value_or(QStringLiteral("-"))
              << Qt::endl;
    }
    for (const auto& order : server.shop().collection("orders")) {
        out() << "back office keeps " << QString::fromStdString(order.value("reference", "")) << " "
              << QString::fromStdString(order.value("uuid", "")) << " total "
              << order.value("total_amount", 0.0) << " with " << order["items"].size() << " lines"
              << Qt::endl;
    }
    // The balance, after a credit sale in each language, is only printed for the reader; nothing
    // here checks it.
    for (const auto& customer : sl().get<CustomerRepository>()->getAllCustomers()) {
        if (customer.name.startsWith(QLatin1String("Nadia")))
            out() << "Nadia owes " << customer.balance << Qt::endl;
    }
    // The language is still that of the last pass, so this one is saved as "16_after_sync_ar.png".
    demo.shoot("16_after_sync");
    out() << "done" << Qt::endl;
    return 0;
}
