/*
 * Turns a user and the server settings into what opening a register needs: a branch name to show
 * and an event for the shift machine. The dialog flow builds on both helpers and sends the event
 * once an amount is confirmed.
 */
#include "features/selling/presentation/widgets/register_flows.h"

#include "core/config/app_settings.h"
#include "core/i18n/app_translations.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"

namespace kv {

QString registerBranchName(const User& user, const AppSettings& settings) {
    if (user.branchName) return *user.branchName;
    return settings.branchName().value_or(kv::tr("branch_placeholder"));
}

OpenShift openShiftEvent(const User& user, const AppSettings& settings, double amount) {
    return OpenShift{settings.branchId().value_or(0), user.id, amount, settings.terminalId(), user.name};
}

ui::Dialog* openRegisterInDialog(QWidget* host, const User& user, std::shared_ptr<ShiftBloc> shift,
                                 const AppSettings& settings, std::function<void()> switchUser) {
    // The event is worked out now: the settings object is not kept.
    std::weak_ptr<ShiftBloc> bloc = shift;
    const OpenShift base = openShiftEvent(user, settings, 0);
    return showOpenRegisterDialog(
        host, user.name, registerBranchName(user, settings), settings.currency(),
        [bloc, base](double amount) {
            // Each confirmation fills a copy of the prepared event: 150 confirmed replaces the 0,
            // while branch, user and terminal stay as they were when the dialog opened.
            OpenShift event = base;
            event.openingAmount = amount;
            // The dialog does not keep the machine alive; an amount confirmed after it is gone is
            // dropped.
            if (auto machine = bloc.lock()) machine->add(event);
        },
        std::move(switchUser));
}

}  // namespace kv
