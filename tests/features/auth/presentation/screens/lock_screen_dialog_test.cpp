/*
 * Runs the lock screen over a shown window with simulated mouse and key input, checking that it
 * holds back what lies beneath until the right PIN or a switch of user ends it. SetUp builds a
 * small selling screen, signs the cashier in and only then opens the lock. An entry goes from the
 * dialog through the bloc to a fake repository, and the answer returns as a state the dialog
 * reacts to. The delayed sending and the countdown follow the fake clock, so they move only when a
 * test advances it. An ended dialog is deleted later by Qt, which is why tests ask lockGone().
 */
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/i18n/locale_hook.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "sign_in_fakes.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

// A signed-in cashier steps away from a selling screen with something in the cart.
class LockScreenDialogTest : public ::testing::Test {
protected:
    test::SignInWindow w;
    User cashier = test::makeUser(4, "Fatima", "cashier", "1234");
    QLineEdit* cart = nullptr;
    QPushButton* pay = nullptr;
    int paid = 0;
    // Turns null when the dialog is destroyed, so lockGone() can test it and the delete in
    // TearDown does nothing after a lock that has already ended.
    QPointer<LockScreenDialog> lock;

    void SetUp() override {
        auto* selling = new QWidget(&w.window);
        auto* column = new QVBoxLayout(selling);
        cart = new QLineEdit(QStringLiteral("3 items"), selling);
        pay = new QPushButton(QStringLiteral("Pay"), selling);
        QObject::connect(pay, &QPushButton::clicked, [this] { ++paid; });
        column->addWidget(cart);
        column->addWidget(pay);
        (new QVBoxLayout(&w.window))->addWidget(selling);
        w.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));

        w.bloc->add(LoginWithPin{cashier, "1234"});
        ASSERT_TRUE(w.bloc->state().isAuthenticated());
        // Forgets the sign-in above, so pinsTried holds only what the lock sends.
        w.repo->pinsTried.clear();
        // A shared pointer without ownership: it never deletes the fixture's clock. That clock
        // outlives the dialog, which TearDown deletes before the members go.
        const std::shared_ptr<Clock> clock(std::shared_ptr<void>(), &w.clock);
        lock = new LockScreenDialog(cashier, selling, clock);
        lock->open();
        ASSERT_TRUE(lock->isVisible());
    }
    void TearDown() override { delete lock; }

    // Clicks the real keypad buttons, so digits pressed while the keypad is disabled are lost, as
    // they would be for a user.
    void press(const QString& digits) {
        for (QChar d : digits) QTest::mouseClick(lock->digitButton(d.digitValue()), Qt::LeftButton);
    }
    bool lockGone() {
        // Deferred deletion normally waits for the event loop, which does not run here, so the
        // pending deletions are delivered by hand before the pointer is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return lock.isNull();
    }
};

TEST_F(LockScreenDialogTest, NeitherEscapeNorTheCloseButtonNorAClickBesideEndsIt) {
    QTest::keyClick(lock, Qt::Key_Escape);
    EXPECT_TRUE(lock->isVisible());
    // close() returns false when the widget refuses the close event.
    EXPECT_FALSE(lock->close());
    EXPECT_FALSE(w.window.close()) << "the window's close button leaves the lock in place";
    EXPECT_TRUE(w.window.isVisible());

    // Sent to the native window instead of a widget, so Qt picks the receiver itself; the point
    // (5, 5) lies beside the card.
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(lock->isVisible());
    EXPECT_FALSE(lockGone());

    // Nothing beneath takes input meanwhile.
    QTest::mouseClick(pay, Qt::LeftButton);
    QTest::keyClicks(cart, "x");
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(cart->text(), "3 items");
}

TEST_F(LockScreenDialogTest, TheUsersOwnPinUnlocksAndEverythingBeneathIsAsItWas) {
    press("123");
    EXPECT_FALSE(lock->unlockButton()->isEnabled());
    // The 4 completes the entry and the 5 is dropped, leaving 1234.
    press("45");
    EXPECT_EQ(lock->pin(), "1234") << "a fifth digit is ignored";
    EXPECT_TRUE(lock->unlockButton()->isEnabled());
    EXPECT_TRUE(w.repo->pinsTried.isEmpty()) << "nothing is sent in the moment after the fourth digit";
    QTest::mouseClick(lock->clearButton(), Qt::LeftButton);
    EXPECT_EQ(lock->pin(), "") << "the clear cell empties the whole entry";

    press("1234");
    // Unlock sends the entry at once; the clock has not moved, so the automatic sending plays no
    // part.
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    EXPECT_TRUE(lockGone());
    EXPECT_TRUE(w.bloc->state().isAuthenticated());
    EXPECT_EQ(cart->text(), "3 items");
    QTest::keyClicks(cart, "!");
    EXPECT_EQ(cart->text(), "3 items!") << "input reaches the screen again";
}

