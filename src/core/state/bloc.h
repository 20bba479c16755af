#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/state/cubit.h"

namespace kv {

// How the handler of an event runs beside the handlers already under way in its lane. An event's
// lane is its own type unless it names another (see Bloc), so by default a policy only looks at
// events of the same kind.
enum class EventPolicy {
    // Starts at once, whatever runs: a handler that waits never holds back the next event. The
    // default.
    Concurrent,
    // Waits until everything running or waiting in its lane has ended, then runs: one after
    // another, in the order the events came.
    Sequential,
    // Dropped while anything in its lane runs or waits: the running one answers it.
    Droppable,
    // Ends the turn of everything running in its lane (and drops what waits there), then starts at
    // once: only the latest one publishes.
    Restartable,
};

namespace detail {

template <class E>
consteval EventPolicy eventPolicyOf() {
    if constexpr (requires { E::policy; }) {
        static_assert(std::is_same_v<std::remove_cv_t<decltype(E::policy)>, EventPolicy>,
                      "an event's `policy` is a kv::EventPolicy");
        return E::policy;
    } else {
        return EventPolicy::Concurrent;
    }
}

template <class E>
struct EventLane {
    using type = E;
};
template <class E>
requires requires {
    typename E::Lane;
}
struct EventLane<E> {
    using type = typename E::Lane;
};

// A key per type, also for a type only declared (a lane is often just a name).
template <class T>
const void* typeKey() {
    static const char key = 0;
    return &key;
}

template <class E, class Variant>
struct AlternativeIndex;
template <class E, class... Ts>
struct AlternativeIndex<E, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        constexpr bool matches[] = {std::is_same_v<E, Ts>...};
        for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
            if (matches[i]) return i;
        }
        return sizeof...(Ts);
    }();
    static_assert(value < sizeof...(Ts), "not an event of this machine");
};

// One run of one handler. It is over when the handler returns, when a restartable event of its
// lane comes, or when the machine is closed.
struct HandlerTurn {
    bool over = false;
};

}  // namespace detail

// What a handler publishes through: `emit(state)`. Publishing stops when the handler's turn is
// over (a restartable event of its lane came, or the machine was closed).
template <class State>
class Emitter {
public:
    void operator()(State next) const {
        auto machine = machine_.lock();
        if (!machine || turn_->over) {
            qCDebug(lcState) << "state dropped: the handler's turn is over";
            return;
        }
        machine->emit(std::move(next));
    }

    // Whether the turn is over. A handler that changes the machine's own fields after a wait
    // checks this first, as its states would be dropped.
    bool isDone() const {
        auto machine = machine_.lock();
        return !machine || machine->isClosed() || turn_->over;
    }

private:
    template <class, class, class>
    friend class Bloc;

    Emitter(std::weak_ptr<Cubit<State>> machine, std::shared_ptr<detail::HandlerTurn> turn)
        : machine_(std::move(machine)), turn_(std::move(turn)) {}

    std::weak_ptr<Cubit<State>> machine_;
    std::shared_ptr<detail::HandlerTurn> turn_;
};

// A state machine driven by events. `Event` is a std::variant of event types; the derived class
// `Derived` declares exactly one handler per event type:
//
//     QCoro::Task<> on(const SomeEvent& event, Emit emit);
//
// and publishes with `emit(state)`; equal states, states of a handler whose turn is over and states
// emitted after close() are dropped.
//
// Each event type declares how its handler runs (EventPolicy; Concurrent when it says nothing) and,
// when its policy must look at other kinds of event too, the lane it shares with them (any type
// named by every kind of the lane):
//
//     struct SyncUsers {
//         static constexpr kv::EventPolicy policy = kv::EventPolicy::Droppable;
//     };
//     struct SignInLane;  // a logout ends the turn of every PIN check still running
//     struct LoginWithPin {
//         using Lane = SignInLane;  // concurrent: two PIN checks do not hold each other back
//     };
//     struct Logout {
//         static constexpr kv::EventPolicy policy = kv::EventPolicy::Restartable;
//         using Lane = SignInLane;
//     };
//
// An event's handler starts inside add() and runs there until its first wait. The machine stays
// alive until its last handler ends (see Cubit::launch), whoever let go of it meanwhile.
template <class Derived, class Event, class State>
class Bloc : public Cubit<State> {
public:
    using Emit = Emitter<State>;
    using Cubit<State>::Cubit;

