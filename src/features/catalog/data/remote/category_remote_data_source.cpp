/*
 * Describes the category endpoint in two forms built from the same path, words, failure texts and
 * validation error: a CollectionSource for direct calls and a CollectionDescription for the
 * offline collection. The write methods only pass their arguments on to the CollectionSource. A
 * change to one form usually belongs in the other too.
 */
#include "features/catalog/data/remote/category_remote_data_source.h"

#include "core/i18n/tr_noop.h"
#include "features/catalog/data/remote/pos_api_paths.h"

namespace kv {

namespace {

// The texts of the calls' failures, in the shop's language.
CollectionFailureKeys categoryFailures() {
    // Each "//%" line must stay directly above its key, because Qt's translation tools read the
    // English source text from it.
    return {
        //% "Failed to fetch categories"
        .fetch = KV_TR_NOOP("categories_fetch_failed"),
        //% "Failed to create category"
        .create = KV_TR_NOOP("category_create_failed"),
        //% "Failed to update category"
        .update = KV_TR_NOOP("category_update_failed"),
        //% "Failed to delete category"
        .remove = KV_TR_NOOP("category_delete_failed"),
    };
}

}  // namespace

// The refusal is a plain function pointer in CollectionSource, so this lambda cannot capture
// anything.
CategoryRemoteDataSource::CategoryRemoteDataSource(std::shared_ptr<HttpClient> client)
    : categories_(
          std::move(client),
          {.path = pos_api::kCategories,
           .record = QStringLiteral("category"),
           .records = QStringLiteral("categories"),
           .refuse = [](Json errors) { throw category_source::ValidationException(std::move(errors)); },
           .failures = categoryFailures()}) {}

QCoro::Task<Json> CategoryRemoteDataSource::createCategory(Json payload, std::optional<QString> imagePath) {
    // An empty image path counts as no picture, and the payload then goes out as JSON.
    return categories_.create(std::move(payload), std::move(imagePath));
}

QCoro::Task<Json> CategoryRemoteDataSource::updateCategory(qint64 id, Json payload,
                                                           std::optional<QString> imagePath) {
    return categories_.update(id, std::move(payload), std::move(imagePath));
}

QCoro::Task<void> CategoryRemoteDataSource::deleteCategory(qint64 id) {
    // Keeps the HttpException itself, so its status and kind still reach the caller.
    return categories_.remove(id, CollectionSource::DeleteErrors::AsTheyCame);
}

CollectionDescription CategoryRemoteDataSource::collection() {
    return {.entity = QStringLiteral("category"),
            .path = QString::fromLatin1(pos_api::kCategories),
            .pictures = true,
            .createReplyMayLackId = true,
            .recordWord = QStringLiteral("category"),
            .recordsWord = QStringLiteral("categories"),
            .failures = categoryFailures(),
            .refuse = [](Json errors) { throw category_source::ValidationException(std::move(errors)); }};
}

}  // namespace kv
