#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <variant>

#include <qcoro/qcorotask.h>

#include "core/connectivity/connectivity_service.h"
#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "features/pos/domain/repositories/sync_repository.h"
#include "platform/secure_store.h"

namespace kv {

// --- Messages of a scheduled run ------------------------------------------------------------

struct SyncStarted {
    bool operator==(const SyncStarted&) const = default;
};

struct SyncCompleted {
    bool operator==(const SyncCompleted&) const = default;
};

struct SyncFailed {
    QString message;
    bool operator==(const SyncFailed&) const = default;
};

using SyncMessage = std::variant<SyncStarted, SyncCompleted, SyncFailed>;

// --- Scheduler ------------------------------------------------------------------------------

// The background sync: every 600 seconds from start(), and 3 seconds after the connection comes
// back (after the last return when it flaps). A run pulls the catalogue (everything when the last
// full pull is more than a day old, else the changes since the last pull), pushes the pending
// sales, then replays the offline write queue.
//
// One scheduled run at a time and none while offline: a trigger during a run, or while offline,
// does nothing. A run also holds the sync repository's run lock, so it never interleaves with the
// selling screen's own sync; it waits for that one to end.
//
// A failed pull does not keep the sales at this till from reaching the server: the push and the
// replay still run, and the run reports the pull's failure. A push that the server refuses
// (authorisation) or cannot take (unreachable) ends the run before the replay. Failures of the
// replay are left to the queue, which keeps what it could not send.
class SyncScheduler : public std::enable_shared_from_this<SyncScheduler> {
public:
    static constexpr std::chrono::seconds kInterval{600};
    static constexpr std::chrono::seconds kReconnectDelay{3};
    // A catalogue whose last full pull is older than this is replaced whole.
    static constexpr qint64 kStaleAfterSeconds = 86'400;

    // Replays the offline write queue.
    using QueueReplay = std::function<QCoro::Task<>()>;
    // The application's queue: OfflineQueueService::processQueue of the instance in the service
    // locator, looked up at each run.
    static QueueReplay offlineQueueReplay();

    SyncScheduler(std::shared_ptr<SyncRepository> repository,
                  std::shared_ptr<ConnectivityService> connectivity, std::shared_ptr<SecureStore> store,
                  QueueReplay replayQueue = offlineQueueReplay(),
                  std::shared_ptr<Clock> clock = systemClock());
    SyncScheduler(const SyncScheduler&) = delete;
    SyncScheduler& operator=(const SyncScheduler&) = delete;

    // Subscribes to connectivity changes and starts the periodic timer. No run happens now: the
    // first comes 600 seconds later, or 3 seconds after the connection returns. Later calls do
    // nothing.
    void start();

    // Runs one sync unless one is under way or the terminal is offline; completes when the run (or
    // the decision to skip it) is done. Never throws: a failure is reported as SyncFailed.
    QCoro::Task<> triggerSync();

    // Started, then completed or failed, for every run (skipped triggers publish nothing).
    Broadcast<SyncMessage>& messageStream() { return messages_; }

    bool isBusy() const { return busy_; }

    // Whether the catalogue needs a full pull: no readable "sync_last_full_at", or one more than a
    // day old. Throws when the store cannot be read.
    bool isCatalogStale() const;

private:
    void launchRun();
    void onConnectivity(bool online);

    std::shared_ptr<SyncRepository> repository_;
    std::shared_ptr<ConnectivityService> connectivity_;
    std::shared_ptr<SecureStore> store_;
    QueueReplay replayQueue_;
    std::shared_ptr<Clock> clock_;

    bool started_ = false;
    bool busy_ = false;
    bool wasOffline_ = false;
    TimerHandle periodic_;
    TimerHandle reconnect_;
    Subscription connectivitySubscription_;
    Broadcast<SyncMessage> messages_;
};

}  // namespace kv
