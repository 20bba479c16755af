#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/orders/domain/order_standing.h"
#include "features/records/order.h"
#include "features/records/product.h"

namespace kv {

class OrderRepository;
class OrderSaver;
class PosRepository;

// What the cart machine needs of the stores: saving an order (with the change it makes to its
// customer's balance and the held ticket it replaces), telling what stands of a past order (what its
// refunds gave back, whether an edit replaced it), and finding the catalogue products of an order's
// lines. Saves are awaited, so the machine's own rules (one save at a time,
// nothing lost that comes meanwhile) hold however long a store takes.
class CartStore {
public:
    virtual ~CartStore();

    // Stores the order and its lines, changes the balance of the order's customer by `balanceChange`
    // (positive: the customer owes more) and removes the held ticket `replacedTicket` the order was
    // made from, all in one transaction: all or nothing. Gives the stored order's local id.
    virtual QCoro::Task<std::int64_t> saveOrder(Order order, double balanceChange,
                                                std::optional<std::int64_t> replacedTicket) = 0;
    // What stands of the stored order `order` (by its local id, against its lines).
    virtual OrderStanding standingOf(const Order& order) = 0;
    // The stored products among these server ids, with their variants.
    virtual std::vector<Product> productsByIds(const std::vector<std::int64_t>& ids) = 0;
};

// The store of the terminal: the local database's order store and catalogue, called on the calling
// thread. Without a catalogue, the lines of a loaded order come back as the order kept them. Given
// a saver, orders are saved through it, off the calling thread (the terminal's cart: a sale never
// holds the window while a catalogue pull holds the database's write lock).
class RepositoryCartStore final : public CartStore {
public:
    RepositoryCartStore(std::shared_ptr<OrderRepository> orders, std::shared_ptr<PosRepository> catalogue,
                        std::shared_ptr<OrderSaver> saver = nullptr);

    QCoro::Task<std::int64_t> saveOrder(Order order, double balanceChange,
                                        std::optional<std::int64_t> replacedTicket) override;
    OrderStanding standingOf(const Order& order) override;
    std::vector<Product> productsByIds(const std::vector<std::int64_t>& ids) override;

private:
    std::shared_ptr<OrderRepository> orders_;
    std::shared_ptr<PosRepository> catalogue_;
    std::shared_ptr<OrderSaver> saver_;
};

}  // namespace kv
