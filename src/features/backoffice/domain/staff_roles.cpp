/*
 * Derives from the acting user's role the list of roles they may give; the yes/no check searches
 * that same list, so the two answers cannot disagree.
 */
#include "features/backoffice/domain/staff_roles.h"

#include <algorithm>

namespace kv {

std::vector<QString> assignableRoleKeys(const std::optional<QString>& actingRole) {
    // Nobody signed in becomes an empty role, which matches neither test below and ends in the
    // empty list.
    const QString acting = actingRole.value_or(QString());
    if (acting == QLatin1String("branch_owner") || acting == QLatin1String("branch_admin"))
        return {QStringLiteral("cashier"), QStringLiteral("waiter"), QStringLiteral("branch_manager"),
                QStringLiteral("branch_admin")};
    if (acting == QLatin1String("branch_manager"))
        return {QStringLiteral("cashier"), QStringLiteral("waiter")};
    return {};
}

bool mayAssignRole(const std::optional<QString>& actingRole, const QString& role) {
    const std::vector<QString> keys = assignableRoleKeys(actingRole);
    return std::find(keys.begin(), keys.end(), role) != keys.end();
}

}  // namespace kv
