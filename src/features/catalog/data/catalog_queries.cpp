#include "features/catalog/data/catalog_queries.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>

#include "core/database/text.h"
#include "core/util/freed_memory.h"
#include "features/catalog/data/catalog_search.h"
#include "features/device/barcode/barcode_parser.h"

namespace kv {
namespace {

// The rows of these local ids in table order. The ids travel as one JSON list, so the statement has
// one parameter however many there are.
template <class Table>
auto selectByLocalIds(const Table& table, const std::vector<std::int64_t>& ids) {
    db::Query query = db::Query::filter("\"id\" IN (SELECT \"value\" FROM json_each(?))", Json(ids).dump());
    return table.select(query.orderedBy("\"id\""));
}

// One run of a watch: `read`, its result handed to `deliver`. An error of a run goes to onError (or
// the log, under `table`); the watch goes on with the next change.
template <class Read, class Deliver>
std::function<void()> watchRun(std::string table, Read read, Deliver deliver,
                               PosRepository::ErrorListener onError) {
    return [read = std::move(read), deliver = std::move(deliver), onError = std::move(onError),
            table = std::move(table)] {
        std::optional<decltype(read())> result;
        try {
            result.emplace(read());
        } catch (const std::exception& e) {
            if (onError) {
                onError(std::current_exception());
            } else {
                db::reportWatchError(table, e);
            }
            return;
        }
        deliver(*result);
    };
}

// Runs `read` now and after every change of `tables`, handing each result to `deliver`.
template <class Read, class Deliver>
Subscription watchTables(PosDatabase& db, db::TableSet tables, Read read, Deliver deliver,
                         PosRepository::ErrorListener onError) {
    auto run = watchRun(*tables.begin(), std::move(read), std::move(deliver), std::move(onError));
    run();
    return db.connection().onTablesChanged(std::move(tables), run);
}

}  // namespace

CatalogQueries::CatalogQueries(std::shared_ptr<PosDatabase> database, ScaleProfiles scaleProfiles)
    : db_(std::move(database)), scaleProfiles_(std::move(scaleProfiles)) {}

CatalogQueries::~CatalogQueries() = default;

void CatalogQueries::warmUpSearch() {
    buildSearchOnWorker(db_);
}

bool CatalogQueries::buildSearchOnWorker(const std::shared_ptr<PosDatabase>& database) {
    auto& search = database->productSearch();
    if (search.externalBuildRunning()) return true;
    // Texts that hold mostly replaced products are built again too, searched meanwhile as they are.
    const bool compacting = search.wantsRebuild();
    if ((search.warm() && !compacting) || search.externalBuildFailed()) return false;
    std::shared_ptr<db::SqliteConnection> connection;
    try {
        connection = database->openWorkerConnection();
    } catch (const std::exception&) {
        return false;  // the database cannot be opened again: a search builds here and says why
    }
    search.beginExternalBuild();
    auto build = [connection]() -> std::shared_ptr<db::ProductTexts> {
        try {
            return db::ProductTexts::build(*connection);
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    auto* watcher = new QFutureWatcher<std::shared_ptr<db::ProductTexts>>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, weak = std::weak_ptr<PosDatabase>(database), compacting] {
                         watcher->deleteLater();
                         const auto db = weak.lock();
                         // Ended by someone else meanwhile (an import handed its own texts over).
                         if (!db || !db->productSearch().externalBuildRunning()) return;
                         auto texts = watcher->result();
                         if (!texts || (db->productSearch().warm() && !compacting)) {
                             db->productSearch().abandonExternalBuild(/*failed=*/!texts);
                             return;
                         }
                         std::shared_ptr<db::ProductTexts> replaced =
                             db->productSearch().adopt(std::move(texts), {});
                         if (replaced) {
                             // Texts made stale by a large change: freed on the pool, not on this thread.
                             auto freeing = QtConcurrent::run([old = std::move(replaced)]() mutable {
                                 old.reset();
                                 returnFreedMemory();
                             });
                         }
                     });
    watcher->setFuture(QtConcurrent::run(std::move(build)));
    return true;
}

ProductVariant CatalogQueries::toDomain(db::ProductVariantEntity&& row) {
    return ProductVariant{
        .id = row.remoteId,
        .productId = row.productId,
        .sku = db::fromDb(row.sku),
        .barcode = db::fromDb(row.barcode),
        .price = row.price,
        .minPrice = row.minPrice,
        .wholesalePrice = row.wholesalePrice,
        .stockQuantity = row.stockQuantity,
        .attributes = std::move(row.attributes),
    };
}

Product CatalogQueries::toDomain(db::ProductEntity&& row, std::vector<ProductVariant> variants) {
    return Product{
        .id = row.remoteId,
        .name = std::move(row.name),
        .sku = db::fromDb(row.sku),
        .barcode = db::fromDb(row.barcode),
        .description = std::move(row.description),
        .categoryId = row.categoryId,
        .image = db::fromDb(row.image),
        .price = row.price,
        .minPrice = row.minPrice,
        .wholesalePrice = row.wholesalePrice,
        .taxRate = row.taxRate,
        .isWeighed = row.isWeighed,
        .variants = std::move(variants),
        .details = std::move(row.details),
    };
}

Category CatalogQueries::toDomain(db::CategoryEntity&& row) {
    return Category{
        .id = row.remoteId,
        .parentId = row.parentId,
        .name = std::move(row.name),
        .image = db::fromDb(row.image),
    };
}

namespace {

// The products of these rows, in their order, each with its variants (read on `connection`).
std::vector<Product> productsOf(db::SqliteConnection& connection, std::vector<db::ProductEntity> rows) {
    std::vector<Product> products;
    if (rows.empty()) return products;
    std::vector<std::int64_t> productIds;
    productIds.reserve(rows.size());
    for (const auto& row : rows) productIds.push_back(row.remoteId);
    auto variantRows = db::ProductVariantsTable(connection)
                           .select(db::Query::filter("\"product_id\" IN (SELECT \"value\" FROM json_each(?))",
                                                     Json(productIds).dump())
                                       .orderedBy("\"id\""));
    std::unordered_map<std::int64_t, std::vector<ProductVariant>> byProduct;
    byProduct.reserve(productIds.size());
    for (auto& v : variantRows) byProduct[v.productId].push_back(CatalogQueries::toDomain(std::move(v)));
    products.reserve(rows.size());
    for (auto& row : rows) {
        auto it = byProduct.find(row.remoteId);
        products.push_back(CatalogQueries::toDomain(
            std::move(row), it == byProduct.end() ? std::vector<ProductVariant>{} : std::move(it->second)));
    }
    return products;
}

// The local ids of the products sold by weight, ascending.
std::vector<std::int64_t> weighedProductRows(PosDatabase& db) {
    std::vector<std::int64_t> rows;
    db.connection().query("SELECT \"id\" FROM \"products\" WHERE \"is_weighed\" = 1 ORDER BY \"id\"", {},
                          [&](const db::RowReader& r) { rows.push_back(r.int64(0)); });
    return rows;
}

// Where the texts of a search come from when they are not built yet.
enum class TextsNotBuilt {
    BuildHere,  // build them at once on this thread
    Wait,       // a pending page, while a worker builds them (or build here when none can)
};

ProductPage pageOfHits(PosDatabase& db, const catalog_search::ProductSearch& search, bool weighedOnly,
                       std::int64_t offset, std::int64_t limit, std::vector<db::ProductTexts::Hit> hits);

ProductPage readPage(const std::shared_ptr<PosDatabase>& database,
                     const catalog_search::ProductSearch& search, bool weighedOnly, std::int64_t offset,
                     std::int64_t limit, TextsNotBuilt notBuilt) {
    PosDatabase& db = *database;
    ProductPage page;
    page.offset = offset;
    offset = std::max<std::int64_t>(offset, 0);
    limit = std::max<std::int64_t>(limit, 0);
    if (!search.text) {
        db::Query where;
        if (search.categoryId && weighedOnly) {
            where = db::Query::filter("\"category_id\" = ? AND \"is_weighed\" = 1", *search.categoryId);
        } else if (search.categoryId) {
            where = db::Query::filter("\"category_id\" = ?", *search.categoryId);
        } else if (weighedOnly) {
            where = db::Query::filter("\"is_weighed\" = 1");
        }
        const std::string count = "SELECT COUNT(*) FROM \"products\"" +
                                  (where.where.empty() ? std::string() : " WHERE " + where.where);
        db.connection().query(count, where.args, [&](const db::RowReader& r) { page.total = r.int64(0); });
        if (limit == 0 || offset >= page.total) return page;
        page.products = productsOf(db.connection(),
                                   db.products().select(where.orderedBy("\"id\"").limitedTo(limit, offset)));
        return page;
    }
    std::vector<db::ProductTexts::Hit> hits;
    if (auto built = db.productSearch().findWhenBuilt(*search.text, search.categoryId)) {
        hits = std::move(*built);
    } else if (notBuilt == TextsNotBuilt::Wait && CatalogQueries::buildSearchOnWorker(database)) {
        page.pending = true;
        return page;
    } else {
        hits = db.productSearch().find(*search.text, search.categoryId);
    }
    return pageOfHits(db, search, weighedOnly, page.offset, limit, std::move(hits));
}

// The page of a search from the products holding its text (in local id order).
ProductPage pageOfHits(PosDatabase& db, const catalog_search::ProductSearch& search, bool weighedOnly,
                       std::int64_t offset, std::int64_t limit, std::vector<db::ProductTexts::Hit> hits) {
    ProductPage page;
    page.offset = offset;
    offset = std::max<std::int64_t>(offset, 0);
    limit = std::max<std::int64_t>(limit, 0);
    if (search.productCode) {
        // A scale barcode: the products whose code (or a variant's) is the product code inside it.
        std::string sql =
            "SELECT \"id\", \"remote_id\" FROM \"products\" WHERE (\"sku\" = ?1 OR \"barcode\" = ?1 OR "
            "\"remote_id\" IN (SELECT \"product_id\" FROM \"product_variants\" WHERE \"sku\" = ?1 OR "
            "\"barcode\" = ?1))";
        std::vector<db::SqlValue> args{*search.productCode};
        if (search.categoryId) {
            sql += " AND \"category_id\" = ?2";
            args.emplace_back(*search.categoryId);
        }
        bool added = false;
        db.connection().query(sql, args, [&](const db::RowReader& r) {
            hits.push_back({r.int64(0), r.int64(1)});
            added = true;
        });
        if (added) {
            std::sort(hits.begin(), hits.end(),
                      [](const auto& a, const auto& b) { return a.localId < b.localId; });
            hits.erase(std::unique(hits.begin(), hits.end(),
                                   [](const auto& a, const auto& b) { return a.localId == b.localId; }),
                       hits.end());
        }
    }
    if (weighedOnly) {
        const std::vector<std::int64_t> weighed = weighedProductRows(db);
        std::erase_if(hits, [&](const db::ProductTexts::Hit& hit) {
            return !std::binary_search(weighed.begin(), weighed.end(), hit.localId);
        });
    }
    page.total = static_cast<std::int64_t>(hits.size());
    if (limit == 0 || offset >= page.total) return page;
    std::vector<std::int64_t> ids;
    const std::int64_t end = offset + std::min(limit, page.total - offset);
    for (auto i = offset; i < end; ++i) {
        ids.push_back(hits[static_cast<std::size_t>(i)].localId);
    }
    page.products = CatalogQueries::productsOfRows(db.connection(), ids);
    return page;
}

// How much of a search the window thread does itself (products read and the bytes of their texts):
// a rare word or a small catalogue answers at once, anything more runs on a worker.
constexpr std::size_t kWindowShare = 300'000;
// Above this many products to read, a search surely takes more than that share.
constexpr std::size_t kWindowReads = 2'048;
// How much a worker counts before it shows the first page without the count (some milliseconds).
constexpr std::size_t kQuickCount = 4'000'000;
// Above this many products to read, a count is surely longer than that.
constexpr std::size_t kLongCount = 16'384;

// The searches of one watch. Each run tries the search within the window thread's share; past it
// the search runs on a worker with the texts as they are, the page coming when it is done (a
// pending page first when none was delivered yet). A newer run calls off the one before it: only
// the latest search's page is delivered.
struct SearchWatch {
    using Found = std::optional<std::vector<db::ProductTexts::Hit>>;

