#pragma once

#include <memory>

#include "core/network/http_client.h"
#include "core/state/keep_alive.h"
#include "core/time/clock.h"
#include "features/database/pos_database.h"
#include "features/device/domain/device_repository.h"
#include "features/orders/domain/order_repository.h"
#include "features/records/order.h"
#include "features/sync/data/order_dto.h"
#include "features/sync/domain/sync_repository.h"
#include "platform/secure_store.h"

namespace kv {

// The catalogue pull and the order push against the back office.
//
// Pull: GET "/api/v1/sync/catalog/pull", with `since` for a delta pull. A full pull replaces the
// catalogue (wipe and import in one transaction, so a failed import leaves the old catalogue); a
// delta pull adds and replaces what changed, products or not. The bookmark is the time taken just
// before the request, so a change the server makes while a pull is under way is picked up by the
// next one; it moves only once the reply is written.
//
// Push: every pending order on its own POST "/api/v1/sync/orders/push", started in the order given
// with several under way at once (a refund waits for the answer about the sale it refunds); an
// order acknowledged by an entry that names its uuid (or, in the older reply shape, the one entry
// of the list, naming none) with a reference that is not empty is marked sent with that reference.
// When this terminal cannot write that down, the push stops with an error that says so: the server
// has the sale, and the order goes up again later.
//
// The repository lives in a std::shared_ptr: a pull or a push under way keeps it alive until it ends
// (see keep_alive.h).
class SyncRepositoryImpl final : public SyncRepository, public KeepAlive<SyncRepositoryImpl> {
public:
    static constexpr auto kPullPath = "/api/v1/sync/catalog/pull";
    static constexpr auto kPushPath = "/api/v1/sync/orders/push";

    SyncRepositoryImpl(std::shared_ptr<PosDatabase> database, std::shared_ptr<DeviceRepository> device,
                       std::shared_ptr<OrderRepository> orders, std::shared_ptr<HttpClient> client,
                       std::shared_ptr<SecureStore> store, std::shared_ptr<Clock> clock = systemClock());

    QCoro::Task<> syncCatalog(CatalogPullOptions options = {}) override;
    QCoro::Task<> syncOrders() override;
    Json getSettings() override;
    std::optional<QDateTime> getLastDeltaSyncTime() override;
    AsyncMutex& runLock() override { return runLock_; }

    // Texts of the push's two stopping errors.
    static const QString& authFailedMessage();  // "Auth Failed during Order Sync"

private:
    QCoro::Task<> pullCatalog(CatalogPullOptions options);
    struct PushRun;
    // Requests of one push under way at once (the HTTP client keeps as many connections to a server).
    static constexpr int kPushesInFlight = 6;
    // Acknowledged orders recorded in one write, at most this many at once.
    static constexpr std::size_t kAcknowledgementsPerWrite = 64;
    // The order as it goes up in this run: a customer made at this till by the server's id once the
    // run has it, else by name and phone.
    static OrderDto sentForm(const Order& order, const PushRun& run);
    // Pushes one order in its sent form; an acknowledged one joins the run's acknowledgements to
    // record, with the server's id of a customer it sent by name.
    QCoro::Task<> pushOrder(const Order& order, OrderDto sent, const Headers& headers, PushRun& run);
    // Marks the run's acknowledged orders sent and records the server's ids of the till's customers
    // they brought, in one transaction; a failure stops the run.
    void recordAcknowledgements(PushRun& run);
    // Pushes one order of a run; never throws: an error that stops the push is kept in the run.
    QCoro::Task<> pushInRun(const Order& order, OrderDto sent, const Headers& headers, PushRun& run);
    // The entry of "synced_orders" that acknowledges the order with this uuid: the one that names
    // it, or, in the older reply shape, a list of one entry that names no order. In a list of
    // several, an entry that names no order, or another order, acknowledges nothing here. Nullptr
    // when none does.
    static const Json* acknowledgementOf(const Json& synced, const QString& uuid);
    void recordSync(const QDateTime& startedAt, bool full);

    std::shared_ptr<PosDatabase> database_;
    std::shared_ptr<DeviceRepository> device_;
    std::shared_ptr<OrderRepository> orders_;
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<SecureStore> store_;
    std::shared_ptr<Clock> clock_;
    AsyncMutex runLock_;
};

}  // namespace kv