    void add(Event event) {
        if (this->isClosed()) {
            qCWarning(lcState) << "event ignored: machine closed";
            return;
        }
        // A machine no shared_ptr owns refuses the event before any handler runs.
        const auto self = this->keepAlive();
        const Kind& kind = kinds()[event.index()];
        LaneState& lane = lanes_[kind.lane];
        switch (kind.policy) {
            case EventPolicy::Concurrent:
                break;
            case EventPolicy::Sequential:
                if (lane.running > 0 || !lane.waiting.empty()) {
                    lane.waiting.push_back(std::move(event));
                    return;
                }
                break;
            case EventPolicy::Droppable:
                if (lane.running > 0 || !lane.waiting.empty()) {
                    qCDebug(lcState) << "event dropped: its lane is busy";
                    return;
                }
                break;
            case EventPolicy::Restartable:
                for (const auto& turn : lane.turns) turn->over = true;
                lane.waiting.clear();
                break;
        }
        start(lane, std::move(event));
    }

    // Whether a handler of event type E is running.
    template <class E>
    bool isHandling() const {
        return running_[detail::AlternativeIndex<E, Event>::value] > 0;
    }

    void close() override {
        for (auto& [key, lane] : lanes_) {
            for (const auto& turn : lane.turns) turn->over = true;
            lane.waiting.clear();
        }
        Cubit<State>::close();
    }

private:
    // Handlers publish through their Emit, never around it.
    using Cubit<State>::emit;

    static constexpr std::size_t kKinds = std::variant_size_v<Event>;

    struct Kind {
        EventPolicy policy;
        const void* lane;
    };

    struct LaneState {
        int running = 0;
        std::vector<std::shared_ptr<detail::HandlerTurn>> turns;  // of the handlers running
        std::deque<Event> waiting;                                // sequential events, in order
        bool draining = false;
    };

    template <std::size_t... I>
    static std::array<Kind, kKinds> makeKinds(std::index_sequence<I...>) {
        return {Kind{
            detail::eventPolicyOf<std::variant_alternative_t<I, Event>>(),
            detail::typeKey<typename detail::EventLane<std::variant_alternative_t<I, Event>>::type>()}...};
    }
    static const std::array<Kind, kKinds>& kinds() {
        static const auto table = makeKinds(std::make_index_sequence<kKinds>{});
        return table;
    }

    void start(LaneState& lane, Event event) {
        auto turn = std::make_shared<detail::HandlerTurn>();
        lane.turns.push_back(turn);
        ++lane.running;
        ++running_[event.index()];
        this->launch(run(lane, std::move(event), std::move(turn)));
    }

    QCoro::Task<> run(LaneState& lane, Event event, std::shared_ptr<detail::HandlerTurn> turn) {
        // The event lives in this frame for as long as its handler runs; the lane lives in the
        // machine, which launch() keeps alive.
        const std::size_t kind = event.index();
        std::exception_ptr error;
        try {
            auto handle = [&](const auto& e) {
                return static_cast<Derived*>(this)->on(e, Emit(this->weak_from_this(), turn));
            };
            QCoro::Task<> work = std::visit(handle, event);
            co_await std::move(work);
        } catch (...) {
            error = std::current_exception();
        }
        finish(lane, turn, kind);
        if (error) std::rethrow_exception(error);
    }

    void finish(LaneState& lane, const std::shared_ptr<detail::HandlerTurn>& turn, std::size_t kind) {
        turn->over = true;
        std::erase(lane.turns, turn);
        --lane.running;
        --running_[kind];
        // Start what waits in the lane, one at a time. A handler that ends without waiting comes
        // back here while this loop runs; the loop then starts the next, so a long queue of quick
        // handlers does not nest.
        if (lane.draining) return;
        lane.draining = true;
        while (lane.running == 0 && !lane.waiting.empty() && !this->isClosed()) {
            Event next = std::move(lane.waiting.front());
            lane.waiting.pop_front();
            start(lane, std::move(next));
        }
        lane.draining = false;
    }

    std::map<const void*, LaneState> lanes_;
    std::array<int, kKinds> running_{};
};

}  // namespace kv
