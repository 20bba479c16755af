#pragma once

#include <QList>

#include "features/auth/data/user_dto.h"

namespace kv {

// Keys of the user list and of the last signed-in user in the encrypted store.
inline constexpr const char* kCachedUsersKey = "CACHED_USERS_list";
inline constexpr const char* kCurrentUserKey = "CURRENT_USER";

// The terminal's own copy of who may sign in, so that sign-in works without a connection. Errors of
// the store (SecureStoreError) reach the caller unchanged.
class AuthLocalDataSource {
public:
    virtual ~AuthLocalDataSource() = default;

    // The cached list in stored order; empty when nothing was cached yet. Throws kv::Exception when
    // the stored value is not a JSON array of readable users.
    virtual QList<UserDto> getCachedUsers() = 0;
    // Replaces the cached list.
    virtual void cacheUsers(const QList<UserDto>& users) = 0;
    // Records the user whose PIN was accepted last.
    virtual void cacheCurrentUser(const UserDto& user) = 0;
    // Forgets that user.
    virtual void clearCurrentUser() = 0;
};

}  // namespace kv
