#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include "features/auth/domain/entities/user.h"

namespace kv {

// Who may sign in on this terminal, and who did.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    // The cached list of staff, in stored order; never calls the server. Errors reach the caller.
    virtual QCoro::Task<QList<User>> getUsers() = 0;
    // Refreshes the cached list from the back office. Fails only with a ServerFailure; ends without
    // error, cache untouched, when the server cannot be reached.
    virtual QCoro::Task<> syncUsers() = 0;
    // The same user when the PIN matches; otherwise fails with CacheFailure("Invalid PIN").
    virtual QCoro::Task<std::optional<User>> loginWithPin(User user, QString pin) = 0;
    // Forgets the signed-in user. The cached list stays.
    virtual QCoro::Task<> logout() = 0;
};

}  // namespace kv
