/*
 * Sends product creates, updates and deletes through one CollectionSource set up with the
 * products' path, words and failure keys. The same settings are given out again by collection()
 * for offline work. Both raise product_source::ValidationException on a refusal, so a handler
 * catches one type for either route.
 */
#include "features/catalog/data/remote/product_remote_data_source.h"

#include "core/i18n/tr_noop.h"
#include "features/catalog/data/remote/pos_api_paths.h"

namespace kv {

namespace {

// The texts of the calls' failures, in the shop's language.
CollectionFailureKeys productFailures() {
    // Used by both the constructor and collection(), which keeps the failure wording the same for
    // live and offline writes.
    return {
        //% "Failed to fetch products"
        .fetch = KV_TR_NOOP("products_fetch_failed"),
        //% "Failed to create product"
        .create = KV_TR_NOOP("product_create_failed"),
        //% "Failed to update product"
        .update = KV_TR_NOOP("product_update_failed"),
        //% "Failed to delete product"
        .remove = KV_TR_NOOP("product_delete_failed"),
    };
}

}  // namespace

// The refuse callback receives the reply's errors and must throw; it is the place where the
// general source gets its product-specific exception type.
ProductRemoteDataSource::ProductRemoteDataSource(std::shared_ptr<HttpClient> client)
    : products_(std::move(client),
                {.path = pos_api::kProducts,
                 .record = QStringLiteral("product"),
                 .records = QStringLiteral("products"),
                 .refuse = [](Json errors) { throw product_source::ValidationException(std::move(errors)); },
                 .failures = productFailures()}) {}

QCoro::Task<Json> ProductRemoteDataSource::createProduct(Json payload, std::optional<QString> imagePath) {
    return products_.create(std::move(payload), std::move(imagePath));
}

QCoro::Task<Json> ProductRemoteDataSource::updateProduct(qint64 id, Json payload,
                                                         std::optional<QString> imagePath) {
    return products_.update(id, std::move(payload), std::move(imagePath));
}

QCoro::Task<void> ProductRemoteDataSource::deleteProduct(qint64 id) {
    // Product deletes ask for AsTheyCame, whereas the unit and staff sources ask for
    // InTheServersWords.
    return products_.remove(id, CollectionSource::DeleteErrors::AsTheyCame);
}

// Path, words and refusal repeat the constructor's settings, so a change to one has to be made in
// the other too.
CollectionDescription ProductRemoteDataSource::collection() {
    return {.entity = QStringLiteral("product"),
            .path = QString::fromLatin1(pos_api::kProducts),
            .pictures = true,
            .createReplyMayLackId = true,
            .recordWord = QStringLiteral("product"),
            .recordsWord = QStringLiteral("products"),
            .failures = productFailures(),
            .refuse = [](Json errors) { throw product_source::ValidationException(std::move(errors)); }};
}

}  // namespace kv
