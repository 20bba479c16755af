#pragma once

#include <memory>

#include "core/network/http_client.h"
#include "core/state/keep_alive.h"
#include "features/auth/data/auth_local_data_source.h"
#include "features/auth/data/pin_attempt_store.h"
#include "features/auth/domain/repositories/auth_repository.h"
#include "features/device/domain/device_repository.h"

namespace kv {

// The staff list lives in the encrypted store and is refreshed from the back office; PINs are
// checked on the terminal against the user the caller shows. A sync under way keeps the repository
// alive to its end (it lives in a std::shared_ptr).
class AuthRepositoryImpl final : public AuthRepository, public KeepAlive<AuthRepositoryImpl> {
public:
    // Without `attempts`, wrong PINs are not limited.
    AuthRepositoryImpl(std::shared_ptr<AuthLocalDataSource> local, std::shared_ptr<DeviceRepository> device,
                       std::shared_ptr<HttpClient> client,
                       std::shared_ptr<PinAttemptStore> attempts = nullptr);

    QCoro::Task<QList<User>> getUsers() override;
    // GET "/api/terminal/users" with the terminal's token and tenant. A reply is either a JSON array
    // of users or an object holding one under "data"; an object whose "success" is false is the
    // server refusing, and leaves the cached list as it was. Each user must be readable, or the
    // whole reply is refused. The list then replaces the cached one as it is, in reply order.
    QCoro::Task<UserSyncOutcome> syncUsers() override;
    // Wrong PINs are limited per user: after five in a row the user waits 30 s before the next try,
    // twice as long after each further one (PinLockedFailure, the PIN not compared meanwhile); the
    // count is kept in the encrypted store and a right PIN clears it.
    QCoro::Task<std::optional<User>> loginWithPin(User user, QString pin) override;
    QCoro::Task<> logout() override;

    // The failures' texts, in the shop's language.
    static QString noTerminalMessage();    // "No terminal configuration is stored on this device."
    static QString missingTokenMessage();  // "The terminal's API token is missing."
    static QString refusedMessage();       // "Failed to sync users"

private:
    std::shared_ptr<AuthLocalDataSource> local_;
    std::shared_ptr<DeviceRepository> device_;
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<PinAttemptStore> attempts_;
};

}  // namespace kv
