#pragma once

#include <optional>

#include "core/json/json.h"
#include "features/auth/domain/entities/user.h"
#include "features/selling/presentation/bloc/cart/cart_state.h"
#include "features/selling/presentation/logic/checkout_form.h"

namespace kv {

// The payment details stored with a sale: the checkout's own keys in their order, then
// "original_order_id" (an edit or refund of a stored order), "mode" ("edit" or "refund"),
// "customer_id" (a customer chosen), and the signed-in cashier's "cashier_id", "cashier" and
// "cashier_role" (when the user has a role), which replace any entry of the same name.
Json paymentDetailsFor(const PaymentResult& result, const CartState& cart,
                       const std::optional<User>& cashier);

}  // namespace kv
