// The first scan after the selling screen comes back lands in the cart. The terminal runs for real
// against the demo back office; after each step (signing in, the open-register form as a whole screen
// and as a dialog, a dialog closed, the lock, the back office and the other pages closed) a
// keyboard-wedge scanner types its barcode into whatever has the keyboard, as a real keyboard does,
// each key stamped with when it was typed (a busy test machine may deliver them late).
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "core/ui/dialog.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/search_field.h"
#include "core/ui/side_nav_page.h"
#include "core/ui/text_field.h"
#include "core/ui/window_page.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/orders/presentation/orders_history_screen.h"
#include "features/reports/presentation/reports_page.h"
#include "features/selling/presentation/dialogs/cash_transaction_dialog.h"
#include "features/selling/presentation/dialogs/close_register_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "features/selling/presentation/widgets/locked_pos_area.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/selling/presentation/widgets/pos_top_bar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "features/selling/presentation/widgets/shift_closed_summary.h"
#include "features/settings/presentation/settings_dialog.h"
#include "terminal_at_the_till.h"
#include "test_env.h"
#include "widget_steps.h"

using namespace kv;
using namespace std::chrono_literals;
using test::describe;

namespace {

class FirstScan : public test::TerminalAtTheTill {
protected:
    // A packaged product of the demo shop and its barcode.
    std::int64_t productId = 0;
    QString barcode;

    void SetUp() override {
        for (const Json& product : server.shop().collection("products")) {
            if (!product.at("barcode").is_string()) continue;
            productId = product.at("id").get<std::int64_t>();
            barcode = QString::fromStdString(product.at("barcode").get<std::string>());
            break;
        }
        ASSERT_FALSE(barcode.isEmpty());
        TerminalAtTheTill::SetUp();
    }

    // The cashier reads what came on screen before she types (into whatever has the keyboard).
    void read() { typist.pause(1s); }

    // The user's card tapped at user selection and the PIN tapped on its keypad; then the register's
    // shift is looked up.
    void signIn(const QString& name, const char* pin) {
        auto* dialog = chooseUser(name);
        ASSERT_NE(dialog, nullptr);
        for (const char* digit = pin; *digit; ++digit) tap(dialog->digitKey(*digit - '0'));
        ASSERT_TRUE(test::spinUntil([&] {
            if (!gate()) return false;
            const GateView view = gate()->decision().view;
            return view == GateView::openRegisterForm || view == GateView::lockedRegister ||
                   view == GateView::selling;
        }));
    }

    // The opening float typed where the keyboard is once the form has come in, then Enter.
    void typeOpeningFloat(OpenRegisterDialog* form) {
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(test::spinUntil([&] { return form->amountField()->hasFocus(); }));
        // As long as she reads, the form has been on screen long enough to take her Enter.
        ASSERT_TRUE(test::waitTakesKeys(form));
        read();
        typist.type(QStringLiteral("200"));
        typist.enter();
    }

    // The owner signs in to the locked register and opens it with the form as a dialog.
    void openOwnersRegister() {
        signIn(QStringLiteral("Youssef El Amrani"), "1111");
        ASSERT_NE(gate(), nullptr);
        ASSERT_EQ(gate()->decision().view, GateView::lockedRegister);
        tap(gate()->sellingRow()->lockedArea()->openButton());
        typeOpeningFloat(waitShown<OpenRegisterDialog>());
    }

    // The selling layout on screen with its cart, once the catalogue is on the terminal.
    SellingRow* waitSelling() {
        SellingRow* row = nullptr;
        EXPECT_TRUE(test::spinUntil([&] {
            row = gate() ? gate()->sellingRow() : nullptr;
            return row && row->isVisible() && !row->isLocked() && row->cartPanel();
        }));
        if (!row) return nullptr;
        auto catalog = ui::lookup<CatalogBloc>(row);
        EXPECT_TRUE(test::spinUntil([&] { return catalog && catalog->findByCode(barcode).has_value(); }));
        return row;
    }

    double inCart(SellingRow* row) const {
        auto* cart = qobject_cast<CartSidebar*>(row->cartPanel());
        if (!cart) return -1;
        double quantity = 0;
        for (const CartItem& item : cart->cart()->state().items)
            if (item.product.id == productId) quantity += item.quantity;
        return quantity;
    }

