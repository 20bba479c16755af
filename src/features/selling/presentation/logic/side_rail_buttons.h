#pragma once

#include <string_view>
#include <vector>

namespace kv {

enum class RailAction {
    orderHistory,
    reports,
    sync,
    cashMovement,
    openRegister,
    closeRegister,
    management,
    settings,
    lockScreen,
    switchUser,
};

// How a rail button is drawn: white, dimmed (needs an open register: a tap only says so), light
// green (open the register), light red (switch user).
enum class RailTone { white, dimmed, openGreen, switchRed };

struct RailButton {
    RailAction action;
    int position;  // 0 to 8; open and close register share 4
    const char* labelKey;
    std::string_view icon;
    RailTone tone;
    bool lower;  // below the flexible gap

    // Dimmed buttons answer a tap with the register-required notice and nothing else.
    bool needsRegisterNotice() const { return tone == RailTone::dimmed; }
    bool operator==(const RailButton& o) const {
        return action == o.action && position == o.position && tone == o.tone && lower == o.lower;
    }
};

// The pages some buttons open come with other parts of the terminal; a button whose page is not
// there is not shown.
struct RailPages {
    bool orderHistory = false;
    bool reports = false;
    bool management = false;
    bool settings = false;
};

// The rail's buttons, top to bottom, for the signed-in user (none: nobody), whether the user's role
// is privileged and whether a register shift is open.
std::vector<RailButton> railButtons(bool signedIn, bool privileged, bool active, const RailPages& pages);

}  // namespace kv
