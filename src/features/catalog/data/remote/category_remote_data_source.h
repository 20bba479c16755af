#pragma once

#include "core/offline/offline_collection.h"
#include "features/catalog/data/remote/collection_source.h"
#include "features/catalog/data/remote/field_validation_exception.h"

namespace kv {

namespace category_source {
// A category create or update refused with status 422. Text: "Validation failed:" and one line per
// field with its name.
class ValidationException : public FieldValidationException {
public:
    explicit ValidationException(Json errors)
        : FieldValidationException(std::move(errors), Style::Labelled) {}
};
}  // namespace category_source

// The back office's categories ("/api/v1/catalog/categories"), with their pictures: a create or
// update carries the multipart form when a picture is given. A 422 throws
// category_source::ValidationException; a delete passes the client's errors unchanged.
class CategoryRemoteDataSource {
public:
    explicit CategoryRemoteDataSource(std::shared_ptr<HttpClient> client);

    QCoro::Task<Json> createCategory(Json payload, std::optional<QString> imagePath = std::nullopt);
    QCoro::Task<Json> updateCategory(qint64 id, Json payload,
                                     std::optional<QString> imagePath = std::nullopt);
    QCoro::Task<void> deleteCategory(qint64 id);

    // The categories as an offline collection: the same path, words and refusal; a create's reply may
    // lack the new id. Its copy is the catalogue tables (catalog_copy), given by the repository.
    static CollectionDescription collection();
    const std::shared_ptr<HttpClient>& client() const { return categories_.client(); }

private:
    CollectionSource categories_;
};

}  // namespace kv
