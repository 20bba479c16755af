#pragma once

#include "core/offline/offline_collection.h"
#include "features/catalog/data/remote/collection_source.h"
#include "features/catalog/data/remote/field_validation_exception.h"

namespace kv {

// The back office's staff accounts ("/api/v1/users"): the calls of a collection, with
// UserValidationException for a 422. The list is read without looking at "success". Creates and
// updates name the signed-in user's role in "X-Actor-Role" when one is given, so the server can
// check who may grant which role.
class UserRemoteDataSource {
public:
    explicit UserRemoteDataSource(std::shared_ptr<HttpClient> client);

    // `data`, a list of user records.
    QCoro::Task<Json> fetchUsers();
    QCoro::Task<Json> createUser(Json payload, std::optional<QString> actingRole = std::nullopt);
    QCoro::Task<Json> updateUser(qint64 id, Json payload, std::optional<QString> actingRole = std::nullopt);
    QCoro::Task<void> deleteUser(qint64 id);

    // The same collection as this terminal works with it offline (OfflineCollection): the queue's
    // word, the paths, the list file kept for offline use, the refusal and the delete wording.
    static CollectionDescription collection();
    // The acting user's role for one call ("X-Actor-Role"); nothing without one.
    static Headers actorHeaders(const std::optional<QString>& actingRole);
    const std::shared_ptr<HttpClient>& client() const { return users_.client(); }

private:
    CollectionSource users_;
};

}  // namespace kv
