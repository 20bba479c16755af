#include "features/orders/data/order_reads.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/database/table.h"
#include "core/database/text.h"
#include "features/database/order_tables.h"
#include "features/orders/data/order_repository_impl.h"

namespace kv::order_reads {

namespace {

// The lines of the orders `orders` selects, in one statement: its condition (and, for a limited
// read, its order and limit) as a subquery; each order's lines in the order they were written.
db::Query linesOf(const db::Query& orders) {
    std::string ids = "SELECT \"id\" FROM \"orders\"";
    if (!orders.where.empty()) ids += " WHERE " + orders.where;
    db::Query lines;
    lines.args = orders.args;
    if (orders.limit) {
        if (!orders.orderBy.empty()) ids += " ORDER BY " + orders.orderBy;
        ids += " LIMIT ?";
        lines.args.emplace_back(*orders.limit);
        if (orders.offset) {
            ids += " OFFSET ?";
            lines.args.emplace_back(*orders.offset);
        }
    }
    lines.where = "\"order_id\" IN (" + ids + ")";
    // By order, then as written: the order index gives them so, without a sort or a scan of all lines.
    lines.orderedBy("\"order_id\", \"id\"");
    return lines;
}

// The orders `query` selects, with their lines, both read in one transaction so that another
// connection's write between the two statements cannot split an order from its lines.
std::vector<Order> ordersWithItems(db::SqliteConnection& connection, const db::Query& query) {
    db::Transaction tx(connection);
    const std::vector<db::Order> rows = db::Table<db::Orders>(connection).select(query);
    std::unordered_map<std::int64_t, std::vector<OrderItem>> lines;
    if (!rows.empty()) {
        for (const auto& item : db::Table<db::OrderItems>(connection).select(linesOf(query)))
            lines[item.orderId].push_back(OrderRepositoryImpl::toDomain(item));
    }
    tx.commit();

    std::vector<Order> orders;
    orders.reserve(rows.size());
    for (const auto& row : rows) {
        auto it = lines.find(row.id);
        orders.push_back(OrderRepositoryImpl::toDomain(
            row, it == lines.end() ? std::vector<OrderItem>{} : std::move(it->second)));
    }
    return orders;
}

}  // namespace

std::vector<Order> pending(db::SqliteConnection& connection) {
    auto query = db::Query::filter("\"status\" = ?", Order::kPending);
    return ordersWithItems(connection, query.orderedBy("\"id\""));
}

std::vector<Order> held(db::SqliteConnection& connection) {
    auto query = db::Query::filter("\"status\" = ?", Order::kHeld);
    return ordersWithItems(connection, query.orderedBy("\"id\""));
}

std::vector<Order> latest(db::SqliteConnection& connection, int limit) {
    db::Query query;
    query.orderedBy("\"created_at\" DESC, \"id\" DESC").limitedTo(limit);
    return ordersWithItems(connection, query);
}

std::vector<Order> completedBetween(db::SqliteConnection& connection, const QDateTime& start,
                                    const QDateTime& end) {
    // Compared as stored, in whole seconds. The time comes first so that the time index serves it.
    auto query =
        db::Query::filter("\"created_at\" >= ? AND \"created_at\" <= ? AND \"status\" IN (?, ?)",
                          start.toSecsSinceEpoch(), end.toSecsSinceEpoch(), Order::kPending, Order::kSynced);
    return ordersWithItems(connection, query.orderedBy("\"created_at\" DESC, \"id\" DESC"));
}

bool hasRefundOf(db::SqliteConnection& connection, std::int64_t orderId) {
    static constexpr std::string_view sql =
        "SELECT 1 FROM \"orders\" WHERE \"refund_of\" = ? AND \"status\" IN (?, ?) LIMIT 1";
    const std::vector<db::SqlValue> args{orderId, std::int64_t{Order::kPending},
                                         std::int64_t{Order::kSynced}};
    bool found = false;
    connection.query(sql, args, [&](const auto&) { found = true; });
    return found;
}

}  // namespace kv::order_reads
