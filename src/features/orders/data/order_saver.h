#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/database/database_worker.h"
#include "features/database/pos_database.h"
#include "features/records/order.h"

namespace kv {

// Saves the till's orders on a connection and a thread of their own, so that the window's thread
// never waits for the database's write lock: a catalogue pull may hold it for seconds at a large
// catalogue, and a sale saved meanwhile then waits there, not on the window's thread, for as long
// as `lockWaitMs` (well past any hold of the pull), instead of failing after the window
// connection's few seconds. The write is OrderRepository::createOrder's (OrderRepositoryImpl::
// writeOrder), all or nothing; once it is committed the tables it wrote are announced on the
// window's connection, so the watched lists read it.
class OrderSaver {
public:
    static constexpr int kLockWaitMs = 120'000;

    explicit OrderSaver(std::shared_ptr<PosDatabase> database, int lockWaitMs = kLockWaitMs);
    ~OrderSaver();
    OrderSaver(const OrderSaver&) = delete;
    OrderSaver& operator=(const OrderSaver&) = delete;

    // See OrderRepository::createOrder. Awaited on the window's thread; its errors (the database's,
    // a due without a customer, a customer not stored) arrive there.
    QCoro::Task<std::int64_t> createOrder(Order order, double customerDue,
                                          std::optional<std::int64_t> replacedTicket);

private:
    std::shared_ptr<PosDatabase> db_;
    // Shared with the saves under way, which finish on it even when the saver goes meanwhile.
    std::shared_ptr<db::DatabaseWorker> worker_;
    int lockWaitMs_;
};

}  // namespace kv
