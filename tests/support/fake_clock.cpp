/*
 * Keeps timers in a map ordered by due time and runs their callbacks inside advance(), on the
 * caller's stack. One-shot and periodic timers share add(), whose handle takes the entry out of
 * the queue again. Each round looks up the first entry afresh, so a callback may add or cancel
 * timers.
 */
#include "fake_clock.h"

#include <algorithm>

namespace kv::test {

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) {}

TimerHandle FakeClock::add(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                           std::function<void()> fn) {
    auto timer = std::make_shared<Timer>(Timer{std::move(fn), interval});
    // The running number breaks ties: timers due in the same millisecond fire in the order they
    // were queued.
    timers_->emplace(std::make_pair(now_.toMSecsSinceEpoch() + delay.count(), seq_++), timer);
    // Weak pointers make a late cancel harmless once the clock or the timer is gone.
    std::weak_ptr<Queue> weak = timers_;
    std::weak_ptr<Timer> weakTimer = timer;
    return TimerHandle([weak, weakTimer] {
        auto queue = weak.lock();
        auto t = weakTimer.lock();
        if (!queue || !t) return;
        std::erase_if(*queue, [&](const auto& entry) { return entry.second == t; });
    });
}

TimerHandle FakeClock::singleShot(std::chrono::milliseconds delay, std::function<void()> fn) {
    return add(delay, std::chrono::milliseconds(0), std::move(fn));
}

TimerHandle FakeClock::periodic(std::chrono::milliseconds interval, std::function<void()> fn) {
    return add(interval, interval, std::move(fn));
}

void FakeClock::advance(std::chrono::milliseconds by) {
    const qint64 end = now_.toMSecsSinceEpoch() + by.count();
    // With a 10 ms periodic timer, advancing by 25 ms fires at 10 and 20 and leaves the next at
    // 30.
    while (!timers_->empty() && timers_->begin()->first.first <= end) {
        auto it = timers_->begin();
        const qint64 due = it->first.first;
        auto timer = it->second;
        timers_->erase(it);
        machineMs_ += std::max<qint64>(0, due - now_.toMSecsSinceEpoch());
        now_ = QDateTime::fromMSecsSinceEpoch(due, now_.timeSpec() == Qt::UTC ? Qt::UTC : Qt::LocalTime);
        // Queued again before the callback runs, so that a callback can cancel its own periodic
        // timer.
        if (timer->interval.count() > 0) {
            timers_->emplace(std::make_pair(due + timer->interval.count(), seq_++), timer);
        }
        timer->fn();
    }
    machineMs_ += end - now_.toMSecsSinceEpoch();
    now_ = QDateTime::fromMSecsSinceEpoch(end, now_.timeSpec() == Qt::UTC ? Qt::UTC : Qt::LocalTime);
}

}  // namespace kv::test
