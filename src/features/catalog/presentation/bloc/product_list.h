#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "features/records/product.h"

namespace kv {

// A read-only list of products that states share: a new catalogue state copies a pointer, never the
// products. Two lists are equal when they hold equal products in the same order (the same list
// always is).
class ProductList {
public:
    ProductList();
    explicit ProductList(std::vector<Product> products);

    const std::vector<Product>& items() const { return *data_; }
    std::size_t size() const { return data_->size(); }
    bool empty() const { return data_->empty(); }
    const Product& operator[](std::size_t i) const { return (*data_)[i]; }
    auto begin() const { return data_->begin(); }
    auto end() const { return data_->end(); }

    // Whether both hold the very same list (no comparison of products).
    bool isSameListAs(const ProductList& other) const { return data_ == other.data_; }

    bool operator==(const ProductList& other) const { return data_ == other.data_ || *data_ == *other.data_; }

private:
    std::shared_ptr<const std::vector<Product>> data_;
};

}  // namespace kv
