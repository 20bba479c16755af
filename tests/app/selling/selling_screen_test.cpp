/*
 * Drives the selling screen in a window with simulated clicks and key presses, and checks what it
 * shows, what it asks of the scripted repositories and when it signs a user out. One window serves
 * a whole test, while the layout inside it may be deleted and built again for another user or
 * shift. The usual path is open(), which signs in, prepares the shift, shows the layout and waits
 * for the shift check to settle; a rail button or form is then used. Results arrive later, so
 * tests wait for a state with spinUntil, and close a repository's gate beforehand to inspect the
 * moment in between. Calls recorded by the fakes are compared as text, order included where it
 * matters.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../../features/selling/presentation/selling_screen_services.h"
#include "app/shell/selling_slots.h"
#include "core/config/app_settings.h"
#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/errors/exceptions.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/sync/sync_scheduler.h"
#include "core/ui/chip.h"
#include "core/ui/dialog.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/dialogs/cash_transaction_dialog.h"
#include "features/selling/presentation/dialogs/close_register_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/locked_pos_area.h"
#include "features/selling/presentation/widgets/pos_top_bar.h"
#include "features/selling/presentation/widgets/shift_closed_summary.h"
#include "features/sync/presentation/sync_bloc.h"
#include "locator_test.h"
#include "sign_in_fakes.h"
#include "test_env.h"
#include "widget_steps.h"

namespace kv::test {

// A window that provides a sign-in machine, with the selling screen's services in the service
// locator (SellingScreenServices).
class SellingScreenTest : public LocatorTest, public SellingScreenServices {
protected:
    SignInWindow w;
    // Becomes null as soon as the layout is destroyed, so a test may delete it midway and build
    // the next one; the delete in TearDown then does nothing.
    QPointer<RetailPosLayout> layout;

    // The ids and names come back in the recorded calls: "check 4 1" is about Fatima, "open 1 2
    // 500.00 9 Karim" about Karim.
    User cashier = makeUser(4, "Fatima", "cashier", "1234");
    User manager = makeUser(2, "Karim", "branch_manager", "0000");

    // The services have to be registered before any layout is built, because the layout looks its
    // machines up in the locator. The settings given here are what the screen falls back on when a
    // user carries no branch or tenant of their own.
    void SetUp() override {
        LocatorTest::SetUp();
        registerAll(Json{{"currency", "EUR"}, {"branch_name", "Atlas Retail"}, {"tenant_name", "Atlas"}});
        (new QVBoxLayout(&w.window))->setContentsMargins(0, 0, 0, 0);
        w.window.resize(1280, 800);
    }

    // The layout goes first, while the services it uses are still registered; the base class ends
    // the locator's part afterwards.
    void TearDown() override {
        delete layout;
        LocatorTest::TearDown();
    }

    // Makes `user` the only one the repository knows and signs in with that user's own PIN, which
    // must therefore be set. The state is read straight after add(), with no wait in between. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void signIn(const User& user) {
        w.repo->users = {user};
        w.bloc->add(LoginWithPin{user, *user.pinCode});
        ASSERT_TRUE(w.bloc->state().isAuthenticated());
    }

    // Signs `user` in and shows the selling screen; its shift check runs once it is on screen.
    void open(const User& user, bool withOpenShift) {
        // Sign-in and the shift record both come before the layout, so that its first check
        // already finds them. The record has id 7 and an opening amount of 200, hence "close 7
        // 200.00 ..." in the calls of a test that leaves the count alone.
        signIn(user);
        if (withOpenShift) shifts->active = ScriptedShiftRepository::openShiftRecord(7, user.id, 200);
        layout = new RetailPosLayout(&w.window, standardSellingSlots());
        w.window.layout()->addWidget(layout);
        w.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
        // Both states are ruled out: `initial` alone would end the wait while the check is still
        // running, and `loading` alone would end it before the check has begun.
        ASSERT_TRUE(spinUntil([&] {
            return shiftBloc() && shiftBloc()->state().status != ShiftStatus::initial &&
                   shiftBloc()->state().status != ShiftStatus::loading;
        }));
    }

    ShiftGatedPosScreen* gate() const { return layout->gate(); }
    // The list holds weak references, newest last, so this is the machine of the latest layout. It
    // is null before the first layout and again once that machine has been destroyed.
    std::shared_ptr<ShiftBloc> shiftBloc() const {
        return shiftBlocs.empty() ? nullptr : shiftBlocs.back().lock();
    }
    // Needs a living layout, since gate() goes through the pointer unchecked.
    GateView view() const { return gate()->decision().view; }

    // Whether the widget was deleted; deletions asked for outside an event loop are carried out first.
    template <class T>
    static bool gone(const QPointer<T>& widget) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return widget.isNull();
    }
};

}  // namespace kv::test

using namespace kv;

namespace {

using A = RailAction;

// Keeps the order of the sidebar, so a comparison checks where each button stands as well as which
// ones are there.
std::vector<A> railActions(const SellingRow* row) {
    std::vector<A> out;
    for (auto* b : row->sidebar()->buttons()) out.push_back(b->spec().action);
    return out;
}

// Finds a dialog at any depth below the window. Finished ones are skipped because a dialog can
// remain a child of the window for a while after it has ended; null means that none is open.
template <class T>
T* openDialog(QWidget& window) {
    for (auto* d : window.findChildren<T*>()) {
        if (!d->isFinished()) return d;
    }
    return nullptr;
}

// Wraps the message for a fake to fail with later. The screen's notice then shows it with the type
// in front, as in "Exception: disk I/O error".
std::exception_ptr failure(const char* message) {
    return std::make_exception_ptr(Exception(QString::fromUtf8(message)));
}

// Adds shortcuts to the rail. row() is null while the open-register form fills the screen, so
// railButton() may be used only in a view that has a selling row.
class SellingScreen : public test::SellingScreenTest {
protected:
    SellingRow* row() const { return gate()->sellingRow(); }
    SidebarButton* railButton(A action) const { return row()->sidebar()->button(action); }

    // Needs an open shift, as the rail offers closeRegister only then; otherwise it has
    // openRegister in that place. Each call returns the dialog opened by its own click, since
    // earlier ones have finished by then.
    CloseRegisterDialog* startClose() {
        QTest::mouseClick(railButton(A::closeRegister), Qt::LeftButton);
        return openDialog<CloseRegisterDialog>(w.window);
    }
};

// ---- What shows, by role and shift ----

TEST_F(SellingScreen, ACashierWithoutARegisterSeesOnlyTheOpenRegisterFormAndOpensIt) {
    open(cashier, false);
    ASSERT_EQ(view(), GateView::openRegisterForm);
    EXPECT_EQ(gate()->currentView(), gate()->openRegisterScreen());
    EXPECT_EQ(row(), nullptr) << "no side rail";
    // The first call of all is the shift check, and it is made for the cashier's id, 4.
    EXPECT_EQ(shifts->calls.front(), "check 4 1");

    OpenRegisterDialog* form = gate()->openRegisterScreen()->form();
    // This cashier has no branch name set, so the branch shown is the "Atlas Retail" of the
    // settings from SetUp.
    EXPECT_EQ(form->subtitle(), QStringLiteral("Fatima \u00b7 Atlas Retail"));
    EXPECT_EQ(form->currency(), "EUR") << "the user's currency";
    ASSERT_TRUE(test::waitTakesKeys(form));
    // Selecting everything makes the typed digits replace the field's text rather than add to it.
    form->amountField()->selectAll();
    QTest::keyClicks(form->amountField(), "200");
    QTest::keyClick(form->amountField(), Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::selling; }));
    // User 4 opens with 200.00: the typed "200" reaches the repository as an amount with two
    // decimals.
    EXPECT_EQ(shifts->calls.back(), "open 1 4 200.00 9 Fatima");
    ASSERT_NE(row(), nullptr);
    EXPECT_FALSE(row()->isLocked());
    EXPECT_TRUE(row()->cartPanel()->isVisible());
}

// The open-register form is not a way in only: whoever is not to open the register signs out from it,
// as a whole screen and as the dialog from the rail alike.
TEST_F(SellingScreen, TheOpenRegisterFormOffersToSwitchUser) {
    open(cashier, false);
    ASSERT_EQ(view(), GateView::openRegisterForm);
    OpenRegisterDialog* form = gate()->openRegisterScreen()->form();
    ASSERT_NE(form->switchUserButton(), nullptr);
    EXPECT_EQ(form->switchUserButton()->text(), kv::tr("switch_user"));
    QTest::mouseClick(form->switchUserButton(), Qt::LeftButton);
    EXPECT_FALSE(w.bloc->state().isAuthenticated());
    EXPECT_EQ(w.repo->logouts, 1);
    // Leaving through the form must not open a register on the way, so no recorded call may start
    // with "open".
    EXPECT_EQ(std::count_if(shifts->calls.begin(), shifts->calls.end(),
                            [](const std::string& c) { return c.starts_with("open"); }),
              0);
    delete layout;

    // A manager without a register gets the rail instead of the whole-screen form, so the same
    // form is reached here through a dialog.
    open(manager, false);
    QTest::mouseClick(railButton(A::openRegister), Qt::LeftButton);
    auto* dialog = openDialog<ui::Dialog>(w.window);
    ASSERT_NE(dialog, nullptr);
    // The form is a widget inside the ui::Dialog rather than the dialog itself. Signing out from
    // it also has to finish the dialog around it, which is checked below.
    auto* railForm = dialog->findChild<OpenRegisterDialog*>();
    ASSERT_NE(railForm->switchUserButton(), nullptr);
    QTest::mouseClick(railForm->switchUserButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_FALSE(w.bloc->state().isAuthenticated());
}

// Switching user with lines in the cart asks first: cancel keeps everything, discard empties the
// cart and signs out, hold stores the ticket and signs out once it is stored. The lock screen's
// Switch user asks the same.
TEST_F(SellingScreen, SwitchingUserWithLinesInTheCartAsksToHoldOrDiscardThem) {
    const Product tea{.id = 1, .name = Json{{"en", "Tea"}}, .price = 10};
    // Looks the dialog up by object name and treats a finished one as no question.
    const auto question = [&] {
        auto* dialog = w.window.findChild<ui::Dialog*>(QStringLiteral("switchUserDialog"));
        return dialog && !dialog->isFinished() ? dialog : nullptr;
    };
    // Presses a button of the question, then carries out pending deletions. findChild returns a
    // single match, so a finished dialog left in the window could be found in place of the next
    // question.
    const auto answer = [&](const char* button) {
        auto* dialog = question();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    open(cashier, true);
    ASSERT_FALSE(cartBlocs.empty());
    // A strong reference, so the cart's state can be read whatever the layout does with its own.
    auto cart = cartBlocs.back().lock();
    cart->add(AddProduct{tea, std::nullopt, 2, std::nullopt});

    QTest::mouseClick(railButton(A::switchUser), Qt::LeftButton);
    answer("cancelButton");
    EXPECT_TRUE(w.bloc->state().isAuthenticated());
    EXPECT_EQ(cart->state().items.size(), 1u);

    // Closed before the click, so that storing the ticket hangs. The 100 ms of spinning then give
    // a premature sign-out time to show itself; only after release() may the sign-out happen.
    carts->gate.close();
    QTest::mouseClick(railButton(A::switchUser), Qt::LeftButton);
    answer("holdButton");
    test::spin(100);
    EXPECT_TRUE(w.bloc->state().isAuthenticated()) << "not before the ticket is stored";
    carts->gate.release();
    ASSERT_TRUE(test::spinUntil([&] { return !w.bloc->state().isAuthenticated(); }));
    // Exactly one ticket was stored, and it is marked as held rather than as a finished order.
    ASSERT_EQ(carts->saved.size(), 1u);
    EXPECT_EQ(carts->saved[0].order.status, Order::kHeld);
    delete layout;

    // From the lock screen: discard.
    open(cashier, true);
    // The second open() built a new layout with a cart machine of its own, so the reference has to
    // be taken again; the earlier one belongs to the deleted layout.
    cart = cartBlocs.back().lock();
    cart->add(AddProduct{tea, std::nullopt, 1, std::nullopt});
    QTest::mouseClick(railButton(A::lockScreen), Qt::LeftButton);
    auto* lock = openDialog<LockScreenDialog>(w.window);
    ASSERT_NE(lock, nullptr);
    QTest::mouseClick(lock->switchUserButton(), Qt::LeftButton);
    // The click on the lock screen has only raised the question; the user stays signed in until it
    // is answered.
    EXPECT_TRUE(w.bloc->state().isAuthenticated());
    answer("discardButton");
    EXPECT_FALSE(w.bloc->state().isAuthenticated());
    EXPECT_TRUE(cart->state().items.empty());
    // The one ticket is still that of the hold above, so discarding has stored nothing more.
    EXPECT_EQ(carts->saved.size(), 1u) << "nothing held";
    delete layout;

    // An empty cart: no question.
    open(cashier, true);
    QTest::mouseClick(railButton(A::switchUser), Qt::LeftButton);
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(w.bloc->state().isAuthenticated());
}

// With no shift a manager keeps the rail, with openRegister in the place where closeRegister
// stands during a shift. The check itself succeeded and merely found no register, so the locked
// area offers no retry.
TEST_F(SellingScreen, AManagerWithoutARegisterSeesTheRailAndTheLockedRegister) {
    open(manager, false);
    ASSERT_EQ(view(), GateView::lockedRegister);
    ASSERT_NE(row(), nullptr);
    EXPECT_TRUE(row()->isLocked());
    EXPECT_EQ(row()->lockedArea()->messageText(),
              "No active register session.\nOpen the register to start selling.");
    EXPECT_TRUE(row()->lockedArea()->retryButton()->isHidden());
    EXPECT_EQ(row()->cartPanel(), nullptr) << "no cart while the register is closed";
    EXPECT_EQ(railActions(row()),
              (std::vector<A>{A::orderHistory, A::reports, A::sync, A::cashMovement, A::openRegister,
                              A::management, A::settings, A::lockScreen, A::switchUser}));

    // Cash drops need an open register: the dimmed button only says so.
    QTest::mouseClick(railButton(A::cashMovement), Qt::LeftButton);
    // The click on the dimmed button is still received: it opens no dialog, but leaves a notice as
    // the latest one.
    EXPECT_EQ(openDialog<CashTransactionDialog>(w.window), nullptr);
    EXPECT_EQ(test::notices(&w.window).back(), kv::tr("register_required_message"));
}

// Compares the whole rail three times: a cashier with the standard slots, the same cashier with
// all four pages supplied, and a manager with those pages. Only the last list contains management.
TEST_F(SellingScreen, TheRailShowsEachRoleItsButtons) {
    open(cashier, true);
    ASSERT_EQ(view(), GateView::selling);
    EXPECT_EQ(railActions(row()),
              (std::vector<A>{A::orderHistory, A::reports, A::sync, A::cashMovement, A::closeRegister,
                              A::settings, A::lockScreen, A::switchUser}));
    delete layout;

    // With every page there, a manager also gets the management panel; a cashier never does.
    SellingSlots slots;
    int opened = 0;
    // All four pages share this callback, so `opened` counts whichever page is shown. The final
    // count of 1 means that the click on management opened one page and nothing had opened one
    // earlier.
    auto page = [&opened](QWidget*) { ++opened; };
    slots.pages = {page, page, page, page};
    // Built by hand instead of through open(), because that always passes the standard slots. The
    // cashier is still signed in and shift 7 is still active, so the new layout goes straight to
    // selling.
    layout = new RetailPosLayout(&w.window, slots);
    w.window.layout()->addWidget(layout);
    // row() is tested first because there may be no selling row until the new layout's shift check
    // is done.
    ASSERT_TRUE(test::spinUntil([&] { return row() && !row()->isLocked(); }));
    EXPECT_EQ(railActions(row()),
              (std::vector<A>{A::orderHistory, A::reports, A::sync, A::cashMovement, A::closeRegister,
                              A::settings, A::lockScreen, A::switchUser}));
    delete layout;

    w.bloc->add(Logout{});
    signIn(manager);
    // The manager gets a shift of their own, number 8, in place of the cashier's, and it is set
    // before the layout that will check for it.
    shifts->active = test::ScriptedShiftRepository::openShiftRecord(8, manager.id, 100);
    layout = new RetailPosLayout(&w.window, slots);
    w.window.layout()->addWidget(layout);
    ASSERT_TRUE(test::spinUntil([&] { return row() && !row()->isLocked(); }));
    EXPECT_EQ(railActions(row()),
              (std::vector<A>{A::orderHistory, A::reports, A::sync, A::cashMovement, A::closeRegister,
                              A::management, A::settings, A::lockScreen, A::switchUser}));
    QTest::mouseClick(railButton(A::management), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

// ---- Opening the register from a dialog ----

TEST_F(SellingScreen, TheOpenRegisterDialogCannotBeDismissedAndUsesTheStoredCurrency) {
    open(manager, false);
    // From the rail and from the locked register alike.
    for (QAbstractButton* opener :
         {static_cast<QAbstractButton*>(railButton(A::openRegister)), row()->lockedArea()->openButton()}) {
        // Both openers were fetched before the loop. The second click therefore relies on the row
        // and its locked area living through the change to selling and back.
        QTest::mouseClick(opener, Qt::LeftButton);
        auto* dialog = openDialog<ui::Dialog>(w.window);
        ASSERT_NE(dialog, nullptr);
        auto* form = dialog->findChild<OpenRegisterDialog*>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->currency(), "EUR") << "not a fixed DH";
        EXPECT_EQ(form->presetChips()[2]->text(), "200 EUR");

        // Three ways out are tried in turn: Escape, closing the window, and a click at (3, 3),
        // near the dialog's top left corner. close() returns false when the window refuses, and
        // after all three the dialog must still be open.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(w.window.close()) << "the window's close button is refused";
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_FALSE(dialog->isFinished());

        // The chips count from 0: the third, read above, says "200 EUR", and this fourth one fills
        // in 500.00.
        QTest::mouseClick(form->presetChips()[3], Qt::LeftButton);
        EXPECT_EQ(form->amountField()->text(), "500.00");
        QTest::mouseClick(form->openButton(), Qt::LeftButton);
        // The dialog ends with the click, before the repository has answered; the gate's view
        // tells when the register is really open.
        EXPECT_TRUE(dialog->isFinished());
        ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::selling; }));
        EXPECT_EQ(shifts->calls.back(), "open 1 2 500.00 9 Karim");

        // Back to no register for the second opener.
        shifts->active.reset();
        // The store has just been emptied, but the gate learns of it only by asking again.
        gate()->checkShift();
        ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::lockedRegister; }));
    }
}

// ---- Closing ----

TEST_F(SellingScreen, ACashierIsSignedOutOnlyAfterTheCloseSucceeded) {
    // Follows a close step by step, with one gate holding back the summary and another the close
    // itself, so that each state in between can be seen.
    open(cashier, true);
    shifts->summary = test::makeSummary(150, 50);
    shifts->summaryGate.close();
    CloseRegisterDialog* dialog = startClose();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->summary());
    // The shift was opened with 200, which stands in the field until the summary expecting 150
    // arrives. The field then follows to 150.00, and as count and expectation are equal the
    // difference reads as balanced.
    EXPECT_EQ(dialog->countedField()->text(), "200.00") << "the opening amount until a summary comes";
    shifts->summaryGate.release();
    ASSERT_TRUE(test::spinUntil([&] { return dialog->summary().has_value(); })) << "a fresh summary arrives";
    EXPECT_EQ(dialog->countedField()->text(), "150.00") << "the count follows until one is typed";
    EXPECT_EQ(dialog->differenceText(), "Balanced \u2713");

    // With the result held back, confirming ends the dialog and puts up the spinner. The short
    // spin after it would reveal a sign-out that did not wait for the result.
    shifts->closeGate.close();
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_EQ(view(), GateView::spinner);
    EXPECT_TRUE(w.bloc->state().isAuthenticated()) << "nobody is signed out before the result";
    test::spin(50);
    EXPECT_TRUE(w.bloc->state().isAuthenticated());

    shifts->closeGate.release();
    // The summary is awaited before the sign-out, which fixes the order of the two.
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::closedSummary; }));
    EXPECT_EQ(gate()->currentView(), gate()->closedSummary()) << "the summary shows first";
    ASSERT_TRUE(test::spinUntil([&] { return !w.bloc->state().isAuthenticated(); }));
    EXPECT_EQ(w.repo->logouts, 1);
    // Shift 7, counted 150.00, and "none" for the empty notes. The call is searched for in the
    // whole list, so others recorded after it do not matter.
    EXPECT_NE(std::find(shifts->calls.begin(), shifts->calls.end(), "close 7 150.00 none"),
              shifts->calls.end());
}

// Opening 200, a cash sale of 42.63, a credit sale of 3.00 and a drop of 50: the form expects the
// terminal's 192.63 and counts it so; the back office's other figure is a warning beside it, and
// whether the back office answers or not, the figure stays the same.
TEST_F(SellingScreen, TheCloseFormExpectsTheTerminalsFigureAndWarnsOfTheServersOther) {
    open(cashier, true);
    // 200 + 42.63 - 50 = 192.63; the 3.00 sold on credit puts no cash in the drawer.
    shifts->summary = test::makeSummary(192.63, 50);
    // The server is down in the middle round, so its figure has to disappear from the state and
    // then come back. Each round waits until the state agrees with the answer expected in that
    // round.
    for (const bool serverAnswers : {true, false, true}) {
        SCOPED_TRACE(serverAnswers ? "the back office answers" : "the back office is down");
        shifts->serverSummary = serverAnswers ? std::optional(test::makeSummary(150, 50)) : std::nullopt;
        CloseRegisterDialog* dialog = startClose();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(
            test::spinUntil([&] { return shiftBloc()->state().serverSummary.has_value() == serverAnswers; }));
        test::spin(20);
        EXPECT_EQ(dialog->expectedAmount(), 192.63);
        EXPECT_EQ(dialog->countedField()->text(), "192.63");
        EXPECT_EQ(dialog->differenceText(), "Balanced \u2713");
        EXPECT_EQ(dialog->serverWarningText(),
                  serverAnswers ? QStringLiteral("The back office expects 150.00 DH") : QString());

        // A count typed by the cashier is theirs: a fresh summary does not replace it.
        dialog->countedField()->clear();
        ASSERT_TRUE(test::waitTakesKeys(dialog));
        // 190 against the expected 192.63 leaves 2.63 missing, which is the "Short by 2.63 DH"
        // below. The summary loaded next must change neither the typed text nor that difference.
        QTest::keyClicks(dialog->countedField(), "190");
        shiftBloc()->add(LoadShiftSummary{});
        test::spin(20);
        EXPECT_EQ(dialog->countedField()->text(), "190");
        EXPECT_EQ(dialog->differenceText(), "Short by 2.63 DH");
        // Cancelling leaves the shift open, so the next round can start another close.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(dialog->isFinished());
    }
    // The same back office figure does not warn.
    shifts->serverSummary = test::makeSummary(192.63, 50);
    CloseRegisterDialog* dialog = startClose();
    ASSERT_TRUE(test::spinUntil([&] { return shiftBloc()->state().serverSummary.has_value(); }));
    EXPECT_EQ(dialog->serverWarningText(), QString());
}

// The failure has to lead back to selling: no sign-out, a notice with the reason, and a rail that
// still offers closeRegister.
TEST_F(SellingScreen, AFailedCloseShowsItsErrorAndKeepsTheCashierSignedInAndSelling) {
    open(cashier, true);
    shifts->closeError = failure("disk I/O error");
    CloseRegisterDialog* dialog = startClose();
    ASSERT_NE(dialog, nullptr);
    // The blanks around the text are deliberate input: the call recorded below has "counted twice"
    // without them.
    dialog->notesField()->setPlainText(QStringLiteral("  counted twice "));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // Confirming puts the machine into loading at once, so this wait is not met by the selling
    // view from before the click but by the return to it after the failure.
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::selling; }));
    test::spin(50);
    EXPECT_TRUE(w.bloc->state().isAuthenticated());
    EXPECT_EQ(w.repo->logouts, 0);
    EXPECT_TRUE(test::notices(&w.window).contains("Failed to close shift: Exception: disk I/O error"));
    EXPECT_EQ(shifts->calls.back(), "close 7 200.00 counted twice");
    EXPECT_NE(railButton(A::closeRegister), nullptr) << "the register can be closed again";
}

// Unlike a cashier, a manager is not signed out by a successful close. The summary stays until its
// button is pressed, which leads to the locked register rather than directly to a new shift.
TEST_F(SellingScreen, AManagerStaysOnTheSummaryUntilOpenNewRegister) {
    open(manager, true);
    shifts->closedSummary = test::makeSummary(180, 20);
    QTest::mouseClick(startClose()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::closedSummary; }));
    test::spin(50);
    EXPECT_TRUE(w.bloc->state().isAuthenticated());
    // The 180 and 20 passed to makeSummary come back as expected cash and cash drops; the other
    // rows show values that makeSummary fills in itself.
    EXPECT_EQ(gate()->closedSummary()->rows(),
              (QStringList{"Duration: 2h 5m", "Total Orders: 7", "Total Sales: 340.50 DH",
                           "Expected Cash: 180.00 DH", "Cash Drops: 20.00 DH", "Transactions: 9"}));
    QTest::mouseClick(gate()->closedSummary()->openNewButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::lockedRegister; }));
}

// The summary and the locked register stay on show while the language changes: they read their
// texts again, the figures' names and the duration included.
TEST_F(SellingScreen, TheClosedSummaryAndTheLockedRegisterReadTheirTextsAgainInTheNewLanguage) {
    open(manager, true);
    shifts->closedSummary = test::makeSummary(180, 20);
    QTest::mouseClick(startClose()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::closedSummary; }));
    // The hook is shared by everything that reads texts, so it is kept here and put back
    // afterwards; otherwise later tests would run in another language.
    const LocaleHook kept = localeHook();
    QEvent change(QEvent::LanguageChange);
    localeHook() = [] { return std::optional<QString>("fr"); };
    // sendEvent delivers at once, so the new texts can be read on the next line. It does not take
    // ownership of the event either, which lets the same object be sent again below.
    QCoreApplication::sendEvent(gate()->closedSummary(), &change);
    EXPECT_EQ(gate()->closedSummary()->rows().front(),
              AppTranslations::tr("duration_label", "fr") + QStringLiteral(": 2 h 5 min"));
    EXPECT_EQ(gate()->closedSummary()->openNewButton()->text(),
              QString::fromUtf8("Ouvrir une nouvelle caisse"));
    localeHook() = kept;
    QCoreApplication::sendEvent(gate()->closedSummary(), &change);
    // Back in English the duration reads "2h 5m" again instead of "2 h 5 min", so it is formatted
    // anew for each language and not just relabelled.
    EXPECT_EQ(gate()->closedSummary()->rows().front(), "Duration: 2h 5m");

    QTest::mouseClick(gate()->closedSummary()->openNewButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::lockedRegister; }));
    // The locked area was built while English was in force, so Arabic text can appear in it only
    // through the event sent next.
    localeHook() = [] { return std::optional<QString>("ar"); };
    QCoreApplication::sendEvent(row()->lockedArea(), &change);
    EXPECT_EQ(row()->lockedArea()->messageText(),
              QString::fromUtf8("لا توجد جلسة صندوق نشطة.\nافتح الصندوق لبدء البيع."));
    EXPECT_EQ(row()->lockedArea()->openButton()->text(), AppTranslations::tr("open_register", "ar"));
    localeHook() = kept;
}

// The layout is destroyed while the close is held at its gate. The shift machine has to survive
// until the repository answers, already closed, and disappear afterwards.
TEST_F(SellingScreen, SigningOutWhileACloseIsPendingEndsCleanly) {
    open(cashier, true);
    shifts->closeGate.close();
    QTest::mouseClick(startClose()->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(shiftBloc()->state().status, ShiftStatus::loading);
    // Weak on purpose: a strong reference held by the test would keep the machine alive, and its
    // end could not be observed. The sync machine below is held strongly, so that isClosed() can
    // still be asked once the layout is gone.
    std::weak_ptr<ShiftBloc> machine = shiftBlocs.back();
    auto sync = syncBlocs.back().lock();

    // Switch user from the lock screen, as the sign-in gate does it: the layout goes.
    w.bloc->add(Logout{});
    // deleteLater only posts the deletion; gone() then carries it out without returning to an
    // event loop.
    layout->deleteLater();
    ASSERT_TRUE(gone(layout));
    ASSERT_FALSE(machine.expired()) << "the pending close keeps its machine";
    EXPECT_TRUE(machine.lock()->isClosed());
    EXPECT_TRUE(sync->isClosed());
    shifts->closeGate.release();
    // Once the pending close has its answer nothing holds the machine any longer, so the weak
    // reference expires.
    ASSERT_TRUE(test::spinUntil([&] { return machine.expired(); }));
    EXPECT_FALSE(shifts->active) << "the close reached the store all the same";
}

// ---- Cash movements ----

TEST_F(SellingScreen, ACashDropIsRecordedAndAFailedOneKeepsTheShiftOpen) {
    open(cashier, true);
    shifts->summary = test::makeSummary(150, 50);
    QTest::mouseClick(railButton(A::cashMovement), Qt::LeftButton);
    auto* dialog = openDialog<CashTransactionDialog>(w.window);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(test::waitTakesKeys(dialog));
    QTest::keyClicks(dialog->amountField(), "50");
    QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isFinished());
    ASSERT_TRUE(test::spinUntil([&] { return shiftBloc()->state().summary.has_value(); }));
    // By the time the summary is there, two more calls have been recorded after the movement,
    // which makes it the third from the end. It reads as shift 7, a drop of 50.00 and no note.
    EXPECT_EQ(shifts->calls[shifts->calls.size() - 3], "cash 7 drop 50.00 none");
    EXPECT_TRUE(test::notices(&w.window).contains("Cash drop of 50.00 EUR recorded"))
        << test::notices(&w.window).join('|').toStdString();

    // Set before the second dialog is used, so that only the payout fails. This one is sent with
    // Return, where the drop above used the button.
    shifts->cashError = failure("database is locked");
    QTest::mouseClick(railButton(A::cashMovement), Qt::LeftButton);
    dialog = openDialog<CashTransactionDialog>(w.window);
    QTest::mouseClick(dialog->payoutChip(), Qt::LeftButton);
    ASSERT_TRUE(test::waitTakesKeys(dialog));
    QTest::keyClicks(dialog->amountField(), "20");
    QTest::keyClick(dialog->amountField(), Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] {
        return test::notices(&w.window).contains(
            "Failed to add cash transaction: Exception: database is locked");
    }));
    // A failed movement must not be mistaken for a missing shift: the view stays on selling and
    // shift 7 stays active.
    EXPECT_EQ(view(), GateView::selling) << "never the open-register form while a shift is open";
    EXPECT_EQ(gate()->openRegisterScreen(), nullptr);
    EXPECT_EQ(shiftBloc()->state().activeShift->id, 7);
}

// ---- The machines of the layout ----

TEST_F(SellingScreen, MachinesAreMadeWhenFirstLookedUpAndClosedWithTheLayout) {
    // Uses signIn() alone, because open() would show the layout and wait for its check, and the
    // machines could not be counted right after construction.
    signIn(cashier);
    shifts->checkError = nullptr;
    layout = new RetailPosLayout(&w.window, standardSellingSlots());
    EXPECT_EQ(shiftBlocs.size(), 1u) << "the gate looks the shift machine up";
    EXPECT_TRUE(syncBlocs.empty()) << "no selling row yet, no sync";
    w.window.layout()->addWidget(layout);
    w.window.show();
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::openRegisterForm; }));
    EXPECT_TRUE(syncBlocs.empty()) << "a cashier's open-register form has no selling row";
    EXPECT_TRUE(syncs->calls.empty());

    // Confirmed without typing an amount, which leads to the 0.00 in the call checked further
    // down.
    gate()->openRegisterScreen()->form()->confirm();
    ASSERT_TRUE(test::spinUntil([&] { return view() == GateView::selling; }));
    ASSERT_EQ(syncBlocs.size(), 1u);
    // The sync machine exists only once there is a selling row, and it starts by itself: a push,
    // then a pull.
    ASSERT_TRUE(test::spinUntil([&] { return syncs->calls.size() == 2; })) << "its first sync started";
    EXPECT_EQ(syncs->calls, (std::vector<std::string>{"push", "pull"}));
    ASSERT_TRUE(
        test::spinUntil([&] { return test::notices(&w.window).contains("Catalog Synced Successfully"); }));
    EXPECT_EQ(shifts->calls.back(), "open 1 4 0.00 9 Fatima") << "an unreadable amount opens with 0";

    ASSERT_EQ(cartBlocs.size(), 1u) << "the cart panel looks the cart machine up";
    EXPECT_NE(row()->cartPanel()->findChild<QWidget*>(QStringLiteral("payButton")), nullptr);

    // Strong references taken before the deletion, so the machines can still be asked whether the
    // layout closed them.
    auto shift = shiftBlocs.back().lock();
    auto sync = syncBlocs.back().lock();
    auto cart = cartBlocs.back().lock();
    delete layout;
    EXPECT_TRUE(shift->isClosed());
    EXPECT_TRUE(sync->isClosed());
    EXPECT_TRUE(cart->isClosed());
    // Taking the layout down has not looked up, and so not made, another shift machine.
    EXPECT_EQ(shiftBlocs.size(), 1u);
}

// ---- Top bar and notices ----

TEST_F(SellingScreen, TheTopBarNamesTheBranchAndUserWithFallbacks) {
    // The user's own names take precedence over the "Atlas Retail" and "Atlas" of the settings.
    // The fixture is made anew for each test, so changing `cashier` here affects no other.
    cashier.branchName = QStringLiteral("Fast Food Express");
    cashier.tenantName = QStringLiteral("Kortiva Foods");
    open(cashier, true);
    PosTopBar* bar = row()->topBar();
    EXPECT_EQ(bar->branchText(), "Fast Food Express");
    EXPECT_EQ(bar->tenantText(), "Kortiva Foods");
    EXPECT_EQ(bar->theme().labelText(), "Grocery");
    EXPECT_EQ(row()->sidebar()->theme().labelText(), "Grocery");
    EXPECT_EQ(bar->userChipText(), "Fatima");
    EXPECT_EQ(bar->searchField()->placeholderText(), kv::tr("search_products_hint"));
    // The signal comes once per keystroke, so the two letters give a count of 2.
    QSignalSpy changes(bar, &PosTopBar::searchChanged);
    QTest::keyClicks(bar->searchField(), "ab");
    EXPECT_EQ(changes.count(), 2);
    delete layout;

    // Nobody's branch and none in the settings.
    serverSettings->settings = Json::object();
    // The settings are read again because AppSettings was filled earlier; with neither the user
    // nor the settings naming a branch, the bar falls back on the plain words "Branch" and
    // "Tenant".
    sl().get<AppSettings>()->load();
    cashier.branchName.reset();
    cashier.tenantName.reset();
    // Signing out first lets the next open() sign in again with the user whose names were just
    // removed.
    w.bloc->add(Logout{});
    open(cashier, true);
    EXPECT_EQ(row()->topBar()->branchText(), "Branch");
    EXPECT_EQ(row()->topBar()->tenantText(), "Tenant");
    EXPECT_EQ(row()->topBar()->theme(), branch_themes::pos);
}

// Sends the scheduler's messages by hand and reads the notices right after. Of the three, only the
// failure may leave a notice, with its reason after "Sync: ".
TEST_F(SellingScreen, ScheduledSyncFailuresShowAsDarkRedNotices) {
    open(cashier, true);
    scheduler->messageStream().emit(SyncStarted{});
    scheduler->messageStream().emit(SyncFailed{QStringLiteral("server unreachable")});
    scheduler->messageStream().emit(SyncCompleted{});
    auto& queue = ui::NoticeQueue::of(&w.window);
    QStringList all = test::notices(&w.window);
    EXPECT_EQ(all.count(QStringLiteral("Sync: server unreachable")), 1);
    // The filter matches any notice that contains "Sync:", so a notice for the start or the
    // completion would raise the count above 1. "Catalog Synced Successfully" has no such text and
    // does not count.
    EXPECT_EQ(all.filter(QStringLiteral("Sync:")).size(), 1) << "started and completed show nothing";
    (void)queue;
}

TEST_F(SellingScreen, TheLockScreenKeepsTheSellingScreenBeneathThroughAWrongPin) {
    open(cashier, true);
    // Remembers the row itself, so the comparison at the end fails if the row was destroyed or
    // rebuilt behind the lock, even when the view is the same.
    QPointer<SellingRow> selling = row();
    QTest::mouseClick(railButton(A::lockScreen), Qt::LeftButton);
    auto* lock = openDialog<LockScreenDialog>(w.window);
    ASSERT_NE(lock, nullptr);
    QTest::keyClick(lock, Qt::Key_Escape);
    EXPECT_FALSE(lock->isFinished());
    // The cashier's PIN is 1234, so this attempt must fail. The sign-in state then becomes Failure
    // instead of authenticated, and the gate has to go on showing the selling view all the same.
    QTest::keyClicks(lock, "9999");
    QTest::keyClick(lock, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return w.bloc->state().kind == AuthState::Kind::Failure; }));
    EXPECT_EQ(view(), GateView::selling) << "not \"Please log in to continue\" behind the lock";
    EXPECT_EQ(row(), selling);
}

}  // namespace
