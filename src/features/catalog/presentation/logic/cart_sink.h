#pragma once

#include <QString>

#include <optional>

#include "features/records/product.h"
#include "features/records/product_variant.h"

namespace kv {

// A product going into the cart: from a tap on the grid (after the variant or weight dialog) or a
// scan. The quantity is 1 for counted products and variants, kilograms for weighed ones; a price
// barcode carries the price that replaces the product's.
struct CartAddition {
    Product product;
    std::optional<ProductVariant> variant;
    double quantity = 1.0;
    std::optional<double> overridePrice;

    bool operator==(const CartAddition&) const = default;
};

// Where the catalogue's taps and the scanner put products: the cart of the selling screen. The grid,
// the dialogs and the scanner call this one function; the selling layout provides the cart behind
// it.
class CartSink {
public:
    virtual ~CartSink() = default;
    virtual void addProduct(CartAddition addition) = 0;
};

}  // namespace kv
