/*
 * Drives a small state machine with timed events on a fake clock and compares what it publishes,
 * and when, with exact expected lists. Each event type carries a policy, a lane or both, and its
 * handler publishes a start, waits on the clock and tries to publish an end. A timeline schedules
 * the arrivals, then moves the clock, which fires both arrivals and handler waits. Later tests
 * cover closing, long queues and a machine whose last outside owner has gone while work still
 * waits.
 */
#include <gtest/gtest.h>

#include "core/state/bloc.h"
#include "fake_clock.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

// A job of `policy` in its own lane: it publishes "start" when its handler begins and "done" when
// it ends, `takes` later on the fake clock (at once when `takes` is negative).
template <EventPolicy P>
struct Job {
    static constexpr EventPolicy policy = P;
    int id;
    std::chrono::milliseconds takes;
};
using ConcurrentJob = Job<EventPolicy::Concurrent>;
using SequentialJob = Job<EventPolicy::Sequential>;
using DroppableJob = Job<EventPolicy::Droppable>;
using RestartableJob = Job<EventPolicy::Restartable>;

// Two kinds sharing a lane, like the PIN checks and the logout: checks run side by side, a leave
// ends the turn of every check still running.
struct SessionLane;
// Names no policy of its own, unlike the other events here; the shared-lane timings below expect
// checks to overlap.
struct Check {
    using Lane = SessionLane;
    int id;
    std::chrono::milliseconds takes;
};
struct Leave {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
    using Lane = SessionLane;
    int id;
    std::chrono::milliseconds takes;
};

// A job that fails once it has waited.
struct Crash {
    static constexpr EventPolicy policy = EventPolicy::Sequential;
    using Lane = SequentialJob;  // shares the sequential jobs' lane
    int id;
    std::chrono::milliseconds takes;
};

using JobEvent =
    std::variant<ConcurrentJob, SequentialJob, DroppableJob, RestartableJob, Check, Leave, Crash>;

struct JobState {
    int id = 0;
    QString step;
    // Lets a test compare a whole state, id and step together, in one EXPECT_EQ.
    bool operator==(const JobState&) const = default;
};

class JobBloc : public Bloc<JobBloc, JobEvent, JobState> {
public:
    explicit JobBloc(std::shared_ptr<test::FakeClock> clock) : Bloc(JobState{}), clock_(std::move(clock)) {}

    // Filled in the order the waits end, which need not be the order of ids or arrivals.
    std::vector<bool> doneAfterWait;  // what each handler saw from emit.isDone() after its wait

    // The coroutine keeps only a reference to `job` and reads its id again after the wait, so the
    // event must outlive the whole handler, not just its first step.
    template <class E>
    QCoro::Task<> on(const E& job, Emit emit) {
        emit({job.id, "start"});
        // A negative `takes` skips the co_await, so the handler runs to its end without
        // suspending; zero still goes through the clock.
        if (job.takes.count() >= 0) co_await clock_->sleep(job.takes);
        // Recorded before the throw and the last emit, so a crashing job or one whose turn is over
        // leaves an entry too.
        doneAfterWait.push_back(emit.isDone());
        if constexpr (std::is_same_v<E, Crash>) throw std::runtime_error("crash");
        // Called even when the turn is over; the tests rely on such an emit publishing nothing.
        emit({job.id, "done"});
    }

private:
    std::shared_ptr<test::FakeClock> clock_;
};

// Events arriving at given times; what the machine published, as "<step> <id> @<ms>".
struct Timeline {
    // Members initialise in declaration order: the machine needs the clock, and the listener uses
    // the clock, the start time and the list. The listener captures `this`, so a timeline must
    // stay where it was built.
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<JobBloc> bloc = std::make_shared<JobBloc>(clock);
    QDateTime start = clock->now();
    std::vector<QString> published;
    std::vector<TimerHandle> arrivals;
    Subscription sub = bloc->listen([this](const JobState& s) {
        published.push_back(
            QStringLiteral("%1 %2 @%3").arg(s.step).arg(s.id).arg(start.msecsTo(clock->now())));
    });

