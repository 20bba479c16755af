/*
 * Carries out the staff account calls over HTTP and unpacks the server's envelope. Creates and
 * updates run through writeReply and may carry the acting role as a header; the fetch and the
 * delete send no role. Each coroutine copies the shared client before its first await, so the
 * request does not depend on this object staying alive.
 */
#include "features/pos/data/datasources/remote/user_remote_data_source.h"

#include "core/network/http_client.h"
#include "core/network/server_envelope.h"
#include "features/pos/data/datasources/remote/remote_support.h"

namespace kv {

using namespace remote_support;

namespace {

// A missing role and an empty one are treated alike: the header is left out rather than sent
// blank. A role "manager" goes out as "X-Actor-Role: manager", encoded as UTF-8.
Headers actorHeaders(const std::optional<QString>& actingRole) {
    if (!actingRole || actingRole->isEmpty()) return {};
    return {{QByteArrayLiteral("X-Actor-Role"), actingRole->toUtf8()}};
}

}  // namespace

UserRemoteDataSourceImpl::UserRemoteDataSourceImpl(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {}

QCoro::Task<Json> UserRemoteDataSourceImpl::fetchUsers() {
    auto client = client_;
    const HttpResponse response = co_await client->get(QString::fromLatin1(pos_api::kUsers));
    co_return ServerEnvelope::asListOfObjects(
        ServerEnvelope::dataIgnoringSuccess(response.data, QStringLiteral("Failed to fetch users")));
}

QCoro::Task<Json> UserRemoteDataSourceImpl::createUser(Json payload, std::optional<QString> actingRole) {
    auto client = client_;
    co_return co_await writeReply<UserValidationException>(
        client->post(QString::fromLatin1(pos_api::kUsers), payload, actorHeaders(actingRole)),
        QStringLiteral("Failed to create user"));
}

QCoro::Task<Json> UserRemoteDataSourceImpl::updateUser(qint64 id, Json payload,
                                                       std::optional<QString> actingRole) {
    auto client = client_;
    co_return co_await writeReply<UserValidationException>(
        client->put(withId(pos_api::kUsers, id), payload, actorHeaders(actingRole)),
        QStringLiteral("Failed to update user"));
}

QCoro::Task<void> UserRemoteDataSourceImpl::deleteUser(qint64 id) {
    auto client = client_;
    const QString failed = QStringLiteral("Failed to delete user");
    HttpResponse response;
    try {
        response = co_await client->del(withId(pos_api::kUsers, id));
    } catch (const HttpException& e) {
        // Only HttpException is translated here; an exception of another type passes to the caller
        // unchanged.
        throwPlainDeleteError(e, failed);
    }
    ServerEnvelope::requireSuccess(response.data, failed);
}

}  // namespace kv
