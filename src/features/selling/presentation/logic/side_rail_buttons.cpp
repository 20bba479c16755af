#include "features/selling/presentation/logic/side_rail_buttons.h"

namespace kv {

std::vector<RailButton> railButtons(bool signedIn, bool privileged, bool active, const RailPages& pages) {
    privileged = privileged && signedIn;
    const RailTone needsShift = active ? RailTone::white : RailTone::dimmed;
    std::vector<RailButton> buttons;
    if (pages.orderHistory)
        buttons.push_back({RailAction::orderHistory, 0, "order_history", "history", needsShift, false});
    if (pages.reports)
        buttons.push_back({RailAction::reports, 1, "reports", "bar_chart", RailTone::white, false});
    buttons.push_back({RailAction::sync, 2, "sync_catalog", "sync", RailTone::white, false});
    buttons.push_back(
        {RailAction::cashMovement, 3, "cash_drop_payout", "account_balance_wallet", needsShift, false});
    if (active) {
        buttons.push_back(
            {RailAction::closeRegister, 4, "close_register", "point_of_sale", RailTone::white, false});
    } else if (privileged) {
        buttons.push_back({RailAction::openRegister, 4, "open_register", "play_circle_outline",
                           RailTone::openGreen, false});
    }
    if (privileged && pages.management)
        buttons.push_back({RailAction::management, 5, "management", "dashboard", RailTone::white, false});
    if (pages.settings)
        buttons.push_back({RailAction::settings, 6, "settings", "settings", RailTone::white, true});
    if (signedIn)
        buttons.push_back({RailAction::lockScreen, 7, "lock_screen", "lock_outline", RailTone::white, true});
    buttons.push_back({RailAction::switchUser, 8, "switch_user", "logout", RailTone::switchRed, true});
    return buttons;
}

}  // namespace kv
