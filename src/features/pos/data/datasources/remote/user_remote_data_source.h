#pragma once

#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/json/json.h"
#include "features/pos/data/datasources/remote/field_validation_exception.h"

namespace kv {

class HttpClient;

// The back office's staff accounts. A refusal throws a plain error (see ServerEnvelope); a 422 on a
// create or update throws UserValidationException. Creates and updates name the signed-in user's
// role in "X-Actor-Role" when one is given, so the server can check who may grant which role.
class UserRemoteDataSource {
public:
    virtual ~UserRemoteDataSource() = default;

    // GET "/api/v1/users": `data`, a list of user records ("success" is not required here).
    virtual QCoro::Task<Json> fetchUsers() = 0;
    // POST "/api/v1/users" with the JSON payload. Gives `data`.
    virtual QCoro::Task<Json> createUser(Json payload, std::optional<QString> actingRole = std::nullopt) = 0;
    // PUT "/api/v1/users/<id>" with the JSON payload. Gives `data`.
    virtual QCoro::Task<Json> updateUser(qint64 id, Json payload,
                                         std::optional<QString> actingRole = std::nullopt) = 0;
    // DELETE "/api/v1/users/<id>". An error reply becomes a plain error with the server's message
    // (else the client's own); a server that cannot be reached gives the client's error.
    virtual QCoro::Task<void> deleteUser(qint64 id) = 0;
};

class UserRemoteDataSourceImpl : public UserRemoteDataSource {
public:
    explicit UserRemoteDataSourceImpl(std::shared_ptr<HttpClient> client);

    QCoro::Task<Json> fetchUsers() override;
    QCoro::Task<Json> createUser(Json payload, std::optional<QString> actingRole = std::nullopt) override;
    QCoro::Task<Json> updateUser(qint64 id, Json payload,
                                 std::optional<QString> actingRole = std::nullopt) override;
    QCoro::Task<void> deleteUser(qint64 id) override;

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace kv
