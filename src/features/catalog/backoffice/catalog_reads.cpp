#include "features/catalog/backoffice/catalog_reads.h"

#include <algorithm>

#include "core/database/connection.h"
#include "core/database/text.h"
#include "features/database/pos_database.h"

namespace kv {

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
    // LIKE with "\" as its escape: "%" and "_" in the text are plain characters.
    QString escaped = search;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const std::vector<db::SqlValue> args{db::toDb(QLatin1Char('%') + escaped + QLatin1Char('%'))};
    const std::string sql =
        "SELECT COUNT(*), SUM(" + hasVariants +
        "), SUM(p.\"is_weighed\" = 1) FROM \"products\" AS p WHERE "
        "p.\"sku\" LIKE ?1 ESCAPE '\\' OR p.\"barcode\" LIKE ?1 ESCAPE '\\' OR "
        "EXISTS (SELECT 1 FROM json_each(p.\"name\") WHERE json_each.\"value\" LIKE ?1 ESCAPE '\\') OR "
        "EXISTS (SELECT 1 FROM \"product_variants\" AS w WHERE w.\"product_id\" = p.\"remote_id\" AND "
        "(w.\"sku\" LIKE ?1 ESCAPE '\\' OR w.\"barcode\" LIKE ?1 ESCAPE '\\'))";
    connection.query(sql, args, read);
    return counts;
}

CatalogReads::CatalogReads(std::shared_ptr<PosDatabase> database)
    : database_(database),
      worker_([database] { return database->openWorkerConnection(); }),
      scans_([database] { return database->openWorkerConnection(); }) {}

CatalogReads::~CatalogReads() {
    close();
}

QCoro::Task<InventoryPage> CatalogReads::inventory(QString language, QString search, InventoryFilter filter,
                                                   std::int64_t offset, std::int64_t limit,
                                                   InventoryParts parts,
                                                   std::shared_ptr<const std::atomic<bool>> calledOff) {
    // The search's texts, when built, are searched on the worker too.
    std::shared_ptr<const db::ProductTexts> texts;
    const bool indexable =
        std::none_of(search.begin(), search.end(), [](QChar c) { return c.unicode() < 0x20; });
    if (!search.isEmpty() && indexable) texts = database_->productSearch().searchable();
    std::function<InventoryPage(db::SqliteConnection&)> job = [=](db::SqliteConnection& c) {
        if (calledOff && calledOff->load()) return InventoryPage{.offset = offset, .counted = false};
        std::optional<std::vector<std::int64_t>> among;
        if (texts) {
            const auto hits = texts->find(db::toDb(search), std::nullopt);
            among.emplace();
            among->reserve(hits.size());
            for (const auto& hit : hits) among->push_back(hit.remoteId);
        }
        return readInventoryPage(c, language, search, filter, offset, limit, among, parts);
    };
    db::DatabaseWorker& worker = parts == InventoryParts::figures ? scans_ : worker_;
    co_return co_await worker.read<InventoryPage>(std::move(job));
}

QCoro::Task<ProductCounts> CatalogReads::productCounts(QString search) {
    // The product search's texts, when built, find the products on the worker.
    std::shared_ptr<const db::ProductTexts> texts;
    const bool indexable =
        std::none_of(search.begin(), search.end(), [](QChar c) { return c.unicode() < 0x20; });
    if (!search.isEmpty() && indexable) texts = database_->productSearch().searchable();
    std::function<ProductCounts(db::SqliteConnection&)> job = [search, texts](db::SqliteConnection& c) {
        std::optional<std::vector<std::int64_t>> among;
        if (texts) {
            among.emplace();
            for (const auto& hit : texts->find(db::toDb(search), std::nullopt))
                among->push_back(hit.remoteId);
        }
        return countProducts(c, search, among);
    };
    co_return co_await scans_.read<ProductCounts>(std::move(job));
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
