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

QString User::describeAs(const QString& type) const {
    return QStringLiteral("%1(id: %2, name: %3, email: %4, role: %5, branchName: %6, tenantName: %7)")
        .arg(type)
        .arg(id)
        .arg(name, email, optionalText(role), optionalText(branchName), optionalText(tenantName));
}

}  // namespace kv
