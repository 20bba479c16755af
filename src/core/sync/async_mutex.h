#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <deque>
#include <memory>
#include <utility>

namespace kv {

// A lock for coroutines on the one user-interface thread: `auto guard = co_await mutex.lock();`
// holds it until the guard goes away. Whoever comes while it is held waits (without blocking the
// event loop) and gets it in the order of arrival. The next waiter is resumed from the event loop,
// not from inside the releasing code, so a release never runs someone else's work in the middle of
// its own.
class AsyncMutex {
    struct State {
        bool locked = false;
        std::deque<std::coroutine_handle<>> waiters;
    };

public:
    class Guard {
    public:
        Guard() = default;
        explicit Guard(std::shared_ptr<State> state) : state_(std::move(state)) {}
        Guard(Guard&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
        Guard& operator=(Guard&& other) noexcept {
            if (this != &other) {
                unlock();
                state_ = std::exchange(other.state_, nullptr);
            }
            return *this;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { unlock(); }

        bool ownsLock() const { return state_ != nullptr; }

        void unlock() {
            auto state = std::exchange(state_, nullptr);
            if (!state) return;
            if (state->waiters.empty()) {
                state->locked = false;
                return;
            }
            // The lock passes straight to the first waiter: it stays taken, so nobody can slip in
            // between the release and the waiter's turn.
            auto next = state->waiters.front();
            state->waiters.pop_front();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
        }

    private:
        std::shared_ptr<State> state_;
    };

    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex&) = delete;
    AsyncMutex& operator=(const AsyncMutex&) = delete;

    // Awaitable: gives a Guard once the lock is this caller's.
    auto lock() {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() {
                if (state->locked) return false;
                state->locked = true;
                return true;
            }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            Guard await_resume() { return Guard(state); }
        };
        return Awaiter{state_};
    }

    bool isLocked() const { return state_->locked; }
    std::size_t waiting() const { return state_->waiters.size(); }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kv
