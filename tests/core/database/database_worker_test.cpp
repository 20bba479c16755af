// Reads on the worker's connection, awaited on the window's thread.
#include <QDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "core/database/database_error.h"
#include "core/database/database_worker.h"
#include "core/errors/exceptions.h"
#include "test_env.h"

using namespace kv;
using namespace kv::db;

namespace {

// Counts to `n` in SQL: the kind of statement whose cost grows with the data.
constexpr const char* kCount =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) SELECT count(*) FROM c";

// Binds n to the placeholder in kCount. The recursion starts at 1 and adds a row while x is below
// n, so n = 10 yields the rows 1 to 10 and returns 10; any n below 1 still returns 1, for the
// starting row. It needs no table, so the cost is set by n alone.
std::int64_t countTo(SqliteConnection& c, std::int64_t n) {
    const std::vector<SqlValue> args{n};
    return c.select(kCount, args).at(0).int64(0);
}

// Gives a test two connections to one file: the window's own and the one the worker makes. Member
// order matters. path is built from home, and worker is declared last so that it is destroyed
// first, while the path and counter its factory reaches through this still exist.
class DatabaseWorkerTest : public ::testing::Test {
protected:
    test::TempHome home;
    QString path = QDir(home.path()).filePath("shop.sqlite");
    std::unique_ptr<SqliteConnection> window;  // the window thread's own connection
    int opened = 0;
    std::unique_ptr<DatabaseWorker> worker;

    void SetUp() override {
        window = std::make_unique<SqliteConnection>(path, nullptr);
        // The table is filled before the worker exists, so its connection finds the rows already
        // there. Prices are half the id: item 998 costs 499.0 and item 999 costs 499.5.
        window->executeScript(
            "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price REAL NOT NULL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO items SELECT i, 'item ' || i, i * 0.5 FROM n;");
        // The factory counts its calls, which lets the tests tell one shared connection from one
        // per read, and show that nothing is opened until a read needs it.
        worker = std::make_unique<DatabaseWorker>([this] {
            ++opened;
            return std::make_unique<SqliteConnection>(path, nullptr, ConnectionOptions{.trackRows = false});
        });
    }
};

}  // namespace

TEST_F(DatabaseWorkerTest, AResultComesBackByValueAndAnErrorArrivesAtTheAwaitingCoroutine) {
    // The bound is strict, so item 998 at exactly 499.0 is left out and two names remain. They are
    // copied into strings owned by the result, which can then leave the worker without the rows.
    const auto names = test::await(worker->read<std::vector<std::string>>([](SqliteConnection& c) {
        std::vector<std::string> out;
        for (const auto& row : c.select("SELECT name FROM items WHERE price > 499 ORDER BY id"))
            out.emplace_back(row.text(0));
        return out;
    }));
    EXPECT_EQ(names, (std::vector<std::string>{"item 999", "item 1000"}));

    try {
        // The select fails inside the job, yet the catch below stands around the await. A nonzero
        // SQLite code shows that the error arrived with its own type and code, not as a general
        // failure.
        test::await(worker->read<int>([](SqliteConnection& c) {
            c.select("SELECT nothing FROM nowhere");
            return 1;
        }));
        FAIL() << "the database error did not arrive";
    } catch (const DatabaseError& e) {
        EXPECT_NE(e.sqliteCode(), 0);
    }
    EXPECT_THROW(
        test::await(readOnWorker<void>(
            *worker, [](SqliteConnection&) { throw Exception("no such customer", ErrorKind::Cache); })),
        Exception);

    // A short write on the worker is seen by the window's connection once committed.
    test::await(readOnWorker<void>(
        *worker, [](SqliteConnection& c) { c.execute("UPDATE items SET name = 'renamed' WHERE id = 1"); }));
    EXPECT_EQ(window->select("SELECT name FROM items WHERE id = 1").at(0).text(0), "renamed");
    // Four jobs have run by now and two of them threw, so a failed job does not make the worker
    // open a new connection.
    EXPECT_EQ(opened, 1) << "one connection for every read";
}

