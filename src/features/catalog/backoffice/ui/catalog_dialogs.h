#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core/collections/list_outcome.h"
#include "features/catalog/backoffice/inventory.h"
#include "features/records/category.h"
#include "features/records/product.h"

namespace kv {

class PosRepository;
namespace ui {
class Dialog;
}

// An amount in the terminal's price format.
QString catalogPrice(double amount);

// A write's outcome as the catalogue tabs show it: green, orange when it waits offline, red (after
// "Error: " for deletes).
void postOutcomeNotice(QWidget* where, ListOutcome outcome, const QString& doneText,
                       bool prefixError = false);

// The product's details: prices, tax, weighed, barcode, description and its variants.
ui::Dialog* openProductDetail(QWidget* host, const Product& product);
// The category's details: picture, id, names, parent id, products.
ui::Dialog* openCategoryDetail(QWidget* host, const Category& category, std::int64_t products);

// The stock adjustment of one inventory row (add, remove or set). A variant's row adjusts that
// variant only. Runs `adjusted` after a success, while the host is there.
ui::Dialog* openStockAdjustment(QWidget* host, std::shared_ptr<PosRepository> repository,
                                const InventoryItem& item, std::function<void()> adjusted);

}  // namespace kv
