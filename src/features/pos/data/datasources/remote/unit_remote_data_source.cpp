/*
 * Carries out the unit calls over HTTP and unpacks the server's envelope. Reads and deletes pass
 * the response body to ServerEnvelope, while creates and updates hand the pending request to
 * writeReply, which takes UnitValidationException as its type for refused fields.
 */
#include "features/pos/data/datasources/remote/unit_remote_data_source.h"

#include "core/network/http_client.h"
#include "core/network/server_envelope.h"
#include "features/pos/data/datasources/remote/remote_support.h"

namespace kv {

using namespace remote_support;

UnitRemoteDataSourceImpl::UnitRemoteDataSourceImpl(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {}

QCoro::Task<Json> UnitRemoteDataSourceImpl::fetchUnits() {
    // The coroutine holds its own reference to the client, so the client stays alive across the
    // await even if this data source is destroyed meanwhile.
    auto client = client_;
    const HttpResponse response = co_await client->get(QString::fromLatin1(pos_api::kUnits));
    co_return ServerEnvelope::asListOfObjects(
        ServerEnvelope::data(response.data, QStringLiteral("Failed to fetch units")));
}

QCoro::Task<Json> UnitRemoteDataSourceImpl::createUnit(Json payload) {
    auto client = client_;
    co_return co_await writeReply<UnitValidationException>(
        client->post(QString::fromLatin1(pos_api::kUnits), payload), QStringLiteral("Failed to create unit"));
}

QCoro::Task<Json> UnitRemoteDataSourceImpl::updateUnit(qint64 id, Json payload) {
    auto client = client_;
    co_return co_await writeReply<UnitValidationException>(client->put(withId(pos_api::kUnits, id), payload),
                                                           QStringLiteral("Failed to update unit"));
}

QCoro::Task<void> UnitRemoteDataSourceImpl::deleteUnit(qint64 id) {
    auto client = client_;
    const QString failed = QStringLiteral("Failed to delete unit");
    HttpResponse response;
    try {
        response = co_await client->del(withId(pos_api::kUnits, id));
    } catch (const HttpException& e) {
        throwPlainDeleteError(e, failed);
    }
    // A reply that raised no HttpException can still report a failure in its body, so the envelope
    // is checked as well.
    ServerEnvelope::requireSuccess(response.data, failed);
}

}  // namespace kv
