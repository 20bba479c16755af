#pragma once

#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/state/broadcast.h"
#include "core/state/keep_alive.h"
#include "core/time/clock.h"

namespace kv {

class HttpClient;
class OfflineQueueService;
struct ReplayReport;

// Says when the offline queue is sent: whenever the back office answers again, not only at the
// scheduled sync (whose replay, every 600 s, left a write made while the back office was down
// waiting for minutes with the network up all along, or for ever after a restart).
//
// - At start, when writes wait: a terminal restarted before the scheduled sync sends them at once.
// - When the back office answers a call of this terminal with success (a list, a pull, a sign-in,
//   anything) while the queue's last try could not reach it, or no try was made since a write was
//   queued: the writes follow at once.
// - When asked (replayNow, replaySoon): the selling screen's sync, a user signing in, "send again".
// - While writes wait, on a timer: the first try 5 s after a write was queued (or after a try that
//   left writes behind), then twice as long after each try that sent nothing, up to 60 s; a try
//   that sends everything, or leaves only writes the server refused (they wait for the user), ends
//   the timer.
// The queue itself allows one replay at a time (the scheduled sync's included), so these never send
// a write twice.
//
// The replayer lives in a std::shared_ptr; a replay under way keeps it alive to its end.
class QueueReplayer : public KeepAlive<QueueReplayer> {
public:
    static constexpr std::chrono::seconds kFirstRetry{5};
    static constexpr std::chrono::seconds kLongestRetry{60};

    QueueReplayer(std::shared_ptr<OfflineQueueService> queue, std::shared_ptr<HttpClient> client,
                  std::shared_ptr<Clock> clock = systemClock());
    QueueReplayer(const QueueReplayer&) = delete;
    QueueReplayer& operator=(const QueueReplayer&) = delete;

    // Listens to the server's answers and to the queue, and replays at once when writes wait.
    // Later calls do nothing.
    void start();

    // Replays now, or once the replay under way has ended; gives the number of writes the server
    // took. Never throws: a queue file that cannot follow is logged, and the timer tries again.
    QCoro::Task<int> replayNow();
    // The same from the event loop, not waited for; several asked at once make one replay.
    void replaySoon();

    const std::shared_ptr<OfflineQueueService>& queue() const { return queue_; }
    // The delay of the timer's next try, when one is due.
    std::optional<std::chrono::milliseconds> nextTry() const;

private:
    void onAnswer();
    void onChange();
    void onReplay(const ReplayReport& report);
    // Sets the timer for the next try while writes wait; `progress`: the last try sent something.
    void planRetry(bool progress);

    std::shared_ptr<OfflineQueueService> queue_;
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<Clock> clock_;

    bool started_ = false;
    bool soon_ = false;         // a replay is on its way from the event loop
    bool dueOnAnswer_ = false;  // the next answer of the server replays the queue
    std::size_t waiting_ = 0;   // the writes waiting at the last change
    std::chrono::milliseconds delay_ = kFirstRetry;
    std::optional<std::chrono::milliseconds> planned_;
    TimerHandle retry_;
    Subscription answers_, changes_, replays_;
};

// What a screen does with a write the server refused (QueuedMark::refusedOp): send it again as it
// stands, at once (the server's state has changed since), or discard it on purpose. Each gives false
// when the write is no longer in the queue (or is being sent right now); a queue file that cannot
// be written throws FileWriteError and nothing changes. Empty functions: the screen offers neither.
struct RefusedWrites {
    std::function<bool(const QString& opId)> sendAgain;
    std::function<bool(const QString& opId)> discard;

    // Over the replayer's queue; sending again replays soon.
    static RefusedWrites of(std::shared_ptr<QueueReplayer> replayer);
    // Over the application's replayer, when one is registered; else none is offered.
    static RefusedWrites ofApplication();
};

}  // namespace kv
