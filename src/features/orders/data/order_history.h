#pragma once

#include <QDateTime>

#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/database/database_worker.h"
#include "features/database/pos_database.h"
#include "features/records/order.h"

namespace kv {

// The order history's reads, whose cost grows with the number of orders: they run on a worker
// connection of their own to the terminal's database, so the window's thread goes on with its event
// loop meanwhile, and their results come back to the coroutine that awaits them. The reads are those
// of the order store (order_reads.h), in the order they were asked for.
//
// Closing the history (or destroying it) fails the reads still under way with an error of kind
// Cancelled; nothing touches the history after it has gone.
class OrderHistory {
public:
    explicit OrderHistory(std::shared_ptr<PosDatabase> database);

    // The newest `limit` orders of any status, newest first, with their lines.
    QCoro::Task<std::vector<Order>> latest(int limit);
    // The completed sales created between start and end, both included to the second, newest first.
    QCoro::Task<std::vector<Order>> completedBetween(QDateTime start, QDateTime end);
    // Whether a completed refund of the stored order `orderId` exists.
    QCoro::Task<bool> hasRefundOf(std::int64_t orderId);

    void close() { worker_.close(); }

private:
    db::DatabaseWorker worker_;
};

}  // namespace kv
