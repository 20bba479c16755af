#pragma once

#include <QDateTime>

#include <cstdint>
#include <vector>

#include "core/database/connection.h"
#include "features/records/order.h"

namespace kv::order_reads {

// The order store's reads on any connection to the terminal's database: the window's own (the order
// store) or a worker's (the order history). Each read costs two statements in one read transaction,
// the orders and then the lines of all of them at once (the orders' condition as a subquery),
// whatever the number of orders.

// Every order not yet sent (status 0), oldest first, with its lines.
std::vector<Order> pending(db::SqliteConnection& connection);
// Every held ticket (status 10), oldest first, with its lines.
std::vector<Order> held(db::SqliteConnection& connection);
// The newest `limit` orders of any status, newest first, with their lines (by the time index).
std::vector<Order> latest(db::SqliteConnection& connection, int limit);
// The completed sales (status 0 or 1) created between start and end, both included to the second,
// newest first, with their lines (by the time index).
std::vector<Order> completedBetween(db::SqliteConnection& connection, const QDateTime& start,
                                    const QDateTime& end);
// Whether a completed refund of the stored order `orderId` exists (by the "refund_of" index).
bool hasRefundOf(db::SqliteConnection& connection, std::int64_t orderId);

}  // namespace kv::order_reads
