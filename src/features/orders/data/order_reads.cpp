#include "features/orders/data/order_reads.h"

#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/database/table.h"
#include "core/database/text.h"
#include "core/money/money.h"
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

// The history's rows of the completed orders that `tail` (more of the condition, the order, a limit)
// selects, in one statement. The rows come newest first from the time index without a sort: the
// status is only checked on the rows it gives ("+o.status": else SQLite would take the status index
// and sort every row of the two statuses). The customer is a primary-key lookup, the refund flag one
// entry of the "refund_of" index, the line count a count on the lines' order index; the cashier comes
// out of the stored payment details in SQL, and a stored text that is not JSON gives none rather than
// failing the read.
// The columns of a history row, in the order readSummary reads them; `more` is added after them.
std::string summaryColumns(std::string_view more) {
    std::string sql =
        "SELECT o.\"id\", o.\"uuid\", o.\"reference\", o.\"created_at\", o.\"total\", o.\"status\", "
        "o.\"payment_method\", o.\"customer_id\", c.\"name\", "
        "CASE WHEN json_valid(o.\"payment_details\") THEN o.\"payment_details\" ->> '$.cashier' END, "
        "o.\"refund_of\", "
        "EXISTS (SELECT 1 FROM \"orders\" r WHERE r.\"refund_of\" = o.\"id\" AND r.\"status\" IN (?, ?)), "
        "(SELECT count(*) FROM \"order_items\" i WHERE i.\"order_id\" = o.\"id\")";
    sql.append(more);
    sql.append(" FROM \"orders\" o LEFT JOIN \"customers\" c ON c.\"id\" = o.\"customer_id\" ");
    return sql;
}

OrderSummary readSummary(const db::RowReader& r) {
    OrderSummary row;
    row.id = r.int64(0);
    row.uuid = db::fromDb(r.text(1));
    if (!r.isNull(2)) row.reference = db::fromDb(r.text(2));
    row.createdAt = QDateTime::fromSecsSinceEpoch(r.int64(3));
    row.total = Money::fromDouble(r.real(4));
    row.status = static_cast<int>(r.int64(5));
    row.paymentMethod = db::fromDb(r.text(6));
    if (!r.isNull(7)) row.customerId = r.int64(7);
    if (!r.isNull(8)) row.customerName = db::fromDb(r.text(8));
    if (!r.isNull(9)) row.cashier = db::fromDb(r.text(9));
    if (!r.isNull(10)) row.refundOf = r.int64(10);
    row.refunded = r.int64(11) != 0;
    row.lineCount = static_cast<int>(r.int64(12));
    return row;
}

// The history's rows of the completed orders that `tail` (more of the condition, the order, a limit)
// selects, in one statement. The rows come newest first from the time index without a sort: the
// status is only checked on the rows it gives ("+o.status": else SQLite would take the status index
// and sort every row of the two statuses). The customer is a primary-key lookup, the refund flag one
// entry of the "refund_of" index, the line count a count on the lines' order index; the cashier comes
// out of the stored payment details in SQL, and a stored text that is not JSON gives none rather than
// failing the read.
std::vector<OrderSummary> summaries(db::SqliteConnection& connection, std::string_view tail,
                                    std::vector<db::SqlValue> args) {
    std::vector<db::SqlValue> all{std::int64_t{Order::kPending}, std::int64_t{Order::kSynced},
                                  std::int64_t{Order::kPending}, std::int64_t{Order::kSynced}};
    all.insert(all.end(), std::make_move_iterator(args.begin()), std::make_move_iterator(args.end()));
    std::string sql = summaryColumns("");
    sql.append("WHERE +o.\"status\" IN (?, ?)");
    sql.append(tail);

    std::vector<OrderSummary> rows;
    connection.query(sql, all, [&](const db::RowReader& r) { rows.push_back(readSummary(r)); });
    return rows;
}

}  // namespace

std::vector<OrderSummary> latestSummaries(db::SqliteConnection& connection, int limit) {
    return summaries(connection, " ORDER BY o.\"created_at\" DESC, o.\"id\" DESC LIMIT ?",
                     {std::int64_t{limit}});
}

