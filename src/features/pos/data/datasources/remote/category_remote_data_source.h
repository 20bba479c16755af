#pragma once

#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/json/json.h"
#include "features/pos/data/datasources/remote/field_validation_exception.h"

namespace kv {

class HttpClient;

namespace category_source {
// A category create or update refused with status 422. Text: "Validation failed:" and one line per
// field with its name.
class ValidationException : public FieldValidationException {
public:
    explicit ValidationException(Json errors)
        : FieldValidationException(std::move(errors), Style::Labelled) {}
};
}  // namespace category_source

// The back office's categories. One request per call; a refusal throws (see ServerEnvelope), a 422
// on a create or update throws category_source::ValidationException, any other HTTP error passes
// unchanged so that the caller can tell a network failure by its kind.
class CategoryRemoteDataSource {
public:
    virtual ~CategoryRemoteDataSource() = default;

    // POST "/api/v1/catalog/categories": JSON, or the multipart form with the picture. Gives `data`.
    virtual QCoro::Task<Json> createCategory(Json payload,
                                             std::optional<QString> imagePath = std::nullopt) = 0;
    // PUT "/api/v1/catalog/categories/<id>" with JSON; with a picture the form is POSTed with
    // "_method" = "PUT". Gives `data`.
    virtual QCoro::Task<Json> updateCategory(qint64 id, Json payload,
                                             std::optional<QString> imagePath = std::nullopt) = 0;
    // DELETE "/api/v1/catalog/categories/<id>"; a reply that does not report success throws.
    virtual QCoro::Task<void> deleteCategory(qint64 id) = 0;
};

class CategoryRemoteDataSourceImpl : public CategoryRemoteDataSource {
public:
    explicit CategoryRemoteDataSourceImpl(std::shared_ptr<HttpClient> client);

    QCoro::Task<Json> createCategory(Json payload, std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<Json> updateCategory(qint64 id, Json payload,
                                     std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<void> deleteCategory(qint64 id) override;

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace kv
