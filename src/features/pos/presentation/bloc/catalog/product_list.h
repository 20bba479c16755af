#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "features/pos/domain/entities/product.h"
#include "features/pos/presentation/logic/barcode_scan.h"

namespace kv {

// A read-only list of products that states share: a new catalogue state copies a pointer, never the
// products, so a catalogue of 100,000 products is not copied at every page change or search. Two
// lists are equal when they hold equal products in the same order (the same list always is).
//
// The list keeps the index of its codes (what the scanner looks codes up in), made the first time
// it is asked for, or at once with indexCodes().
class ProductList {
public:
    ProductList();
    explicit ProductList(std::vector<Product> products);

    const std::vector<Product>& items() const { return data_->items; }
    std::size_t size() const { return data_->items.size(); }
    bool empty() const { return data_->items.empty(); }
    const Product& operator[](std::size_t i) const { return data_->items[i]; }
    auto begin() const { return data_->items.begin(); }
    auto end() const { return data_->items.end(); }

    const ProductCodeIndex& codeIndex() const;
    // Makes the code index now (the list of every product does, so the first scan does not wait).
    const ProductList& indexCodes() const {
        codeIndex();
        return *this;
    }
    bool hasCodeIndex() const { return data_->index != nullptr; }

    // Whether both hold the very same list (no comparison of products).
    bool isSameListAs(const ProductList& other) const { return data_ == other.data_; }

    bool operator==(const ProductList& other) const {
        return data_ == other.data_ || data_->items == other.data_->items;
    }

private:
    struct Data {
        std::vector<Product> items;
        mutable std::shared_ptr<const ProductCodeIndex> index;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace kv
