#pragma once

#include <QString>

#include <optional>

#include "features/selling/presentation/bloc/shift/shift_state.h"

namespace kv {

// Privileged roles (branch owner, admin, manager) may sell without a register of their own open and
// reach the management panel. Compared as whole, case-sensitive words; no role is not privileged.
bool isPrivilegedRole(const std::optional<QString>& role);

// What the selling screen shows for a shift state and the signed-in user.
enum class GateView {
    spinner,           // the shift is being looked up or changed
    signInRequest,     // "Please log in to continue"
    closedSummary,     // the register was just closed
    openRegisterForm,  // a cashier without an open register: the form is the whole screen
    lockedRegister,    // a privileged user without an open register: side rail and "Register is Closed"
    selling,           // side rail, top bar, catalogue and cart
};

struct GateDecision {
    GateView view = GateView::spinner;
    bool showsError = false;     // the locked register shows the state's error text (and "Retry")
    bool signsOutAfter = false;  // the user is signed out once this view has been shown

    // The selling row (side rail and a panel) is on screen.
    bool showsSellingRow() const { return view == GateView::lockedRegister || view == GateView::selling; }
    bool operator==(const GateDecision&) const = default;
};

// The spinner while the status is initial or loading (whoever is signed in); the sign-in request
// without a user; then by status and role: closed → the summary (a cashier is signed out after it);
// noShift → the locked register (privileged) or the open-register form; error → the locked register
// with the error text (privileged) or the form; active → selling.
GateDecision decideGate(ShiftStatus status, bool signedIn, bool privileged);

}  // namespace kv
