/*
 * Adds the order, mode, customer and cashier to a copy of the details the checkout wrote, leaving
 * the PaymentResult as it was.
 */
#include "features/selling/presentation/logic/payment_details.h"

namespace kv {

Json paymentDetailsFor(const PaymentResult& result, const CartState& cart,
                       const std::optional<User>& cashier) {
    // Anything but an object gives way to an empty one, since the entries below are set by key.
    Json details = result.details.is_object() ? result.details : Json::object();
    if (cart.originalOrder && cart.originalOrder->id) details["original_order_id"] = *cart.originalOrder->id;
    // Tested first, so a refund that has an original order is not marked as an edit.
    if (cart.isRefund) {
        details["mode"] = "refund";
    } else if (cart.originalOrder) {
        details["mode"] = "edit";
    }
    if (cart.customer) details["customer_id"] = cart.customer->id;
    if (cashier) {
        details["cashier_id"] = cashier->id;
        details["cashier"] = cashier->name.toStdString();
        if (cashier->role) details["cashier_role"] = cashier->role->toStdString();
    }
    return details;
}

}  // namespace kv
