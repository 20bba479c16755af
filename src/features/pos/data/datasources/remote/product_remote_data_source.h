#pragma once

#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/json/json.h"
#include "features/pos/data/datasources/remote/field_validation_exception.h"

namespace kv {

class HttpClient;

namespace product_source {
// A product create or update refused with status 422. Text: the fields' messages only, one line
// per field; "Validation failed" when the reply named none.
class ValidationException : public FieldValidationException {
public:
    explicit ValidationException(Json errors)
        : FieldValidationException(std::move(errors), Style::MessagesOnly) {}
};
}  // namespace product_source

// The back office's products. One request per call; a refusal throws (see ServerEnvelope), a 422
// on a create or update throws product_source::ValidationException, any other HTTP error passes
// unchanged so that the caller can tell a network failure by its kind.
class ProductRemoteDataSource {
public:
    virtual ~ProductRemoteDataSource() = default;

    // POST "/api/v1/catalog/products": JSON, or the multipart form with the picture. Gives `data`.
    virtual QCoro::Task<Json> createProduct(Json payload,
                                            std::optional<QString> imagePath = std::nullopt) = 0;
    // PUT "/api/v1/catalog/products/<id>" with JSON; with a picture the form is POSTed with
    // "_method" = "PUT". Gives `data`.
    virtual QCoro::Task<Json> updateProduct(qint64 id, Json payload,
                                            std::optional<QString> imagePath = std::nullopt) = 0;
    // DELETE "/api/v1/catalog/products/<id>"; a reply that does not report success throws.
    virtual QCoro::Task<void> deleteProduct(qint64 id) = 0;
};

class ProductRemoteDataSourceImpl : public ProductRemoteDataSource {
public:
    explicit ProductRemoteDataSourceImpl(std::shared_ptr<HttpClient> client);

    QCoro::Task<Json> createProduct(Json payload, std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<Json> updateProduct(qint64 id, Json payload,
                                    std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<void> deleteProduct(qint64 id) override;

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace kv
