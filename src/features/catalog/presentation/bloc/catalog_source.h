#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/state/broadcast.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/records/category.h"

namespace kv {

// The catalogue queries the catalogue machine follows: each delivers its current answer when it is
// opened and again after every change of what it reads, until its subscription ends. A query that
// fails delivers nothing (the machine keeps the last answer); the source logs why.
//
// Product queries deliver one page of the matching products with their total, never the whole
// catalogue, so a shop of 100,000 products costs the window a page of twelve. Codes (scans) are
// looked up one at a time.
//
// This is the one place that knows how the catalogue is read, so moving the machine to other
// queries changes only the source.
class CatalogSource {
public:
    using PageListener = std::function<void(const ProductPage&)>;
    using CategoriesListener = std::function<void(std::vector<Category>)>;

    virtual ~CatalogSource() = default;

    [[nodiscard]] virtual Subscription watchCategories(CategoriesListener onCategories) = 0;
    // The page `query` asks for (a category, a search text, an offset and a limit), in stored order.
    [[nodiscard]] virtual Subscription watchProducts(ProductQuery query, PageListener onPage) = 0;
    // The product (and variant) whose own code is exactly `code`: a barcode before a sku, a product's
    // before a variant's. None when nothing has it; errors of the catalogue are thrown.
    virtual std::optional<CodeMatch> findByCode(const QString& code) = 0;
};

// The source over the catalogue repository's paged watches and its scan lookup.
std::shared_ptr<CatalogSource> repositoryCatalogSource(std::shared_ptr<PosRepository> repository);

}  // namespace kv