std::vector<HistoryRow> historyPage(db::SqliteConnection& connection, const HistoryQuery& query) {
    // The names of the first three lines, by the lines' order index, joined by a unit separator.
    std::string sql = summaryColumns(
        ", (SELECT group_concat(n, char(31)) FROM (SELECT i.\"product_name\" AS n FROM \"order_items\" i "
        "WHERE i.\"order_id\" = o.\"id\" ORDER BY i.\"id\" LIMIT 3))");
    sql += "WHERE +o.\"status\" IN (?, ?, ?)";
    std::vector<db::SqlValue> args{std::int64_t{Order::kPending}, std::int64_t{Order::kSynced},
                                   std::int64_t{Order::kPending}, std::int64_t{Order::kSynced},
                                   std::int64_t{Order::kHeld}};
    if (query.after) {
        // Older than the last row shown, by the time index.
        sql += " AND (o.\"created_at\", o.\"id\") < (?, ?)";
        args.emplace_back(query.after->createdAt.toSecsSinceEpoch());
        args.emplace_back(query.after->id);
    }
    if (!query.search.isEmpty()) {
        // The same test as matchesHistorySearch: the number ("#" and the local id without a
        // reference), the customer's name, the payment method, or the amount. The customers whose
        // name holds the text are found once, not per order. Values are bound, never written into
        // the statement.
        const std::string needle = query.search.toLower().toStdString();
        sql +=
            " AND (instr(lower(coalesce(nullif(o.\"reference\", ''), '#' || o.\"id\")), ?) > 0"
            " OR o.\"customer_id\" IN (SELECT \"id\" FROM \"customers\" WHERE instr(lower(\"name\"), ?) > 0)"
            " OR instr(lower(o.\"payment_method\"), ?) > 0";
        args.emplace_back(needle);
        args.emplace_back(needle);
        args.emplace_back(needle);
        if (const auto amount = searchedAmount(query.search)) {
            sql += " OR abs(o.\"total\" - ?) < 0.005";
            args.emplace_back(*amount);
        }
        sql += ")";
    }
    sql += " ORDER BY o.\"created_at\" DESC, o.\"id\" DESC LIMIT ?";
    args.emplace_back(std::int64_t{query.limit});

    std::vector<HistoryRow> rows;
    connection.query(sql, args, [&](const db::RowReader& r) {
        HistoryRow row{.order = readSummary(r), .firstNames = {}};
        if (!r.isNull(13)) {
            const QString names = db::fromDb(r.text(13));
            for (const QString& name : names.split(QChar(31))) row.firstNames.push_back(name);
        }
        rows.push_back(std::move(row));
    });
    return rows;
}

std::optional<OpenedOrder> openOrder(db::SqliteConnection& connection, std::int64_t orderId) {
    db::Transaction tx(connection);
    std::optional<Order> order = orderById(connection, orderId);
    if (!order) return std::nullopt;
    OpenedOrder opened{.order = std::move(*order), .customerName = {}, .customerBalance = {}};
    if (opened.order.customerId) {
        static constexpr std::string_view sql =
            "SELECT \"name\", \"balance\" FROM \"customers\" WHERE \"id\" = ?";
        const std::vector<db::SqlValue> args{*opened.order.customerId};
        connection.query(sql, args, [&](const db::RowReader& r) {
            opened.customerName = db::fromDb(r.text(0));
            opened.customerBalance = r.real(1);
        });
    }
    tx.commit();
    return opened;
}

std::vector<OrderSummary> summariesBetween(db::SqliteConnection& connection, const QDateTime& start,
                                           const QDateTime& end) {
    // Compared as stored, in whole seconds.
    return summaries(connection,
                     " AND o.\"created_at\" >= ? AND o.\"created_at\" <= ?"
                     " ORDER BY o.\"created_at\" DESC, o.\"id\" DESC",
                     {start.toSecsSinceEpoch(), end.toSecsSinceEpoch()});
}

std::optional<Order> orderById(db::SqliteConnection& connection, std::int64_t orderId) {
    std::vector<Order> found = ordersWithItems(connection, db::Query::filter("\"id\" = ?", orderId));
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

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

std::unordered_map<std::int64_t, std::vector<OrderItem>> completedLinesBetween(
    db::SqliteConnection& connection, const QDateTime& start, const QDateTime& end) {
    // Compared as stored, in whole seconds. "+status": the time index finds the orders, the status is
    // checked on the rows it gives.
    const auto orders =
        db::Query::filter("\"created_at\" >= ? AND \"created_at\" <= ? AND +\"status\" IN (?, ?)",
                          start.toSecsSinceEpoch(), end.toSecsSinceEpoch(), Order::kPending, Order::kSynced);
    std::unordered_map<std::int64_t, std::vector<OrderItem>> lines;
    for (const auto& item : db::Table<db::OrderItems>(connection).select(linesOf(orders)))
        lines[item.orderId].push_back(OrderRepositoryImpl::toDomain(item));
    return lines;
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
