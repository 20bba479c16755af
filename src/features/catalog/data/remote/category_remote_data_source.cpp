#include "features/catalog/data/remote/category_remote_data_source.h"

#include "features/catalog/data/remote/pos_api_paths.h"

namespace kv {

CategoryRemoteDataSource::CategoryRemoteDataSource(std::shared_ptr<HttpClient> client)
    : categories_(std::move(client), {.path = pos_api::kCategories,
                                      .record = QStringLiteral("category"),
                                      .records = QStringLiteral("categories"),
                                      .refuse = [](Json errors) {
                                          throw category_source::ValidationException(std::move(errors));
                                      }}) {}

QCoro::Task<Json> CategoryRemoteDataSource::createCategory(Json payload, std::optional<QString> imagePath) {
    return categories_.create(std::move(payload), std::move(imagePath));
}

QCoro::Task<Json> CategoryRemoteDataSource::updateCategory(qint64 id, Json payload,
                                                           std::optional<QString> imagePath) {
    return categories_.update(id, std::move(payload), std::move(imagePath));
}

QCoro::Task<void> CategoryRemoteDataSource::deleteCategory(qint64 id) {
    return categories_.remove(id, CollectionSource::DeleteErrors::AsTheyCame);
}

}  // namespace kv
