#include "features/auth/data/auth_repository_impl.h"

#include <QLoggingCategory>

#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"
#include "core/network/server_envelope.h"
#include "features/device/data/auth_interceptor.h"

Q_LOGGING_CATEGORY(lcAuthData, "kortiva.auth")

namespace kv {
namespace {

const QString kUsersPath = QStringLiteral("/api/terminal/users");

// The list of users a reply carries; throws a ServerFailure when the reply holds none.
const Json& usersIn(const Json& body) {
    if (body.is_array()) return body;
    //% "Unexpected response format"
    if (!body.is_object()) throw ServerFailure(kv::tr("users_reply_unexpected"));
    // A refusal may still carry an empty "data" array; taking it would wipe the cached list and lock
    // every user out of the terminal, so the cached list stays and the server's reason is shown.
    if (ServerEnvelope::isRefusal(body)) {
        const QString message = ServerEnvelope::messageOr(body, {});
        throw ServerFailure(message.isEmpty() ? AuthRepositoryImpl::refusedMessage() : message);
    }
    const Json* data = json::valueAt(body, "data");
    //% "Invalid response format"
    if (!data || !data->is_array()) throw ServerFailure(kv::tr("users_reply_invalid"));
    return *data;
}

// The message of a failed request that reached the server: its "message", else its first
// validation error, else the client's own description, else "Sync failed".
QString errorReplyMessage(const HttpException& error) {
    //% "Sync failed"
    return userMessage(error, {.fieldErrors = true, .fallback = kv::tr("sync_failed")});
}

}  // namespace

QString AuthRepositoryImpl::noTerminalMessage() {
    //% "No terminal configuration is stored on this device."
    return kv::tr("terminal_configuration_missing");
}

QString AuthRepositoryImpl::missingTokenMessage() {
    //% "The terminal's API token is missing."
    return kv::tr("terminal_token_missing");
}

QString AuthRepositoryImpl::refusedMessage() {
    //% "Failed to sync users"
    return kv::tr("users_sync_failed");
}

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthLocalDataSource> local,
                                       std::shared_ptr<DeviceRepository> device,
                                       std::shared_ptr<HttpClient> client,
                                       std::shared_ptr<PinAttemptStore> attempts)
    : local_(std::move(local)),
      device_(std::move(device)),
      client_(std::move(client)),
      attempts_(std::move(attempts)) {}

QCoro::Task<QList<User>> AuthRepositoryImpl::getUsers() {
    QList<User> users;
    for (const UserDto& dto : local_->getCachedUsers()) users.append(dto.toDomain());
    co_return users;
}

QCoro::Task<UserSyncOutcome> AuthRepositoryImpl::syncUsers() {
    const auto self = keepAlive();
    try {
        const std::optional<Terminal> terminal = device_->getLocalTerminal();
        if (!terminal) throw ServerFailure(noTerminalMessage());
        if (!terminal->hasApiToken()) throw ServerFailure(missingTokenMessage());

        const HttpResponse response =
            co_await client_->get(kUsersPath, {}, AuthInterceptor::credentialHeaders(*terminal));

        QList<UserDto> users;
        const Json& list = usersIn(response.data);
        users.reserve(static_cast<qsizetype>(list.size()));
        for (const Json& element : list) users.append(UserDto::fromJson(element));
        local_->cacheUsers(users);
        co_return UserSyncOutcome::Updated;
    } catch (const HttpException& e) {
        if (isNetworkException(e)) {
            // Working offline: the users already on the terminal can still sign in.
            qCInfo(lcAuthData).noquote() << "user sync skipped, server unreachable:" << e.toString();
            co_return UserSyncOutcome::Offline;
        }
        throw ServerFailure(errorReplyMessage(e));
    } catch (const ServerFailure&) {
        throw;
    } catch (const std::exception& e) {
        throw ServerFailure(errorText(e));
    }
}

QCoro::Task<std::optional<User>> AuthRepositoryImpl::loginWithPin(User user, QString pin) {
    // Exact comparison, no trimming. A user without a PIN (none, or an empty one) can never sign in:
    // an empty PIN would otherwise let an empty entry through.
    if (attempts_) {
        const PinAttempts before = attempts_->attempts(user.id);
        if (before.isLockedAt(attempts_->now()))
            throw PinLockedFailure(*before.lockedUntil, attempts_->now());
    }
    if (!user.pinCode || user.pinCode->isEmpty() || *user.pinCode != pin) {
        if (attempts_) {
            const PinAttempts after = attempts_->recordFailure(user.id);
            if (after.isLockedAt(attempts_->now()))
                throw PinLockedFailure(*after.lockedUntil, attempts_->now());
        }
        throw CacheFailure(QStringLiteral("Invalid PIN"));
    }
    if (attempts_) attempts_->reset(user.id);
    local_->cacheCurrentUser(UserDto::fromDomain(user));
    co_return user;
}

QCoro::Task<> AuthRepositoryImpl::logout() {
    local_->clearCurrentUser();
    co_return;
}

}  // namespace kv