    // The scanner: the barcode's characters, then the main Enter. The product is then one more in
    // the cart.
    void expectScanAdds(SellingRow* row, const char* after) {
        ASSERT_NE(row, nullptr);
        const double before = inCart(row);
        const QString holder = describe(QApplication::focusWidget());
        read();
        typist.scan(barcode);
        EXPECT_EQ(inCart(row), before + 1)
            << "the first scan after " << after << " is lost; the keyboard was with " << holder.toStdString();
    }
};

TEST_F(FirstScan, AfterSignInAndAfterTheOpenRegisterForm) {
    // A cashier without a register: the form is the whole screen.
    signIn(QStringLiteral("Fatima Zahra Idrissi"), "1234");
    ASSERT_EQ(gate()->decision().view, GateView::openRegisterForm);
    typeOpeningFloat(gate()->openRegisterScreen()->form());
    SellingRow* row = waitSelling();
    expectScanAdds(row, "the open-register form (the cashier's screen)");

    // Her register is open now: signed out and in again, she sells at once.
    switchUser(row);
    signIn(QStringLiteral("Fatima Zahra Idrissi"), "1234");
    row = waitSelling();
    expectScanAdds(row, "signing in to an open register");

    // The owner without a register: the locked register, then the form as a dialog over it.
    switchUser(row);
    openOwnersRegister();
    row = waitSelling();
    expectScanAdds(row, "the open-register dialog");
}

TEST_F(FirstScan, AfterADialogOrTheBackOfficeCloses) {
    openOwnersRegister();
    SellingRow* row = waitSelling();
    ASSERT_NE(row, nullptr);

    // Each step is taken from the selling screen and ends back on it.
    struct Step {
        const char* name;
        std::function<void()> take;
    };
    const Step steps[] = {
        {"the register closed, and a new one opened from its summary",
         [&] {
             tap(row, RailAction::closeRegister);
             auto* close = waitShown<CloseRegisterDialog>();
             ASSERT_NE(close, nullptr);
             ASSERT_TRUE(
                 test::spinUntil([&] { return close->countedField()->hasFocus() && close->summary(); }));
             ASSERT_TRUE(test::waitTakesKeys(close));
             read();
             typist.type(QString::number(close->expectedAmount(), 'f', 2));
             typist.enter();
             ASSERT_TRUE(test::spinUntil(
                 [&] { return gate()->closedSummary() && gate()->closedSummary()->isVisible(); }));
             tap(gate()->closedSummary()->openNewButton());
             ASSERT_TRUE(
                 test::spinUntil([&] { return gate()->decision().view == GateView::lockedRegister; }));
             tap(row->lockedArea()->openButton());
             typeOpeningFloat(waitShown<OpenRegisterDialog>());
             ASSERT_EQ(waitSelling(), row);
         }},
        {"the cash movement dialog closed with Escape",
         [&] {
             tap(row, RailAction::cashMovement);
             auto* dialog = waitShown<CashTransactionDialog>();
             ASSERT_NE(dialog, nullptr);
             ASSERT_TRUE(test::spinUntil([&] { return dialog->amountField()->hasFocus(); }));
             read();
             typist.press(Qt::Key_Escape);
         }},
        {"a cash drop recorded",
         [&] {
             tap(row, RailAction::cashMovement);
             auto* dialog = waitShown<CashTransactionDialog>();
             ASSERT_NE(dialog, nullptr);
             ASSERT_TRUE(test::spinUntil([&] { return dialog->amountField()->hasFocus(); }));
             read();
             typist.type(QStringLiteral("20"));
             tap(dialog->recordButton());
         }},
        {"the lock screen unlocked",
         [&] {
             tap(row, RailAction::lockScreen);
             ASSERT_NE(waitShown<LockScreenDialog>(), nullptr);
             read();
             typist.type(QStringLiteral("1111"));
             typist.enter();
         }},
        {"the settings dialog closed",
         [&] {
             tap(row, RailAction::settings);
             auto* settings = waitShown<SettingsDialog>();
             ASSERT_NE(settings, nullptr);
             tap(settings->closeButton());
         }},
        {"the back office closed",
         [&] {
             tap(row, RailAction::management);
             auto* panel = waitShown<ManagementPanel>();
             ASSERT_NE(panel, nullptr);
             tap(panel->searchField());
             tap(panel->nav()->navItem(QStringLiteral("back")));
         }},
        {"the order history closed",
         [&] {
             tap(row, RailAction::orderHistory);
             auto* history = waitShown<OrdersHistoryScreen>();
             ASSERT_NE(history, nullptr);
             history->close();
         }},
        {"the reports closed",
         [&] {
             tap(row, RailAction::reports);
             auto* reports = waitShown<ReportsPage>();
             ASSERT_NE(reports, nullptr);
             reports->close();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.take();
        ASSERT_TRUE(test::spinUntil([&] { return uncovered(); }));
        settle();
        expectScanAdds(row, step.name);
    }

    // The search field the cashier tapped keeps the keyboard: a scan into it is taken, its notice
    // comes and goes, and what she types next goes into the field.
    QLineEdit* search = row->topBar()->searchField();
    tap(search);
    expectScanAdds(row, "a tap on the search field");
    ASSERT_TRUE(test::spinUntil([&] { return !ui::NoticeQueue::of(window.get()).current(); }));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), search) << describe(QApplication::focusWidget()).toStdString();
    read();
    typist.type(QStringLiteral("mi"));
    EXPECT_EQ(search->text(), "mi");
}

}  // namespace
