#include "features/auth/domain/entities/user.h"

namespace kv {
namespace {

QString optionalText(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

}  // namespace

bool User::isPrivileged() const {
    return role == QLatin1String("branch_owner") || role == QLatin1String("branch_admin") ||
           role == QLatin1String("branch_manager");
}

QString User::toString() const {
    return QStringLiteral("User(id: %1, name: %2, email: %3, role: %4, branchName: %5, tenantName: %6)")
        .arg(id)
        .arg(name, email, optionalText(role), optionalText(branchName), optionalText(tenantName));
}

}  // namespace kv
