#include "features/selling/presentation/bloc/cart/completed_sales.h"

#include "features/selling/presentation/bloc/cart/cart_bloc.h"

namespace kv {

std::function<Subscription(std::function<void(const Order&)>)> completedSalesOf(
    std::shared_ptr<CartBloc> cart) {
    return [cart = std::move(cart)](std::function<void(const Order&)> sale) {
        return cart->listen([sale = std::move(sale)](const CartState& state) {
            // A success with the last order is a sale just stored; one without it is a held ticket.
            if (state.status != CartStatus::success || !state.lastOrder) return;
            sale(*state.lastOrder);
        });
    };
}

}  // namespace kv
