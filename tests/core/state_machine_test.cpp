/*
 * Checks a state machine that runs a coroutine handler for each event and publishes the states it
 * emits, and the broadcast stream that delivers values to cancellable subscriptions. CounterBloc
 * has handlers that finish at once, wait on a clock or throw. Its time comes from a fake clock
 * that moves only by advance, so the order in which waits end is exact and no test sleeps.
 * Machines that take events are held by shared_ptr, because a waiting handler has to keep its
 * machine alive.
 */
#include <QTimer>

#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include "core/state/bloc.h"
#include "fake_clock.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

struct CounterState {
    int value = 0;
    QString note;
    // Compares the note as well, and so decides what is published: {0, "waiting"} is a change from
    // {0, ""} although the value is the same.
    bool operator==(const CounterState&) const = default;
};

struct Set {
    int value;
};
struct SetLater {
    int value;
    std::chrono::milliseconds after;
};
struct Fail {};
using CounterEvent = std::variant<Set, SetLater, Fail>;

class CounterBloc : public Bloc<CounterBloc, CounterEvent, CounterState> {
public:
    explicit CounterBloc(std::shared_ptr<Clock> clock) : Bloc(CounterState{}), clock_(std::move(clock)) {}

    QCoro::Task<> on(const Set& e, Emit emit) {
        emit({e.value, "set"});
        co_return;
    }
    QCoro::Task<> on(const SetLater& e, Emit emit) {
        emit({state().value, "waiting"});
        co_await clock_->sleep(e.after);
        // Reads e after the wait through a reference, so the event has to live until the handler
        // ends.
        emit({e.value, "done"});
    }
    QCoro::Task<> on(const Fail&, Emit) {
        throw std::runtime_error("boom");
        // Never reached, but it makes this function a coroutine, so the exception ends up in the
        // task instead of leaving the call directly.
        co_return;
    }

private:
    std::shared_ptr<Clock> clock_;
};

// The callback holds this, so a Recorder must not be copied or moved. sub is declared after states
// and is destroyed first, which ends delivery before the vector goes.
struct Recorder {
    std::vector<CounterState> states;
    Subscription sub;
    explicit Recorder(CounterBloc& bloc) {
        sub = bloc.listen([this](const CounterState& s) { states.push_back(s); });
    }
};

TEST(StateMachineTest, EqualStatesAreNotPublished) {
    auto clock = std::make_shared<test::FakeClock>();
    auto bloc = std::make_shared<CounterBloc>(clock);
    Recorder rec(*bloc);
    bloc->add(Set{1});
    bloc->add(Set{1});
    bloc->add(Set{2});
    ASSERT_EQ(rec.states.size(), 2u);
    EXPECT_EQ(rec.states[0].value, 1);
    EXPECT_EQ(rec.states[1].value, 2);
}

TEST(StateMachineTest, AWaitingHandlerDoesNotHoldBackTheNextEvent) {
    auto clock = std::make_shared<test::FakeClock>();
    auto bloc = std::make_shared<CounterBloc>(clock);
    Recorder rec(*bloc);
    bloc->add(SetLater{5, 100ms});
    bloc->add(SetLater{9, 50ms});
    bloc->add(Set{3});
    EXPECT_EQ(bloc->state(), (CounterState{3, "set"})) << "the plain event was handled while two others wait";
    // 60 ms is past the second wait (50 ms) but not the first (100 ms); the next step, to 120 ms,
    // ends that one.
    clock->advance(60ms);
    EXPECT_EQ(bloc->state(), (CounterState{9, "done"}));
    clock->advance(60ms);
    EXPECT_EQ(bloc->state(), (CounterState{5, "done"}));
    std::vector<int> values;
    for (auto& s : rec.states) values.push_back(s.value);
    // The 0 appears once because both waiting handlers emit the same {0, "waiting"}, and the
    // repeat is not published.
    EXPECT_EQ(values, (std::vector<int>{0, 3, 9, 5}));
}

TEST(StateMachineTest, NothingIsPublishedAfterClose) {
    auto clock = std::make_shared<test::FakeClock>();
    auto bloc = std::make_shared<CounterBloc>(clock);
    Recorder rec(*bloc);
    bloc->add(SetLater{5, 100ms});
    bloc->close();
    clock->advance(200ms);
    // An event after close is ignored without an error; the value stays 0.
    bloc->add(Set{7});
    EXPECT_EQ(rec.states.size(), 1u) << "only the state emitted before close";
    EXPECT_EQ(bloc->state().value, 0);
}

TEST(StateMachineTest, ContinuationAfterTheLastOwnerLetGoIsSafe) {
    auto clock = std::make_shared<test::FakeClock>();
    std::weak_ptr<CounterBloc> weak;
    {
        auto bloc = std::make_shared<CounterBloc>(clock);
        weak = bloc;
        bloc->add(SetLater{5, 100ms});
        bloc->close();
    }
    EXPECT_FALSE(weak.expired()) << "the waiting handler keeps its machine alive";
    clock->advance(200ms);  // resumes the handler: must not touch freed memory (run under ASan/valgrind)
    EXPECT_TRUE(weak.expired()) << "and lets it go when done";
}

TEST(StateMachineTest, AMachineNoSharedPointerOwnsRefusesEventsBeforeAnyHandlerRuns) {
    auto clock = std::make_shared<test::FakeClock>();
    CounterBloc loose(clock);
    try {
        loose.add(SetLater{5, 100ms});
        FAIL() << "the event was taken";
    } catch (const std::logic_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("kv::Cubit")) << e.what();
    }
    EXPECT_EQ(loose.state(), CounterState{});
    // The handler would have emitted "waiting" and started a timer; the untouched state and the
    // empty clock show that it never began.
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST(StateMachineTest, AHandlerErrorIsContainedAndTheMachineGoesOn) {
    auto clock = std::make_shared<test::FakeClock>();
    auto bloc = std::make_shared<CounterBloc>(clock);
    // The exception must not come out of add, or the test would end here.
    bloc->add(Fail{});
    bloc->add(Set{4});
    EXPECT_EQ(bloc->state().value, 4);
}

TEST(StateMachineTest, CancelledSubscriptionHearsNothing) {
    auto clock = std::make_shared<test::FakeClock>();
    auto bloc = std::make_shared<CounterBloc>(clock);
    int heard = 0;
    {
        auto sub = bloc->listen([&](const CounterState&) { ++heard; });
        bloc->add(Set{1});
    }
    bloc->add(Set{2});
    EXPECT_EQ(heard, 1);
}

TEST(BroadcastTest, ListenerCancelledDuringDeliveryIsNotCalled) {
    Broadcast<int> stream;
    std::vector<std::string> calls;
    // Declared before the first listener, whose callback refers to it, and filled in only
    // afterwards.
    Subscription second;
    auto first = stream.listen([&](int) {
        calls.push_back("first");
        second.cancel();
    });
    second = stream.listen([&](int) { calls.push_back("second"); });
    // Both listeners are registered when delivery starts, so the stream has to check each one
    // again just before calling it.
    stream.emit(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(BroadcastTest, SubscriptionMayOutliveTheStream) {
    Subscription sub;
    {
        Broadcast<int> stream;
        sub = stream.listen([](int) {});
    }
    // The stream is already destroyed, so cancelling must not reach into it.
    sub.cancel();  // no crash
    SUCCEED();
}

}  // namespace
