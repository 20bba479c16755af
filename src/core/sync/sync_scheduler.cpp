#include "core/sync/sync_scheduler.h"

#include <QLoggingCategory>

#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/offline/offline_queue_service.h"

Q_LOGGING_CATEGORY(lcSyncScheduler, "kortiva.sync.scheduler")

namespace kv {

namespace {

// Whatever a step throws ends the step with a message: the run always reports its end.
QString messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return userMessage(e);
    } catch (...) {
        return friendlyErrorMessage(std::current_exception());
    }
}

}  // namespace

SyncScheduler::QueueReplay SyncScheduler::offlineQueueReplay() {
    return []() -> QCoro::Task<> {
        // A lookup that fails is an error of this step like any other: the run goes on without it.
        co_await sl().get<OfflineQueueService>()->processQueue();
    };
}

SyncScheduler::SyncScheduler(std::shared_ptr<SyncSteps> steps,
                             std::shared_ptr<ConnectivityService> connectivity, QueueReplay replayQueue,
                             std::shared_ptr<Clock> clock)
    : steps_(std::move(steps)),
      connectivity_(std::move(connectivity)),
      replayQueue_(std::move(replayQueue)),
      clock_(std::move(clock)) {}

void SyncScheduler::start() {
    if (started_) return;
    started_ = true;
    connectivitySubscription_ =
        connectivity_->statusStream().listen([this](bool online) { onConnectivity(online); });
    periodic_ = clock_->periodic(kInterval, [this] { launchRun(); });
}

void SyncScheduler::onConnectivity(bool online) {
    if (online && wasOffline_) {
        // Replacing the handle cancels a reconnect run still waiting: one run follows the last return.
        reconnect_ = clock_->singleShot(kReconnectDelay, [this] { launchRun(); });
    }
    wasOffline_ = !online;
}

void SyncScheduler::launchRun() {
    // Nobody awaits a timer's run; the task finishes on its own.
    auto run = triggerSync();
    (void)run;
}

QCoro::Task<> SyncScheduler::triggerSync() {
    // Tested and set with no wait in between, so two scheduled runs never overlap.
    if (busy_ || !connectivity_->isOnline()) co_return;
    const auto self = keepAlive();
    busy_ = true;
    struct BusyReset {
        bool& busy;
        ~BusyReset() { busy = false; }
    } busyReset{busy_};

    messages_.emit(SyncStarted{});
    const auto guard = co_await steps_->runLock().lock();

    // The sales made here go up first, each step on its own: a pull that fails or takes long never
    // holds them back.
    std::optional<QString> failure;
    bool pushed = false;
    try {
        co_await steps_->push();
        pushed = true;
    } catch (...) {
        failure = messageOf(std::current_exception());
        qCWarning(lcSyncScheduler).noquote() << "push failed:" << *failure;
    }

    try {
        co_await steps_->pull();
    } catch (...) {
        const QString message = messageOf(std::current_exception());
        qCWarning(lcSyncScheduler).noquote() << "pull failed:" << message;
        if (!failure) failure = message;
    }

    if (pushed && replayQueue_) {
        try {
            co_await replayQueue_();
        } catch (const QueueFileError& e) {
            // Writes the server took may be sent again after a restart, and the rest wait: the
            // run failed, and says why.
            qCWarning(lcSyncScheduler).noquote() << "offline queue replay stopped:" << errorText(e);
            if (!failure) failure = userMessage(e);
        } catch (const std::exception& e) {
            qCWarning(lcSyncScheduler).noquote() << "offline queue replay failed:" << errorText(e);
        } catch (...) {
            qCWarning(lcSyncScheduler) << "offline queue replay failed";
        }
    }

    if (failure) {
        messages_.emit(SyncFailed{*failure});
    } else {
        messages_.emit(SyncCompleted{});
    }
}

}  // namespace kv
