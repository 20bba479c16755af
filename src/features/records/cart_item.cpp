#include "features/records/cart_item.h"

#include "core/util/record_support.h"

namespace kv {

CartItem CartItem::copyWith(double newQuantity, std::optional<double> newPrice) const {
    CartItem copy = *this;
    copy.quantity = newQuantity;
    if (newPrice) copy.price = *newPrice;
    return copy;
}

QString CartItem::toString() const {
    return record::TextForm("CartItem")
        .field("product", product)
        .field("variant", variant)
        .field("quantity", quantity)
        .field("price", price)
        .field("taxRate", taxRate)
        .done();
}

std::size_t qHash(const CartItem& c, std::size_t seed) noexcept {
    return record::hashFields(seed, c.product, c.variant, c.quantity, c.price, c.taxRate);
}

}  // namespace kv