    std::shared_ptr<PosDatabase> db;
    catalog_search::ProductSearch search;
    bool weighedOnly = false;
    std::int64_t offset = 0;
    std::int64_t limit = 0;
    PosRepository::ProductsListener deliver;
    PosRepository::ErrorListener onError;
    std::function<void()> readHere;  // the plain read, while the texts are not built
    std::shared_ptr<bool> waiting;   // set by readHere when it delivered a pending page
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::uint64_t generation = 0;
    bool delivered = false;
    bool ended = false;

    void run(const std::shared_ptr<SearchWatch>& self) {
        if (ended) return;
        cancelled->store(true);  // the search before, if it still runs
        ++generation;
        std::shared_ptr<const db::ProductTexts> texts;
        try {
            texts = db->productSearch().searchable();
        } catch (const std::exception& e) {
            fail(e);
            return;
        }
        if (!texts) {
            readHere();
            delivered = true;
            if (*waiting) scanFirstPage(self);
            return;
        }
        if (db->productSearch().wantsRebuild()) CatalogQueries::buildSearchOnWorker(db);
        // A search with many products to read is not even tried here.
        Found hits;
        if (texts->productsToRead(*search.text) <= kWindowReads) {
            hits = texts->find(*search.text, search.categoryId, {.budget = kWindowShare});
        }
        if (hits) {
            deliverHits(std::move(*hits));
            return;
        }
        if (!delivered) {
            *waiting = false;  // not waiting for texts: the worker's page comes by itself
            deliver(ProductPage{.offset = offset, .pending = true});
            delivered = true;
        }
        cancelled = std::make_shared<std::atomic<bool>>(false);
        auto* watcher = new QFutureWatcher<Found>();
        const std::weak_ptr<SearchWatch> weak = self;
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, weak, asked = generation] {
                             watcher->deleteLater();
                             const auto watch = weak.lock();
                             if (!watch || watch->ended || watch->generation != asked) return;
                             Found found = watcher->future().takeResult();  // not a copy of every hit
                             if (found) watch->deliverHits(std::move(*found));
                         });
        // The page's hits alone are enough to show it: the first offset + limit in order. Filters
        // applied after the search (weighed products, a scale code's product) need every hit.
        const bool pageFirst = !weighedOnly && !search.productCode && limit > 0;
        const std::size_t pageHits =
            pageFirst ? static_cast<std::size_t>(std::max<std::int64_t>(offset, 0) + limit) : SIZE_MAX;
        // The first page is shown before the count when counting takes longer than this.
        auto showFirst = [watcher, weak, asked = generation](std::vector<db::ProductTexts::Hit> first) {
            QMetaObject::invokeMethod(
                watcher,
                [first = std::move(first), weak, asked]() mutable {
                    const auto watch = weak.lock();
                    if (!watch || watch->ended || watch->generation != asked) return;
                    watch->deliverHits(std::move(first), /*counting=*/true);
                },
                Qt::QueuedConnection);
        };
        watcher->setFuture(QtConcurrent::run([texts = std::move(texts), text = *search.text,
                                              category = search.categoryId, flag = cancelled, pageHits,
                                              showFirst = std::move(showFirst)]() -> Found {
            if (pageHits != SIZE_MAX) {
                Found first = texts->find(text, category, {.cancelled = flag.get(), .stopAfter = pageHits});
                if (!first || first->size() < pageHits) return first;  // called off, or every hit
                // A count that reads many products is not even tried before the page is shown.
                if (texts->productsToRead(text) <= kLongCount) {
                    if (Found all =
                            texts->find(text, category, {.budget = kQuickCount, .cancelled = flag.get()})) {
                        return all;
                    }
                }
                if (flag->load()) return std::nullopt;
                showFirst(std::move(*first));
            }
            return texts->find(text, category, {.cancelled = flag.get()});
        }));
    }

