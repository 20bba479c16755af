#pragma once

#include <QFuture>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include "core/database/connection.h"

namespace kv::db {

namespace detail {

// What a job left for the coroutine that waits for it: its error; the value lives in Outcome<T>.
struct OutcomeBase {
    std::exception_ptr error;
    bool ran = false;
};

template <class T>
struct Outcome : OutcomeBase {
    std::optional<T> value;
};

template <>
struct Outcome<void> : OutcomeBase {};

}  // namespace detail

// One worker thread with one connection of its own to a database file, for the reads (and short
// writes) whose cost grows with the data: they run there while the window's thread goes on with its
// event loop, and their result comes back to the coroutine that awaits it, on that coroutine's
// thread:
//
//     const auto totals = co_await worker.read<std::vector<DayTotal>>([from, to](db::SqliteConnection& c) {
//         return dayTotals(c, from, to);   // runs on the worker; gives its result by value
//     });
//
// - A job takes the worker's connection and gives a value: what it reads is copied out, nothing of
//   it is shared with the window's thread. A job must not keep the connection, or any statement,
//   beyond its own run.
// - Jobs run one at a time, in the order they were given, and their results arrive in that order.
// - An exception thrown by a job (a database error, a record that cannot be read) arrives at the
//   coroutine that awaits it.
// - The connection is made by the opener on the first read, on the caller's thread (the opener
//   may prepare the file there first, as the terminal's database does, whose own connection is
//   already open by then); the file is opened, and its statements prepared, by the connection's
//   first statement, on the worker. An opener that throws fails that read, and the next read tries
//   again.
// - close() (and the destructor) interrupts the statement running on the worker, fails the job it
//   belongs to and every job still waiting with an error of kind Cancelled, and waits for the thread
//   to end; reads given afterwards fail at once the same way. So the owner of the database may close
//   it while a read runs: the coroutine awaiting the read gets the error, and nothing touches the
//   worker after it has gone.
//
// A connection belongs to one thread, so the worker's connection is never used on the window's
// thread, and the window's connection never on the worker's. Writes made on the worker are not seen
// by the window's connection's watchers until that connection announces them.
class DatabaseWorker {
public:
    using Opener = std::function<std::unique_ptr<SqliteConnection>()>;

    explicit DatabaseWorker(Opener opener);
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    // Runs `job` on the worker's connection and gives its result.
    template <class T>
    QCoro::Task<T> read(std::function<T(SqliteConnection&)> job) {
        auto outcome = std::make_shared<detail::Outcome<T>>();
        const QFuture<void> done = submit(
            [job = std::move(job), outcome](SqliteConnection& connection) {
                if constexpr (std::is_void_v<T>) {
                    job(connection);
                } else {
                    outcome->value.emplace(job(connection));
                }
            },
            outcome);
        co_await done;
        finish(*outcome);
        if constexpr (!std::is_void_v<T>) co_return std::move(*outcome->value);
    }

    // Ends the worker (see above). Called again, it does nothing.
    void close();
    bool isClosed() const;

private:
    struct Shared;

    QFuture<void> submit(std::function<void(SqliteConnection&)> run,
                         std::shared_ptr<detail::OutcomeBase> outcome);
    // Rethrows the job's error; a job that never ran was cancelled.
    static void finish(const detail::OutcomeBase& outcome);

    std::unique_ptr<Shared> shared_;
};

// The same as worker.read<T>(job), for a job given as any callable.
template <class T, class Job>
QCoro::Task<T> readOnWorker(DatabaseWorker& worker, Job job) {
    return worker.read<T>(std::function<T(SqliteConnection&)>(std::move(job)));
}

}  // namespace kv::db
