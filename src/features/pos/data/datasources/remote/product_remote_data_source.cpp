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
    HttpResponse response;
    try {
        response = co_await client->post(QStringLiteral("/api/v1/catalog/products"),
                                         writeBody(payload, imagePath, MultipartPayload::Write::Create));
    } catch (const HttpException& e) {
        if (FieldValidationException::isValidationReply(e))
            throw ValidationException(FieldValidationException::errorsOf(e));
        throw;
    }
    co_return ServerEnvelope::asObject(
        ServerEnvelope::data(response.data, QStringLiteral("Failed to create product")));
}

QCoro::Task<Json> ProductRemoteDataSourceImpl::updateProduct(qint64 id, Json payload,
                                                             std::optional<QString> imagePath) {
    auto client = client_;
    const QString path = withId("/api/v1/catalog/products/", id);
    HttpResponse response;
    try {
        if (hasPicture(imagePath)) {
            response =
                co_await client->post(path, writeBody(payload, imagePath, MultipartPayload::Write::Update));
        } else {
            response = co_await client->put(path, payload);
        }
    } catch (const HttpException& e) {
        if (FieldValidationException::isValidationReply(e))
            throw ValidationException(FieldValidationException::errorsOf(e));
        throw;
    }
    co_return ServerEnvelope::asObject(
        ServerEnvelope::data(response.data, QStringLiteral("Failed to update product")));
}

QCoro::Task<void> ProductRemoteDataSourceImpl::deleteProduct(qint64 id) {
    auto client = client_;
    const HttpResponse response = co_await client->del(withId("/api/v1/catalog/products/", id));
    ServerEnvelope::requireSuccess(response.data, QStringLiteral("Failed to delete product"));
}

}  // namespace kv
