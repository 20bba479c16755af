/*
 * Picks the selling screen's view from the shift status, the sign-in and the privilege, without
 * state of its own. The order of the checks matters: a pending status outranks a missing user, and
 * both outrank the choice by status.
 */
#include "features/selling/presentation/logic/shift_gate_decision.h"

namespace kv {

bool isPrivilegedRole(const std::optional<QString>& role) {
    // An empty optional equals none of these words, so a missing role gives false without a
    // separate check.
    return role == QLatin1String("branch_owner") || role == QLatin1String("branch_admin") ||
           role == QLatin1String("branch_manager");
}

GateDecision decideGate(ShiftStatus status, bool signedIn, bool privileged) {
    if (status == ShiftStatus::initial || status == ShiftStatus::loading) return {GateView::spinner};
    if (!signedIn) return {GateView::signInRequest};
    switch (status) {
        case ShiftStatus::closed:
            return {GateView::closedSummary, false, !privileged};
        case ShiftStatus::noShift:
            return {privileged ? GateView::lockedRegister : GateView::openRegisterForm};
        case ShiftStatus::error:
            if (privileged) return {GateView::lockedRegister, true};
            return {GateView::openRegisterForm};
        case ShiftStatus::active:
            return {GateView::selling};
        // Already answered by the first check; listed so that the switch names these statuses too.
        case ShiftStatus::initial:
        case ShiftStatus::loading:
            break;
    }
    return {GateView::spinner};
}

}  // namespace kv
