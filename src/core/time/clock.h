#pragma once

#include <QDateTime>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

#include "core/state/broadcast.h"
#include "platform/machine_clock.h"

namespace kv {

// A reading of the machine's own clock (see MachineClockReading): what measures a wait that a change
// of the wall clock must neither stretch nor cut short.
using MachineTime = MachineClockReading;

using TimerHandle = Subscription;  // cancels the timer when destroyed

// The one source of "now" and of timers. Production code uses systemClock(); tests pass a clock they
// move forward by hand, so timers, bookmarks and reports can be checked at fixed instants.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;

    // The machine's own clock, which setting the wall clock does not move.
    virtual MachineTime machineTime() const = 0;

    // Calls fn once, `delay` from now.
    [[nodiscard]] virtual TimerHandle singleShot(std::chrono::milliseconds delay,
                                                 std::function<void()> fn) = 0;

    // Calls fn every `interval`, first one interval from now.
    [[nodiscard]] virtual TimerHandle periodic(std::chrono::milliseconds interval,
                                               std::function<void()> fn) = 0;

    // Awaitable pause: `co_await clock.sleep(3s);`
    auto sleep(std::chrono::milliseconds delay) {
        struct Awaiter {
            Clock& clock;
            std::chrono::milliseconds delay;
            TimerHandle timer;
            bool await_ready() const noexcept { return delay.count() < 0; }
            void await_suspend(std::coroutine_handle<> handle) {
                timer = clock.singleShot(delay, [handle] { handle.resume(); });
            }
            void await_resume() noexcept {}
        };
        return Awaiter{*this, delay, {}};
    }
};

// The wall clock with Qt timers on the current thread's event loop.
std::shared_ptr<Clock> systemClock();

// The wall clock's local time as the calling thread read it last, read again once a second has
// passed: for judging every row of a long list against "now" (an overdue mark in each cell a table
// paints), where reading the local time for each row costs more than the judging.
QDateTime nowToTheSecond();

}  // namespace kv
