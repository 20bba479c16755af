#include "features/pos/data/datasources/remote/category_remote_data_source.h"

#include "core/network/http_client.h"
#include "core/network/server_envelope.h"
#include "features/pos/data/datasources/remote/remote_support.h"

namespace kv {

using namespace remote_support;
using category_source::ValidationException;

CategoryRemoteDataSourceImpl::CategoryRemoteDataSourceImpl(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {}

QCoro::Task<Json> CategoryRemoteDataSourceImpl::createCategory(Json payload,
                                                               std::optional<QString> imagePath) {
    auto client = client_;
    HttpResponse response;
    try {
        response = co_await client->post(QStringLiteral("/api/v1/catalog/categories"),
                                         writeBody(payload, imagePath, MultipartPayload::Write::Create));
    } catch (const HttpException& e) {
        if (FieldValidationException::isValidationReply(e))
            throw ValidationException(FieldValidationException::errorsOf(e));
        throw;
    }
    co_return ServerEnvelope::asObject(
        ServerEnvelope::data(response.data, QStringLiteral("Failed to create category")));
}

QCoro::Task<Json> CategoryRemoteDataSourceImpl::updateCategory(qint64 id, Json payload,
                                                               std::optional<QString> imagePath) {
    auto client = client_;
    const QString path = withId("/api/v1/catalog/categories/", id);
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
        ServerEnvelope::data(response.data, QStringLiteral("Failed to update category")));
}

QCoro::Task<void> CategoryRemoteDataSourceImpl::deleteCategory(qint64 id) {
    auto client = client_;
    const HttpResponse response = co_await client->del(withId("/api/v1/catalog/categories/", id));
    ServerEnvelope::requireSuccess(response.data, QStringLiteral("Failed to delete category"));
}

}  // namespace kv
