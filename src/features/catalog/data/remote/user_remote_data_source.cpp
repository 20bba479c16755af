/*
 * Reads and writes staff accounts through one CollectionSource, adding the acting user's role as a
 * header on creates and updates. Refusals are raised as UserValidationException. collection()
 * repeats the path, words, failure keys and refusal for offline work, and also names the payload
 * keys that are secret.
 */
#include "features/catalog/data/remote/user_remote_data_source.h"

#include "core/i18n/tr_noop.h"
#include "features/catalog/data/remote/pos_api_paths.h"

namespace kv {

namespace {

// The texts of the calls' failures, in the shop's language.
CollectionFailureKeys userFailures() {
    // Shared by the constructor and collection(), so both report a failed call with the same keys.
    return {
        //% "Failed to fetch users"
        .fetch = KV_TR_NOOP("users_fetch_failed"),
        //% "Failed to create user"
        .create = KV_TR_NOOP("user_create_failed"),
        //% "Failed to update user"
        .update = KV_TR_NOOP("user_update_failed"),
        //% "Failed to delete user"
        .remove = KV_TR_NOOP("user_delete_failed"),
    };
}

}  // namespace

Headers UserRemoteDataSource::actorHeaders(const std::optional<QString>& actingRole) {
    // An absent role and an empty one are treated alike: the header is left out, not sent blank. A
    // role "manager" gives the single header "X-Actor-Role: manager".
    if (!actingRole || actingRole->isEmpty()) return {};
    return {{QByteArrayLiteral("X-Actor-Role"), actingRole->toUtf8()}};
}

UserRemoteDataSource::UserRemoteDataSource(std::shared_ptr<HttpClient> client)
    : users_(std::move(client),
             {.path = pos_api::kUsers,
              .record = QStringLiteral("user"),
              .records = QStringLiteral("users"),
              .refuse = [](Json errors) { throw UserValidationException(std::move(errors)); },
              .failures = userFailures()}) {}

QCoro::Task<Json> UserRemoteDataSource::fetchUsers() {
    // This has to agree with listNeedsSuccess = false in collection(), or the live and offline
    // reads would judge the same reply differently.
    return users_.fetch(/*requireSuccess=*/false);
}

QCoro::Task<Json> UserRemoteDataSource::createUser(Json payload, std::optional<QString> actingRole) {
    // The nullopt fills the image argument that product creates use; staff records are sent
    // without a picture.
    return users_.create(std::move(payload), std::nullopt, actorHeaders(actingRole));
}

QCoro::Task<Json> UserRemoteDataSource::updateUser(qint64 id, Json payload,
                                                   std::optional<QString> actingRole) {
    return users_.update(id, std::move(payload), std::nullopt, actorHeaders(actingRole));
}

QCoro::Task<void> UserRemoteDataSource::deleteUser(qint64 id) {
    // Takes no acting role, so a delete carries no "X-Actor-Role" header from here.
    return users_.remove(id, CollectionSource::DeleteErrors::InTheServersWords);
}

// The acting role has no place in this description; it belongs to a single live call. A new secret
// field in the staff payload would have to be added to secretKeys.
CollectionDescription UserRemoteDataSource::collection() {
    return {.entity = QStringLiteral("user"),
            .path = QString::fromLatin1(pos_api::kUsers),
            .listNeedsSuccess = false,
            .recordWord = QStringLiteral("user"),
            .recordsWord = QStringLiteral("users"),
            .failures = userFailures(),
            .listFile = QStringLiteral("users_list"),
            .secretKeys = {"password", "pin_code"},
            .refuse = [](Json errors) { throw UserValidationException(std::move(errors)); },
            .deleteErrors = CollectionDescription::DeleteErrors::InTheServersWords};
}

}  // namespace kv
