#pragma once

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

private:
    CollectionSource units_;
};

}  // namespace kv
