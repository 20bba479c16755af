// A key typed for one screen never confirms the next one, and no key typed for the money form is lost.
// Many PIN pads need an Enter after the PIN, and the terminal sends the PIN by itself at its fourth
// digit: the Enter then comes after the PIN screen has gone, to the money form that replaced it (the
// open-register form, the close-register count the lock was over), whose field holds a figure nobody
// typed. Every figure typed into the form from its first frame reaches its field all the same, and
// the register opens or closes with what the field showed at the Enter that confirmed it. The
// terminal runs for real against the demo back office; the keys are typed at a person's pace into
// whatever has the keyboard, each stamped with when it was typed.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/key_guard.h"
#include "core/ui/text_field.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/database/pos_database.h"
#include "features/selling/presentation/dialogs/cash_transaction_dialog.h"
#include "features/selling/presentation/dialogs/close_register_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/locked_pos_area.h"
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

// ---- What the cashier types into the money form from its first frame ----

// The money form a row types into, and what it sends and stores.
enum class Form { openRegister, closeRegister, cashDrop };

// How the row's form comes on screen; all but signing in start from a register opened by the
// cashier (the owner's from none).
enum class Reach {
    cashierSignsIn,            // the cashier's PIN, the open-register form as her whole screen
    ownerTapsOpenRegister,     // the owner, signed in to no register, taps the rail's Open Register
    ownerTapsCloseRegister,    // the owner, his register open, taps the rail's Close Register
    cashierTapsCloseRegister,  // the cashier taps the rail's Close Register
    cashierTapsCashDrop,       // the cashier taps the rail's cash movements
    cashierSwitchesUser,       // switch user from the lock, another cashier's PIN
    cashierUnlocksTheCount,    // the lock over the close-register count, unlocked with her PIN
};

// A row of what a cashier or an owner types once the form is on screen. Each key is typed a gap after
// the one before: the first after the last key typed before the form (the PIN's fourth digit), or
// after the tap that brought the form, for a form brought by a tap. '#' is an Enter the form holds
// back as it belongs to typing begun for the screen before (a run of keys with the PIN); '\r' an
// Enter that confirms, unless it comes in the form's first half second on screen. Where the form
// still waits after the row's keys, one more Enter after a pause confirms it.
struct Row {
    const char* name;
    Reach reach;
    const char* keys;
    std::vector<int> gaps;  // milliseconds before each key; the last one stands for the keys after it
    const char* figure;     // what the field shows and the register gets
};

const Row kRows[] = {
    {"cashier: PIN, its Enter, then 1, 5, 0 a key every 0.6 s, then Enter",
     Reach::cashierSignsIn,
     "#150\r",
     {150, 150, 600},
     "150"},
    {"owner: taps Open Register, then 1, 5, 0 at 0.6 s a key, the first 0.1 s after the tap, then Enter",
     Reach::ownerTapsOpenRegister,
     "150\r",
     {100, 600},
     "150"},
    {"200 at two keys a second from the first frame, Enter 0.5 s after the last",
     Reach::cashierSignsIn,
     "200\r",
     {150, 500},
     "200"},
    {"200 and Enter at 50 ms a key from the first frame", Reach::cashierSignsIn, "200#", {150, 50}, "200"},
    {"keys 0.1 to 0.4 s apart from the first frame, for two seconds, then Enter",
     Reach::cashierSignsIn,
     "#1250.75#",
     {150, 150, 100, 400, 250, 100, 400, 250, 300, 300},
     "1250.75"},
    {"close count: 230 typed 0.2 s after the form, a pause, Enter",
     Reach::cashierTapsCloseRegister,
     "230\r",
     {200, 150, 150, 1000},
     "230"},
    {"owner: taps Close Register, 95 typed 0.3 s after the tap, a pause, Enter",
     Reach::ownerTapsCloseRegister,
     "95\r",
     {300, 150, 1000},
     "95"},
    {"PIN and its Enter 50 ms after the fourth digit: the form waits at 0.00; 75 typed on, a pause, Enter",
     Reach::cashierSignsIn,
     "#75\r",
     {50, 400, 150, 1000},
     "75"},
    {"PIN and its Enter 300 ms after the fourth digit: the form waits at 0.00; 75 typed on, a pause, Enter",
     Reach::cashierSignsIn,
     "#75\r",
     {300, 400, 150, 1000},
     "75"},
    {"switching user: PIN and its Enter 100 ms after the fourth digit, the figure typed on at once, Enter",
     Reach::cashierSwitchesUser,
     "#90#",
     {100, 150},
     "90"},
    {"unlocking the count: PIN and its Enter 200 ms after the fourth digit, the count typed on, Enter",
     Reach::cashierUnlocksTheCount,
     "#180#",
     {200, 150},
     "180"},
    {"cash drop: 50 typed as the form opens, Enter at once",
     Reach::cashierTapsCashDrop,
     "50\r",
     {100, 150, 200},
     "50"},
};

struct Screen {
    int width, height;
};

class TypedIntoTheForm : public KeysAfterAPin, public ::testing::WithParamInterface<std::tuple<Screen, int>> {
protected:
    const Row& row() const { return kRows[std::get<1>(GetParam())]; }

