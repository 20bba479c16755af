/*
 * Works out, from one cart line, the values to show for it and the quantity or price its controls
 * would lead to. of() fills the view, and the other methods read its step, flags and prices, so
 * increased() and decreased() need the item the view was made from. The item itself is never
 * changed.
 */
#include "features/selling/presentation/logic/cart_line_view.h"

#include <cmath>

#include "core/money/money.h"
#include "core/util/number_format.h"

namespace kv {

double normalizeQuantity(double quantity, bool weighed) {
    if (weighed) return formatFixed(quantity, 3).toDouble();
    return std::round(quantity);
}

CartLineView CartLineView::of(const CartItem& item) {
    CartLineView v;
    const auto& variant = item.variant;
    v.retailPrice = variant ? variant->price : item.product.price;
    v.wholesalePrice =
        variant && variant->wholesalePrice ? variant->wholesalePrice : item.product.wholesalePrice;
    v.minPrice = variant ? variant->minPrice : item.product.minPrice;
    v.weighed = item.product.isWeighed;
    v.step = v.weighed ? 0.001 : 1;
    // Doubles are compared within 0.0001; without a wholesale price this is false.
    v.atWholesale = v.wholesalePrice && std::fabs(item.price - *v.wholesalePrice) < 0.0001;
    v.returned = item.quantity < 0;
    v.lineTotal = Money::fromDouble(item.price).times(item.quantity).toDouble();
    v.quantityText = formatFixed(std::fabs(item.quantity), v.weighed ? 3 : 0);
    return v;
}

double CartLineView::increased(const CartItem& item) const {
    return normalizeQuantity(item.quantity + step, weighed);
}

double CartLineView::decreased(const CartItem& item) const {
    // Toward zero: a sale line sells one step less, a refund line gives one step less back.
    return normalizeQuantity(returned ? item.quantity + step : item.quantity - step, weighed);
}

std::optional<double> CartLineView::toggledPrice() const {
    if (!wholesalePrice) return std::nullopt;
    double target = atWholesale ? retailPrice : *wholesalePrice;
    // Wholesale 7 with a minimum of 8 gives 8.
    if (minPrice > 0 && target < minPrice) target = minPrice;
    return target;
}

}  // namespace kv
