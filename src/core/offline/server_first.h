#pragma once

#include <exception>
#include <functional>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/errors/error_helpers.h"
#include "core/json/json.h"

namespace kv {

// The one server-first flow every repository of the back office's records follows, for its writes
// and its list fetches: the server first, then this terminal's copy of what the server gave; only
// when the server could not be reached (the error's kind says so), the offline steps: a local change
// and a write put on the offline queue, or the copy kept last time. Any other error (a refusal, a
// validation error, a reply that cannot be read) reaches the caller with nothing changed or queued.
template <class T>
struct ServerFirst {
    // The server call; gives what the server kept or sent (null when the call gives nothing).
    std::function<QCoro::Task<Json>()> server;
    // This terminal's copy of it, and the result of the write. The server has the write by then: a
    // copy that cannot be kept does not make the write fail (it is logged, or the result carries a
    // warning), and the next fetch or sync brings the copy up to date.
    std::function<T(Json record)> keepCopy;
    // The offline steps and their result; may throw (OfflineQueuedException for a create). The
    // write goes on the offline queue before the local change, so that a change the queue cannot
    // keep (its file cannot be written) fails with the queue's error and shows nowhere. Empty: the
    // write has no offline path and the network error reaches the caller too.
    std::function<T(std::exception_ptr networkError)> offline;
    // The same steps when they wait for files or a database written off this thread; taken
    // instead of `offline` when set.
    std::function<QCoro::Task<T>(std::exception_ptr networkError)> offlineLater;
};

template <class T>
QCoro::Task<T> runServerFirst(ServerFirst<T> write) {
    Json record;
    std::exception_ptr error;
    try {
        record = co_await write.server();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if ((!write.offline && !write.offlineLater) || !isNetworkException(error))
            std::rethrow_exception(error);
        if (write.offlineLater) co_return co_await write.offlineLater(error);
        co_return write.offline(error);
    }
    co_return write.keepCopy(std::move(record));
}

}  // namespace kv