    // `when` counts from the clock's present time, so arrivals are scheduled before the clock is
    // moved.
    void at(std::chrono::milliseconds when, JobEvent event) {
        arrivals.push_back(clock->singleShot(when, [this, event] { bloc->add(event); }));
    }
    // Moves the clock on by `until` from where it stands, not to that moment, and returns
    // everything published since construction, including before earlier advances.
    std::vector<QString> run(std::chrono::milliseconds until) {
        clock->advance(until);
        return published;
    }
};

using Arrival = std::pair<std::chrono::milliseconds, JobEvent>;

TEST(EventPolicyTest, EachPolicyOnATableOfEventTimings) {
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        std::vector<QString> expected;
    };
    // In the second case job 2 arrives at 20 but waits for job 1 to end at 100, then takes 30 and
    // ends at 130; job 3, there since 30, runs from 130 to 140.
    const std::vector<Case> cases = {
        {"concurrent: the second starts while the first waits, and ends first",
         {{0ms, ConcurrentJob{1, 100ms}}, {20ms, ConcurrentJob{2, 30ms}}},
         {"start 1 @0", "start 2 @20", "done 2 @50", "done 1 @100"}},
        {"sequential: one after another, in the order they came",
         {{0ms, SequentialJob{1, 100ms}}, {20ms, SequentialJob{2, 30ms}}, {30ms, SequentialJob{3, 10ms}}},
         {"start 1 @0", "done 1 @100", "start 2 @100", "done 2 @130", "start 3 @130", "done 3 @140"}},
        {"sequential: one that comes when the lane is idle starts at once",
         {{0ms, SequentialJob{1, 10ms}}, {50ms, SequentialJob{2, 10ms}}},
         {"start 1 @0", "done 1 @10", "start 2 @50", "done 2 @60"}},
        {"droppable: what comes while one runs is dropped; later ones run",
         {{0ms, DroppableJob{1, 100ms}}, {20ms, DroppableJob{2, 30ms}}, {120ms, DroppableJob{3, 10ms}}},
         {"start 1 @0", "done 1 @100", "start 3 @120", "done 3 @130"}},
        {"restartable: the latest starts at once and only it finishes publishing",
         {{0ms, RestartableJob{1, 100ms}}, {20ms, RestartableJob{2, 100ms}}, {40ms, RestartableJob{3, 30ms}}},
         {"start 1 @0", "start 2 @20", "start 3 @40", "done 3 @70"}},
        {"policies look only at their own lane",
         {{0ms, SequentialJob{1, 100ms}},
          {10ms, DroppableJob{2, 100ms}},
          {20ms, RestartableJob{3, 50ms}},
          {30ms, ConcurrentJob{4, 10ms}},
          {40ms, SequentialJob{5, 10ms}}},
         {"start 1 @0", "start 2 @10", "start 3 @20", "start 4 @30", "done 4 @40", "done 3 @70",
          "done 1 @100", "start 5 @100", "done 2 @110", "done 5 @110"}},
        {"shared lane: checks run side by side until a leave ends their turn",
         {{0ms, Check{1, 100ms}}, {10ms, Check{2, 30ms}}, {20ms, Check{3, 100ms}}, {60ms, Leave{4, 20ms}}},
         {"start 1 @0", "start 2 @10", "start 3 @20", "done 2 @40", "start 4 @60", "done 4 @80"}},
        {"shared lane: a check after the leave runs normally",
         {{0ms, Check{1, 100ms}}, {10ms, Leave{2, 50ms}}, {20ms, Check{3, 10ms}}},
         {"start 1 @0", "start 2 @10", "start 3 @20", "done 3 @30", "done 2 @60"}},
        {"a sequential handler that fails still lets the next one run",
         {{0ms, Crash{1, 50ms}}, {10ms, SequentialJob{2, 10ms}}},
         {"start 1 @0", "start 2 @50", "done 2 @60"}},
    };
    for (const auto& c : cases) {
        // A fresh timeline per case gives each one empty lanes and a clock reading of 0 in its
        // output.
        Timeline t;
        for (const auto& [when, event] : c.arrivals) t.at(when, event);
        EXPECT_EQ(t.run(1s), c.expected) << c.name;
        EXPECT_FALSE(t.bloc->isHandling<SequentialJob>()) << c.name;
    }
}

