#pragma once

#include <functional>
#include <utility>

#include "core/state/cubit.h"

namespace kv {

// The machine of a settings tab: publishes its next state as a change of the current one.
template <class State>
class TabCubit : public Cubit<State> {
public:
    using Cubit<State>::Cubit;

protected:
    void update(const std::function<void(State&)>& change) {
        State next = this->state();
        change(next);
        this->emit(std::move(next));
    }
};

}  // namespace kv
