#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "features/pos/domain/entities/category.h"
#include "features/pos/presentation/bloc/catalog/product_list.h"
#include "features/pos/presentation/logic/page_dots.h"

namespace kv {

// The selling screen's view of the catalogue: every category, the products that match the chosen
// category and the search text (the grid pages through these), every product (the scanner looks
// codes up there), and the page of the grid on screen.
//
// The page stays within the pages of `products`: only a delivery of `products` replaces that list,
// and it also returns the page to 0.
struct CatalogState {
    std::vector<Category> categories;
    ProductList products;
    ProductList allProducts;
    std::optional<std::int64_t> selectedCategoryId;  // none: the "All" chip
    QString searchQuery;
    int currentPage = 0;
    int itemsPerPage = catalog_paging::kItemsPerPage;  // every state has 12

    int pageCount() const { return catalog_paging::pageCount(products.size(), itemsPerPage); }

    bool operator==(const CatalogState&) const = default;
    // "CatalogState(categories: [...], products: [...], allProducts: [...], selectedCategoryId: null,
    // searchQuery: , currentPage: 0, itemsPerPage: 12)"; lists of more than a few products are
    // written as their size.
    QString toString() const;
};

}  // namespace kv
