// A key typed for one screen never confirms the next one. Many PIN pads need an Enter after the PIN,
// and the terminal sends the PIN by itself at its fourth digit: the Enter then comes after the PIN
// screen has gone, to the money form that replaced it (the open-register form, the close-register
// count the lock was over), whose field holds a figure nobody typed. The terminal runs for real
// against the demo back office; the keys are typed at a person's pace into whatever has the keyboard.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "core/ui/text_field.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/selling/presentation/dialogs/close_register_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "terminal_at_the_till.h"
#include "test_env.h"
#include "widget_steps.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

class KeysAfterAPin : public test::TerminalAtTheTill {
protected:
    // The selling row once a register is open on it.
    SellingRow* sellingRow() {
        SellingRow* row = nullptr;
        EXPECT_TRUE(test::spinUntil([&] {
            row = gate() ? gate()->sellingRow() : nullptr;
            return row && row->isVisible() && !row->isLocked();
        }));
        return row;
    }

    QLineEdit* openingAmount() const {
        OpenRegisterScreen* screen = gate() ? gate()->openRegisterScreen() : nullptr;
        return screen && screen->isVisible() ? screen->form()->amountField() : nullptr;
    }

    // The amounts of the requests the back office received whose path ends with `path`.
    std::vector<double> sent(const QString& path, const char* amount) const {
        std::vector<double> amounts;
        for (const auto& request : server.requests())
            if (request.method == QLatin1String("POST") && request.path.endsWith(path))
                amounts.push_back(request.json().value(amount, -1.0));
        return amounts;
    }
};

// Each case brings a PIN screen up, its PIN is typed and then the Enter at the same pace; the money
// form that comes next gets the Enter once its field has the keyboard (a quick form, or a busy
// terminal holding the key up) and goes on waiting, nothing sent. The cashier then reads it, types
// her figure and Enter, and that is what the back office gets.
TEST_F(KeysAfterAPin, TheEnterTypedAfterThePinNeverConfirmsTheMoneyFormThatFollows) {
    QPointer<CloseRegisterDialog> count;
    struct Case {
        const char* name;
        std::function<void()> bringPinScreen;  // ends with the PIN screen holding the keyboard
        const char* pin;
        std::function<QLineEdit*()> field;  // the money form's field, once it is on screen
        const char* figure;
        const char* path;  // the request the form sends, and the amount in it
        const char* amount;
    };
    const Case cases[] = {
        {"signing in as a cashier without a register",
         [&] { ASSERT_NE(chooseUser(QStringLiteral("Fatima Zahra Idrissi")), nullptr); }, "1234",
         [&] { return openingAmount(); }, "200", "/shifts/open", "opening_amount"},
        {"switching to another cashier without a register",
         [&] {
             switchUser(sellingRow());
             ASSERT_NE(chooseUser(QStringLiteral("Mehdi Alaoui")), nullptr);
         },
         "4321", [&] { return openingAmount(); }, "150", "/shifts/open", "opening_amount"},
        {"unlocking the lock put over the close-register count",
         [&] {
             SellingRow* row = sellingRow();
             ASSERT_NE(row, nullptr);
             tap(row, RailAction::closeRegister);
             count = waitShown<CloseRegisterDialog>();
             ASSERT_TRUE(count);
             ASSERT_TRUE(
                 test::spinUntil([&] { return count->countedField()->hasFocus() && count->summary(); }));
             // The rail's lock, as the terminal locks while the count is open.
             row->sidebar()->button(RailAction::lockScreen)->click();
             ASSERT_NE(waitShown<LockScreenDialog>(), nullptr);
         },
         "4321",
         [&]() -> QLineEdit* {
             const bool locked = test::shownChild<LockScreenDialog>(window.get());
             return count && !locked ? count->countedField() : nullptr;
         },
         "140", "/close", "actual_closing_amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sentByForm = [&] { return sent(QString::fromLatin1(c.path), c.amount); };
        c.bringPinScreen();
        if (HasFatalFailure()) return;
        const std::size_t before = sentByForm().size();
        typist.type(c.pin);
        QPointer<QLineEdit> field;
        ASSERT_TRUE(test::spinUntil([&] {
            field = c.field();
            return field && field->hasFocus();
        }));
        typist.enter();
        test::spin(200);
        EXPECT_TRUE(field && field->isVisible()) << "the Enter typed after the PIN confirmed the form";
        EXPECT_EQ(sentByForm().size(), before);
        ASSERT_TRUE(field);

        // The cashier reads the form, then types her figure.
        ASSERT_TRUE(test::waitTakesKeys(field));
        typist.pause(2s);
        typist.selectAll();
        typist.type(c.figure);
        typist.enter();
        ASSERT_TRUE(test::spinUntil([&] { return sentByForm().size() > before; }));
        EXPECT_EQ(sentByForm().back(), QString::fromLatin1(c.figure).toDouble());
    }
}

}  // namespace
