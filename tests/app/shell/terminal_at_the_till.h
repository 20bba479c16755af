// The whole terminal run for real against the demo back office and worked as at the till: taps, and
// keys typed into whatever has the keyboard, as a keyboard (or a scanner, or a PIN pad) types, each
// stamped with the time it was typed, without anyone tapping the window first. Every input is
// followed by what the event loop does before the next one (deleting what was let go, delivering
// what was posted), as in the running program.
#pragma once

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/shell/main_window.h"
#include "core/ui/dialog.h"
#include "core/ui/window_page.h"
#include "demo_shop.h"
#include "fake_back_office.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "locator_test.h"
#include "provisioned_terminal.h"
#include "test_env.h"
#include "typed_keys.h"

namespace kv::test {

template <class T>
T* shownChild(QWidget* root) {
    for (T* found : root->findChildren<T*>())
        if (found->isVisible()) return found;
    return nullptr;
}

inline QString describe(const QWidget* widget) {
    if (!widget) return QStringLiteral("nothing");
    return QStringLiteral("%1 \"%2\"%3")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             widget->isVisible() ? QString() : QStringLiteral(" (hidden)"));
}

class TerminalAtTheTill : public LocatorTest {
protected:
    TempHome home;
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    std::unique_ptr<MainWindow> window;
    // The keyboard, the PIN pad and the scanner, each key stamped with when it was typed.
    Typist typist{&TerminalAtTheTill::settle};

    void SetUp() override {
        LocatorTest::SetUp();
        startProvisionedTerminal(server, window);
        ASSERT_TRUE(window);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override {
        window.reset();
        LocatorTest::TearDown();
    }

public:
    // What the event loop does once an input has been handled, before the next one comes.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

protected:
    static void tap(QWidget* widget, QPoint at = {}) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        settle();
    }
    void tap(SellingRow* row, RailAction action) { tap(row->sidebar()->button(action)); }

    template <class T>
    T* waitShown() {
        T* found = nullptr;
        EXPECT_TRUE(spinUntil([&] { return (found = shownChild<T>(window.get())) != nullptr; }))
            << T::staticMetaObject.className();
        return found;
    }

    ShiftGatedPosScreen* gate() const {
        auto* layout = shownChild<RetailPosLayout>(window.get());
        return layout ? layout->gate() : nullptr;
    }

    // The user's card tapped at user selection; gives the PIN dialog that opens.
    PinEntryDialog* chooseUser(const QString& name) {
        auto* users = waitShown<UserSelectionScreen>();
        if (!users || !spinUntil([&] { return users->users()->rowCount() > 0; })) return nullptr;
        const QList<User> all = users->users()->users();
        int card = -1;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].name == name) card = int(i);
        EXPECT_GE(card, 0) << name.toStdString();
        if (card < 0) return nullptr;
        tap(users->grid()->viewport(), users->grid()->visualRect(users->users()->index(card)).center());
        return waitShown<PinEntryDialog>();
    }

    // Switch user from the lock screen, the cart's lines discarded when it asks.
    void switchUser(SellingRow* row) {
        ASSERT_NE(row, nullptr);
        tap(row, RailAction::lockScreen);
        auto* lock = waitShown<LockScreenDialog>();
        ASSERT_NE(lock, nullptr);
        tap(lock->switchUserButton());
        for (auto* dialog : window->findChildren<ui::Dialog*>(QStringLiteral("switchUserDialog")))
            if (dialog->isVisible() && !dialog->isFinished())
                tap(dialog->findChild<QAbstractButton*>(QStringLiteral("discardButton")));
    }

    // Nothing over the selling screen any more: no dialog, no page.
    bool uncovered() const {
        for (auto* dialog : window->findChildren<ui::Dialog*>())
            if (dialog->isVisible() && !dialog->isFinished()) return false;
        for (auto* page : window->findChildren<ui::WindowPage*>())
            if (page->isVisible()) return false;
        return true;
    }
};

}  // namespace kv::test
