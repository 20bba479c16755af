#pragma once

#include <memory>
#include <typeinfo>

namespace kv {

namespace detail {
// Throws std::logic_error naming `type`: an object whose work waits is not owned by a shared_ptr.
[[noreturn]] void throwNotSharedOwner(const std::type_info& type);
}  // namespace detail

// How work that waits stays safe when whoever started it lets go of the object it runs in.
//
// A coroutine that goes on in an object after a `co_await` (a state machine's handler, a
// repository's write, the HTTP client's request, the queue's replay) keeps that object alive until
// it is done: the object lives in a std::shared_ptr, derives from KeepAlive<itself>, and the
// coroutine takes a reference before its first wait:
//
//     QCoro::Task<Shift> ShiftRepositoryImpl::openShift(...) {
//         const auto self = keepAlive();
//         ...
//         co_await remote_->openShift(...);  // the screen may close meanwhile
//         db_->shifts().update(...);          // still this object: `self` holds it
//     }
//
// So the owner may go away at any moment (a screen closes, a factory-made repository is dropped,
// the service locator is emptied): what was started finishes, records what the server answered,
// and the object goes with its last piece of work. Nothing is cut half-way, which matters for
// writes the server may already have taken. State machines do this for every handler (Cubit's
// launch); a machine that is closed keeps running its handlers but publishes nothing.
//
// Called on an object that no shared_ptr owns, keepAlive() throws std::logic_error naming the type,
// at once rather than as a crash after the wait.
template <class T>
class KeepAlive : public std::enable_shared_from_this<T> {
protected:
    KeepAlive() = default;
    KeepAlive(const KeepAlive&) = default;
    KeepAlive& operator=(const KeepAlive&) = default;
    ~KeepAlive() = default;

    std::shared_ptr<T> keepAlive() {
        if (auto self = this->weak_from_this().lock()) return self;
        detail::throwNotSharedOwner(typeid(T));
    }
    std::shared_ptr<const T> keepAlive() const {
        if (auto self = this->weak_from_this().lock()) return self;
        detail::throwNotSharedOwner(typeid(T));
    }
};

}  // namespace kv
