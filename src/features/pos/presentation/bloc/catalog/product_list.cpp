/*
 * Builds lists over shared data: default lists all point to one empty block, and an index made by
 * codeIndex() serves every copy of the list.
 */
#include "features/pos/presentation/bloc/catalog/product_list.h"

namespace kv {

ProductList::ProductList() {
    static const auto empty = std::make_shared<const Data>();
    data_ = empty;
}

ProductList::ProductList(std::vector<Product> products)
    : data_(std::make_shared<const Data>(Data{std::move(products), nullptr})) {}

const ProductCodeIndex& ProductList::codeIndex() const {
    // Lists are used on the UI thread only.
    if (!data_->index) data_->index = std::make_shared<const ProductCodeIndex>(data_->items);
    return *data_->index;
}

}  // namespace kv
