#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "features/device/hardware/scale_profile.h"
#include "features/pos/data/local/database/pos_database.h"
#include "features/pos/domain/repositories/pos_repository.h"

namespace kv {

namespace catalog_search {
class ProductSearchIndex;
}

// The read side of the catalogue over the local tables.
class CatalogQueries {
public:
    // The stored scale profiles (the hardware service's), read when a search text is given.
    using ScaleProfiles = std::function<std::vector<ScaleProfile>()>;

    CatalogQueries(std::shared_ptr<PosDatabase> database, ScaleProfiles scaleProfiles);
    ~CatalogQueries();

    // See PosRepository. The scale layouts are read once, when the watch starts. Each run reads the
    // matching products, then the variants of all of them in one statement.
    [[nodiscard]] Subscription watchProducts(ProductQuery query, PosRepository::ProductsListener onProducts,
                                             PosRepository::ErrorListener onError = {});
    [[nodiscard]] Subscription watchCategories(PosRepository::CategoriesListener onCategories,
                                               PosRepository::ErrorListener onError = {});

    // See PosRepository::getProductsByIds.
    std::vector<Product> productsByIds(const std::vector<std::int64_t>& ids);

    static Product toDomain(db::ProductEntity&& row, std::vector<ProductVariant> variants);
    static ProductVariant toDomain(db::ProductVariantEntity&& row);
    static Category toDomain(db::CategoryEntity&& row);

private:
    std::shared_ptr<PosDatabase> db_;
    ScaleProfiles scaleProfiles_;
    std::shared_ptr<catalog_search::ProductSearchIndex> index_;
};

}  // namespace kv
