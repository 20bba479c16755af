#pragma once

#include <QLoggingCategory>

#include <memory>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/state/broadcast.h"
#include "core/state/keep_alive.h"

Q_DECLARE_LOGGING_CATEGORY(lcState)

namespace kv {

template <class State>
class Emitter;

// A holder of one immutable state. New states reach listeners only when they differ from the
// current one, and never after close().
//
// Machines live in a std::shared_ptr (the service locator's factories give them out that way).
// Work that waits runs through launch(), which keeps the machine alive until the work is done, so a
// continuation never touches a destroyed machine (see keep_alive.h); once closed, whatever it emits
// is dropped.
template <class State>
class Cubit : public KeepAlive<Cubit<State>> {
public:
    explicit Cubit(State initial) : state_(std::move(initial)) {}
    virtual ~Cubit() = default;
    Cubit(const Cubit&) = delete;
    Cubit& operator=(const Cubit&) = delete;

    const State& state() const { return state_; }
    bool isClosed() const { return closed_; }

    // Listens to the states published from now on (not the current one).
    [[nodiscard]] Subscription listen(typename Broadcast<State>::Listener fn) {
        return states_.listen(std::move(fn));
    }

    virtual void close() {
        closed_ = true;
        states_.clear();
    }

protected:
    void emit(State next) {
        if (closed_) {
            qCDebug(lcState) << "state dropped: machine closed";
            return;
        }
        if (next == state_) return;
        state_ = std::move(next);
        states_.emit(state_);
    }

    // Runs a piece of asynchronous work to its end without anyone awaiting it. The machine stays
    // alive meanwhile; an error that escapes is logged, not lost silently.
    void launch(QCoro::Task<> work) { detached(this->keepAlive(), std::move(work)); }

private:
    friend class Emitter<State>;

    static QCoro::Task<> detached(std::shared_ptr<Cubit> keepAlive, QCoro::Task<> work) {
        try {
            co_await std::move(work);
        } catch (const std::exception& e) {
            qCWarning(lcState) << "unhandled error in state machine work:" << e.what();
        } catch (...) {
            qCWarning(lcState) << "unhandled error in state machine work";
        }
        (void)keepAlive;
    }

    State state_;
    bool closed_ = false;
    Broadcast<State> states_;
};

}  // namespace kv
