#pragma once

#include <functional>
#include <memory>

#include "core/state/broadcast.h"

namespace kv {

class CartBloc;
struct Order;

// The sales `cart` completes, for whoever acts on them (the receipt printer): given a function, it
// calls that function with the order of each sale as it was stored (with its local id) until the
// returned subscription goes. A completed sale is a success that carries the last order; a held
// ticket (a success without it) and a failed checkout are no sale.
std::function<Subscription(std::function<void(const Order&)>)> completedSalesOf(
    std::shared_ptr<CartBloc> cart);

}  // namespace kv
