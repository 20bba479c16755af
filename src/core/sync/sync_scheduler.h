#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <variant>

#include <qcoro/qcorotask.h>

#include "core/connectivity/connectivity_service.h"
#include "core/state/broadcast.h"
#include "core/state/keep_alive.h"
#include "core/sync/sync_steps.h"
#include "core/time/clock.h"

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
// back (after the last return when it flaps). A run pushes (the sync feature: the pending
// sales), pulls (the catalogue), then replays the offline write queue; the push and the pull are the
// SyncSteps a feature gives it.
//
// One scheduled run at a time and none while offline: a trigger during a run, or while offline,
// does nothing. A run also holds the steps' run lock, so it never interleaves with another sync of
// the same data (the selling screen's own sync); it waits for that one to end.
//
// Each step runs on its own, and the sales made at this till go first: a pull that fails or takes
// long never holds them back. A failed push does not stop the pull; a push that the server refuses
// (authorisation) or cannot take (unreachable) does stop the replay, which waits for the next run.
// The run reports the first failure (the push's before the pull's). Failures of the replay are left
// to the queue, which keeps what it could not send.
//
// The scheduler lives in a std::shared_ptr; a run under way keeps it alive to its end.
class SyncScheduler : public KeepAlive<SyncScheduler> {
public:
    static constexpr std::chrono::seconds kInterval{600};
    static constexpr std::chrono::seconds kReconnectDelay{3};

    // Replays the offline write queue.
    using QueueReplay = std::function<QCoro::Task<>()>;
    // The application's queue: OfflineQueueService::processQueue of the instance in the service
    // locator, looked up at each run.
    static QueueReplay offlineQueueReplay();

    SyncScheduler(std::shared_ptr<SyncSteps> steps, std::shared_ptr<ConnectivityService> connectivity,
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

private:
    void launchRun();
    void onConnectivity(bool online);

    std::shared_ptr<SyncSteps> steps_;
    std::shared_ptr<ConnectivityService> connectivity_;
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
