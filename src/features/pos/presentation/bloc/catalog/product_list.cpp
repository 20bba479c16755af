#include "features/pos/presentation/bloc/catalog/product_list.h"

namespace kv {

namespace {
const std::shared_ptr<const std::vector<Product>>& emptyList() {
    static const auto empty = std::make_shared<const std::vector<Product>>();
    return empty;
}
}  // namespace

ProductList::ProductList() : items_(emptyList()) {}

ProductList::ProductList(std::vector<Product> products)
    : items_(std::make_shared<const std::vector<Product>>(std::move(products))) {}

ProductList::ProductList(std::shared_ptr<const std::vector<Product>> products)
    : items_(products ? std::move(products) : emptyList()) {}

}  // namespace kv
