#pragma once

#include "core/offline/offline_collection.h"
#include "features/catalog/data/remote/collection_source.h"
#include "features/catalog/data/remote/field_validation_exception.h"

namespace kv {

// The back office's units of measure ("/api/v1/catalog/units"), JSON only. A 422 on a create or
// update throws UnitValidationException. A delete's error becomes a plain error in the server's
// words (its reply's "message", else the client's own), of the client error's kind.
class UnitRemoteDataSource {
public:
    explicit UnitRemoteDataSource(std::shared_ptr<HttpClient> client);

    // `data`, a list of unit records.
    QCoro::Task<Json> fetchUnits();
    QCoro::Task<Json> createUnit(Json payload);
    QCoro::Task<Json> updateUnit(qint64 id, Json payload);
    QCoro::Task<void> deleteUnit(qint64 id);

    // The same collection as this terminal works with it offline (OfflineCollection): the queue's
    // word, the paths, the list file kept for offline use, the refusal and the delete wording.
    static CollectionDescription collection();
    const std::shared_ptr<HttpClient>& client() const { return units_.client(); }

private:
    CollectionSource units_;
};

}  // namespace kv
