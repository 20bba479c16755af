#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kv {

// The role words an acting user may give a staff account, in the editor's order: a branch owner or
// admin all of "cashier", "waiter", "branch_manager", "branch_admin"; a branch manager only
// "cashier" and "waiter"; any other role, or nobody, none. Nobody is made an owner here: owners are
// managed elsewhere.
std::vector<QString> assignableRoleKeys(const std::optional<QString>& actingRole);

// Whether the acting user may give `role`.
bool mayAssignRole(const std::optional<QString>& actingRole, const QString& role);

}  // namespace kv
