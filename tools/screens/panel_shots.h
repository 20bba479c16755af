#pragma once

// What the back office's screen tools share: letting the window settle, saving a shot of it, and
// signing in on the demo terminal's user list.

#include <QString>
#include <QTest>
#include <QWidget>

#include "demo_terminal.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"

namespace kv::demo {

inline void settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) QTest::qWait(25);
}

// Lets the window settle, then saves it as `file`.
inline void shootWindow(QWidget& window, const QString& file) {
    settle();
    window.grab().save(file);
    out() << "  shot " << file << Qt::endl;
}

// Signs `name` in with `pin` from the user list and waits for the side rail.
inline void signInAs(QWidget& window, const QString& name, const char* pin) {
    auto* users = waitForChild<UserSelectionScreen>(&window, "user selection shows");
    require(waitFor([&] { return users->users()->rowCount() > 0; }), "the staff list arrives");
    for (const User& user : users->users()->users()) {
        if (user.name == name) users->showPinDialog(user);
    }
    auto* dialog = waitForChild<PinEntryDialog>(&window, "the PIN dialog opens");
    QTest::keyClicks(dialog, pin);
    waitForChild<PosSidebar>(&window, "the side rail shows");
}

}  // namespace kv::demo
