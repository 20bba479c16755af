#pragma once

#include <functional>
#include <memory>

#include "features/records/order.h"

class QWidget;

namespace kv {

class CartBloc;

// Runs `replace` at once when the cart has no lines; otherwise asks first ("replace_cart_title",
// "replace_cart_message", "cancel" or "replace") and runs it only on "replace". Any other answer,
// a click beside the question included, leaves the cart as it is.
void replaceCartAfterAsking(QWidget* host, const CartBloc& cart, std::function<void()> replace);

// A past order (from the order history) into the cart, for an edit or for a refund, asking first
// when the cart has lines.
void loadOrderIntoCart(QWidget* host, const std::shared_ptr<CartBloc>& cart, Order order, bool forRefund);

}  // namespace kv
