/*
 * Supplies wall time, machine time and timers on Qt. Both kinds of timer go through one start(),
 * and the handle it returns stops the timer. nowToTheSecond() stands apart, with a cache for each
 * thread.
 */
#include "core/time/clock.h"

#include <QPointer>
#include <QTimer>

namespace kv {
namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    MachineTime machineTime() const override { return readMachineClock(); }

    TimerHandle singleShot(std::chrono::milliseconds delay, std::function<void()> fn) override {
        return start(delay, std::move(fn), true);
    }

    TimerHandle periodic(std::chrono::milliseconds interval, std::function<void()> fn) override {
        return start(interval, std::move(fn), false);
    }

private:
    static TimerHandle start(std::chrono::milliseconds delay, std::function<void()> fn, bool once) {
        auto* timer = new QTimer();
        timer->setSingleShot(once);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, once, fn = std::move(fn)] {
            // deleteLater() waits for the event loop, so the timer and this closure outlive fn().
            if (once) timer->deleteLater();
            fn();
        });
        timer->start(delay);
        // Goes null once a single shot has deleted itself, so a late cancel does nothing.
        QPointer<QTimer> guard(timer);
        return TimerHandle([guard] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        });
    }
};

}  // namespace

std::shared_ptr<Clock> systemClock() {
    static auto clock = std::make_shared<SystemClock>();
    return clock;
}

QDateTime nowToTheSecond() {
    thread_local qint64 readAt = 0;
    thread_local QDateTime read;
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    // A clock set back also forces a reading: with readAt 5000 and msecs 4000, the old time would
    // otherwise stay until 6000.
    if (!read.isValid() || msecs < readAt || msecs - readAt >= 1000) {
        read = QDateTime::fromMSecsSinceEpoch(msecs);
        readAt = msecs;
    }
    return read;
}

}  // namespace kv
