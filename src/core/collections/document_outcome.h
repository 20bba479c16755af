#pragma once

#include <QObject>

#include <functional>
#include <utility>

#include "core/collections/document_machine.h"
#include "core/collections/list_outcome.h"
#include "core/state/broadcast.h"

namespace kv {

// Whether `state` is the outcome (done, queued or failed) of the write `action`.
template <class R>
bool isOutcomeOf(const DocumentState<R>& state, DocumentAction action) {
    return state.action == action &&
           (state.kind == DocumentKind::done || state.kind == DocumentKind::queued ||
            state.kind == DocumentKind::failed);
}

// Whether `state` is the outcome (done, queued or failed) of any write, not a state of a load.
template <class R>
bool isWriteOutcome(const DocumentState<R>& state) {
    return state.action != DocumentAction::none && isOutcomeOf(state, state.action);
}

// A write's outcome state as the notice of a change to a plain list tells it (a create, a remove,
// any other write an update).
template <class R>
ListOutcome listOutcomeOf(const DocumentState<R>& state) {
    const ListAction action = state.action == DocumentAction::create   ? ListAction::create
                              : state.action == DocumentAction::remove ? ListAction::remove
                                                                       : ListAction::update;
    const ListOutcome::Kind kind = state.kind == DocumentKind::done     ? ListOutcome::Kind::done
                                   : state.kind == DocumentKind::queued ? ListOutcome::Kind::queued
                                                                        : ListOutcome::Kind::failed;
    return {.action = action, .kind = kind, .message = state.message};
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
