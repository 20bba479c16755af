#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/state/broadcast.h"
#include "features/pos/domain/entities/category.h"
#include "features/pos/domain/repositories/pos_repository.h"
#include "features/pos/presentation/bloc/catalog/product_list.h"

namespace kv {

// The catalogue queries the catalogue machine follows: each delivers its current list when it is
// opened and again after every change of what it reads, until its subscription ends. A query that
// fails delivers nothing (the machine keeps the last lists); the source logs why.
//
// This is the one place that knows how the lists are read, so moving the machine to other queries
// changes only the source.
class CatalogSource {
public:
    using ProductsListener = std::function<void(ProductList)>;
    using CategoriesListener = std::function<void(std::vector<Category>)>;

    virtual ~CatalogSource() = default;

    [[nodiscard]] virtual Subscription watchCategories(CategoriesListener onCategories) = 0;
    // The products of `query` (a category, a search text; none: every product), in stored order.
    [[nodiscard]] virtual Subscription watchProducts(ProductQuery query, ProductsListener onProducts) = 0;
};

// The source over the catalogue repository's watched queries. Watches of every product (no
// category, no search text) share one query and one list, so the machine's list of every product
// and its unfiltered list cost a single read of the catalogue.
std::shared_ptr<CatalogSource> repositoryCatalogSource(std::shared_ptr<PosRepository> repository);

}  // namespace kv
