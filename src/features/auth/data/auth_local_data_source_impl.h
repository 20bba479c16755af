#pragma once

#include <memory>

#include "features/auth/data/auth_local_data_source.h"
#include "platform/secure_store.h"

namespace kv {

// The user list as JSON text under "CACHED_USERS_list" and the signed-in user under "CURRENT_USER".
class AuthLocalDataSourceImpl final : public AuthLocalDataSource {
public:
    explicit AuthLocalDataSourceImpl(std::shared_ptr<SecureStore> store);

    QList<UserDto> getCachedUsers() override;
    void cacheUsers(const QList<UserDto>& users) override;
    void cacheCurrentUser(const UserDto& user) override;
    void clearCurrentUser() override;

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
