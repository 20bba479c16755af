/*
 * Passes the cart's saves and lookups on to the order store and the catalogue. A save takes one of
 * two paths: through the saver, awaited, when there is one, or else straight into the order store.
 */
#include "features/selling/presentation/bloc/cart/cart_store.h"

#include <utility>

#include "features/catalog/domain/pos_repository.h"
#include "features/orders/data/order_saver.h"
#include "features/orders/domain/order_repository.h"

namespace kv {

CartStore::~CartStore() = default;

// The catalogue and the saver may be null, but `orders` is dereferenced unchecked by standingOf
// and by a save without a saver.
RepositoryCartStore::RepositoryCartStore(std::shared_ptr<OrderRepository> orders,
                                         std::shared_ptr<PosRepository> catalogue,
                                         std::shared_ptr<OrderSaver> saver)
    : orders_(std::move(orders)), catalogue_(std::move(catalogue)), saver_(std::move(saver)) {}

QCoro::Task<std::int64_t> RepositoryCartStore::saveOrder(Order order, double balanceChange,
                                                         std::optional<std::int64_t> replacedTicket) {
    if (saver_) {
        const std::shared_ptr<OrderSaver> saver = saver_;  // the store may go while the save waits
        // Named before the co_await: g++ 12 destroys a temporary made inside a co_await expression twice.
        auto saving = saver->createOrder(std::move(order), balanceChange, replacedTicket);
        co_return co_await std::move(saving);
    }
    // Nothing is awaited on this path, so the order store's call has ended by the time the caller
    // gets the task back.
    co_return orders_->createOrder(order, balanceChange, replacedTicket);
}

OrderStanding RepositoryCartStore::standingOf(const Order& order) {
    return orders_->standingOf(order);
}

std::vector<Product> RepositoryCartStore::productsByIds(const std::vector<std::int64_t>& ids) {
    if (!catalogue_) return {};
    return catalogue_->getProductsByIds(ids);
}

}  // namespace kv
