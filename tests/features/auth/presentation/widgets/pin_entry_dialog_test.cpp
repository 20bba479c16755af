/*
 * Exercises the PIN dialog through its keypad, its buttons and the keyboard, over a fake
 * repository and a hand-moved clock. Digits collect in the dialog; the fourth starts a 120 ms
 * delay, after which the PIN goes through the sign-in machine to the repository, and the answer
 * comes back as a closed dialog, an error or a timed wait. Tests set loginTakes, syncFails or
 * lockedUntil before typing, then advance the clock in steps to look at the states in between. The
 * fixture opens a fresh dialog for each test.
 */
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "sign_in_fakes.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

class PinEntryDialogTest : public ::testing::Test {
protected:
    test::SignInWindow w;
    QWidget* screen = new QWidget(&w.window);  // stands for user selection, the dialog's parent
    User owner = test::makeUser(1, "Amina Haddad", "branch_owner", "1234");
    // The dialog deletes itself after it closes, so tests read this pointer to see whether it has
    // gone.
    QPointer<PinEntryDialog> dialog;

    void SetUp() override {
        w.window.show();
        const std::shared_ptr<Clock> clock(std::shared_ptr<void>(), &w.clock);  // not owned
        dialog = new PinEntryDialog(owner, screen, clock);
        // open() returns at once, where exec() would block the test in a loop of its own.
        dialog->open();
    }
    // Does nothing when the dialog has already deleted itself. Otherwise it goes before the
    // window's destructor runs the clock forward by a day.
    void TearDown() override { delete dialog; }

    // A click on a disabled key has no effect in Qt, so this also serves to show that digits are
    // refused.
    void press(const QString& digits) {
        for (QChar d : digits) QTest::mouseClick(dialog->digitKey(d.digitValue()), Qt::LeftButton);
    }
    QStringList notices() { return test::notices(&w.window); }
};

TEST_F(PinEntryDialogTest, FourthDigitSubmitsOnceAfter120MillisecondsAndFurtherKeysAreIgnored) {
    // Keeps the check running on the fake clock, long enough to look at the dialog while it is
    // submitting.
    w.repo->loginTakes = 1000ms;
    press("123");
    EXPECT_EQ(dialog->pin(), "123");
    EXPECT_FALSE(dialog->loginButton()->isEnabled());
    press("4");
    press("5");
    EXPECT_EQ(dialog->pin(), "1234") << "a fifth digit is ignored";
    EXPECT_TRUE(dialog->loginButton()->isEnabled());

    // 119 ms sends nothing and one more does, which pins the delay at exactly 120 ms.
    w.clock.advance(119ms);
    EXPECT_TRUE(w.repo->pinsTried.isEmpty());
    w.clock.advance(1ms);
    // The fake notes a PIN before it starts to wait, so the attempt is visible although no answer
    // has come.
    EXPECT_EQ(w.repo->pinsTried, QStringList{"1234"});
    EXPECT_TRUE(dialog->isSubmitting());
    EXPECT_FALSE(dialog->loginButton()->isEnabled());
    EXPECT_FALSE(dialog->backspaceKey()->isEnabled());

    // While the PIN is checked, digits and backspace do nothing.
    press("6");
    QTest::keyClick(dialog, Qt::Key_Backspace);
    EXPECT_EQ(dialog->pin(), "1234");
    // Halfway through the 1000 ms check, so a second attempt caused by the ignored keys would have
    // been noted by now.
    w.clock.advance(500ms);
    EXPECT_EQ(w.repo->pinsTried.size(), 1);
}

TEST_F(PinEntryDialogTest, LoginPressedWithinTheDelaySendsOneEvent) {
    w.repo->loginTakes = 1000ms;
    press("1234");
    w.clock.advance(50ms);
    QTest::mouseClick(dialog->loginButton(), Qt::LeftButton);
    EXPECT_EQ(w.repo->pinsTried, QStringList{"1234"});
    // 250 ms after the last digit, well past the 120 ms timer, while the first check still runs.
    w.clock.advance(200ms);
    EXPECT_EQ(w.repo->pinsTried.size(), 1) << "the timer found the PIN already sent";
}

TEST_F(PinEntryDialogTest, OnlyTheAnswerToItsOwnSubmitCountsAsAWrongPin) {
    // A user sync started by user selection fails while the PIN is being checked.
    w.repo->syncFails = ServerFailure("No terminal configuration is stored");
    w.repo->syncTakes = 100ms;
    w.repo->loginTakes = 300ms;
    w.bloc->add(SyncUsers{});
    press("9999");
    w.clock.advance(120ms);
    // The checks below mean something only while a PIN is on its way, so the test stops here if
    // none is.
    ASSERT_TRUE(dialog->isSubmitting());

    w.clock.advance(100ms);  // the sync fails: a failure state that answers no PIN attempt
    EXPECT_TRUE(dialog->isSubmitting());
    EXPECT_EQ(dialog->pin(), "9999");
    EXPECT_FALSE(dialog->hasError());
    EXPECT_FALSE(dialog->dots()->isShaking());
    // The dialog leaves the sync failure untold, and the plain widget standing for the screen
    // shows no notices.
    EXPECT_TRUE(notices().isEmpty());

    // Sent at 120 ms with an answer due 300 ms later, at 420; the clock now reads 520.
    w.clock.advance(300ms);  // the PIN is refused
    EXPECT_TRUE(dialog->hasError());
    EXPECT_EQ(dialog->pin(), "");
    EXPECT_FALSE(dialog->isSubmitting());
    EXPECT_TRUE(dialog->dots()->isShaking());
    EXPECT_TRUE(dialog->dots()->error());
    EXPECT_EQ(dialog->dots()->filled(), 0);
    EXPECT_EQ(dialog->hintText(), "Incorrect PIN. Try again.");
    EXPECT_FALSE(dialog->backspaceKey()->isEnabled());
    EXPECT_EQ(notices(), QStringList{"Invalid PIN"});
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another attempt";

    // The first digit of the next attempt clears the error, with no need to dismiss it.
    press("1");
    EXPECT_FALSE(dialog->hasError());
    EXPECT_FALSE(dialog->dots()->error());
    EXPECT_EQ(dialog->hintText(), "Enter your 4-digit PIN");
}

