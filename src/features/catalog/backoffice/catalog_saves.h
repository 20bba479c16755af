#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/collections/list_outcome.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/records/category.h"
#include "features/records/product.h"

namespace kv {

class PosRepository;

// The back office's product and category writes through the catalogue repository, each as a
// ListOutcome (done, queued offline, failed with the user's message); they never throw. An edit
// sends only what the user changed against the record the editor opened on; an edit that changes
// nothing sends nothing. A create carries `requestId`, its editor's client request id, the same on
// each of its saves (empty: a new one), and a server error says the back office may have kept it.
QCoro::Task<ListOutcome> saveProduct(std::shared_ptr<PosRepository> repository,
                                     std::optional<Product> product, ProductEditResult result,
                                     std::optional<QString> requestId = {});
QCoro::Task<ListOutcome> deleteProduct(std::shared_ptr<PosRepository> repository, std::int64_t id);
QCoro::Task<ListOutcome> saveCategory(std::shared_ptr<PosRepository> repository,
                                      std::optional<Category> category, CategoryEditResult result,
                                      std::optional<QString> requestId = {});
QCoro::Task<ListOutcome> deleteCategory(std::shared_ptr<PosRepository> repository, std::int64_t id);

// A stock adjustment: the server's "quantity_after", else the typed quantity. Throws the
// repository's error.
QCoro::Task<double> adjustStock(std::shared_ptr<PosRepository> repository, std::int64_t productId,
                                std::optional<std::int64_t> variantId, QString kind, double quantity);

// The adjustment dialog's quantity text: a number of 0 or more ("2.6", "0"); none for an empty
// text, one with two points, or anything else.
std::optional<double> adjustmentQuantity(const QString& text);

}  // namespace kv
