/*
 * Computes what an order line comes to and makes changed copies of an order.
 */
#include "features/records/order.h"

#include <cmath>

#include "core/errors/exceptions.h"

namespace kv {

std::optional<Money> OrderItem::amount() const {
    if (paidBack) return paidBack;
    const std::optional<Money> unit = Money::tryFromDouble(price);
    // A NaN or infinite quantity has no amount, so it is stopped before the multiplication.
    if (!unit || !std::isfinite(quantity)) return std::nullopt;
    try {
        return unit->times(quantity);
    } catch (const Exception&) {
        return std::nullopt;  // beyond the range of cents
    }
}

Order Order::copyWith(const Changes& changes) const {
    Order copy = *this;
    // An absent change means "keep", so copyWith cannot clear paymentDetails.
    if (changes.status) copy.status = *changes.status;
    if (changes.paymentMethod) copy.paymentMethod = *changes.paymentMethod;
    if (changes.paymentDetails) copy.paymentDetails = *changes.paymentDetails;
    return copy;
}

}  // namespace kv
