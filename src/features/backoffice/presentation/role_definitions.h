#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "core/ui/role_card.h"

namespace kv {

// The staff roles as the staff editor shows them, in one list: cashier, waiter, branch manager,
// branch admin, branch owner (key, label, description, icon, colour).
const std::vector<ui::RoleCard::Role>& staffRoleDefinitions();

// The roles an acting user may give: a branch manager only cashier and waiter; anyone else (or
// nobody) every role but the owner's, which is managed elsewhere.
std::vector<ui::RoleCard::Role> assignableRoles(const std::optional<QString>& actingRole);

}  // namespace kv
