#pragma once

#include <memory>

namespace kv {

class CartBloc;
class CartSink;

// The cart entry that adds the grid's, the dialogs' and the scanner's products to `cart` as its
// "add product" event (nothing once the cart is gone or closed).
std::shared_ptr<CartSink> cartSinkFor(std::weak_ptr<CartBloc> cart);

}  // namespace kv