    // While the texts are being built: the first page read straight from the products on a worker,
    // in their order until the page is full. Its count comes with the texts, or from here when the
    // worker read every product first. Filters applied after the search need every hit: they wait.
    void scanFirstPage(const std::shared_ptr<SearchWatch>& self) {
        if (weighedOnly || search.productCode || limit <= 0) return;
        struct Scanned {
            Found hits;
            bool complete = false;
        };
        cancelled = std::make_shared<std::atomic<bool>>(false);
        auto* watcher = new QFutureWatcher<Scanned>();
        const std::weak_ptr<SearchWatch> weak = self;
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [watcher, weak, asked = generation] {
                             watcher->deleteLater();
                             const auto watch = weak.lock();
                             if (!watch || watch->ended || watch->generation != asked || !*watch->waiting)
                                 return;
                             Scanned scanned = watcher->future().takeResult();
                             if (!scanned.hits) return;
                             watch->deliverHits(std::move(*scanned.hits), /*counting=*/!scanned.complete);
                             // Not counted yet: the texts' arrival runs the search again.
                             if (!scanned.complete) *watch->waiting = true;
                         });
        const auto stopAfter = static_cast<std::size_t>(std::max<std::int64_t>(offset, 0) + limit);
        watcher->setFuture(
            QtConcurrent::run([path = db->path(), text = *search.text, category = search.categoryId,
                               flag = cancelled, stopAfter]() -> Scanned {
                Scanned scanned;
                try {
                    db::SqliteConnection connection(
                        path, [](db::SqliteConnection&) {}, db::ConnectionOptions{.trackRows = false});
                    scanned.hits = db::ProductTexts::scan(connection, text, category,
                                                          {.cancelled = flag.get(), .stopAfter = stopAfter},
                                                          scanned.complete);
                } catch (const std::exception&) {
                    scanned.hits.reset();  // the page comes with the texts
                }
                return scanned;
            }));
    }

    void deliverHits(std::vector<db::ProductTexts::Hit> hits, bool counting = false) {
        std::optional<ProductPage> page;
        try {
            page = pageOfHits(*db, search, weighedOnly, offset, limit, std::move(hits));
        } catch (const std::exception& e) {
            fail(e);
            return;
        }
        page->counting = counting;
        *waiting = false;
        delivered = true;
        deliver(*page);
    }

    void fail(const std::exception& e) {
        if (onError) {
            onError(std::current_exception());
        } else {
            db::reportWatchError("products", e);
        }
    }

    void end() {
        ended = true;
        cancelled->store(true);
    }
};

}  // namespace

