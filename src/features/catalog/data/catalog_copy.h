#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/json/json.h"
#include "core/offline/offline_collection.h"
#include "features/database/pos_database.h"

namespace kv {
class OfflineQueueService;
}

namespace kv::catalog_copy {

// This terminal's copy of products and categories, written from the server's records after a save
// and patched from the editors' payloads when the save had to wait in the offline queue. Each
// operation runs in one transaction, so the watched lists never see half of it, and announces the
// tables it wrote. A value of the wrong kind throws kv::Exception before anything is written.

// Writes the product record and its variants (inserted or replaced by their server ids). Variant
// rows the record no longer lists stay. Throws kv::Exception when `id` is not a server's id
// (an integer above 0 within 64 bits).
void upsertProduct(PosDatabase& db, const Json& record);

// Sets on the product row the columns the payload names: name, sku, price, min_price, tax_rate and
// is_weighed when present and not null; barcode and category_id when present, null included.
void patchProduct(PosDatabase& db, std::int64_t id, const Json& payload);

// Deletes the product's variants and the product.
void deleteProduct(PosDatabase& db, std::int64_t id);

// A stock adjustment of one of the product's variants that the server took: the variant's stock as
// the server's result gives it ("quantity_after"), else as the adjustment ("add", "remove", "set" by
// `quantity`) makes it of the stock kept here. Without a variant nothing is written: a product's own
// stock is not kept here.
void keepAdjustedStock(PosDatabase& db, std::int64_t productId, std::optional<std::int64_t> variantId,
                       const Json& result, const QString& kind, double quantity);

// Writes the category record (inserted or replaced by its server id).
void upsertCategory(PosDatabase& db, const Json& record);

// Sets the name (when present and not null) and parent_id (when present, null included).
void patchCategory(PosDatabase& db, std::int64_t id, const Json& payload);

// Deletes the category; its products keep their category_id.
void deleteCategory(PosDatabase& db, std::int64_t id);

// The catalogue tables as the copy of the products' and the categories' offline collections. The
// tables are the catalogue pull's: a collection never lists through them (rows() gives nothing and
// replace() leaves them), it only keeps the records its writes touch; row() gives a stored record in
// its server form, variants included (what a discarded update or delete puts back). A
// row made offline (a create waiting in the queue, under a temporary id) is not written, so the till
// never sells what has no server id: a product or category reaches the tables with the server's id
// once the queue has sent it (keepReplayedRecords), or at the next pull. A copy that fails
// announces its tables, so that watchers read them again.
std::shared_ptr<CollectionCopy> productTables(std::shared_ptr<PosDatabase> db);
std::shared_ptr<CollectionCopy> categoryTables(std::shared_ptr<PosDatabase> db);

// Once the offline queue has sent a product's or category's create, the record the server replied
// with is written to the tables: a product made offline is listed, and sold, under its server id at
// once. (An update made offline patched its row already.) A reply without a record is left to the
// next pull.
void keepReplayedRecords(OfflineQueueService& queue, std::weak_ptr<PosDatabase> db);

}  // namespace kv::catalog_copy
