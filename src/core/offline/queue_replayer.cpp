#include "core/offline/queue_replayer.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>

#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"

Q_LOGGING_CATEGORY(lcReplayer, "kortiva.offlinequeue.replayer")

namespace kv {

QueueReplayer::QueueReplayer(std::shared_ptr<OfflineQueueService> queue, std::shared_ptr<HttpClient> client,
                             std::shared_ptr<Clock> clock)
    : queue_(std::move(queue)), client_(std::move(client)), clock_(std::move(clock)) {}

void QueueReplayer::start() {
    if (started_) return;
    started_ = true;
    // The callbacks run on this object, which outlives neither subscription.
    answers_ = client_->answers().listen([this](const ServerAnswer&) { onAnswer(); });
    changes_ = queue_->changes().listen([this](std::size_t) { onChange(); });
    replays_ = queue_->replays().listen([this](const ReplayReport& report) { onReplay(report); });
    waiting_ = queue_->waitingCount();
    if (waiting_ > 0) {
        qCInfo(lcReplayer) << waiting_ << "queued writes wait from the last run; sending them now";
        dueOnAnswer_ = true;
        replaySoon();
    }
}

std::optional<std::chrono::milliseconds> QueueReplayer::nextTry() const {
    return planned_;
}

void QueueReplayer::onAnswer() {
    // The replay's own requests are answers too: it is already under way.
    if (!dueOnAnswer_ || queue_->isReplaying() || queue_->waitingCount() == 0) return;
    qCInfo(lcReplayer) << "the back office answers again; sending the queued writes";
    dueOnAnswer_ = false;
    replaySoon();
}

void QueueReplayer::onChange() {
    const std::size_t waiting = queue_->waitingCount();
    const bool grew = waiting > waiting_;
    waiting_ = waiting;
    // A replay's own changes are judged when it ends.
    if (queue_->isReplaying()) return;
    if (waiting == 0) {
        retry_.cancel();
        planned_.reset();
        delay_ = kFirstRetry;
        return;
    }
    if (grew) {
        // A write was queued because the server could not be reached (or one was sent again):
        // the server's next answer sends it, and the timer tries meanwhile.
        dueOnAnswer_ = true;
        if (!planned_) planRetry(true);
    }
}

void QueueReplayer::onReplay(const ReplayReport& report) {
    dueOnAnswer_ = report.unreachable;
    waiting_ = queue_->waitingCount();
    planRetry(!report.sent.empty() && !report.unreachable);
}

void QueueReplayer::planRetry(bool progress) {
    retry_.cancel();
    planned_.reset();
    if (queue_->waitingCount() == 0) {
        delay_ = kFirstRetry;
        return;
    }
    if (progress) delay_ = kFirstRetry;
    planned_ = delay_;
    std::weak_ptr<QueueReplayer> weak = weak_from_this();
    retry_ = clock_->singleShot(delay_, [weak] {
        if (const auto self = weak.lock()) {
            self->planned_.reset();
            self->replaySoon();
        }
    });
    delay_ = std::min<std::chrono::milliseconds>(delay_ * 2, kLongestRetry);
}

void QueueReplayer::replaySoon() {
    if (soon_) return;
    soon_ = true;
    std::weak_ptr<QueueReplayer> weak = weak_from_this();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak] {
            const auto self = weak.lock();
            if (!self) return;
            self->soon_ = false;
            auto replay = self->replayNow();  // nobody waits for it; it ends on its own
            (void)replay;
        },
        Qt::QueuedConnection);
}

QCoro::Task<int> QueueReplayer::replayNow() {
    const auto self = keepAlive();
    const auto queue = queue_;
    int sent = 0;
    bool failed = false;
    try {
        sent = co_await queue->processQueue();
    } catch (const std::exception& e) {
        qCWarning(lcReplayer).noquote() << "the queued writes could not be sent:" << errorText(e);
        failed = true;
    }
    // A replay that ended normally planned the next try when it reported; one that stopped did not.
    if (failed) planRetry(false);
    co_return sent;
}

RefusedWrites RefusedWrites::ofApplication() {
    return sl().isRegistered<QueueReplayer>() ? of(sl().get<QueueReplayer>()) : RefusedWrites{};
}

RefusedWrites RefusedWrites::of(std::shared_ptr<QueueReplayer> replayer) {
    return RefusedWrites{
        .sendAgain =
            [replayer](const QString& opId) {
                if (!replayer->queue()->sendAgain(opId)) return false;
                replayer->replaySoon();
                return true;
            },
        .discard = [replayer](const QString& opId) { return replayer->queue()->cancel(opId); },
    };
}

}  // namespace kv
