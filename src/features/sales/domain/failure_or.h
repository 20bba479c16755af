#pragma once

#include <exception>
#include <utility>
#include <variant>

#include <qcoro/qcorotask.h>

#include "core/errors/failure.h"

namespace kv {

// What a sales repository gives: a value, or the failure that kept it from being made. The
// repositories of quotes and invoices never throw; their callers look here.
template <class T>
class FailureOr {
public:
    FailureOr(T value) : content_(std::in_place_index<1>, std::move(value)) {}
    FailureOr(Failure failure) : content_(std::in_place_index<0>, std::move(failure)) {}
    // A failure with the error it came from, which its caller must tell apart (a payment or a create
    // whose outcome is unknown, which the back office may have made: unconfirmedMessage).
    FailureOr(Failure failure, std::exception_ptr cause)
        : content_(std::in_place_index<0>, std::move(failure)), cause_(std::move(cause)) {}

    bool isFailure() const { return content_.index() == 0; }
    const Failure& failure() const { return std::get<0>(content_); }
    const T& value() const { return std::get<1>(content_); }
    // The value itself, moved out (a list of thousands of documents is not copied).
    T take() && { return std::move(std::get<1>(content_)); }

    // A write put on the offline queue instead of reaching the server.
    bool isQueued() const { return isFailure() && failure().kind() == ErrorKind::OfflineQueued; }
    // The error the failure came from, when it was kept; null otherwise.
    const std::exception_ptr& cause() const { return cause_; }

private:
    std::variant<Failure, T> content_;
    std::exception_ptr cause_;
};

// The value of an operation that gives nothing but its success.
struct Done {
    bool queued = false;  // kept in the offline queue, to reach the server later
    bool operator==(const Done&) const = default;
};

// The value `call` gives; its failure is thrown (the error it came from, when it was kept).
template <class T>
QCoro::Task<T> valueOf(QCoro::Task<FailureOr<T>> call) {
    FailureOr<T> result = co_await std::move(call);
    if (result.isFailure() && result.cause()) std::rethrow_exception(result.cause());
    if (result.isFailure()) throw result.failure();
    co_return std::move(result).take();
}

}  // namespace kv
