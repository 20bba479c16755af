#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "features/catalog/domain/pos_repository.h"
#include "features/database/pos_database.h"
#include "features/device/hardware/scale_profile.h"

namespace kv {

namespace catalog_search {
struct ProductSearch;
}

// The read side of the catalogue over the local tables.
class CatalogQueries {
public:
    // The stored scale profiles (the hardware service's), read when a search text is given.
    using ScaleProfiles = std::function<std::vector<ScaleProfile>()>;

    CatalogQueries(std::shared_ptr<PosDatabase> database, ScaleProfiles scaleProfiles);
    ~CatalogQueries();

    // See PosRepository. The scale layouts are read once, when the watch starts. Each run counts the
    // matching products and reads one page of them (by the product search's texts for a search
    // text, through the category index otherwise), then the variants of the page in one statement.
    // A search never builds the texts of the whole catalogue on this thread: while they are not
    // built it delivers a pending page, has them built on a worker, and runs again when they come.
    [[nodiscard]] Subscription watchProducts(ProductQuery query, PosRepository::ProductsListener onProducts,
                                             PosRepository::ErrorListener onError = {});
    // One page of products at once (what a watch delivers first), never pending: the search's texts
    // are built here when they are not built yet.
    ProductPage readProducts(const ProductQuery& query);
    std::optional<CodeMatch> findByCode(const QString& code);
    [[nodiscard]] Subscription watchCategories(PosRepository::CategoriesListener onCategories,
                                               PosRepository::ErrorListener onError = {});

    // Builds the product search's texts on a worker thread when they are not built yet, so that the
    // first search finds them ready; a search watched before they come waits for them.
    void warmUpSearch();
    // Starts that build unless the texts are built; whether a worker build is running now. False
    // also when no worker can build them (the database cannot be opened again, or the last worker
    // build failed): a search then builds them itself.
    static bool buildSearchOnWorker(const std::shared_ptr<PosDatabase>& database);

    // See PosRepository::getProductsByIds.
    std::vector<Product> productsByIds(const std::vector<std::int64_t>& ids);

    // The products of these local ids (ascending), each with its variants, read on `connection`
    // (this thread's, or a worker's).
    static std::vector<Product> productsOfRows(db::SqliteConnection& connection,
                                               const std::vector<std::int64_t>& localIds);

    static Product toDomain(db::ProductEntity&& row, std::vector<ProductVariant> variants);
    static ProductVariant toDomain(db::ProductVariantEntity&& row);
    static Category toDomain(db::CategoryEntity&& row);

private:
    // The search a query asks for, with the product code when its text reads as a scale barcode.
    catalog_search::ProductSearch searchOf(const ProductQuery& query) const;

    std::shared_ptr<PosDatabase> db_;
    ScaleProfiles scaleProfiles_;
};

}  // namespace kv
