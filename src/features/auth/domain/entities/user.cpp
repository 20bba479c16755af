/*
 * Grants privilege to three exact role names; a missing role gets none.
 */
#include "features/auth/domain/entities/user.h"

namespace kv {

bool User::isPrivileged() const {
    return role == QLatin1String("branch_owner") || role == QLatin1String("branch_admin") ||
           role == QLatin1String("branch_manager");
}

}  // namespace kv