std::vector<Product> CatalogQueries::productsOfRows(db::SqliteConnection& connection,
                                                    const std::vector<std::int64_t>& localIds) {
    if (localIds.empty()) return {};
    return productsOf(connection, selectByLocalIds(db::ProductsTable(connection), localIds));
}

catalog_search::ProductSearch CatalogQueries::searchOf(const ProductQuery& query) const {
    catalog_search::ProductSearch search{.categoryId = query.categoryId};
    if (query.searchText && !query.searchText->isEmpty()) {
        const QString& typed = *query.searchText;
        std::optional<ParsedBarcode> barcode = BarcodeParser::parseWithProfiles(typed, scaleProfiles_());
        if (!barcode) barcode = BarcodeParser::parse(typed, ScaleConfig{});
        if (barcode) search.productCode = db::toDb(barcode->productCode);
        search.text = db::toDb(typed);
    }
    return search;
}

ProductPage CatalogQueries::readProducts(const ProductQuery& query) {
    return readPage(db_, searchOf(query), query.weighedOnly, query.offset, query.limit,
                    TextsNotBuilt::BuildHere);
}

Subscription CatalogQueries::watchProducts(ProductQuery query, PosRepository::ProductsListener onProducts,
                                           PosRepository::ErrorListener onError) {
    catalog_search::ProductSearch search;
    try {
        search = searchOf(query);
    } catch (const std::exception&) {
        if (onError) onError(std::current_exception());
        return {};
    }
    const bool searching = search.text.has_value();
    // Whether the last page delivered was a pending one (the search's texts were being built, or
    // the search ran on a worker).
    auto waiting = std::make_shared<bool>(false);
    auto read = [db = db_, search, weighedOnly = query.weighedOnly, offset = query.offset,
                 limit = query.limit, waiting] {
        ProductPage page = readPage(db, search, weighedOnly, offset, limit, TextsNotBuilt::Wait);
        *waiting = page.pending;
        return page;
    };
    // A page shows stock, so a change of the variants alone runs it again as well.
    auto run = watchRun("products", std::move(read), onProducts, onError);
    std::shared_ptr<SearchWatch> watch;
    if (searching) {
        watch = std::make_shared<SearchWatch>(SearchWatch{.db = db_,
                                                          .search = std::move(search),
                                                          .weighedOnly = query.weighedOnly,
                                                          .offset = query.offset,
                                                          .limit = query.limit,
                                                          .deliver = std::move(onProducts),
                                                          .onError = std::move(onError),
                                                          .readHere = std::move(run),
                                                          .waiting = waiting});
        run = [watch] { watch->run(watch); };
    }
    run();
    Subscription tables = db_->connection().onTablesChanged({"products", "product_variants"}, run);
    if (!searching) return tables;
    // A pending page is read again when the worker's texts arrive (or it gave up).
    Subscription built = db_->productSearch().onExternalBuildEnded([run, waiting](bool) {
        if (*waiting) run();
    });
    return Subscription([tables = std::make_shared<Subscription>(std::move(tables)),
                         built = std::make_shared<Subscription>(std::move(built)), watch] {
        built->cancel();
        tables->cancel();
        watch->end();
    });
}

