#include "features/catalog/backoffice/catalog_reads.h"

#include <algorithm>
#include <utility>

#include "core/database/connection.h"
#include "core/database/text.h"
#include "features/catalog/data/catalog_queries.h"
#include "features/database/pos_database.h"
#include "features/database/product_search_index.h"

namespace kv {

namespace {

// A product holding the text (?1, a LIKE pattern) in its SKU, its barcode, a name in any language
// or a variant's SKU or barcode: what the catalogue's product search finds, for when its texts are
// not built.
const std::string kProductMatches =
    "(p.\"sku\" LIKE ?1 ESCAPE '\\' OR p.\"barcode\" LIKE ?1 ESCAPE '\\' OR "
    "EXISTS (SELECT 1 FROM json_each(p.\"name\") WHERE json_each.\"value\" LIKE ?1 ESCAPE '\\') OR "
    "EXISTS (SELECT 1 FROM \"product_variants\" AS w WHERE w.\"product_id\" = p.\"remote_id\" AND "
    "(w.\"sku\" LIKE ?1 ESCAPE '\\' OR w.\"barcode\" LIKE ?1 ESCAPE '\\')))";

// The pages' worker reads a page's rows and a search's candidates, a few rows scattered over the
// file: it reads them in place, so that a cold read copies no page into fresh memory (the copy and
// its page faults cost more than the read itself). The scans' worker reads every row (counts,
// figures) and keeps its page cache, so that a pass over the whole catalogue does not stay mapped in
// the process.
constexpr std::int64_t kPagesMappedBytes = std::int64_t{1} << 30;

}  // namespace

ProductCounts countProducts(db::SqliteConnection& connection, const QString& search,
                            const std::optional<std::vector<std::int64_t>>& among) {
    ProductCounts counts;
    const auto read = [&](const db::RowReader& r) {
        counts.products = r.int64(0);
        counts.withVariants = r.isNull(1) ? 0 : r.int64(1);
        counts.weighed = r.isNull(2) ? 0 : r.int64(2);
    };
    const std::string hasVariants =
        "EXISTS (SELECT 1 FROM \"product_variants\" AS v WHERE v.\"product_id\" = p.\"remote_id\")";
    if (search.isEmpty()) {
        connection.query(
            "SELECT COUNT(*), SUM(" + hasVariants + "), SUM(p.\"is_weighed\" = 1) FROM \"products\" AS p", {},
            read);
        return counts;
    }
    if (among) {
        const std::vector<db::SqlValue> args{Json(*among).dump()};
        connection.query("SELECT COUNT(*), SUM(" + hasVariants +
                             "), SUM(p.\"is_weighed\" = 1) FROM \"products\" AS p WHERE p.\"remote_id\" IN "
                             "(SELECT \"value\" FROM json_each(?1))",
                         args, read);
        return counts;
    }
    const std::vector<db::SqlValue> args{containsPattern(search)};
    connection.query("SELECT COUNT(*), SUM(" + hasVariants +
                         "), SUM(p.\"is_weighed\" = 1) FROM \"products\" AS p WHERE " + kProductMatches,
                     args, read);
    return counts;
}

ProductPage readProductPage(db::SqliteConnection& connection, const QString& search, std::int64_t offset,
                            std::int64_t limit, const db::ProductTexts* texts) {
    ProductPage page;
    page.offset = offset;
    offset = std::max<std::int64_t>(offset, 0);
    limit = std::max<std::int64_t>(limit, 0);
    std::vector<std::int64_t> rows;
    if (search.isEmpty()) {
        connection.query("SELECT COUNT(*) FROM \"products\"", {},
                         [&](const db::RowReader& r) { page.total = r.int64(0); });
        const std::vector<db::SqlValue> args{limit, offset};
        connection.query("SELECT \"id\" FROM \"products\" ORDER BY \"id\" LIMIT ?1 OFFSET ?2", args,
                         [&](const db::RowReader& r) { rows.push_back(r.int64(0)); });
    } else {
        std::vector<std::int64_t> found;
        if (texts) {
            // The page's products are the first offset + limit found: the search stops there, and
            // the page says that it did not count the rest (the tab's counters count them).
            const std::size_t wanted = limit > 0 ? static_cast<std::size_t>(offset + limit) : SIZE_MAX;
            const auto hits =
                texts->find(db::toDb(search), std::nullopt, {.stopAfter = wanted, .reader = &connection});
            for (const auto& hit : *hits) found.push_back(hit.localId);
            page.counting = found.size() >= wanted;
        } else {
            const std::vector<db::SqlValue> args{containsPattern(search)};
            connection.query(
                "SELECT p.\"id\" FROM \"products\" AS p WHERE " + kProductMatches + " ORDER BY p.\"id\"",
                args, [&](const db::RowReader& r) { found.push_back(r.int64(0)); });
        }
        page.total = static_cast<std::int64_t>(found.size());
        const std::size_t from = std::min(static_cast<std::size_t>(offset), found.size());
        const std::size_t to = std::min(from + static_cast<std::size_t>(limit), found.size());
        rows.assign(found.begin() + static_cast<std::ptrdiff_t>(from),
                    found.begin() + static_cast<std::ptrdiff_t>(to));
    }
    page.products = CatalogQueries::productsOfRows(connection, rows);
    return page;
}

CatalogReads::CatalogReads(std::shared_ptr<PosDatabase> database)
    : database_(database),
      worker_([database] { return database->openWorkerConnection(kPagesMappedBytes); }),
      scans_([database] { return database->openWorkerConnection(); }) {}

std::shared_ptr<const db::ProductTexts> CatalogReads::textsFor(const QString& search) const {
    const bool indexable =
        std::none_of(search.begin(), search.end(), [](QChar c) { return c.unicode() < 0x20; });
    if (search.isEmpty() || !indexable) return nullptr;
    return database_->productSearch().searchable();
}

CatalogReads::~CatalogReads() {
    close();
}

QCoro::Task<InventoryPage> CatalogReads::inventory(QString language, QString search, InventoryFilter filter,
                                                   std::int64_t offset, std::int64_t limit,
                                                   InventoryParts parts,
                                                   std::shared_ptr<const std::atomic<bool>> calledOff) {
    const std::shared_ptr<const db::ProductTexts> texts = textsFor(search);
    std::function<InventoryPage(db::SqliteConnection&)> job = [=](db::SqliteConnection& c) {
        const InventoryPage calledOffPage{.offset = offset, .counted = false};
        if (calledOff && calledOff->load()) return calledOffPage;
        if (!texts) return readInventoryPage(c, language, search, filter, offset, limit, std::nullopt, parts);
        const std::string text = db::toDb(search);
        const auto serverIds = [](const std::vector<db::ProductTexts::Hit>& hits) {
            std::vector<std::int64_t> ids;
            ids.reserve(hits.size());
            for (const auto& hit : hits) ids.push_back(hit.remoteId);
            return ids;
        };
        const db::ProductTexts::Limits everyHit{.cancelled = calledOff.get(), .reader = &c};
        if (parts != InventoryParts::rows || limit < 0) {
            const auto hits = texts->find(text, std::nullopt, everyHit);
            if (!hits) return calledOffPage;
            return readInventoryPage(c, language, search, filter, offset, limit, serverIds(*hits), parts);
        }
        // The page alone: the first products found (in table order) are enough when their rows fill
        // it; else the search goes on after the last of them for more, until the page is full or every
        // product found was read. A product of several variants gives as many rows: half as many
        // products as rows are looked for first, then one for each row still missing (many more when
        // the last ones gave none: products found by a code the rows do not show).
        const auto rowsWanted = static_cast<std::size_t>(std::max<std::int64_t>(offset, 0) + limit);
        std::size_t wanted = rowsWanted / 2 + 1;
        std::vector<std::int64_t> found;
        std::size_t shown = 0;
        db::ProductTexts::Limits next = everyHit;
        for (;;) {
            next.stopAfter = wanted;
            const auto hits = texts->find(text, std::nullopt, next);
            if (!hits) return calledOffPage;
            const std::vector<std::int64_t> ids = serverIds(*hits);
            found.insert(found.end(), ids.begin(), ids.end());
            if (!hits->empty()) next.after = hits->back().localId;
            InventoryPage page = readInventoryPage(c, language, search, filter, offset, limit, found, parts);
            if (std::cmp_greater_equal(page.rows.size(), limit) || hits->size() < wanted) return page;
            if (calledOff && calledOff->load()) return calledOffPage;
            wanted = page.rows.size() > shown ? static_cast<std::size_t>(limit) - page.rows.size() + 1
                                              : wanted * 8;
            shown = page.rows.size();
        }
    };
    db::DatabaseWorker& worker = parts == InventoryParts::figures ? scans_ : worker_;
    co_return co_await worker.read<InventoryPage>(std::move(job));
}

QCoro::Task<ProductCounts> CatalogReads::productCounts(QString search) {
    const std::shared_ptr<const db::ProductTexts> texts = textsFor(search);
    std::function<ProductCounts(db::SqliteConnection&)> job = [search, texts](db::SqliteConnection& c) {
        std::optional<std::vector<std::int64_t>> among;
        if (texts) {
            among.emplace();
            const auto hits = texts->find(db::toDb(search), std::nullopt, {.reader = &c});
            for (const auto& hit : *hits) among->push_back(hit.remoteId);
        }
        return countProducts(c, search, among);
    };
    co_return co_await scans_.read<ProductCounts>(std::move(job));
}

QCoro::Task<ProductPage> CatalogReads::productPage(QString search, std::int64_t offset, std::int64_t limit) {
    const std::shared_ptr<const db::ProductTexts> texts = textsFor(search);
    std::function<ProductPage(db::SqliteConnection&)> job = [=](db::SqliteConnection& c) {
        return readProductPage(c, search, offset, limit, texts.get());
    };
    co_return co_await worker_.read<ProductPage>(std::move(job));
}

void CatalogReads::warmUp(const QString& language) {
    // Each worker's statements prepared on its connection, as its searches will run them.
    const auto prepare = [language](db::SqliteConnection& c) {
        db::ProductTexts::prepareReads(c);
        CatalogQueries::productsOfRows(c, {0});
        const QString text = QStringLiteral("x");
        const std::vector<std::int64_t> none;
        readInventoryPage(c, language, text, InventoryFilter::all, 0, 1, none, InventoryParts::rows);
        readInventoryPage(c, language, text, InventoryFilter::all, 0, 0, none, InventoryParts::figures);
        countProducts(c, text, none);
        return true;
    };
    for (db::DatabaseWorker* worker : {&worker_, &scans_}) {
        [[maybe_unused]] auto work = [](db::DatabaseWorker& on,
                                        std::function<bool(db::SqliteConnection&)> job) -> QCoro::Task<> {
            try {
                co_await on.read<bool>(std::move(job));
            } catch (...) {
                // A search prepares what it needs itself.
            }
        }(*worker, prepare);
    }
}

Subscription CatalogReads::onProductsChanged(std::function<void()> changed) {
    return database_->connection().onTablesChanged({"products", "product_variants"}, std::move(changed));
}

QCoro::Task<std::map<std::int64_t, std::int64_t>> CatalogReads::productsPerCategory() {
    using Counts = std::map<std::int64_t, std::int64_t>;
    std::function<Counts(db::SqliteConnection&)> job = [](db::SqliteConnection& c) {
        Counts counts;
        c.query(
            "SELECT \"category_id\", COUNT(*) FROM \"products\" WHERE \"category_id\" IS NOT NULL GROUP BY "
            "\"category_id\"",
            {}, [&](const db::RowReader& r) { counts[r.int64(0)] = r.int64(1); });
        return counts;
    };
    co_return co_await scans_.read<Counts>(std::move(job));
}

}  // namespace kv
