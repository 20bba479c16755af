#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include "features/auth/domain/entities/user.h"

namespace kv {

// How a user sync ended when it did not fail.
enum class UserSyncOutcome { Updated, Offline };

// Who may sign in on this terminal, and who did.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    // The cached list of staff, in stored order; never calls the server. Errors reach the caller.
    virtual QCoro::Task<QList<User>> getUsers() = 0;
    // Refreshes the cached list from the back office. Fails only with a ServerFailure; ends with
    // Offline, cache untouched, when the server cannot be reached.
    virtual QCoro::Task<UserSyncOutcome> syncUsers() = 0;
    // The same user when the PIN matches; otherwise fails with CacheFailure("Invalid PIN"), or with a
    // PinLockedFailure while the user must wait after too many wrong PINs.
    virtual QCoro::Task<std::optional<User>> loginWithPin(User user, QString pin) = 0;
    // Forgets the signed-in user. The cached list stays.
    virtual QCoro::Task<> logout() = 0;
};

}  // namespace kv
