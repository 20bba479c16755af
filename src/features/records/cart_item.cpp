/*
 * Derives a changed cart line from a full copy, so variant, tax rate and priceOverridden carry
 * over.
 */
#include "features/records/cart_item.h"

namespace kv {

CartItem CartItem::copyWith(double newQuantity, std::optional<double> newPrice) const {
    CartItem copy = *this;
    copy.quantity = newQuantity;
    if (newPrice) copy.price = *newPrice;
    return copy;
}

}  // namespace kv
