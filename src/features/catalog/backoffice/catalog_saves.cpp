#include "features/catalog/backoffice/catalog_saves.h"

#include <QRegularExpression>

#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"
#include "features/backoffice/presentation/save_outcome.h"
#include "features/catalog/backoffice/catalog_edits.h"
#include "features/catalog/domain/pos_repository.h"

namespace kv {
namespace {

WriteResult resultOf(const SavedRecord& saved) {
    return saved.queued ? WriteResult::queued : WriteResult::done;
}

}  // namespace

QCoro::Task<ListOutcome> saveProduct(std::shared_ptr<PosRepository> repository,
                                     std::optional<Product> product, ProductEditResult result,
                                     std::optional<QString> requestId) {
    const ListAction action = product ? ListAction::update : ListAction::create;
    std::function<QCoro::Task<WriteResult>()> write = [repository, product, result,
                                                       requestId]() -> QCoro::Task<WriteResult> {
        if (!product)
            co_return resultOf(
                co_await repository->createProduct(productPayload(result), result.imagePath, requestId));
        Json payload = productUpdatePayload(*product, result);
        if (payload.empty() && !result.imagePath) co_return WriteResult::done;
        co_return resultOf(
            co_await repository->updateProduct(product->id, std::move(payload), result.imagePath));
    };
    UnconfirmedTexts unconfirmed =
        product
            ? UnconfirmedTexts{}
            : UnconfirmedTexts{
                  //% "The back office had a problem (status %1) and may have kept this product. Save again: it will not be made twice."
                  .withStatus = kv::tr("product_create_unconfirmed"),
                  //% "No clear answer came from the back office, which may have kept this product. Save again: it will not be made twice."
                  .untold = kv::tr("product_create_unconfirmed_untold")};
    // Named before the co_await: g++ 12 destroys a temporary made inside the expression twice.
    QCoro::Task<ListOutcome> saving = runSave(action, std::move(write), std::move(unconfirmed));
    co_return co_await std::move(saving);
}

QCoro::Task<ListOutcome> deleteProduct(std::shared_ptr<PosRepository> repository, std::int64_t id) {
    std::function<QCoro::Task<WriteResult>()> write = [repository, id]() -> QCoro::Task<WriteResult> {
        co_return resultOf(co_await repository->deleteProduct(id));
    };
    co_return co_await runSave(ListAction::remove, std::move(write));
}

QCoro::Task<ListOutcome> saveCategory(std::shared_ptr<PosRepository> repository,
                                      std::optional<Category> category, CategoryEditResult result,
                                      std::optional<QString> requestId) {
    const ListAction action = category ? ListAction::update : ListAction::create;
    std::function<QCoro::Task<WriteResult>()> write = [repository, category, result,
                                                       requestId]() -> QCoro::Task<WriteResult> {
        if (!category)
            co_return resultOf(
                co_await repository->createCategory(categoryPayload(result), result.imagePath, requestId));
        Json payload = categoryUpdatePayload(*category, result);
        if (payload.empty() && !result.imagePath) co_return WriteResult::done;
        co_return resultOf(
            co_await repository->updateCategory(category->id, std::move(payload), result.imagePath));
    };
    UnconfirmedTexts unconfirmed =
        category
            ? UnconfirmedTexts{}
            : UnconfirmedTexts{
                  //% "The back office had a problem (status %1) and may have kept this category. Save again: it will not be made twice."
                  .withStatus = kv::tr("category_create_unconfirmed"),
                  //% "No clear answer came from the back office, which may have kept this category. Save again: it will not be made twice."
                  .untold = kv::tr("category_create_unconfirmed_untold")};
    QCoro::Task<ListOutcome> saving = runSave(action, std::move(write), std::move(unconfirmed));
    co_return co_await std::move(saving);
}

QCoro::Task<ListOutcome> deleteCategory(std::shared_ptr<PosRepository> repository, std::int64_t id) {
    std::function<QCoro::Task<WriteResult>()> write = [repository, id]() -> QCoro::Task<WriteResult> {
        co_return resultOf(co_await repository->deleteCategory(id));
    };
    co_return co_await runSave(ListAction::remove, std::move(write));
}

QCoro::Task<double> adjustStock(std::shared_ptr<PosRepository> repository, std::int64_t productId,
                                std::optional<std::int64_t> variantId, QString kind, double quantity) {
    const Json reply =
        co_await repository->adjustStock(productId, std::move(kind), quantity, QStringLiteral("adjustment"),
                                         QStringLiteral("Adjusted via POS admin"), variantId);
    const Json* after = json::valueAt(reply, "quantity_after");
    co_return after && after->is_number() ? after->get<double>() : quantity;
}

std::optional<double> adjustmentQuantity(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < 0) return std::nullopt;
    return value;
}

}  // namespace kv