std::optional<CodeMatch> CatalogQueries::findByCode(const QString& typed) {
    if (typed.isEmpty()) return std::nullopt;
    auto lookup = [&](const std::string& code) -> std::optional<CodeMatch> {
        // Preference: product barcode, variant barcode, product sku, variant sku; each by its index.
        const std::vector<db::SqlValue> args{code};
        const char* steps[] = {
            "SELECT \"remote_id\", NULL FROM \"products\" WHERE \"barcode\" = ?1 ORDER BY \"id\" LIMIT 1",
            "SELECT \"product_id\", \"remote_id\" FROM \"product_variants\" WHERE \"barcode\" = ?1 ORDER BY "
            "\"id\" LIMIT 1",
            "SELECT \"remote_id\", NULL FROM \"products\" WHERE \"sku\" = ?1 ORDER BY \"id\" LIMIT 1",
            "SELECT \"product_id\", \"remote_id\" FROM \"product_variants\" WHERE \"sku\" = ?1 ORDER BY "
            "\"id\" LIMIT 1",
        };
        for (const char* sql : steps) {
            std::optional<std::int64_t> productId, variantId;
            db_->connection().query(sql, args, [&](const db::RowReader& r) {
                productId = r.int64(0);
                if (!r.isNull(1)) variantId = r.int64(1);
            });
            if (!productId) continue;
            auto rows = db_->products().select(db::Query::filter("\"remote_id\" = ?", *productId));
            if (rows.empty()) continue;  // a variant whose product is not stored
            auto products = productsOf(db_->connection(), std::move(rows));
            return CodeMatch{.product = std::move(products.front()), .variantId = variantId};
        }
        return std::nullopt;
    };
    if (auto match = lookup(db::toDb(typed))) return match;
    std::optional<ParsedBarcode> barcode = BarcodeParser::parseWithProfiles(typed, scaleProfiles_());
    if (!barcode) barcode = BarcodeParser::parse(typed, ScaleConfig{});
    if (!barcode) return std::nullopt;
    return lookup(db::toDb(barcode->productCode));
}

