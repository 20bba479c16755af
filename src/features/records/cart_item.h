#pragma once

#include <QString>

#include <optional>

#include "core/util/record_fields.h"
#include "features/records/product.h"
#include "features/records/product_variant.h"

namespace kv {

// One line of the cart on the selling screen.
struct CartItem {
    Product product;
    std::optional<ProductVariant> variant;
    double quantity = 0;  // kilograms for a weighed product; negative on refund lines
    double price = 0;     // unit price, tax included
    double taxRate = 0;   // percent
    // Added at a price other than the catalogue's (a scale label's price, say): such a line keeps to
    // itself, and no other addition merges into it.
    bool priceOverridden = false;

    // Same line with a new quantity and, when given, a new unit price.
    CartItem copyWith(double newQuantity, std::optional<double> newPrice = std::nullopt) const;

    KV_RECORD(CartItem, product, variant, quantity, price, taxRate, priceOverridden)
};

}  // namespace kv