TEST(EventPolicyTest, AHandlerWhoseTurnIsOverSeesItAfterItsWait) {
    Timeline t;
    t.at(0ms, RestartableJob{1, 100ms});
    t.at(10ms, RestartableJob{2, 100ms});
    t.run(1s);
    // Restarting does not cut the first job's wait short: it wakes at 100 and sees its turn over,
    // then the second wakes at 110 with its turn intact.
    EXPECT_EQ(t.bloc->doneAfterWait, (std::vector<bool>{true, false}));

    Timeline closed;
    closed.at(0ms, ConcurrentJob{1, 100ms});
    // Brings the job into its wait, so that closing meets a running handler.
    closed.clock->advance(10ms);
    closed.bloc->close();
    closed.run(1s);
    EXPECT_EQ(closed.bloc->doneAfterWait, (std::vector<bool>{true})) << "closing ends every turn";
}

TEST(EventPolicyTest, WhileOneRunsTheMachineSaysSoPerEventType) {
    Timeline t;
    t.at(0ms, DroppableJob{1, 100ms});
    t.clock->advance(50ms);
    EXPECT_TRUE(t.bloc->isHandling<DroppableJob>());
    EXPECT_FALSE(t.bloc->isHandling<ConcurrentJob>());
    // Reaches exactly 100 ms, the moment the wait ends, so a timer due at the end of an advance
    // must fire within it.
    t.clock->advance(50ms);
    EXPECT_FALSE(t.bloc->isHandling<DroppableJob>());
}

TEST(EventPolicyTest, CloseDropsWhatWaitsInALane) {
    Timeline t;
    t.at(0ms, SequentialJob{1, 100ms});
    t.at(10ms, SequentialJob{2, 10ms});
    t.clock->advance(50ms);
    t.bloc->close();
    // Job 1 still wakes at 100, but its turn ended at 50, so no "done 1" appears.
    EXPECT_EQ(t.run(1s), (std::vector<QString>{"start 1 @0"}));
    EXPECT_EQ(t.bloc->doneAfterWait.size(), 1u) << "the waiting job never started";
}

TEST(EventPolicyTest, ALongQueueOfQuickHandlersRunsInOrderWithoutNesting) {
    // Each job ends without waiting, so each one ends inside the start of the one before; the lane
    // starts them from one loop rather than from within one another.
    constexpr int kJobs = 100'000;
    Timeline t;
    // Holds the lane for 10 ms so that all the quick jobs pile up behind it.
    t.bloc->add(SequentialJob{0, 10ms});
    for (int i = 1; i <= kJobs; ++i) t.bloc->add(SequentialJob{i, -1ms});
    t.run(10ms);
    ASSERT_EQ(t.published.size(), 2u * (kJobs + 1));
    EXPECT_EQ(t.published.back(), QStringLiteral("done %1 @10").arg(kJobs));
    // Start and done of one job are adjacent, so job i starts at index 2 * i; a stride of 997
    // samples the list.
    for (int i = 0; i <= kJobs; i += 997) {
        ASSERT_EQ(t.published[2 * i], QStringLiteral("start %1 @%2").arg(i).arg(i == 0 ? 0 : 10)) << i;
    }
}

TEST(EventPolicyTest, WaitingEventsRunAfterTheLastOwnerLetGo) {
    // Built without a timeline, which would itself own the machine and keep it alive.
    auto clock = std::make_shared<test::FakeClock>();
    std::weak_ptr<JobBloc> weak;
    {
        auto bloc = std::make_shared<JobBloc>(clock);
        weak = bloc;
        bloc->add(SequentialJob{1, 100ms});
        bloc->add(SequentialJob{2, 100ms});
    }
    ASSERT_FALSE(weak.expired());
    clock->advance(150ms);  // the first ends, the second starts: all inside a machine nobody holds
    ASSERT_FALSE(weak.expired()) << "the second job keeps it";
    EXPECT_EQ(weak.lock()->state(), (JobState{2, "start"}));
    // The clock now stands at 250, past the second job's end at 200, so nothing is left to keep
    // the machine.
    clock->advance(100ms);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