TEST_F(DatabaseWorkerTest, ManyReadsRunOneAtATimeOnOneThreadAndArriveInOrder) {
    std::vector<int> arrived;
    std::vector<QThread*> threads;
    std::vector<QCoro::Task<>> reads;
    for (int i = 0; i < 40; ++i) {
        // The coroutine takes what it needs as parameters because those are copied into its frame.
        // Captures would live in the temporary lambda, which is gone at the end of this statement
        // while the coroutine is still suspended. The references name locals that outlast the wait
        // below.
        reads.push_back([](DatabaseWorker& w, int i, std::vector<int>& arrived,
                           std::vector<QThread*>& threads) -> QCoro::Task<> {
            // Later reads are cheaper: finishing order alone would put them first.
            const auto thread = co_await w.read<QThread*>([i](SqliteConnection& c) {
                // The first read counts to 20000 and the last, i = 39, to 500.
                countTo(c, 20000 - i * 500);
                return QThread::currentThread();
            });
            threads.push_back(thread);
            arrived.push_back(i);
        }(*worker, i, arrived, threads));
    }
    ASSERT_TRUE(test::spinUntil([&] { return arrived.size() == 40; }));

    std::vector<int> expected(40);
    for (int i = 0; i < 40; ++i) expected[i] = i;
    EXPECT_EQ(arrived, expected);
    for (QThread* t : threads) {
        EXPECT_EQ(t, threads.front());
        EXPECT_NE(t, QThread::currentThread());
    }
}

TEST_F(DatabaseWorkerTest, TheWindowThreadKeepsTurningWhileASlowReadRuns) {
    // The read keeps counting until the window's thread has turned its event loop ten times: it can
    // only end if the loop turns while it runs.
    std::atomic<int> ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);

    const auto rounds = test::await(worker->read<int>([&ticks](SqliteConnection& c) {
        int n = 0;
        // The cap of 2000 rounds makes a blocked event loop end as a failed expectation instead of
        // a test that hangs. ticks is atomic because the window's thread raises it while the
        // worker's thread reads it.
        while (ticks < 10 && n < 2000) {
            countTo(c, 200000);
            ++n;
        }
        return n;
    }));
    EXPECT_GE(ticks, 10);
    EXPECT_LT(rounds, 2000);
}

TEST_F(DatabaseWorkerTest, ClosingWhileAReadRunsFailsItAndTheWaitingOnesAsCancelled) {
    std::atomic<bool> started = false;
    std::exception_ptr slowError, waitingError;
    int finished = 0;
    // This lambda captures by reference and is itself a coroutine, so it must stay a named local
    // that outlives both calls; n is a parameter and is copied into the frame.
    auto run = [&](std::int64_t n, std::exception_ptr& error) -> QCoro::Task<> {
        try {
            co_await worker->read<std::int64_t>([&started, n](SqliteConnection& c) {
                started = true;
                return countTo(c, n);
            });
        } catch (...) {
            error = std::current_exception();
        }
        ++finished;
    };
    auto slow = run(4000000000LL, slowError);  // minutes of counting
    auto waiting = run(10, waitingError);
    // Waiting for the start makes sure the close meets a read in progress. Reads run one at a
    // time, so it is the slow one that sets the flag while the short one is still queued.
    ASSERT_TRUE(test::spinUntil([&] { return started.load(); }));

    window.reset();  // the window's connection goes too
    worker.reset();  // interrupts the count and waits for the thread
    ASSERT_TRUE(test::spinUntil([&] { return finished == 2; }));

    // Both the interrupted read and the one still queued must end with the same kind, so a caller
    // need not tell an interrupted statement from a job that did not start.
    for (const auto& error : {slowError, waitingError}) {
        ASSERT_TRUE(error);
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Cancelled);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not cancelled: " << e.what();
        }
    }
}

TEST_F(DatabaseWorkerTest, AReadAfterCloseOrWhoseConnectionCannotBeMadeFails) {
    // The factory's own exception has to reach the code awaiting the read, since that read is what
    // asked for the connection.
    DatabaseWorker failing(
        []() -> std::unique_ptr<SqliteConnection> { throw DatabaseError("the file is damaged"); });
    EXPECT_THROW(test::await(failing.read<int>([](SqliteConnection&) { return 1; })), DatabaseError);

    worker->close();
    EXPECT_TRUE(worker->isClosed());
    try {
        test::await(worker->read<int>([](SqliteConnection&) { return 1; }));
        FAIL() << "a closed worker ran a read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Cancelled);
    }
    EXPECT_EQ(opened, 0) << "nothing was opened for a worker that never ran a read";
}
