/*
 * Builds one fixed list of staff roles as display cards, from which assignableRoles keeps the
 * permitted entries and staffRoleDefinition picks a single one by key. Each call builds the list
 * anew, so no state is shared and the texts are translated at the time of the call.
 */
#include "features/backoffice/presentation/role_definitions.h"

#include "core/i18n/app_translations.h"
#include "core/ui/color_roles.h"
#include "features/backoffice/domain/staff_roles.h"

namespace kv {

std::vector<ui::RoleCard::Role> staffRoleDefinitions() {
    using ui::roles::staffRoleCard;
    // The key stands twice in each entry, as the card's key and as the argument that picks its
    // colour, so change both together. assignableRoles keeps this order.
    return {
        {"cashier", kv::tr("role_cashier"),
         //% "Processes sales at the register"
         kv::tr("staff_role_cashier_description"), "point_of_sale",
         QColor::fromRgba(staffRoleCard("cashier"))},
        {"waiter", kv::tr("role_waiter"),
         //% "Takes orders and serves customers"
         kv::tr("staff_role_waiter_description"), "room_service", QColor::fromRgba(staffRoleCard("waiter"))},
        //% "Branch Manager"
        {"branch_manager", kv::tr("staff_role_branch_manager"),
         //% "Manages staff, inventory and daily ops"
         kv::tr("staff_role_branch_manager_description"), "manage_accounts",
         QColor::fromRgba(staffRoleCard("branch_manager"))},
        //% "Branch Admin"
        {"branch_admin", kv::tr("staff_role_branch_admin"),
         //% "Full branch access excluding ownership"
         kv::tr("staff_role_branch_admin_description"), "admin_panel_settings",
         QColor::fromRgba(staffRoleCard("branch_admin"))},
        //% "Branch Owner"
        {"branch_owner", kv::tr("staff_role_branch_owner"),
         //% "Owner-level — managed via web panel only"
         kv::tr("staff_role_branch_owner_description"), "verified_user",
         QColor::fromRgba(staffRoleCard("branch_owner"))},
    };
}

std::vector<ui::RoleCard::Role> assignableRoles(const std::optional<QString>& actingRole) {
    std::vector<ui::RoleCard::Role> out;
    for (const auto& role : staffRoleDefinitions()) {
        if (mayAssignRole(actingRole, role.key)) out.push_back(role);
    }
    return out;
}

std::optional<ui::RoleCard::Role> staffRoleDefinition(const QString& key) {
    // The list is a temporary that lives until the loop ends, so the match can be moved out of it.
    // Keys are compared with case: "Cashier" finds nothing.
    for (auto& role : staffRoleDefinitions()) {
        if (role.key == key) return std::move(role);
    }
    return std::nullopt;
}

}  // namespace kv