TEST_F(LockScreenDialogTest, AWrongPinShowsTheNoticeAndStartsAFreshEntry) {
    press("9999");
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    EXPECT_EQ(w.bloc->state().kind, AuthState::Kind::Failure);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->pin(), "");
    const ui::Notice* notice = ui::NoticeQueue::of(&w.window).current();
    // Guards the two reads through the pointer below.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text, "Invalid PIN");
    // Red 244, green 67, blue 54. QColor ignores the leading alpha byte and makes the colour
    // opaque.
    EXPECT_EQ(notice->ground, QColor(0xFFF44336));
    EXPECT_EQ(cart->text(), "3 items");
    press("1");
    EXPECT_EQ(lock->pin(), "1");
}

TEST_F(LockScreenDialogTest, InASmallWindowTheCardScrollsAndTheNoticeKeepsClearOfIt) {
    w.window.resize(1024, 600);
    // Lets the layout take in the new size before the geometry is read.
    QCoreApplication::processEvents();
    const QRect window = w.window.rect();
    const QRect card = lock->cardGeometry();
    EXPECT_TRUE(window.contains(card)) << "the whole card is inside the window";
    press("9999");
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    QWidget* notice = ui::NoticeQueue::of(&w.window).currentWidget();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(lock->cardGeometry(), card) << "the notice does not move the card";
    const int shadow = ui::NoticeQueue::kShadow;
    EXPECT_TRUE(window.contains(notice->geometry()));
    // The notice's widget includes a margin for its shadow, which may fall on the card, so that
    // margin is taken off each side first. With a shadow of 10, a 300 by 60 widget is compared as
    // 280 by 40.
    EXPECT_FALSE(notice->geometry().adjusted(shadow, shadow, -shadow, -shadow).intersects(card))
        << "the notice does not cover the card";
    // Everything on the card stays reachable: it scrolls.
    QTest::mouseClick(lock->switchUserButton(), Qt::LeftButton);
    EXPECT_EQ(w.repo->logouts, 1);
}

// As at sign-in, the fourth digit sends the PIN; Unlock while it is checked sends nothing more.
TEST_F(LockScreenDialogTest, TheFourthDigitSendsThePin) {
    press("9999");
    EXPECT_TRUE(w.repo->pinsTried.isEmpty());
    w.clock.advance(LockScreenDialog::kAutoSubmitDelay);
    EXPECT_EQ(w.repo->pinsTried, QStringList{"9999"});
    EXPECT_EQ(lock->pin(), "") << "a wrong PIN starts a fresh entry";
    EXPECT_TRUE(lock->isVisible());

    // From here a check lasts 500 ms, so the click on Unlock and the Return key below both arrive
    // while the first sending is still being answered.
    w.repo->loginTakes = 500ms;
    press("1234");
    w.clock.advance(LockScreenDialog::kAutoSubmitDelay);
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    QTest::keyClick(lock, Qt::Key_Return);
    w.clock.advance(1s);
    EXPECT_EQ(w.repo->pinsTried, (QStringList{"9999", "1234"})) << "one check per entry";
    EXPECT_TRUE(lockGone());
}

