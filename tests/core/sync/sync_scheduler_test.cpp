/*
 * Drives a SyncScheduler with scripted steps, a fake clock and a fake connectivity monitor, and
 * checks when its runs start, in which order their steps go and what they publish.
 * ScriptedSyncSteps logs a step before it can wait or fail, so a test sees how far a run got. The
 * fixture listens to the message stream and keeps messages as texts and run starts as
 * milliseconds. Connectivity is initialised before a run is expected; timed and reconnect runs
 * also need scheduler->start(), a direct trigger does not.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "../connectivity/fake_connectivity_monitor.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/offline/offline_queue_service.h"
#include "core/sync/sync_scheduler.h"
#include "fake_clock.h"
#include "gate.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;
using Kind = ConnectivityKind;

namespace {

// Steps that record the calls of a run, in order, and fail or wait as told.
class ScriptedSyncSteps final : public SyncSteps {
public:
    std::vector<std::string> calls;  // "push", "pull" (and "replay", added by the test's replay)
    // Null means the step succeeds. Otherwise the error is thrown after the gate opens, so the
    // call is already logged and a failing step still counts as having run.
    std::exception_ptr pullError, pushError;
    // Open unless a test closes them: with pullGate closed a run stops inside the pull until
    // release() is called.
    test::Gate pullGate, pushGate;
    AsyncMutex lock;

    AsyncMutex& runLock() override { return lock; }
    QCoro::Task<> pull() override {
        calls.push_back("pull");
        co_await pullGate.wait();
        if (pullError) std::rethrow_exception(pullError);
    }
    QCoro::Task<> push() override {
        calls.push_back("push");
        co_await pushGate.wait();
        if (pushError) std::rethrow_exception(pushError);
    }
};

QString messageText(const SyncMessage& m) {
    if (std::holds_alternative<SyncStarted>(m)) return "started";
    if (std::holds_alternative<SyncCompleted>(m)) return "completed";
    return "failed: " + std::get<SyncFailed>(m).message;
}

// Members initialise in the order they are declared: clock, monitor, connectivity and steps must
// stand before the scheduler built from them. Destruction goes the other way, so the subscription,
// declared last, ends before the lists its callback writes to.
class SyncSchedulerTest : public ::testing::Test {
protected:
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<test::FakeConnectivityMonitor> monitor =
        std::make_shared<test::FakeConnectivityMonitor>();
    std::shared_ptr<ConnectivityService> connectivity = std::make_shared<ConnectivityService>(monitor);
    std::shared_ptr<ScriptedSyncSteps> steps = std::make_shared<ScriptedSyncSteps>();
    std::exception_ptr replayError;
    std::shared_ptr<SyncScheduler> scheduler = std::make_shared<SyncScheduler>(
        steps, connectivity,
        [this]() -> QCoro::Task<> {
            steps->calls.push_back("replay");
            if (replayError) std::rethrow_exception(replayError);
            co_return;
        },
        clock);

    QDateTime startedAt = clock->now();
    std::vector<QString> messages;
    std::vector<qint64> runStarts;  // milliseconds after the test's start
    Subscription sub = scheduler->messageStream().listen([this](const SyncMessage& m) {
        messages.push_back(messageText(m));
        if (std::holds_alternative<SyncStarted>(m)) runStarts.push_back(startedAt.msecsTo(clock->now()));
    });

    void startOnline() {
        connectivity->initialize();
        scheduler->start();
    }

    void goOnline(bool online) {
        monitor->change(online ? ConnectivityKinds{Kind::Wifi} : ConnectivityKinds{Kind::None});
    }

    // Runs a trigger to its end (or to the point where it waits on a gate).
    void trigger() {
        // A QCoro task starts at once and goes on after its Task object is gone, so dropping the
        // result does not stop a run that waits on a gate.
        auto run = scheduler->triggerSync();
        (void)run;
    }
};

}  // namespace

// The interval is checked on both sides: at 599 s nothing was published, one second later the run
// has come. The second start at 1,200,000 ms shows that the interval repeats.
TEST_F(SyncSchedulerTest, FirstRunComesSixHundredSecondsAfterStartThenEverySixHundred) {
    startOnline();
    EXPECT_TRUE(steps->calls.empty()) << "no run at start";
    clock->advance(599s);
    EXPECT_TRUE(messages.empty());
    clock->advance(1s);
    EXPECT_EQ(messages, (std::vector<QString>{"started", "completed"}));
    EXPECT_EQ(steps->calls, (std::vector<std::string>{"push", "pull", "replay"}));
    clock->advance(600s);
    EXPECT_EQ(runStarts, (std::vector<qint64>{600'000, 1'200'000}));
}

TEST_F(SyncSchedulerTest, RunFollowsTheLastReturnOfTheConnectionByThreeSeconds) {
    struct Step {
        qint64 atMs;
        bool online;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<qint64> runs;
    };
    // A run is due 3000 ms after a return, and a new loss cancels it. In the flapping case the
    // return at 500 would give 3500, but the loss at 1000 drops it and the return at 1500 gives
    // 4500. Two returns far apart both run: 1000 + 3000 and 6000 + 3000.
    const std::vector<Case> cases = {
        {"lost and back", {{0, false}, {1000, true}}, {4000}},
        {"flapping within two seconds", {{0, false}, {500, true}, {1000, false}, {1500, true}}, {4500}},
        {"lost again before the delay", {{0, false}, {500, true}, {1000, false}}, {}},
        {"lost for good", {{0, false}}, {}},
        {"two returns far apart", {{0, false}, {1000, true}, {5000, false}, {6000, true}}, {4000, 9000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own clock, monitor and scheduler, so no timer or elapsed time carries
        // over. The subscription has to be renewed too, as the fixture's one listens to the first
        // scheduler.
        clock = std::make_shared<test::FakeClock>();
        monitor = std::make_shared<test::FakeConnectivityMonitor>();
        connectivity = std::make_shared<ConnectivityService>(monitor);
        scheduler = std::make_shared<SyncScheduler>(
            steps, connectivity, []() -> QCoro::Task<> { co_return; }, clock);
        startedAt = clock->now();
        runStarts.clear();
        sub = scheduler->messageStream().listen([this](const SyncMessage& m) {
            if (std::holds_alternative<SyncStarted>(m)) runStarts.push_back(startedAt.msecsTo(clock->now()));
        });
        startOnline();

        qint64 at = 0;
        for (const auto& step : c.steps) {
            // Step times count from the start of the case, while advance() takes a difference: for
            // the two returns far apart the moves are 0, 1000, 4000 and 1000.
            clock->advance(std::chrono::milliseconds(step.atMs - at));
            at = step.atMs;
            goOnline(step.online);
        }
        clock->advance(std::chrono::milliseconds(20'000 - at));
        EXPECT_EQ(runStarts, c.runs);
    }
}

TEST_F(SyncSchedulerTest, TerminalThatStartsOfflineWaitsForTheNextTickAfterTheConnectionReturns) {
    // Must be set before initialize(), so that the service starts out offline instead of seeing a
    // loss later.
    monitor->current = {Kind::None};
    connectivity->initialize();
    scheduler->start();

    clock->advance(600s);
    trigger();
    EXPECT_TRUE(messages.empty()) << "nothing runs, nothing is published while offline";
    EXPECT_TRUE(steps->calls.empty());

    goOnline(true);
    // Ten seconds cover the 3 s reconnect delay: a run due to the return would have shown by now.
    // The next regular tick is at 600 + 10 + 590 = 1200 s.
    clock->advance(10s);
    EXPECT_TRUE(runStarts.empty()) << "the scheduler had not seen the connection go";
    clock->advance(590s);
    EXPECT_EQ(runStarts, (std::vector<qint64>{1'200'000}));
}

TEST_F(SyncSchedulerTest, RunsNeverOverlap) {
    startOnline();
    steps->pullGate.close();
    clock->advance(600s);
    ASSERT_EQ(messages, (std::vector<QString>{"started"}));
    ASSERT_TRUE(scheduler->isBusy());

    // A reconnect run and a direct trigger while the run waits on the server: both skipped.
    goOnline(false);
    goOnline(true);
    clock->advance(3s);
    trigger();
    EXPECT_EQ(messages, (std::vector<QString>{"started"}));
    EXPECT_EQ(steps->calls, (std::vector<std::string>{"push", "pull"}));

    steps->pullGate.release();
    EXPECT_EQ(messages, (std::vector<QString>{"started", "completed"}));
    EXPECT_EQ(steps->calls, (std::vector<std::string>{"push", "pull", "replay"}));
    EXPECT_FALSE(scheduler->isBusy());

    trigger();
    EXPECT_EQ(messages.size(), 4u) << "the next trigger runs again";
}

// The sales made at this till go up before the catalogue comes down: a pull that hangs on the server
// (here held open) has not kept them waiting.
TEST_F(SyncSchedulerTest, ASlowPullNeverHoldsTheSalesBack) {
    connectivity->initialize();
    steps->pullGate.close();
    trigger();
    EXPECT_EQ(steps->calls, (std::vector<std::string>{"push", "pull"})) << "pushed before the pull began";
    EXPECT_TRUE(scheduler->isBusy());
    steps->pullGate.release();
    EXPECT_EQ(steps->calls, (std::vector<std::string>{"push", "pull", "replay"}));
    EXPECT_FALSE(scheduler->isBusy());
}

TEST_F(SyncSchedulerTest, EachStepRunsOnItsOwnAndTheFirstFailureIsReported) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::vector<std::string> calls;
        QString outcome;
    };
    const auto serverFailure = [](const char* m) { return std::make_exception_ptr(ServerFailure(m)); };
    const auto plain = [](const QString& m) { return std::make_exception_ptr(Exception(m)); };
    // A failed pull leaves the replay to run, a failed push holds it back. An ordinary replay
    // error does not change the outcome; a QueueFileError does. The int 42 is not derived from
    // std::exception, so it has no message to read and the text is "Unknown error".
    const std::vector<Case> cases = {
        {"all well", [] {}, {"push", "pull", "replay"}, "completed"},
        {"pull fails",
         [&] {
             steps->pullError = serverFailure("Invalid product 7 in the catalogue: \"sku\" must be a text");
         },
         {"push", "pull", "replay"},
         "failed: Invalid product 7 in the catalogue: \"sku\" must be a text"},
        {"push refused: the pull still runs, the replay waits",
         [&] { steps->pushError = plain("Auth Failed during Order Sync"); },
         {"push", "pull"},
         "failed: Auth Failed during Order Sync"},
        {"push and pull fail: the push's failure is told",
         [&] {
             steps->pushError = plain("Auth Failed during Order Sync");
             steps->pullError = serverFailure("Unable to reach server. Working offline.");
         },
         {"push", "pull"},
         "failed: Auth Failed during Order Sync"},
        {"replay fails",
         [&] { replayError = std::make_exception_ptr(std::runtime_error("queue file unreadable")); },
         {"push", "pull", "replay"},
         "completed"},
        {"pull throws what is no standard error",
         [&] { steps->pullError = std::make_exception_ptr(42); },
         {"push", "pull", "replay"},
         "failed: Unknown error"},
        {"push throws what is no standard error",
         [&] { steps->pushError = std::make_exception_ptr(42); },
         {"push", "pull"},
         "failed: Unknown error"},
        {"the queue file cannot follow the replay",
         [&] { replayError = std::make_exception_ptr(QueueFileError(1, "No space left on device")); },
         {"push", "pull", "replay"},
         "failed: The offline queue could not be saved (No space left on device); the replay stopped."},
    };
    connectivity->initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        steps->calls.clear();
        steps->pullError = steps->pushError = replayError = nullptr;
        messages.clear();
        c.setUp();

        trigger();

        EXPECT_EQ(steps->calls, c.calls);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], "started");
        // Only the beginning has to match, so a failure may carry more text after it; the next
        // check keeps the exception prefix out of the published message.
        EXPECT_TRUE(messages[1].startsWith(c.outcome)) << messages[1].toStdString();
        EXPECT_FALSE(messages[1].contains("Exception:")) << messages[1].toStdString();
        EXPECT_FALSE(scheduler->isBusy());
    }
}

TEST_F(SyncSchedulerTest, ARunWaitsForTheRunLockHeldByAnotherSync) {
    connectivity->initialize();
    test::Gate other;
    other.close();
    // The lock and gate come in as parameters because a coroutine keeps its parameters in its own
    // frame, while captures would die with this temporary lambda. The guard is let go when the
    // coroutine ends, after the gate opens.
    auto holder = [](AsyncMutex& lock, test::Gate& gate) -> QCoro::Task<> {
        auto guard = co_await lock.lock();
        co_await gate.wait();
    }(steps->lock, other);

    trigger();
    EXPECT_EQ(messages, (std::vector<QString>{"started"}));
    EXPECT_TRUE(steps->calls.empty()) << "nothing runs while another sync holds the lock";

    other.release();
    // Polls instead of checking at once, so the test does not depend on the waiting run being
    // resumed inside release().
    ASSERT_TRUE(test::spinUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(steps->calls, (std::vector<std::string>{"push", "pull", "replay"}));
    EXPECT_EQ(messages[1], "completed");
}
