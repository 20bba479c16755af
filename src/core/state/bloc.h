#pragma once

#include <variant>

#include "core/state/cubit.h"

namespace kv {

// A state machine driven by events. `Event` is a std::variant of event types; the derived class
// `Derived` declares exactly one handler per event type:
//
//     QCoro::Task<> on(const SomeEvent& event);
//
// Every event starts its handler at once: a handler that waits on the store or the network does
// not hold back the next event. Handlers publish with emit(); equal states and states emitted after
// close() are dropped.
template <class Derived, class Event, class State>
class Bloc : public Cubit<State> {
public:
    using Cubit<State>::Cubit;

    void add(Event event) {
        if (this->isClosed()) {
            qCWarning(lcState) << "event ignored: machine closed";
            return;
        }
        this->launch(dispatch(std::move(event)));
    }

private:
    QCoro::Task<> dispatch(Event event) {
        // The event lives in this frame for as long as its handler runs.
        co_await std::visit([this](const auto& e) { return static_cast<Derived*>(this)->on(e); }, event);
    }
};

}  // namespace kv
