#pragma once

#include "core/ui/color_roles.h"
#include "features/selling/domain/branch_theme.h"

namespace kv {

// The rail's and the top bar's colours for a kind of business, from the theme's roles.
constexpr ui::roles::BranchColors branchColors(BranchKind kind) {
    namespace branch = ui::roles::branch;
    switch (kind) {
        case BranchKind::grocery:
            return branch::grocery;
        case BranchKind::restaurant:
            return branch::restaurant;
        case BranchKind::pharmacy:
            return branch::pharmacy;
        case BranchKind::electronics:
            return branch::electronics;
        case BranchKind::cafe:
            return branch::cafe;
        case BranchKind::retail:
            return branch::retail;
        case BranchKind::pos:
            break;
    }
    return branch::plain;
}

}  // namespace kv
