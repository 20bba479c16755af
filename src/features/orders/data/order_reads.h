#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/database/connection.h"
#include "features/orders/domain/order_history_rows.h"
#include "features/orders/domain/order_standing.h"
#include "features/records/order.h"

namespace kv::order_reads {

// The order store's reads on any connection to the terminal's database: the window's own (the order
// store) or a worker's (the order history). A read of orders with their lines costs two statements in
// one read transaction, the orders and then the lines of all of them at once (the orders' condition as
// a subquery), whatever the number of orders; the history's rows are one statement.

// Every order not yet sent (status 0), oldest first, with its lines.
std::vector<Order> pending(db::SqliteConnection& connection);
// Every held ticket (status 10), oldest first, with its lines.
std::vector<Order> held(db::SqliteConnection& connection);
// The newest `limit` orders of any status, newest first, with their lines (by the time index).
std::vector<Order> latest(db::SqliteConnection& connection, int limit);
// The same orders with what the completed ones added to the takings (db::takingsSql), in one read
// transaction.
LatestOrders latestWithTakings(db::SqliteConnection& connection, int limit);
// The order history's rows: completed sales and refunds (status 0 or 1) without their lines, each
// with its customer's name, its cashier, whether a completed refund of it is stored and its number of
// lines; one statement by the time index, newest first (then by id).
// The newest `limit` of them.
std::vector<OrderSummary> latestSummaries(db::SqliteConnection& connection, int limit);
// Those created between start and end, both included to the second.
std::vector<OrderSummary> summariesBetween(db::SqliteConnection& connection, const QDateTime& start,
                                           const QDateTime& end);
// The order history's list: completed sales, refunds and held tickets (status 0, 1 or 10) with the
// names of their first three lines, newest first (then by id), in one statement by the time index:
// the `limit` after the cursor, of those the search text finds among all stored orders when it is
// not empty (matchesHistorySearch says which): from the newest few thousand after the cursor when
// they hold a page of them, else through the search index (ensureSearchIndex), and for a text of
// one or two characters by reading every order once.
std::vector<HistoryRow> historyPage(db::SqliteConnection& connection, const HistoryQuery& query);
// The order history's search index: every order's number (its reference, or "#" and its local id
// without one) and payment method in a full-text table of trigrams ("order_search", folding case as
// the search does), its rows by order id, kept by triggers at every write of an order on any
// connection; the orders by customer and by total. Made and filled from the stored orders in one
// transaction the first time (historyPage makes it when a search needs it: on the history's worker,
// a second or so at 100,000 orders, once), then only kept.
void ensureSearchIndex(db::SqliteConnection& connection);
// The stored order `orderId` with its lines and its customer's name and balance, in one read
// transaction; none when there is no such order.
std::optional<OpenedOrder> openOrder(db::SqliteConnection& connection, std::int64_t orderId);

// The stored order `orderId` of any status, with its lines (by id and the lines' order index); none
// when there is no such order.
std::optional<Order> orderById(db::SqliteConnection& connection, std::int64_t orderId);

// The lines of the completed sales (status 0 or 1) created between start and end, both included to
// the second, by order id, each order's lines as written: one statement, the orders found by the time
// index and their lines by the lines' order index (the orders of one shift, when its report shows or
// prints them with their lines).
std::unordered_map<std::int64_t, std::vector<OrderItem>> completedLinesBetween(
    db::SqliteConnection& connection, const QDateTime& start, const QDateTime& end);

// What stands of the stored order `order` (its local id and its lines): what its completed refunds
// gave back, line by line and in all, and the completed edit that replaced it; in one read
// transaction by the "refund_of" and "edit_of" indexes. An order without an id has nothing settled.
OrderStanding standingOf(db::SqliteConnection& connection, const Order& order);

// Whether a completed refund of the stored order `orderId` exists (by the "refund_of" index).
bool hasRefundOf(db::SqliteConnection& connection, std::int64_t orderId);

}  // namespace kv::order_reads
