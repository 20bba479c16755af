#pragma once

#include <QString>

#include <cstddef>
#include <optional>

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

    // Same line with a new quantity and, when given, a new unit price.
    CartItem copyWith(double newQuantity, std::optional<double> newPrice = std::nullopt) const;

    bool operator==(const CartItem&) const = default;
    QString toString() const;
};

std::size_t qHash(const CartItem& c, std::size_t seed = 0) noexcept;

}  // namespace kv
