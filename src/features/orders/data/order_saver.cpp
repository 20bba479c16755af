#include "features/orders/data/order_saver.h"

#include <string>
#include <utility>

#include "features/orders/data/order_repository_impl.h"

namespace kv {

OrderSaver::OrderSaver(std::shared_ptr<PosDatabase> database, int lockWaitMs)
    : db_(std::move(database)),
      worker_(std::make_shared<db::DatabaseWorker>([db = db_] { return db->openWorkerConnection(); })),
      lockWaitMs_(lockWaitMs) {}

OrderSaver::~OrderSaver() = default;

QCoro::Task<std::int64_t> OrderSaver::createOrder(Order order, double customerDue,
                                                  std::optional<std::int64_t> replacedTicket) {
    // Kept by this coroutine, not through `this`: the saver may go while a save waits.
    const std::shared_ptr<PosDatabase> db = db_;
    const std::shared_ptr<db::DatabaseWorker> worker = worker_;
    const bool owes = customerDue != 0;
    auto write = [db, order = std::move(order), customerDue, replacedTicket,
                  wait = "PRAGMA busy_timeout = " +
                         std::to_string(lockWaitMs_)](db::SqliteConnection& connection) {
        connection.executeScript(wait);
        return OrderRepositoryImpl::writeOrder(*db, connection, order, customerDue, replacedTicket);
    };
    // Named before the co_await: g++ 12 destroys a temporary made inside a co_await expression twice.
    auto saving = db::readOnWorker<std::int64_t>(*worker, std::move(write));
    const std::int64_t id = co_await std::move(saving);
    db::TableSet written{"orders", "order_items"};
    if (owes) written.insert("customers");
    db->announce(written);
    co_return id;
}

}  // namespace kv
