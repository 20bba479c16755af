#include "features/orders/data/order_repository_impl.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/database/text.h"

namespace kv {

namespace {

// Ids per line query: well below SQLite's bound on the number of parameters of one statement.
constexpr std::size_t kIdsPerStatement = 500;

}  // namespace

OrderRepositoryImpl::OrderRepositoryImpl(std::shared_ptr<PosDatabase> database) : db_(std::move(database)) {}

Order OrderRepositoryImpl::toDomain(const db::Order& row, std::vector<OrderItem> items) {
    return Order{
        .id = row.id,
        .uuid = db::fromDb(row.uuid),
        .reference = db::fromDb(row.reference),
        .total = row.total,
        .taxTotal = row.taxTotal,
        .subtotal = row.subtotal,
        .status = static_cast<int>(row.status),
        .createdAt = row.createdAt,
        .items = std::move(items),
        .customerId = row.customerId,
        .paymentMethod = db::fromDb(row.paymentMethod),
        .paymentDetails = row.paymentDetails,
    };
}

OrderItem OrderRepositoryImpl::toDomain(const db::OrderItem& row) {
    return OrderItem{
        .id = row.id,
        .productId = row.productId,
        .variantId = row.variantId,
        .productName = db::fromDb(row.productName),
        .quantity = row.quantity,
        .price = row.price,
        .tax = row.tax,
        .discount = row.discount,
    };
}

db::OrdersCompanion OrderRepositoryImpl::toInsert(const Order& order) {
    auto row = db::OrdersCompanion::insert(db::toDb(order.uuid), order.total, order.taxTotal, order.subtotal);
    row.reference = db::toDb(order.reference);
    row.customerId = order.customerId;
    row.paymentMethod = db::toDb(order.paymentMethod);
    row.paymentDetails = order.paymentDetails;
    row.status = std::int64_t{order.status};
    row.createdAt = order.createdAt;
    return row;
}

db::OrderItemsCompanion OrderRepositoryImpl::toInsert(const OrderItem& item, std::int64_t orderId) {
    auto row = db::OrderItemsCompanion::insert(orderId, item.productId, db::toDb(item.productName),
                                               item.quantity, item.price, item.tax);
    row.variantId = item.variantId;
    row.discount = item.discount;
    return row;
}

std::int64_t OrderRepositoryImpl::createOrder(const Order& order, double customerDue) {
    if (customerDue != 0 && !order.customerId) {
        throw std::invalid_argument("An amount due needs a customer to owe it");
    }
    std::int64_t orderId = 0;
    db_->transaction([&] {
        orderId = db_->orders().insert(toInsert(order));
        for (const auto& item : order.items) db_->orderItems().insert(toInsert(item, orderId));
        if (customerDue != 0) {
            // Added to the stored balance, not to one read earlier: two sales for the same customer
            // both count, whatever the caller last saw.
            const std::vector<db::SqlValue> args{customerDue, *order.customerId};
            const auto changed = db_->connection().execute(
                "UPDATE \"customers\" SET \"balance\" = \"balance\" + ? WHERE \"id\" = ?", args);
            // The order would say the customer owes (or is owed) an amount kept nowhere: nothing is
            // written.
            if (changed == 0)
                throw std::invalid_argument("Customer " + std::to_string(*order.customerId) +
                                            " is not stored");
            db_->announce({"customers"});
        }
    });
    return orderId;
}

std::vector<Order> OrderRepositoryImpl::withItems(const std::vector<db::Order>& rows) const {
    if (rows.empty()) return {};
    std::vector<std::int64_t> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) ids.push_back(row.id);

    std::unordered_map<std::int64_t, std::vector<OrderItem>> lines;
    for (std::size_t from = 0; from < ids.size(); from += kIdsPerStatement) {
        const std::vector<std::int64_t> chunk(
            ids.begin() + static_cast<std::ptrdiff_t>(from),
            ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), from + kIdsPerStatement)));
        auto query = db::inList("order_id", chunk);
        query.orderedBy("\"id\"");  // the order in which the lines were written
        for (const auto& item : db_->orderItems().select(query))
            lines[item.orderId].push_back(toDomain(item));
    }

    std::vector<Order> orders;
    orders.reserve(rows.size());
    for (const auto& row : rows) {
        auto it = lines.find(row.id);
        orders.push_back(toDomain(row, it == lines.end() ? std::vector<OrderItem>{} : std::move(it->second)));
    }
    return orders;
}

std::vector<Order> OrderRepositoryImpl::getPendingOrders() {
    auto query = db::Query::filter("\"status\" = ?", Order::kPending);
    return withItems(db_->orders().select(query.orderedBy("\"id\"")));
}

std::vector<Order> OrderRepositoryImpl::getOrders(int limit) {
    db::Query query;
    query.orderedBy("\"created_at\" DESC, \"id\" DESC").limitedTo(limit);
    return withItems(db_->orders().select(query));
}

std::vector<Order> OrderRepositoryImpl::getHeldOrders() {
    auto query = db::Query::filter("\"status\" = ?", Order::kHeld);
    return withItems(db_->orders().select(query.orderedBy("\"id\"")));
}

std::vector<Order> OrderRepositoryImpl::getOrdersByDateRange(const QDateTime& start, const QDateTime& end) {
    // Compared as stored, in whole seconds.
    auto query =
        db::Query::filter("\"created_at\" >= ? AND \"created_at\" <= ? AND \"status\" IN (?, ?)",
                          start.toSecsSinceEpoch(), end.toSecsSinceEpoch(), Order::kPending, Order::kSynced);
    return withItems(db_->orders().select(query.orderedBy("\"created_at\" DESC, \"id\" DESC")));
}

bool OrderRepositoryImpl::hasRefundOf(std::int64_t orderId) {
    // The details are a JSON text; a text that does not read as JSON is skipped, not an error.
    static constexpr std::string_view sql =
        "SELECT 1 FROM \"orders\" WHERE \"status\" IN (?, ?) AND \"payment_details\" LIKE '%refund%' "
        "AND CASE WHEN json_valid(\"payment_details\") THEN "
        "json_extract(\"payment_details\", '$.mode') = 'refund' AND "
        "json_extract(\"payment_details\", '$.original_order_id') = ? ELSE 0 END LIMIT 1";
    const std::vector<db::SqlValue> args{std::int64_t{Order::kPending}, std::int64_t{Order::kSynced},
                                         orderId};
    bool found = false;
    db_->connection().query(sql, args, [&](const auto&) { found = true; });
    return found;
}

void OrderRepositoryImpl::deleteOrder(std::int64_t id) {
    db_->transaction([&] {
        db_->orders().remove(db::Query::filter("\"id\" = ?", id));
        db_->orderItems().remove(db::Query::filter("\"order_id\" = ?", id));
    });
}

void OrderRepositoryImpl::markAsSynced(std::int64_t id, const QString& reference) {
    db::OrdersCompanion change;
    change.reference = std::optional(db::toDb(reference));
    change.status = std::int64_t{Order::kSynced};
    db_->orders().update(change, db::Query::filter("\"id\" = ?", id));
}

}  // namespace kv
