#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "features/catalog/presentation/bloc/product_list.h"
#include "features/records/category.h"

namespace kv {

// The events of the catalogue machine. Each text form is "CatalogEvent." and the variant's name with
// its fields as "name: value".

// Opens the watched queries (the categories, the first page of the filtered products); sent again,
// it replaces them and keeps the filter and the search text.
struct CatalogStarted {
    bool operator==(const CatalogStarted&) const = default;
    QString toString() const { return QStringLiteral("CatalogEvent.started()"); }
};

// A category chip: the category's id, or none for every category.
struct CatalogFilterByCategory {
    std::optional<std::int64_t> categoryId;
    bool operator==(const CatalogFilterByCategory&) const = default;
    QString toString() const;  // "CatalogEvent.filterByCategory(categoryId: 3)", "... null)"
};

// The top bar's search field, on every change, with its whole text.
struct CatalogSearch {
    QString query;
    bool operator==(const CatalogSearch&) const = default;
    QString toString() const;  // "CatalogEvent.search(query: tea)"
};

// Deliveries of the machine's own queries.
struct CatalogCategoriesUpdated {
    std::vector<Category> categories;
    bool operator==(const CatalogCategoriesUpdated&) const = default;
    QString toString() const;
};
// A page of the filtered products: `offset` is where it starts, `total` how many match. `again` is
// set when its query delivers a second time (the stored products changed). `pending`: the query
// cannot be answered yet (no products, no total); its page follows.
struct CatalogProductsUpdated {
    ProductList products;
    std::int64_t total = 0;
    std::int64_t offset = 0;
    bool again = false;
    bool pending = false;
    bool operator==(const CatalogProductsUpdated&) const = default;
    QString toString() const;
};

// The grid's next and previous buttons and its page dots.
struct CatalogNextPage {
    bool operator==(const CatalogNextPage&) const = default;
    QString toString() const { return QStringLiteral("CatalogEvent.nextPage()"); }
};
struct CatalogPreviousPage {
    bool operator==(const CatalogPreviousPage&) const = default;
    QString toString() const { return QStringLiteral("CatalogEvent.previousPage()"); }
};

using CatalogEvent =
    std::variant<CatalogStarted, CatalogFilterByCategory, CatalogSearch, CatalogCategoriesUpdated,
                 CatalogProductsUpdated, CatalogNextPage, CatalogPreviousPage>;

}  // namespace kv
