#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "features/catalog/presentation/bloc/product_list.h"
#include "features/catalog/presentation/logic/page_dots.h"
#include "features/records/category.h"

namespace kv {

// The selling screen's view of the catalogue: every category, the page on screen of the products
// that match the chosen category and the search text, how many match in all, and which page it is.
// The catalogue itself stays in the database: a state holds at most one page of products.
//
// The page stays within the pages of the matching products: a delivery of a page sets both the page
// and the count, and the page events move only within the pages there are.
struct CatalogState {
    std::vector<Category> categories;
    // The products of the page on screen (at most `itemsPerPage`), in stored order.
    ProductList products;
    // How many products match the category and the search text.
    std::int64_t productCount = 0;
    std::optional<std::int64_t> selectedCategoryId;  // none: the "All" chip
    QString searchQuery;
    int currentPage = 0;
    int itemsPerPage = catalog_paging::kItemsPerPage;  // every state has 12
    // The matching products are not known yet (the search is being prepared): no products, and the
    // grid shows that it loads rather than that nothing matches.
    bool loading = false;

    int pageCount() const {
        return catalog_paging::pageCount(static_cast<std::size_t>(productCount), itemsPerPage);
    }

    bool operator==(const CatalogState&) const = default;
    // "CatalogState(categories: [...], products: [...], productCount: 0, selectedCategoryId: null,
    // searchQuery: , currentPage: 0, itemsPerPage: 12, loading: false)"; lists of more than a few products are
    // written as their size.
    QString toString() const;
};

}  // namespace kv
