#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "features/auth/domain/entities/user.h"
#include "features/selling/presentation/bloc/shift/shift_event.h"

class QWidget;

namespace kv {

class AppSettings;
class ShiftBloc;
namespace ui {
class Dialog;
}

// The branch name the register forms show: the user's branch, else the server settings', else
// "Branch".
QString registerBranchName(const User& user, const AppSettings& settings);

// The opening of a register by `user` with `amount` in the drawer: the branch id of the settings (0
// without one), the terminal id of the settings, the user's name as the cashier's.
OpenShift openShiftEvent(const User& user, const AppSettings& settings, double amount);

// Opens the open-register form as a dialog over `host`'s window, in the user's currency; the amount
// confirmed opens the register on `shift` and the dialog closes. The dialog cannot be dismissed; its
// way out is `switchUser` (the dialog closes first), when given.
ui::Dialog* openRegisterInDialog(QWidget* host, const User& user, std::shared_ptr<ShiftBloc> shift,
                                 const AppSettings& settings, std::function<void()> switchUser = {});

}  // namespace kv
