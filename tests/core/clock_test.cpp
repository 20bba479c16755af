/*
 * Tests timers and coroutine sleeps on a fake clock, where time passes through advance() and due
 * times can be checked to the millisecond, then one sleep on the system clock in real time.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "core/time/clock.h"
#include "fake_clock.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

TEST(FakeClockTest, TimersFireInDueOrderWithNowAtTheirDueTime) {
    test::FakeClock clock;
    const auto start = clock.now();
    std::vector<std::pair<std::string, qint64>> fired;
    auto a = clock.singleShot(300ms, [&] { fired.emplace_back("a", start.msecsTo(clock.now())); });
    auto b = clock.periodic(100ms, [&] { fired.emplace_back("b", start.msecsTo(clock.now())); });
    auto c = clock.singleShot(150ms, [&] { fired.emplace_back("c", start.msecsTo(clock.now())); });
    c.cancel();
    clock.advance(350ms);
    // At 300 ms both timers are due and a, created first, comes first; b's next tick, at 400, lies
    // beyond the advance.
    std::vector<std::pair<std::string, qint64>> expected{{"b", 100}, {"b", 200}, {"a", 300}, {"b", 300}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(start.msecsTo(clock.now()), 350);
}

TEST(FakeClockTest, DroppedHandleCancelsItsTimer) {
    test::FakeClock clock;
    int calls = 0;
    {
        // The handle dies with this block, before time moves; a surviving timer would tick ten
        // times in the 100 ms.
        auto handle = clock.periodic(10ms, [&] { ++calls; });
    }
    clock.advance(100ms);
    EXPECT_EQ(calls, 0);
}

QCoro::Task<int> waitThenAnswer(Clock& clock) {
    co_await clock.sleep(3s);
    co_return 42;
}

TEST(ClockTest, CoroutineSleepsOnTheInjectedClock) {
    test::FakeClock clock;
    auto task = waitThenAnswer(clock);
    EXPECT_FALSE(task.isReady());
    clock.advance(2999ms);
    EXPECT_FALSE(task.isReady());
    clock.advance(1ms);
    EXPECT_TRUE(task.isReady());
}

TEST(ClockTest, SystemClockSleepsForReal) {
    auto clock = systemClock();
    const auto before = QDateTime::currentMSecsSinceEpoch();
    // Taking the clock as a parameter keeps a shared_ptr in the coroutine frame across the
    // suspension.
    auto sleeper = [](std::shared_ptr<Clock> c) -> QCoro::Task<int> {
        co_await c->sleep(30ms);
        co_return 1;
    };
    EXPECT_EQ(test::await(sleeper(clock)), 1);
    // Allows 5 ms less than the sleep, as wall-clock readings are whole milliseconds and timers
    // can be coarse.
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch() - before, 25);
}

}  // namespace