TEST_F(PinEntryDialogTest, SignedInClosesTheDialogAndTheStaleWrongPinNoticeGoesWithIt) {
    press("9999");
    w.clock.advance(120ms);
    ASSERT_EQ(notices(), QStringList{"Invalid PIN"});
    press("1234");
    w.clock.advance(120ms);
    EXPECT_TRUE(w.bloc->state().isAuthenticated());
    EXPECT_FALSE(dialog->isVisible());
    // Deferred deletions wait for an event loop that does not run here, so they are delivered by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(notices().isEmpty()) << "the wrong PIN's notice does not outlive the dialog";
}

TEST_F(PinEntryDialogTest, AfterTooManyWrongPinsTheKeypadClosesAndTheWaitCountsDown) {
    // The fake checks the lock before it compares PINs, so even the correct 1234 is refused until
    // then.
    w.repo->lockedUntil = w.clock.now().addSecs(30);
    press("1234");
    w.clock.advance(120ms);
    EXPECT_TRUE(dialog->isWaiting());
    // The refusal comes at 0.12 s with 29.88 s left, shown as 30: part seconds count up. Ten
    // seconds later 19.88 s are left and shown as 20, and at 30.12 s the lock is over.
    EXPECT_EQ(dialog->hintText(), "Too many wrong PINs. Try again in 30 s.");
    EXPECT_FALSE(dialog->digitKey(1)->isEnabled());
    press("5");
    EXPECT_EQ(dialog->pin(), "") << "no digit is taken while waiting";
    w.clock.advance(10s);
    EXPECT_EQ(dialog->hintText(), "Too many wrong PINs. Try again in 20 s.");
    w.clock.advance(20s);
    EXPECT_FALSE(dialog->isWaiting());
    EXPECT_TRUE(dialog->digitKey(1)->isEnabled());
    press("1234");
    w.clock.advance(120ms);
    EXPECT_TRUE(w.bloc->state().isAuthenticated());
}

TEST_F(PinEntryDialogTest, BackWithinTheDelaySendsNothing) {
    press("1234");
    QTest::mouseClick(dialog->backButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // Past the 120 ms delay, so a timer that outlived the dialog would have sent the PIN.
    w.clock.advance(200ms);
    EXPECT_TRUE(w.repo->pinsTried.isEmpty());
}

TEST_F(PinEntryDialogTest, KeyboardEntryTakesArabicDigitsBackspaceAndEnter) {
    // One event per character: QTest::keyClicks cannot send text outside Latin-1.
    auto type = [this](const QString& text) {
        // The key code is unknown on purpose: the dialog has to take the digit from the event's
        // text.
        for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, dialog, Qt::Key_unknown, QString(ch), {});
    };
    // Arabic-Indic digits are stored as their Latin equals, so the PIN compares equal to the
    // stored one however it was typed.
    type(QString::fromUtf8("١٢٧"));
    EXPECT_EQ(dialog->pin(), "127");
    QTest::keyClick(dialog, Qt::Key_Backspace);
    EXPECT_EQ(dialog->pin(), "12");
    type(QString::fromUtf8("٣") + "4");
    EXPECT_EQ(dialog->pin(), "1234");
    // The clock is not moved in this test, so the attempt below cannot come from the delay timer.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_EQ(w.repo->pinsTried, QStringList{"1234"}) << "Enter sends at once";
    EXPECT_TRUE(w.bloc->state().isAuthenticated());
}

TEST_F(PinEntryDialogTest, InASmallWindowTheWholeCardIsOnScreenAndScrollsToItsLastControl) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    // The window shrinks under an open dialog, and a dialog opens in the small window.
    w.window.resize(1024, 600);
    // Lets the open dialog handle the resize before its geometry is read.
    QCoreApplication::processEvents();
    QPointer<PinEntryDialog> second =
        new PinEntryDialog(owner, screen, std::shared_ptr<Clock>(std::shared_ptr<void>(), &w.clock));
    second->open();
    for (PinEntryDialog* d : {dialog.data(), second.data()}) {
        SCOPED_TRACE(d == second ? "opened small" : "shrunk");
        const QRect card = d->cardGeometry();
        EXPECT_TRUE(QRect(QPoint(), w.window.size()).contains(d->geometry()));
        EXPECT_TRUE(d->rect().contains(card)) << "the card is whole inside the window";
        auto* scroll = d->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // Taller than the window: the card scrolls, and every control can be brought into view.
        EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());
        for (QWidget* control :
             {static_cast<QWidget*>(d->backButton()), static_cast<QWidget*>(d->loginButton())}) {
            scroll->ensureWidgetVisible(control);
            // Measured after scrolling and in the dialog's own coordinates, the same ones the
            // card's rectangle is checked in.
            const QRect at(control->mapTo(d, QPoint()), control->size());
            EXPECT_TRUE(card.contains(at)) << control->objectName().toStdString();
        }
    }
    // TearDown deletes the fixture's dialog and not this one.
    delete second;
}

TEST_F(PinEntryDialogTest, AClickBesideTheDialogDoesNotCloseIt) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    // Goes through the native window, so Qt picks the receiver as for a real click. The next click
    // is sent straight to the screen widget, which covers the other path.
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(screen, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
