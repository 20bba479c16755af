#include "features/selling/presentation/bloc/cart/cart_store.h"

#include <utility>

#include "features/catalog/domain/pos_repository.h"
#include "features/orders/domain/order_repository.h"

namespace kv {

CartStore::~CartStore() = default;

RepositoryCartStore::RepositoryCartStore(std::shared_ptr<OrderRepository> orders,
                                         std::shared_ptr<PosRepository> catalogue)
    : orders_(std::move(orders)), catalogue_(std::move(catalogue)) {}

QCoro::Task<std::int64_t> RepositoryCartStore::saveOrder(Order order, double balanceChange,
                                                         std::optional<std::int64_t> replacedTicket) {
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
