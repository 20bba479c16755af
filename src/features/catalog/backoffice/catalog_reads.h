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
#include "core/state/broadcast.h"
#include "features/catalog/backoffice/inventory.h"
#include "features/catalog/domain/pos_repository.h"

namespace kv {

class PosDatabase;
namespace db {
class ProductTexts;
}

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

// One page of the products tab on the caller's connection (a worker's): the products the search
// matches (all of them without a search) in table order, each with its variants, and how many
// match. The search is the catalogue's product search: looked up in `texts` when they are built
// (then it stops at the page's end: `counting` says that more may match than `total`, which is
// then the page's end), else matched in SQL the same way.
ProductPage readProductPage(db::SqliteConnection& connection, const QString& search, std::int64_t offset,
                            std::int64_t limit, const db::ProductTexts* texts);

// The back-office catalogue reads whose cost grows with the catalogue, on a worker connection of
// the local database, so that the window's thread never waits for them.
class CatalogReads {
public:
    explicit CatalogReads(std::shared_ptr<PosDatabase> database);
    ~CatalogReads();

    // A page of the inventory rows that match, with the figures over all of them. A search is
    // looked up on the worker in the catalogue's product search (its trigram index, as brought up to
    // date on the calling thread), when that is built: only the rows of the products found are read.
    // `parts`: the rows alone stop at the page's end; with a search, they are read from the first
    // products found only, as many as fill the page. A read that has not started, or a search not
    // ended, when `calledOff` is set gives an empty page (a newer search, filter or page made it
    // useless).
    QCoro::Task<InventoryPage> inventory(QString language, QString search, InventoryFilter filter,
                                         std::int64_t offset, std::int64_t limit,
                                         InventoryParts parts = InventoryParts::all,
                                         std::shared_ptr<const std::atomic<bool>> calledOff = {});
    QCoro::Task<ProductCounts> productCounts(QString search);
    // A page of the products tab (see readProductPage), read on the worker of the pages.
    QCoro::Task<ProductPage> productPage(QString search, std::int64_t offset, std::int64_t limit);
    // Opens both workers' connections and prepares the statements of the searches on them (a tab
    // calls it once its first page is asked for), so that the first search typed prepares nothing.
    // Names are read in `language`.
    void warmUp(const QString& language);
    // Calls `changed` on this (the window's) thread after each write of the products or their
    // variants, so that a page read before it is read again.
    [[nodiscard]] Subscription onProductsChanged(std::function<void()> changed);
    // Category id -> the number of its products (products without a category are not counted).
    QCoro::Task<std::map<std::int64_t, std::int64_t>> productsPerCategory();

    void close() {
        worker_.close();
        scans_.close();
    }

private:
    // The product search's texts for a search, brought up to date on this thread, to be searched
    // on a worker: none without a search, for a text they cannot hold, or while they are not built.
    std::shared_ptr<const db::ProductTexts> textsFor(const QString& search) const;

    std::shared_ptr<PosDatabase> database_;
    // The reads bounded by a page, and apart from them those that go over every row (figures,
    // counts), so that a page never waits behind a scan.
    db::DatabaseWorker worker_;
    db::DatabaseWorker scans_;
};

}  // namespace kv
