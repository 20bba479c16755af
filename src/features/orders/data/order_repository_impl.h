#pragma once

#include <memory>

#include "features/database/pos_database.h"
#include "features/orders/domain/order_repository.h"

namespace kv {

// The order store over the local database. The database's order rows (kv::db::Order,
// kv::db::OrderItem) and the domain records of the same names (kv::Order, kv::OrderItem) are
// different types; this store is where one becomes the other. Its reads are those of order_reads.h on
// the window's connection; the order history makes the same reads on a worker (order_history.h).
class OrderRepositoryImpl final : public OrderRepository {
public:
    explicit OrderRepositoryImpl(std::shared_ptr<PosDatabase> database);

    std::int64_t createOrder(const Order& order, double customerDue,
                             std::optional<std::int64_t> replacedTicket = std::nullopt) override;
    std::vector<Order> getPendingOrders() override;
    std::vector<Order> getOrders(int limit) override;
    std::vector<Order> getHeldOrders() override;
    bool hasRefundOf(std::int64_t orderId) override;
    OrderStanding standingOf(const Order& order) override;
    std::int64_t currentCustomerId(std::int64_t customerId) override;
    void deleteOrder(std::int64_t id) override;
    void markAsSynced(std::int64_t id, const QString& reference) override;

    // The conversions between the two pairs of records.
    static Order toDomain(const db::Order& row, std::vector<OrderItem> items);
    static OrderItem toDomain(const db::OrderItem& row);
    static db::OrdersCompanion toInsert(const Order& order);
    static db::OrderItemsCompanion toInsert(const OrderItem& item, std::int64_t orderId);

    // createOrder's write on any connection (the window's, or a worker's: OrderSaver), in one
    // transaction of that connection. The tables it wrote are announced on that connection.
    static std::int64_t writeOrder(const PosDatabase& database, db::SqliteConnection& connection,
                                   const Order& order, double customerDue,
                                   std::optional<std::int64_t> replacedTicket);

private:
    // Refuses (kv::Exception) a completed refund or edit that does not settle against what stands of
    // the order it names (inside the caller's transaction).
    static void settle(db::SqliteConnection& connection, const Order& order);
    // Removes a held ticket and its lines (inside the caller's transaction); any other order stays.
    static void removeHeldTicket(db::SqliteConnection& connection, std::int64_t id);

    std::shared_ptr<PosDatabase> db_;
};

}  // namespace kv
