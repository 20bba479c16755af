#include "core/database/database_worker.h"

#include <QPromise>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/errors/exceptions.h"

namespace kv::db {
namespace {

std::exception_ptr closedError() {
    return std::make_exception_ptr(
        Exception(QStringLiteral("The database was closed"), ErrorKind::Cancelled));
}

}  // namespace

struct DatabaseWorker::Shared {
    struct Job {
        std::function<void(SqliteConnection&)> run;
        std::shared_ptr<detail::OutcomeBase> outcome;
        QPromise<void> promise;
    };

    Opener opener;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool closing = false;
    // Set on the caller's thread before the thread starts, then used only there (and interrupted
    // from close()).
    std::unique_ptr<SqliteConnection> connection;

    void runJobs() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return closing || !jobs.empty(); });
                if (closing) break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            try {
                job.run(*connection);
            } catch (...) {
                job.outcome->error = std::current_exception();
            }
            job.outcome->ran = true;
            if (job.outcome->error) {
                // A job stopped by close() fails as cancelled, whatever the interruption raised; one
                // that ended on its own keeps its outcome.
                const std::lock_guard lock(mutex);
                if (closing) job.outcome->error = closedError();
            }
            job.promise.finish();
        }
        // The connection goes on the thread that used it.
        connection.reset();
    }

    static void cancel(Job& job) {
        job.outcome->error = closedError();
        job.promise.finish();
    }
};

DatabaseWorker::DatabaseWorker(Opener opener) : shared_(std::make_unique<Shared>()) {
    shared_->opener = std::move(opener);
}

DatabaseWorker::~DatabaseWorker() {
    close();
}

bool DatabaseWorker::isClosed() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->closing;
}

QFuture<void> DatabaseWorker::submit(std::function<void(SqliteConnection&)> run,
                                     std::shared_ptr<detail::OutcomeBase> outcome) {
    Shared& s = *shared_;
    if (isClosed()) std::rethrow_exception(closedError());
    if (!s.thread.joinable()) {
        // First read: the connection is made here, on the owner's thread, then handed to the worker.
        s.connection = s.opener();
        if (!s.connection)
            throw Exception(QStringLiteral("No database connection was made"), ErrorKind::Other);
        s.thread = std::thread([&s] { s.runJobs(); });
    }
    Shared::Job job{std::move(run), std::move(outcome), QPromise<void>()};
    job.promise.start();
    QFuture<void> done = job.promise.future();
    {
        const std::lock_guard lock(s.mutex);
        s.jobs.push_back(std::move(job));
    }
    s.wake.notify_one();
    return done;
}

void DatabaseWorker::close() {
    Shared& s = *shared_;
    std::deque<Shared::Job> waiting;
    {
        const std::lock_guard lock(s.mutex);
        if (s.closing) return;
        s.closing = true;
        waiting.swap(s.jobs);
        // The running statement stops; the job it belongs to ends with the error.
        if (s.connection) s.connection->interrupt();
    }
    s.wake.notify_one();
    if (s.thread.joinable()) s.thread.join();
    for (auto& job : waiting) Shared::cancel(job);
}

void DatabaseWorker::finish(const detail::OutcomeBase& outcome) {
    if (outcome.error) std::rethrow_exception(outcome.error);
    if (!outcome.ran) std::rethrow_exception(closedError());
}

}  // namespace kv::db
