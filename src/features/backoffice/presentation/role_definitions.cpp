#include "features/backoffice/presentation/role_definitions.h"

#include "core/ui/color_roles.h"
#include "features/backoffice/domain/staff_roles.h"

namespace kv {

const std::vector<ui::RoleCard::Role>& staffRoleDefinitions() {
    using ui::roles::staffRoleCard;
    static const std::vector<ui::RoleCard::Role> roles{
        {"cashier", "Cashier", "Processes sales at the register", "point_of_sale",
         QColor::fromRgba(staffRoleCard("cashier"))},
        {"waiter", "Waiter", "Takes orders and serves customers", "room_service",
         QColor::fromRgba(staffRoleCard("waiter"))},
        {"branch_manager", "Branch Manager", "Manages staff, inventory and daily ops", "manage_accounts",
         QColor::fromRgba(staffRoleCard("branch_manager"))},
        {"branch_admin", "Branch Admin", "Full branch access excluding ownership", "admin_panel_settings",
         QColor::fromRgba(staffRoleCard("branch_admin"))},
        {"branch_owner", "Branch Owner", "Owner-level — managed via web panel only", "verified_user",
         QColor::fromRgba(staffRoleCard("branch_owner"))},
    };
    return roles;
}

std::vector<ui::RoleCard::Role> assignableRoles(const std::optional<QString>& actingRole) {
    std::vector<ui::RoleCard::Role> out;
    for (const auto& role : staffRoleDefinitions()) {
        if (mayAssignRole(actingRole, role.key)) out.push_back(role);
    }
    return out;
}

const ui::RoleCard::Role* staffRoleDefinition(const QString& key) {
    for (const auto& role : staffRoleDefinitions()) {
        if (role.key == key) return &role;
    }
    return nullptr;
}

}  // namespace kv