Subscription CatalogQueries::watchCategories(PosRepository::CategoriesListener onCategories,
                                             PosRepository::ErrorListener onError) {
    auto read = [db = db_] {
        std::vector<Category> categories;
        for (auto& row : db->categories().select()) categories.push_back(toDomain(std::move(row)));
        return categories;
    };
    return watchTables(*db_, {"categories"}, std::move(read), std::move(onCategories), std::move(onError));
}

std::vector<Product> CatalogQueries::productsByIds(const std::vector<std::int64_t>& ids) {
    std::vector<Product> products;
    if (ids.empty()) return products;
    const std::string idList = Json(ids).dump();
    // Both lookups go through the unique server id of the products and the variants' product id.
    auto rows = db_->products().select(
        db::Query::filter("\"remote_id\" IN (SELECT \"value\" FROM json_each(?))", idList)
            .orderedBy("\"id\""));
    if (rows.empty()) return products;
    std::unordered_map<std::int64_t, std::vector<ProductVariant>> byProduct;
    auto variantQuery = db::Query::filter("\"product_id\" IN (SELECT \"value\" FROM json_each(?))", idList);
    for (auto& v : db_->productVariants().select(variantQuery.orderedBy("\"id\"")))
        byProduct[v.productId].push_back(toDomain(std::move(v)));
    products.reserve(rows.size());
    for (auto& row : rows) {
        auto it = byProduct.find(row.remoteId);
        products.push_back(toDomain(
            std::move(row), it == byProduct.end() ? std::vector<ProductVariant>{} : std::move(it->second)));
    }
    return products;
}

}  // namespace kv
