#include "features/records/order.h"

namespace kv {

Order Order::copyWith(const Changes& changes) const {
    Order copy = *this;
    if (changes.status) copy.status = *changes.status;
    if (changes.paymentMethod) copy.paymentMethod = *changes.paymentMethod;
    if (changes.paymentDetails) copy.paymentDetails = *changes.paymentDetails;
    return copy;
}

}  // namespace kv