    void SetUp() override {
        KeysAfterAPin::SetUp();
        if (HasFatalFailure()) return;
        const Screen screen = std::get<0>(GetParam());
        window->resize(screen.width, screen.height);
        ASSERT_TRUE(test::spinUntil([&] { return window->size() == QSize(screen.width, screen.height); }));
    }

    // Signs `name` in with `pin` (as a PIN pad types it, no Enter).
    void signIn(const char* name, const char* pin) {
        ASSERT_NE(chooseUser(QString::fromUtf8(name)), nullptr);
        typist.type(QString::fromLatin1(pin));
    }

    // The field of the form, once the form is on screen: it has the keyboard from that first frame.
    QLineEdit* waitForField(const std::function<QLineEdit*()>& field) {
        QLineEdit* found = nullptr;
        EXPECT_TRUE(test::spinUntil([&] { return (found = field()) != nullptr && found->isVisible(); }));
        EXPECT_TRUE(found && found->hasFocus())
            << "the form's field has not the keyboard as the form comes; it is with "
            << test::describe(QApplication::focusWidget()).toStdString();
        return found;
    }

    // A register opened by whoever is signed in, through the form on screen, as a person does it: read
    // first, then typed.
    void openRegisterWith(QLineEdit* amount, const char* figure) {
        ASSERT_NE(amount, nullptr);
        ASSERT_TRUE(test::waitTakesKeys(amount));
        typist.pause(2s);
        typist.type(QString::fromLatin1(figure));
        typist.enter();
        ASSERT_NE(sellingRow(), nullptr);
    }

    // Someone long done typing taps the rail's `action`; gives the dialog it opens.
    template <class T>
    T* tapRail(RailAction action) {
        SellingRow* bar = nullptr;
        // Locked, for an owner who has not opened a register.
        EXPECT_TRUE(test::spinUntil([&] {
            bar = gate() ? gate()->sellingRow() : nullptr;
            return bar && bar->isVisible();
        }));
        if (!bar) return nullptr;
        typist.pause(3s);
        tap(bar, action);
        return waitShown<T>();
    }

    // Brings the row's form on screen and gives its field, the keys typed before it all typed.
    QLineEdit* reach(Reach how) {
        if (how == Reach::cashierSignsIn) {
            signIn("Fatima Zahra Idrissi", "1234");
            return waitForField([&] { return openingAmount(); });
        }
        if (how == Reach::ownerTapsOpenRegister) {
            signIn("Youssef El Amrani", "1111");
            auto* form = tapRail<OpenRegisterDialog>(RailAction::openRegister);
            return form ? waitForField([&] { return form->amountField(); }) : nullptr;
        }
        if (how == Reach::ownerTapsCloseRegister) {
            signIn("Youssef El Amrani", "1111");
            auto* opening = tapRail<OpenRegisterDialog>(RailAction::openRegister);
            openRegisterWith(opening ? opening->amountField() : nullptr, "100");
            auto* count = tapRail<CloseRegisterDialog>(RailAction::closeRegister);
            return count ? waitForField([&] { return count->countedField(); }) : nullptr;
        }
        signIn("Fatima Zahra Idrissi", "1234");
        openRegisterWith(waitForField([&] { return openingAmount(); }), "200");
        if (HasFatalFailure()) return nullptr;
        if (how == Reach::cashierTapsCloseRegister) {
            auto* count = tapRail<CloseRegisterDialog>(RailAction::closeRegister);
            return count ? waitForField([&] { return count->countedField(); }) : nullptr;
        }
        if (how == Reach::cashierTapsCashDrop) {
            auto* drop = tapRail<CashTransactionDialog>(RailAction::cashMovement);
            return drop ? waitForField([&] { return drop->amountField(); }) : nullptr;
        }
        if (how == Reach::cashierSwitchesUser) {
            switchUser(sellingRow());
            signIn("Mehdi Alaoui", "4321");
            return waitForField([&] { return openingAmount(); });
        }
        if (how == Reach::cashierUnlocksTheCount) {
            QPointer<CloseRegisterDialog> count = tapRail<CloseRegisterDialog>(RailAction::closeRegister);
            EXPECT_TRUE(count && test::spinUntil([&] { return count->summary().has_value(); }));
            if (!count) return nullptr;
            sellingRow()->sidebar()->button(RailAction::lockScreen)->click();
            if (!waitShown<LockScreenDialog>()) return nullptr;
            typist.type(QStringLiteral("1234"));
            return waitForField([&]() -> QLineEdit* {
                const bool locked = test::shownChild<LockScreenDialog>(window.get());
                return count && !locked ? count->countedField() : nullptr;
            });
        }
        ADD_FAILURE() << "no way to bring the form";
        return nullptr;
    }

    static Form formOf(Reach how) {
        switch (how) {
            case Reach::ownerTapsCloseRegister:
            case Reach::cashierTapsCloseRegister:
            case Reach::cashierUnlocksTheCount:
                return Form::closeRegister;
            case Reach::cashierTapsCashDrop:
                return Form::cashDrop;
            default:
                return Form::openRegister;
        }
    }