TEST_F(LockScreenDialogTest, AfterTooManyWrongPinsThePromptCountsTheWaitDown) {
    // This is a fixed point in time, and even the right PIN is refused before it. The steps of 2 s
    // and 58 s reach it exactly, so the entry must open again at that moment and not a second
    // later.
    w.repo->lockedUntil = w.clock.now().addSecs(60);
    press("1234");
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    EXPECT_EQ(lock->promptText(), "Too many wrong PINs. Try again in 60 s.");
    EXPECT_FALSE(lock->unlockButton()->isEnabled());
    EXPECT_FALSE(lock->isKeypadEnabled()) << "the keypad shows it takes nothing";
    press("5");
    EXPECT_EQ(lock->pin(), "");
    // The notice counts down with the prompt below it.
    const auto noticeText = [&] {
        // Looked up anew on each call, since the countdown may replace the notice. Without one the
        // text is empty and the comparison fails instead of reading through null.
        const ui::Notice* notice = ui::NoticeQueue::of(&w.window).current();
        return notice ? notice->text : QString();
    };
    EXPECT_EQ(noticeText(), lock->promptText());
    w.clock.advance(2s);
    EXPECT_EQ(lock->promptText(), "Too many wrong PINs. Try again in 58 s.");
    EXPECT_EQ(noticeText(), lock->promptText());
    w.clock.advance(58s);
    EXPECT_EQ(lock->promptText(), "Enter PIN to unlock");
    EXPECT_TRUE(lock->isKeypadEnabled());
    press("1234");
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    EXPECT_TRUE(lockGone());
}

// After the wrong PIN the cashier is still signed in, so a status check publishes the signed-in
// state again. The dialog must not take that state alone as the answer to its own PIN.
TEST_F(LockScreenDialogTest, ASignedInStateItDidNotAskForDoesNotUnlock) {
    press("9999");
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    // Something else puts the signed-in state back (the end of a user sync does).
    w.bloc->add(CheckAuthStatus{});
    ASSERT_TRUE(w.bloc->state().isAuthenticated());
    EXPECT_TRUE(lock->isVisible());
    EXPECT_FALSE(lockGone());
}

TEST_F(LockScreenDialogTest, SwitchUserSignsOutAndEndsTheLock) {
    press("12");
    QTest::mouseClick(lock->switchUserButton(), Qt::LeftButton);
    EXPECT_EQ(w.repo->logouts, 1);
    EXPECT_EQ(w.bloc->state().kind, AuthState::Kind::Unauthenticated);
    EXPECT_TRUE(lockGone());
}

// The dialog is gone while its check still has 500 ms to run, so the late answer must neither need
// the dialog nor sign the user back in.
TEST_F(LockScreenDialogTest, SwitchUserWhileThePinIsBeingCheckedEndsSignedOut) {
    w.repo->loginTakes = 500ms;
    press("1234");
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    EXPECT_EQ(w.bloc->state().kind, AuthState::Kind::Loading);
    QTest::mouseClick(lock->switchUserButton(), Qt::LeftButton);
    EXPECT_TRUE(lockGone());
    w.clock.advance(1s);  // the right PIN's check ends after the logout
    EXPECT_EQ(w.bloc->state().kind, AuthState::Kind::Unauthenticated);
    EXPECT_FALSE(w.bloc->signedInUser());
}

TEST_F(LockScreenDialogTest, DigitsCanBeTypedArabicOnesToo) {
    // The key code is unknown, so only the event's text tells which digit was typed; the entry
    // keeps it as a plain 1 to 4, the form the stored PIN has.
    for (QChar ch : QString::fromUtf8("١٢٣٤"))
        QTest::sendKeyEvent(QTest::Click, lock, Qt::Key_unknown, QString(ch), {});
    EXPECT_EQ(lock->pin(), "1234");
    QTest::keyClick(lock, Qt::Key_Return);
    EXPECT_EQ(w.repo->pinsTried, QStringList{"1234"});
    EXPECT_TRUE(lockGone());
}

TEST_F(LockScreenDialogTest, TextsAreReadAgainWhenTheLanguageChanges) {
    EXPECT_EQ(lock->unlockButton()->text(), "Unlock");
    EXPECT_EQ(lock->switchUserButton()->text(), "Switch User");
    localeHook() = [] { return std::optional<QString>("ar"); };
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers before it returns, so the texts are already Arabic when the hook is
    // reset. The hook is shared by the whole program, and resetting it ahead of the checks keeps
    // the language from reaching other tests.
    QCoreApplication::sendEvent(lock, &change);
    localeHook() = nullptr;
    // Looks at the script of the first letter and not at the wording, so a changed translation
    // does not break the test.
    EXPECT_EQ(lock->unlockButton()->text().front().script(), QChar::Script_Arabic);
    EXPECT_EQ(lock->switchUserButton()->text().front().script(), QChar::Script_Arabic);
}

}  // namespace
