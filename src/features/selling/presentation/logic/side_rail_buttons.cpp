/*
 * Builds the side rail's list afresh from the sign-in, the privilege, the shift and the available
 * pages. Buttons are appended in rising position with the lower group last, so the order of the
 * pushes is the order on the rail. A button left out leaves a gap in the positions and does not
 * renumber the others.
 */
#include "features/selling/presentation/logic/side_rail_buttons.h"

#include "core/i18n/tr_noop.h"

namespace kv {

std::vector<RailButton> railButtons(bool signedIn, bool privileged, bool active, const RailPages& pages) {
    // Privilege counts only with a user signed in; the open-register and management tests below
    // rely on this.
    privileged = privileged && signedIn;
    // Order history and cash movement are not removed without an open shift: the dimmed tone is
    // what makes needsRegisterNotice() true for them.
    const RailTone needsShift = active ? RailTone::white : RailTone::dimmed;
    std::vector<RailButton> buttons;
    if (pages.orderHistory)
        buttons.push_back(
            {RailAction::orderHistory, 0, KV_TR_NOOP("order_history"), "history", needsShift, false});
    if (pages.reports)
        buttons.push_back(
            {RailAction::reports, 1, KV_TR_NOOP("reports"), "bar_chart", RailTone::white, false});
    buttons.push_back({RailAction::sync, 2, KV_TR_NOOP("sync_catalog"), "sync", RailTone::white, false});
    buttons.push_back({RailAction::cashMovement, 3, KV_TR_NOOP("cash_drop_payout"), "account_balance_wallet",
                       needsShift, false});
    // At most one button takes position 4. An open shift offers closing whatever the role; without
    // one, only a privileged user is offered opening.
    if (active) {
        buttons.push_back({RailAction::closeRegister, 4, KV_TR_NOOP("close_register"), "point_of_sale",
                           RailTone::white, false});
    } else if (privileged) {
        buttons.push_back({RailAction::openRegister, 4, KV_TR_NOOP("open_register"), "play_circle_outline",
                           RailTone::openGreen, false});
    }
    if (privileged && pages.management)
        buttons.push_back(
            {RailAction::management, 5, KV_TR_NOOP("management"), "dashboard", RailTone::white, false});
    if (pages.settings)
        buttons.push_back(
            {RailAction::settings, 6, KV_TR_NOOP("settings"), "settings", RailTone::white, true});
    if (signedIn)
        buttons.push_back(
            {RailAction::lockScreen, 7, KV_TR_NOOP("lock_screen"), "lock_outline", RailTone::white, true});
    // Added without a condition, so the rail offers a way to sign in even when nobody is.
    buttons.push_back(
        {RailAction::switchUser, 8, KV_TR_NOOP("switch_user"), "logout", RailTone::switchRed, true});
    return buttons;
}

}  // namespace kv
