// A register shift on the demo, end to end, with screenshots for review.
//
// Runs the terminal application as it starts for real (the window, start-up, the registry, the local
// database in a fresh KORTIVA_HOME) against the demo back office served on 127.0.0.1, provisioned
// with the demo terminal. The demo cashier signs in, opens the register with 200, sells 42.63 in cash
// and 3.00 on a customer's account, drops 50 from the drawer, counts the cash (the form expects the
// terminal's own 192.63, whatever the back office's summary says) and closes the register, after
// which she is signed out; in English, French and Arabic, each step shot.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/register_shots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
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
#include "core/settings/app_settings_cubit.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/text_field.h"
#include "demo_shop.h"
#include "demo_terminal.h"
#include "fake_back_office.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/catalog/domain/customer_repository.h"
#include "features/device/provisioning.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/dialogs/cash_transaction_dialog.h"
#include "features/selling/presentation/dialogs/checkout_dialog.h"
#include "features/selling/presentation/dialogs/close_register_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "features/selling/presentation/widgets/shift_closed_summary.h"
#include "platform/sodium_file_store.h"

using namespace kv;
using namespace kv::demo;

namespace {

void settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) QTest::qWait(25);
}

struct Shots {
    MainWindow& window;
    QString dir;
    QString language;

    void shoot(const QString& name) {
        settle();
        const QString file = dir + QStringLiteral("/%1_%2.png").arg(name, language);
        window.grab().save(file);
        out() << "  shot " << file << Qt::endl;
    }

    // Waits until the notices of the step before are gone, so each shot shows its own.
    void quiet() {
        waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
    }

