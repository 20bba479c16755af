#include "features/orders/data/order_reads.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/database/table.h"
#include "core/database/text.h"
#include "features/database/order_tables.h"
#include "features/orders/data/order_repository_impl.h"

namespace kv::order_reads {

namespace {

// Ids per line query: well below SQLite's bound on the number of parameters of one statement.
constexpr std::size_t kIdsPerStatement = 500;

// The rows as records, each with its lines, in the order of `rows`.
std::vector<Order> withItems(db::SqliteConnection& connection, const std::vector<db::Order>& rows) {
    if (rows.empty()) return {};
    std::vector<std::int64_t> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) ids.push_back(row.id);

    const db::Table<db::OrderItems> orderItems(connection);
    std::unordered_map<std::int64_t, std::vector<OrderItem>> lines;
    for (std::size_t from = 0; from < ids.size(); from += kIdsPerStatement) {
        const std::vector<std::int64_t> chunk(
            ids.begin() + static_cast<std::ptrdiff_t>(from),
            ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), from + kIdsPerStatement)));
        auto query = db::inList("order_id", chunk);
        query.orderedBy("\"id\"");  // the order in which the lines were written
        for (const auto& item : orderItems.select(query))
            lines[item.orderId].push_back(OrderRepositoryImpl::toDomain(item));
    }

    std::vector<Order> orders;
    orders.reserve(rows.size());
    for (const auto& row : rows) {
        auto it = lines.find(row.id);
        orders.push_back(OrderRepositoryImpl::toDomain(
            row, it == lines.end() ? std::vector<OrderItem>{} : std::move(it->second)));
    }
    return orders;
}

// The orders `query` selects, with their lines, both read in one transaction so that another
// connection's write between the two statements cannot split an order from its lines.
std::vector<Order> ordersWithItems(db::SqliteConnection& connection, const db::Query& query) {
    db::Transaction tx(connection);
    auto orders = withItems(connection, db::Table<db::Orders>(connection).select(query));
    tx.commit();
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
