#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "core/ui/role_card.h"

namespace kv {

// The staff roles as the staff editor shows them, in one list: cashier, waiter, branch manager,
// branch admin, branch owner (key, label, description, icon, colour), their texts in the language
// the interface shows now.
std::vector<ui::RoleCard::Role> staffRoleDefinitions();

// The roles an acting user may give (assignableRoleKeys), as their definitions.
std::vector<ui::RoleCard::Role> assignableRoles(const std::optional<QString>& actingRole);

// The definition of a role word, or none for a word that is not a staff role.
std::optional<ui::RoleCard::Role> staffRoleDefinition(const QString& key);

}  // namespace kv
