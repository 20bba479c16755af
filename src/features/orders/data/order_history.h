#pragma once

#include <QDateTime>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/database/database_worker.h"
#include "features/database/pos_database.h"
#include "features/orders/domain/order_history_rows.h"
#include "features/records/order.h"

namespace kv {

// The order history's reads, whose cost grows with the number of orders: they run on a worker
// connection of their own to the terminal's database, so the window's thread goes on with its event
// loop meanwhile, and their results come back to the coroutine that awaits them, in the order they
// were asked for (order_reads.h). The lists give the history's rows without their lines; an order's
// lines are read when it is opened.
//
// Closing the history (or destroying it) fails the reads still under way with an error of kind
// Cancelled; nothing touches the history after it has gone.
class OrderHistory {
public:
    explicit OrderHistory(std::shared_ptr<PosDatabase> database);

    // The newest `limit` completed sales and refunds, newest first.
    QCoro::Task<std::vector<OrderSummary>> latest(int limit);
    // The completed sales and refunds created between start and end, both included to the second,
    // newest first.
    QCoro::Task<std::vector<OrderSummary>> completedBetween(QDateTime start, QDateTime end);
    // The stored order `orderId` with its lines; none when it is not stored (any more).
    QCoro::Task<std::optional<Order>> order(std::int64_t orderId);
    // A page of the order history's list (order_reads::historyPage).
    QCoro::Task<std::vector<HistoryRow>> page(HistoryQuery query);
    // The stored order `orderId` with its lines and its customer; none when it is not stored (any more).
    QCoro::Task<std::optional<OpenedOrder>> open(std::int64_t orderId);
    // The newest `limit` orders of any status, newest first, with their lines and what the completed
    // ones added to the takings.
    QCoro::Task<LatestOrders> latestOrders(int limit);
    // Whether a completed refund of the stored order `orderId` exists.
    QCoro::Task<bool> hasRefundOf(std::int64_t orderId);

    void close() { worker_.close(); }

private:
    db::DatabaseWorker worker_;
};

}  // namespace kv
