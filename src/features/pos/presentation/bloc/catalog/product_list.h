#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "features/pos/domain/entities/product.h"

namespace kv {

// A read-only list of products that states share: a new catalogue state copies a pointer, never the
// products, so a catalogue of 100,000 products is not copied at every page change or search. Two
// lists are equal when they hold equal products in the same order (the same list always is).
class ProductList {
public:
    ProductList();
    explicit ProductList(std::vector<Product> products);
    explicit ProductList(std::shared_ptr<const std::vector<Product>> products);

    const std::vector<Product>& items() const { return *items_; }
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const Product& operator[](std::size_t i) const { return (*items_)[i]; }
    auto begin() const { return items_->begin(); }
    auto end() const { return items_->end(); }

    // Whether both hold the very same list (no comparison of products).
    bool isSameListAs(const ProductList& other) const { return items_ == other.items_; }

    bool operator==(const ProductList& other) const {
        return items_ == other.items_ || *items_ == *other.items_;
    }

private:
    std::shared_ptr<const std::vector<Product>> items_;
};

}  // namespace kv
