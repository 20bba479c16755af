#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "core/json/json.h"
#include "features/pos/data/datasources/remote/field_validation_exception.h"

namespace kv {

class HttpClient;

// The back office's units of measure. A refusal throws a plain error (see ServerEnvelope); a 422
// on a create or update throws UnitValidationException.
class UnitRemoteDataSource {
public:
    virtual ~UnitRemoteDataSource() = default;

    // GET "/api/v1/catalog/units": `data`, a list of unit records.
    virtual QCoro::Task<Json> fetchUnits() = 0;
    // POST "/api/v1/catalog/units" with the JSON payload. Gives `data`.
    virtual QCoro::Task<Json> createUnit(Json payload) = 0;
    // PUT "/api/v1/catalog/units/<id>" with the JSON payload. Gives `data`.
    virtual QCoro::Task<Json> updateUnit(qint64 id, Json payload) = 0;
    // DELETE "/api/v1/catalog/units/<id>". An error reply becomes a plain error with the server's
    // message (else the client's own); a server that cannot be reached gives the client's error.
    virtual QCoro::Task<void> deleteUnit(qint64 id) = 0;
};

class UnitRemoteDataSourceImpl : public UnitRemoteDataSource {
public:
    explicit UnitRemoteDataSourceImpl(std::shared_ptr<HttpClient> client);

    QCoro::Task<Json> fetchUnits() override;
    QCoro::Task<Json> createUnit(Json payload) override;
    QCoro::Task<Json> updateUnit(qint64 id, Json payload) override;
    QCoro::Task<void> deleteUnit(qint64 id) override;

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace kv
