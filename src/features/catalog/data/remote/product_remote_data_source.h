#pragma once

#include "core/offline/offline_collection.h"
#include "features/catalog/data/remote/collection_source.h"
#include "features/catalog/data/remote/field_validation_exception.h"

namespace kv {

namespace product_source {
// A product create or update refused with status 422. Text: the fields' messages only, one line
// per field; "Validation failed" when the reply named none.
class ValidationException : public FieldValidationException {
public:
    explicit ValidationException(Json errors)
        : FieldValidationException(std::move(errors), Style::MessagesOnly) {}
};
}  // namespace product_source

// The back office's products ("/api/v1/catalog/products"): the calls of the categories, with
// product_source::ValidationException for a 422.
class ProductRemoteDataSource {
public:
    explicit ProductRemoteDataSource(std::shared_ptr<HttpClient> client);

    QCoro::Task<Json> createProduct(Json payload, std::optional<QString> imagePath = std::nullopt);
    QCoro::Task<Json> updateProduct(qint64 id, Json payload, std::optional<QString> imagePath = std::nullopt);
    QCoro::Task<void> deleteProduct(qint64 id);

    // The products as an offline collection: the same path, words and refusal; a create's reply may
    // lack the new id. Its copy is the catalogue tables (catalog_copy), given by the repository.
    static CollectionDescription collection();
    const std::shared_ptr<HttpClient>& client() const { return products_.client(); }

private:
    CollectionSource products_;
};

}  // namespace kv
