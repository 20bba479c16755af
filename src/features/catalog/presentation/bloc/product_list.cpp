/*
 * Builds the shared lists; default-constructed ones all point at one static empty vector,
 * allocated only once.
 */
#include "features/catalog/presentation/bloc/product_list.h"

namespace kv {

ProductList::ProductList() {
    static const auto empty = std::make_shared<const std::vector<Product>>();
    data_ = empty;
}

ProductList::ProductList(std::vector<Product> products)
    : data_(std::make_shared<const std::vector<Product>>(std::move(products))) {}

}  // namespace kv
