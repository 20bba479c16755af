#pragma once

#include <QObject>

#include <functional>
#include <utility>

#include "core/collections/document_machine.h"
#include "core/state/broadcast.h"

namespace kv {

// Whether `state` is the outcome (done, queued or failed) of the write `action`.
template <class R>
bool isOutcomeOf(const DocumentState<R>& state, DocumentAction action) {
    return state.action == action &&
           (state.kind == DocumentKind::done || state.kind == DocumentKind::queued ||
            state.kind == DocumentKind::failed);
}

// Hands `then` the first outcome of the write `action` that `machine` publishes from now on, once;
// states of other work (a load, another write) are let pass. The wait ends with that outcome, or
// with `owner`, whichever comes first.
template <class Machine>
void awaitOutcome(QObject* owner, Machine& machine, DocumentAction action,
                  std::function<void(const typename Machine::State&)> then) {
    class Wait : public QObject {
    public:
        Wait(QObject* owner, Machine& machine, DocumentAction action,
             std::function<void(const typename Machine::State&)> then)
            : QObject(owner) {
            subscription_ =
                machine.listen([this, action, then = std::move(then)](const typename Machine::State& state) {
                    if (done_ || !isOutcomeOf(state, action)) return;
                    done_ = true;
                    subscription_.cancel();
                    deleteLater();
                    then(state);
                });
        }

    private:
        bool done_ = false;
        Subscription subscription_;
    };
    new Wait(owner, machine, action, std::move(then));
}

}  // namespace kv