    void shift() {
        auto* users = waitForChild<UserSelectionScreen>(&window, "user selection shows");
        require(waitFor([&] { return users->users()->rowCount() > 0; }), "the staff list arrives");
        quiet();
        shoot(QStringLiteral("01_users"));
        for (const User& user : users->users()->users()) {
            if (user.name == QLatin1String("Fatima Zahra Idrissi")) users->showPinDialog(user);
        }
        auto* pin = waitForChild<PinEntryDialog>(&window, "the PIN dialog opens");
        QTest::keyClicks(pin, "12");
        shoot(QStringLiteral("02_pin"));
        QTest::keyClicks(pin, "34");
        auto* layout = waitForChild<RetailPosLayout>(&window, "the selling screen shows");

        require(waitFor([&] { return layout->gate()->openRegisterScreen() != nullptr; }),
                "a cashier without a register is asked to open it");
        auto* open = layout->gate()->openRegisterScreen()->form();
        require(window.focusWidget() == open->amountField(), "the amount has the keyboard as the form comes");
        // Typed at once: the amount takes every figure key from the form's first frame, its "0.00"
        // replaced.
        QTest::keyClicks(open->amountField(), "200");
        shoot(QStringLiteral("03_open_register"));
        waitTakesKeys(open, "the open-register form takes its Enter");
        shoot(QStringLiteral("04_open_with_200"));
        open->confirm();
        require(waitFor([&] { return layout->gate()->sellingRow() != nullptr; }), "the register opens");
        auto shiftMachine = ui::lookup<ShiftBloc>(layout->gate());
        require(waitFor([&] { return shiftMachine->state().status == ShiftStatus::active; }),
                "the shift is active");
        quiet();
        shoot(QStringLiteral("05_register_open"));

        // A cash sale of 42.63 paid exactly, and a credit sale of 3.00 to a customer.
        auto* panel = waitForChild<CartSidebar>(&window, "the cart panel shows");
        const auto sell = [&](double price, std::optional<Customer> customer) {
            const Product item{.id = 9000 + static_cast<std::int64_t>(price * 100),
                               .name = Json{{"en", "Demo item"}},
                               .price = price};
            panel->cart()->add(AddProduct{item, std::nullopt, 1, std::nullopt});
            if (customer) panel->cart()->add(SelectCustomer{*customer});
            QTest::mouseClick(panel->payButton(), Qt::LeftButton);
            auto* checkout = waitForChild<CheckoutDialog>(&window, "the checkout opens");
            if (customer) QTest::mouseClick(checkout->methodTile("credit"), Qt::LeftButton);
            QTest::mouseClick(checkout->confirmButton(), Qt::LeftButton);
            require(waitFor([&] { return !window.findChild<CheckoutDialog*>(); }), "the checkout closes");
            require(waitFor([&] { return panel->cart()->state().items.empty(); }), "the sale is stored");
        };
        sell(42.63, std::nullopt);
        const auto customers = sl().get<CustomerRepository>()->getAllCustomers();
        require(!customers.empty(), "the demo customers are pulled");
        sell(3.00, customers.front());
        quiet();

        auto* rail = window.findChild<PosSidebar*>();
        QTest::mouseClick(rail->button(RailAction::cashMovement), Qt::LeftButton);
        auto* drop = waitForChild<CashTransactionDialog>(&window, "the cash movement form opens");
        waitTakesKeys(drop, "the cash movement form takes keys");
        QTest::keyClicks(drop->amountField(), "50");
        QTest::keyClicks(drop->descriptionField(), "Bank deposit");
        shoot(QStringLiteral("06_cash_drop"));
        QTest::mouseClick(drop->recordButton(), Qt::LeftButton);
        require(waitFor([&] { return !window.findChild<CashTransactionDialog*>(); }), "the drop is recorded");
        require(waitFor([&] {
                    const auto& summary = shiftMachine->state().summary;
                    return summary && summary->cashDrops >= 50;
                }),
                "the summary counts the drop");
        shoot(QStringLiteral("07_after_drop"));
        quiet();

        QTest::mouseClick(rail->button(RailAction::closeRegister), Qt::LeftButton);
        auto* close = waitForChild<CloseRegisterDialog>(&window, "the close-register form opens");
        require(waitFor([&] { return close->summary().has_value(); }), "the close form has the summary");
        settle(40);  // the back office's summary, when it answers
        out() << "  expected " << close->expectedAmount() << ", counted " << close->countedField()->text()
              << ", " << close->differenceText() << "; back office: " << close->serverWarningText()
              << Qt::endl;
        shoot(QStringLiteral("08_close_register"));
        // The expected cash is still selected once the summary came: the count typed replaces it.
        QTest::keyClicks(close->countedField(), QString::number(close->expectedAmount(), 'f', 2));
        out() << "  expected " << close->expectedAmount() << ", " << close->differenceText() << Qt::endl;
        shoot(QStringLiteral("09_counted"));
        QPointer<ShiftGatedPosScreen> gate = layout->gate();
        close->confirm();
        // The closed summary shows for a moment, then the cashier is signed out: it is shot at once.
        QElapsedTimer waited;
        waited.start();
        while (gate && !gate->closedSummary() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (gate && gate->closedSummary()) {
            const QString file = dir + QStringLiteral("/10_closed_%1.png").arg(language);
            gate->closedSummary()->grab().save(file);
            out() << "  shot " << file << Qt::endl;
        }
        waitForChild<UserSelectionScreen>(&window, "the cashier is signed out after the close");
        quiet();
        shoot(QStringLiteral("11_signed_out"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("register_shots");
    QDir().mkpath(dir);
    DemoTerminal terminal;
    auto& server = terminal.server();
    MainWindow window;
    terminal.start(window);

    Shots shots{window, dir, {}};
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")}) {
        out() << "language " << language << Qt::endl;
        shots.language = language;
        auto settings = sl().get<AppSettingsCubit>();
        settings->saveAll(language, settings->state().currency, settings->state().accent);
        settle();
        shots.shift();
    }
    for (const auto& shift : server.shop().collection("shifts"))
        out() << "back office keeps " << shift.dump().c_str() << Qt::endl;
    out() << "done" << Qt::endl;
    return 0;
}
