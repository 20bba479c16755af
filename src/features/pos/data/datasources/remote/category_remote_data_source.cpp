/*
 * Sends category creates, updates and deletes through a shared HttpClient. Creates and updates
 * leave the choice between JSON and form to remote_support and pass the pending request to
 * writeReply, which names the exception type for a 422; a delete checks its reply itself.
 */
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
    // The copy lives in the coroutine's frame and keeps the client alive until the reply, even if
    // this object goes first.
    auto client = client_;
    co_return co_await writeReply<ValidationException>(
        client->post(QString::fromLatin1(pos_api::kCategories),
                     writeBody(payload, imagePath, MultipartPayload::Write::Create)),
        QStringLiteral("Failed to create category"));
}

QCoro::Task<Json> CategoryRemoteDataSourceImpl::updateCategory(qint64 id, Json payload,
                                                               std::optional<QString> imagePath) {
    auto client = client_;
    co_return co_await writeReply<ValidationException>(
        sendUpdate(*client, withId(pos_api::kCategories, id), payload, imagePath),
        QStringLiteral("Failed to update category"));
}

QCoro::Task<void> CategoryRemoteDataSourceImpl::deleteCategory(qint64 id) {
    auto client = client_;
    // No writeReply here, so an HttpException passes unchanged, a 422 included.
    const HttpResponse response = co_await client->del(withId(pos_api::kCategories, id));
    ServerEnvelope::requireSuccess(response.data, QStringLiteral("Failed to delete category"));
}

}  // namespace kv
