/*
 * Answers catalogue reads as domain objects, either once by id or as watches that deliver a fresh
 * result after each change. A product watch picks its rows through the search index or a table
 * filter, loads their variants in one further query, groups them by product and joins the two.
 * Local row ids serve for selecting and ordering, while the domain objects and the link from
 * variant to product use server ids. The watch closures share ownership of the database and the
 * index, so they do not depend on the CatalogQueries object that started them.
 */
#include "features/pos/data/repositories/catalog/catalog_queries.h"

#include <unordered_map>
#include <utility>

#include "core/database/text.h"
#include "features/device/barcode/barcode_parser.h"
#include "features/pos/data/repositories/catalog/catalog_search.h"

namespace kv {
namespace {

// Above this many products a run reads the variants table through rather than row by row.
constexpr std::size_t kVariantLookupLimit = 2000;

// The rows of these local ids in table order. The ids travel as one JSON list, so the statement has
// one parameter however many there are.
template <class Table>
auto selectByLocalIds(const Table& table, const std::vector<std::int64_t>& ids) {
    db::Query query = db::Query::filter("\"id\" IN (SELECT \"value\" FROM json_each(?))", Json(ids).dump());
    return table.select(query.orderedBy("\"id\""));
}

// Runs `read` now and after every change of `tables`, handing each result to `deliver`. An error of
// a run goes to onError (or the log); the watch goes on with the next change.
template <class Read, class Deliver>
Subscription watchTables(PosDatabase& db, db::TableSet tables, Read read, Deliver deliver,
                         PosRepository::ErrorListener onError) {
    // The first table's name is copied out for the error log, before the set is moved into the
    // subscription below. The set must therefore not be empty.
    auto run = [read = std::move(read), deliver = std::move(deliver), onError = std::move(onError),
                table = *tables.begin()] {
        // Kept outside the try so that deliver runs beyond it: an exception thrown by the listener
        // is not reported as a failed read.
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
    // The first run happens before the subscription exists, so the listener or onError is called
    // before the caller receives the Subscription.
    run();
    return db.connection().onTablesChanged(std::move(tables), run);
}

}  // namespace

// db_ has to be declared before index_ in the class, because the index is built from *db_ once the
// parameter has been moved from.
CatalogQueries::CatalogQueries(std::shared_ptr<PosDatabase> database, ScaleProfiles scaleProfiles)
    : db_(std::move(database)),
      scaleProfiles_(std::move(scaleProfiles)),
      index_(std::make_shared<catalog_search::ProductSearchIndex>(*db_)) {}

CatalogQueries::~CatalogQueries() = default;

// The domain id is the server's id, not the local row id. Taking the row as an rvalue lets the
// attributes be moved rather than copied.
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

Subscription CatalogQueries::watchProducts(ProductQuery query, PosRepository::ProductsListener onProducts,
                                           PosRepository::ErrorListener onError) {
    catalog_search::ProductSearch search{.categoryId = query.categoryId};
    if (query.searchText && !query.searchText->isEmpty()) {
        try {
            const QString& typed = *query.searchText;
            // The scale profiles are read once, when the watch starts, so later runs keep this
            // product code. If no profile recognises the text, a default ScaleConfig is tried; if
            // that fails too, the search goes by text alone.
            std::optional<ParsedBarcode> barcode = BarcodeParser::parseWithProfiles(typed, scaleProfiles_());
            if (!barcode) barcode = BarcodeParser::parse(typed, ScaleConfig{});
            if (barcode) search.productCode = db::toDb(barcode->productCode);
        } catch (const std::exception&) {
            // An exception while reading the text as a barcode goes to onError, and the empty
            // Subscription means that no watch was started.
            if (onError) onError(std::current_exception());
            return {};
        }
        search.text = db::toDb(*query.searchText);
    }

    auto read = [db = db_, index = index_, search = std::move(search), weighedOnly = query.weighedOnly] {
        std::vector<db::ProductEntity> rows;
        if (search.text) {
            const std::vector<std::int64_t> ids = index->matchingProducts(search);
            if (!ids.empty()) rows = selectByLocalIds(db->products(), ids);
            // The index is given the text, product code and category but not the weighed flag, so
            // that filter is applied to the loaded rows. The other branches put it in the SQL.
            if (weighedOnly) std::erase_if(rows, [](const db::ProductEntity& row) { return !row.isWeighed; });
        } else if (search.categoryId) {
            rows = db->products().select(
                weighedOnly
                    ? db::Query::filter("\"category_id\" = ? AND \"is_weighed\" = 1", *search.categoryId)
                    : db::Query::filter("\"category_id\" = ?", *search.categoryId));
        } else if (weighedOnly) {
            rows = db->products().select(db::Query::filter("\"is_weighed\" = 1"));
        } else {
            rows = db->products().select();
        }
        std::vector<Product> products;
        if (rows.empty()) return products;

        std::vector<std::int64_t> productIds;
        productIds.reserve(rows.size());
        for (const auto& row : rows) productIds.push_back(row.remoteId);
        std::vector<db::ProductVariantEntity> variantRows;
        // For 2000 products or fewer the index supplies the local ids of their variants, so those
        // rows are fetched by primary key; from 2001 on, the table is filtered by product id
        // instead.
        if (productIds.size() <= kVariantLookupLimit) {
            variantRows = selectByLocalIds(db->productVariants(), index->variantsOf(productIds));
        } else {
            variantRows = db->productVariants().select(db::Query::filter(
                "\"product_id\" IN (SELECT \"value\" FROM json_each(?))", Json(productIds).dump()));
        }
        std::unordered_map<std::int64_t, std::vector<ProductVariant>> byProduct;
        byProduct.reserve(productIds.size());
        for (auto& v : variantRows) byProduct[v.productId].push_back(toDomain(std::move(v)));

        products.reserve(rows.size());
        for (auto& row : rows) {
            // The variants are looked up before the row is moved from. Each group is moved out as
            // well, which relies on a server id occurring once among the rows; a product without a
            // group gets an empty list.
            auto it = byProduct.find(row.remoteId);
            products.push_back(toDomain(std::move(row), it == byProduct.end() ? std::vector<ProductVariant>{}
                                                                              : std::move(it->second)));
        }
        return products;
    };
    // Only products is watched, although the result includes variants. Catalogue writes that store
    // or delete a product's variants announce products too, so they trigger a new run.
    return watchTables(*db_, {"products"}, std::move(read), std::move(onProducts), std::move(onError));
}

Subscription CatalogQueries::watchCategories(PosRepository::CategoriesListener onCategories,
                                             PosRepository::ErrorListener onError) {
    auto read = [db = db_] {
        std::vector<Category> categories;
        for (auto& row : db->categories().select()) categories.push_back(toDomain(std::move(row)));
        return categories;
    };
    // Every change of the categories table reloads the full list, not just the changed rows.
    return watchTables(*db_, {"categories"}, std::move(read), std::move(onCategories), std::move(onError));
}

// Reads once, without a watch. The result follows local row order rather than the order of ids,
// and ids that are unknown or repeated add nothing: {7, 7, 99} with only 7 stored gives one
// product.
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
