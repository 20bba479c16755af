/*
 * Sends product creates, updates and deletes through a shared HttpClient. The first two differ in
 * how the request is built, but both wait in writeReply, which unwraps the reply or throws; a
 * delete gives no value and only has its reply checked for success.
 */
#include "features/pos/data/datasources/remote/product_remote_data_source.h"

#include "core/network/http_client.h"
#include "core/network/server_envelope.h"
#include "features/pos/data/datasources/remote/remote_support.h"

namespace kv {

using namespace remote_support;
using product_source::ValidationException;

ProductRemoteDataSourceImpl::ProductRemoteDataSourceImpl(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {}

QCoro::Task<Json> ProductRemoteDataSourceImpl::createProduct(Json payload, std::optional<QString> imagePath) {
    auto client = client_;
    co_return co_await writeReply<ValidationException>(
        client->post(QString::fromLatin1(pos_api::kProducts),
                     writeBody(payload, imagePath, MultipartPayload::Write::Create)),
        QStringLiteral("Failed to create product"));
}

QCoro::Task<Json> ProductRemoteDataSourceImpl::updateProduct(qint64 id, Json payload,
                                                             std::optional<QString> imagePath) {
    // Held by the coroutine itself, since sendUpdate takes the client by reference and the request
    // may outlast this object.
    auto client = client_;
    co_return co_await writeReply<ValidationException>(
        sendUpdate(*client, withId(pos_api::kProducts, id), payload, imagePath),
        QStringLiteral("Failed to update product"));
}

QCoro::Task<void> ProductRemoteDataSourceImpl::deleteProduct(qint64 id) {
    auto client = client_;
    // An error status throws from the co_await, before the envelope is looked at.
    const HttpResponse response = co_await client->del(withId(pos_api::kProducts, id));
    ServerEnvelope::requireSuccess(response.data, QStringLiteral("Failed to delete product"));
}

}  // namespace kv
