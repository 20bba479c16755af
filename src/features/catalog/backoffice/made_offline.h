#pragma once

#include <QString>

#include <vector>

#include "core/offline/queued_op.h"
#include "features/records/category.h"
#include "features/records/product.h"

namespace kv {

// The products made while the back office could not be reached, as the products tab lists them
// until the queue has sent them: each of `writes`' creates (the products' queued writes, in queue
// order, refused ones included) as a product under its create's temporary id (temporaryIdOf), read
// from what it will send: names, codes, category, prices, tax rate, weighing and the back office's
// own settings. A non-empty `search` keeps those whose SKU, barcode or a name holds it, ignoring
// case, as the tab's search does.
std::vector<Product> productsMadeOffline(const std::vector<QueuedOp>& writes, const QString& search);

// The categories made while the back office could not be reached, as the categories tab lists them
// until the queue has sent them: each of `writes`' creates (the categories' queued writes, in queue
// order, refused ones included) as a category under its create's temporary id, with the names and
// parent it will send.
std::vector<Category> categoriesMadeOffline(const std::vector<QueuedOp>& writes);

}  // namespace kv