    // The amounts the back office received from the form, in order.
    std::vector<double> sentBy(Form form) const {
        switch (form) {
            case Form::openRegister:
                return sent(QStringLiteral("/shifts/open"), "opening_amount");
            case Form::closeRegister:
                return sent(QStringLiteral("/close"), "actual_closing_amount");
            case Form::cashDrop:
                return sent(QStringLiteral("/cash-transactions"), "amount");
        }
        return {};
    }

    // The amount the terminal stored from the form last.
    static double storedBy(Form form) {
        const char* sql = form == Form::openRegister
                              ? "SELECT opening_amount AS amount FROM shifts ORDER BY id DESC LIMIT 1"
                          : form == Form::closeRegister
                              ? "SELECT actual_closing_amount AS amount FROM shifts WHERE status = 'closed' "
                                "ORDER BY id DESC LIMIT 1"
                              // A drop is stored as cash taken out.
                              : "SELECT -amount AS amount FROM cash_transactions ORDER BY id DESC LIMIT 1";
        const auto rows = sl().get<PosDatabase>()->customSelect(sql);
        return rows.empty() || rows[0].isNull(0) ? -1 : rows[0].real(0);
    }
};

// Each key of the row reaches the field, an Enter held back changes nothing and sends nothing, and
// the register gets what the field showed at the Enter that confirmed it: the figure typed. A key
// typed half a second or more after the form came is sent once the form has been on screen as long
// (the terminal is never ahead of the typist); the other keys go as fast as the terminal takes them,
// so an Enter meant for the first half second may come later on a slow machine: it then confirms,
// with the same figure.
TEST_P(TypedIntoTheForm, TheRegisterGetsExactlyTheFigureTheFieldShowedAtTheConfirmingEnter) {
    const Row& r = row();
    SCOPED_TRACE(r.name);
    const Form form = formOf(r.reach);
    QPointer<QLineEdit> field = reach(r.reach);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(field);
    const std::size_t before = sentBy(form).size();
    ui::KeyGuard* guard = nullptr;
    for (QWidget* w = field; w && !guard; w = w->parentWidget()) guard = ui::KeyGuard::of(w);
    ASSERT_NE(guard, nullptr);

    QString shownAtEnter;  // the field's text when the confirming Enter was typed
    bool waits = true;     // the form has not been confirmed
    auto enter = [&](std::chrono::milliseconds gap, bool heldBack) {
        shownAtEnter = field->text();
        heldBack = heldBack || !guard->isSettled();
        typist.press(Qt::Key_Return, {}, {gap, std::min(gap / 2, 60ms)});
        if (!heldBack) {
            waits = false;
            return;
        }
        test::spin(200);
        ASSERT_TRUE(field && field->isVisible()) << "an Enter typed for the screen before confirmed the form";
        EXPECT_EQ(field->text(), shownAtEnter) << "the held Enter changed the field";
        EXPECT_EQ(sentBy(form).size(), before);
    };

    std::chrono::milliseconds since{0};  // from the form's first frame, for the typist
    for (std::size_t i = 0; r.keys[i]; ++i) {
        const auto gap = std::chrono::milliseconds(r.gaps[std::min(i, r.gaps.size() - 1)]);
        since += gap;
        if (since >= ui::KeyGuard::kSettle) {
            ASSERT_TRUE(test::waitTakesKeys(field));
        }
        ASSERT_TRUE(field && field->isVisible()) << "the form went at key " << i;
        const char key = r.keys[i];
        if (key == '#' || key == '\r') {
            enter(gap, key == '#');
            if (HasFatalFailure()) return;
        } else {
            typist.type(QString(QLatin1Char(key)), {gap, std::min(gap / 2, 60ms)});
        }
    }
    if (waits) {
        // The cashier sees the figure waiting and confirms it.
        ASSERT_TRUE(test::waitTakesKeys(field));
        EXPECT_EQ(field->text(), QString::fromLatin1(r.figure)) << "every key typed reached the field";
        enter(1s, false);
    }

    const double figure = QString::fromLatin1(r.figure).toDouble();
    EXPECT_EQ(shownAtEnter, QString::fromLatin1(r.figure));
    ASSERT_TRUE(test::spinUntil([&] { return sentBy(form).size() > before; }));
    EXPECT_EQ(sentBy(form).size(), before + 1);
    EXPECT_EQ(sentBy(form).back(), figure);
    EXPECT_TRUE(test::spinUntil([&] { return storedBy(form) == figure; }))
        << "the terminal stored " << storedBy(form);
}

INSTANTIATE_TEST_SUITE_P(Rows, TypedIntoTheForm,
                         ::testing::Combine(::testing::Values(Screen{1366, 768}, Screen{1024, 600}),
                                            ::testing::Range(0, int(std::size(kRows)))),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, int>>& info) {
                             const Screen screen = std::get<0>(info.param);
                             return "row" + std::to_string(std::get<1>(info.param) + 1) + "_at_" +
                                    std::to_string(screen.width) + "x" + std::to_string(screen.height);
                         });

}  // namespace
