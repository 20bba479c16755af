#pragma once

// What the back office's screen tools share: letting the window settle, saving a shot of it, signing
// in on the demo terminal's user list, opening the register, opening and closing the management
// panel, and going through the languages.

#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>

#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/text_field.h"
#include "demo_terminal.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/locked_pos_area.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/selling/presentation/widgets/selling_row.h"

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

// For a privileged user signed in: opens the register from the locked selling row (the selling row
// without its cart panel) with 200 in the drawer, and waits until the open register shows its cart.
inline void openRegisterFromLockedRow(QWidget& window) {
    auto* layout = waitForChild<RetailPosLayout>(&window, "the selling screen shows");
    require(waitFor([&] { return layout->gate()->sellingRow() != nullptr; }), "the selling row shows");
    SellingRow* row = layout->gate()->sellingRow();
    if (row->isLocked()) {
        require(waitFor([&] { return row->lockedArea() != nullptr; }), "the locked register shows");
        QTest::mouseClick(row->lockedArea()->openButton(), Qt::LeftButton);
        auto* open = waitForChild<OpenRegisterDialog>(&window, "the open-register dialog shows");
        waitTakesKeys(open, "the open-register dialog takes keys");
        open->amountField()->selectAll();
        QTest::keyClicks(open->amountField(), "200");
        open->confirm();
    }
    require(waitFor([&] { return !row->isLocked() && row->cartPanel() != nullptr; }), "the register opens");
}

// Opens the management panel from the side rail and waits for it.
inline QPointer<ManagementPanel> openManagementPanel(QWidget& window) {
    auto* rail = window.findChild<PosSidebar*>();
    QWidget* button = rail->button(RailAction::management);
    require(button != nullptr && button->isVisible(), "the rail offers the management panel");
    QTest::mouseClick(button, Qt::LeftButton);
    return waitForChild<ManagementPanel>(&window, "the panel opens");
}

// Closes the management panel and waits until it has gone.
inline void closeManagementPanel(const QPointer<ManagementPanel>& panel) {
    panel->close();
    require(waitFor([&] { return panel.isNull() || !panel->isVisible(); }), "the panel closes");
}

// Saves each of `languages` as the user's language in turn, lets the window settle, and runs `shoot`.
template <typename Shoot>
void inEachLanguage(std::initializer_list<const char*> languages, Shoot shoot) {
    for (const char* code : languages) {
        const QString language = QString::fromLatin1(code);
        out() << "language " << language << Qt::endl;
        auto settings = sl().get<AppSettingsCubit>();
        settings->saveAll(language, settings->state().currency, settings->state().accent);
        settle();
        shoot(language);
    }
}

}  // namespace kv::demo
