#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/database/database_worker.h"
#include "features/catalog/backoffice/inventory.h"

namespace kv {

class PosDatabase;

// The products tab's counters over the products a search matches (all of them without a search).
struct ProductCounts {
    std::int64_t products = 0;
    std::int64_t withVariants = 0;
    std::int64_t weighed = 0;
    bool operator==(const ProductCounts&) const = default;
};

// Counted in one statement: the search text matched literally (ASCII case ignored) against the
// SKU, the barcode, the names in every language and the variants' SKUs and barcodes, as the
// catalogue's product search does. `among`: the products (server ids) the product search found for
// the text, counted instead of matching it again row by row.
ProductCounts countProducts(db::SqliteConnection& connection, const QString& search,
                            const std::optional<std::vector<std::int64_t>>& among = std::nullopt);

// The back-office catalogue reads whose cost grows with the catalogue, on a worker connection of
// the local database, so that the window's thread never waits for them.
class CatalogReads {
public:
    explicit CatalogReads(std::shared_ptr<PosDatabase> database);
    ~CatalogReads();

    // A page of the inventory rows that match, with the figures over all of them. A search is first
    // looked up, on the calling thread, in the catalogue's product search (its trigram index), when
    // that is built: the worker then reads the rows of the products found only.
    // `parts`: the rows only come first (bounded by the page) when the figures must scan every row.
    // A read that has not started when `calledOff` is set gives an empty page at once (a newer
    // search, filter or page made it useless).
    QCoro::Task<InventoryPage> inventory(QString language, QString search, InventoryFilter filter,
                                         std::int64_t offset, std::int64_t limit,
                                         InventoryParts parts = InventoryParts::all,
                                         std::shared_ptr<const std::atomic<bool>> calledOff = {});
    QCoro::Task<ProductCounts> productCounts(QString search);
    // Category id -> the number of its products (products without a category are not counted).
    QCoro::Task<std::map<std::int64_t, std::int64_t>> productsPerCategory();

    void close() {
        worker_.close();
        scans_.close();
    }

private:
    std::shared_ptr<PosDatabase> database_;
    // The reads bounded by a page, and apart from them those that go over every row (figures,
    // counts), so that a page never waits behind a scan.
    db::DatabaseWorker worker_;
    db::DatabaseWorker scans_;
};

}  // namespace kv
