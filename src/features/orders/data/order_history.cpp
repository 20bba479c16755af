/*
 * Each read is packed as a lambda that takes the worker's connection and calls the order_reads
 * function holding the SQL; db::readOnWorker gives back the task to await. The lambdas capture
 * their arguments by value and never `this`, because they may run after the call has returned.
 */
#include "features/orders/data/order_history.h"

#include <utility>

#include "features/orders/data/order_reads.h"

namespace kv {

// The lambda holds its own share of the database, so the caller may drop its pointer.
OrderHistory::OrderHistory(std::shared_ptr<PosDatabase> database)
    : worker_([database = std::move(database)] { return database->openWorkerConnection(); }) {}

QCoro::Task<std::vector<OrderSummary>> OrderHistory::latest(int limit) {
    return db::readOnWorker<std::vector<OrderSummary>>(
        worker_, [limit](db::SqliteConnection& c) { return order_reads::latestSummaries(c, limit); });
}

QCoro::Task<std::vector<OrderSummary>> OrderHistory::completedBetween(QDateTime start, QDateTime end) {
    // Moved into the lambda because this is no coroutine: its parameters end when it returns the
    // task.
    return db::readOnWorker<std::vector<OrderSummary>>(
        worker_, [start = std::move(start), end = std::move(end)](db::SqliteConnection& c) {
            return order_reads::summariesBetween(c, start, end);
        });
}

QCoro::Task<std::optional<Order>> OrderHistory::order(std::int64_t orderId) {
    return db::readOnWorker<std::optional<Order>>(
        worker_, [orderId](db::SqliteConnection& c) { return order_reads::orderById(c, orderId); });
}

QCoro::Task<std::vector<HistoryRow>> OrderHistory::page(HistoryQuery query) {
    // This read can also write: a search of three or more characters that the newest orders don't
    // fill creates the search index if it is absent.
    return db::readOnWorker<std::vector<HistoryRow>>(
        worker_,
        [query = std::move(query)](db::SqliteConnection& c) { return order_reads::historyPage(c, query); });
}

QCoro::Task<std::optional<OpenedOrder>> OrderHistory::open(std::int64_t orderId) {
    return db::readOnWorker<std::optional<OpenedOrder>>(
        worker_, [orderId](db::SqliteConnection& c) { return order_reads::openOrder(c, orderId); });
}

QCoro::Task<LatestOrders> OrderHistory::latestOrders(int limit) {
    // Orders and takings come from one transaction, so they agree.
    return db::readOnWorker<LatestOrders>(
        worker_, [limit](db::SqliteConnection& c) { return order_reads::latestWithTakings(c, limit); });
}

QCoro::Task<bool> OrderHistory::hasRefundOf(std::int64_t orderId) {
    return db::readOnWorker<bool>(
        worker_, [orderId](db::SqliteConnection& c) { return order_reads::hasRefundOf(c, orderId); });
}

}  // namespace kv
