#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/database/sql_value.h"
#include "core/state/broadcast.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kv::db {

// A set of table names announced as changed.
using TableSet = std::set<std::string, std::less<>>;

// Which rows an announcement covers, for listeners that keep something per row (the catalogue's
// search index). For each announced table the rowids written on this connection since its last
// announcement (inserted, updated or deleted: a listener reads the row again to tell which), or, in
// `unknown`, tables whose rows are not known one by one: written on another connection, announced
// without a write, or changed in more rows than are worth listing.
struct RowChanges {
    std::map<std::string, std::vector<std::int64_t>, std::less<>> rows;
    TableSet unknown;
};

// How a connection opens its file.
struct ConnectionOptions {
    // How long a statement waits for another connection's write lock (the catalogue import on a
    // worker connection) before it fails with SQLITE_BUSY.
    int busyTimeoutMs = 5000;
    // Keep the rowids each write touched and deliver them with the announcement (rowChanges()).
    bool trackRows = true;
    // Up to this many bytes of the file are read in place through a memory map instead of being
    // copied into the connection's page cache (0: none). Reads of a few rows scattered over a large
    // file then cost no fresh memory per page, but every page read stays mapped in the process.
    std::int64_t mappedBytes = 0;
    // Only ever used by one thread at a time (interrupt() aside): SQLite then takes no lock of its
    // own around each call on it, which a connection writing millions of rows one by one feels.
    bool oneThread = false;
    // A scratch file, worth nothing once closed: no log, no sync to the disk, nothing kept for a
    // vacuum, and, made new, large pages (a few reads and writes of the file for many rows).
    bool scratch = false;
};

// Sets SQLite up for this process; called before it opens any file (SqliteConnection does).
// Idempotent and thread-safe.
void prepareSqlite();

// The current row of a running statement. Columns are found by name, so the position of a column in
// a file (an upgraded table has its added columns at the end) never matters.
class RowReader {
public:
    explicit RowReader(sqlite3_stmt* stmt) : stmt_(stmt) {}
    int columnCount() const;
    std::string_view columnName(int i) const;
    // The position of the result column with this name, or -1.
    int indexOf(std::string_view name) const;
    bool isNull(int i) const;
    std::int64_t int64(int i) const;
    double real(int i) const;
    std::string_view text(int i) const;
    SqlValue value(int i) const;

private:
    sqlite3_stmt* stmt_;
};

// One result row kept after its statement has finished: column names with their values.
class ResultRow {
public:
    ResultRow(std::vector<std::string> names, std::vector<SqlValue> values)
        : names_(std::move(names)), values_(std::move(values)) {}
    int columnCount() const { return static_cast<int>(values_.size()); }
    std::string_view columnName(int i) const { return names_[i]; }
    int indexOf(std::string_view name) const;
    bool isNull(int i) const { return std::holds_alternative<std::nullptr_t>(values_[i]); }
    std::int64_t int64(int i) const;
    double real(int i) const;
    std::string_view text(int i) const;
    const SqlValue& value(int i) const { return values_[i]; }
    // The value of the named column; throws when there is no such column.
    const SqlValue& operator[](std::string_view name) const;

private:
    std::vector<std::string> names_;
    std::vector<SqlValue> values_;
};

// A connection to one SQLite file. It opens its file on the first statement (the setup callback
// then prepares the schema), keeps prepared statements for reuse, runs transactions (nested ones as
// savepoints) and carries the change bus through which writes announce the tables they changed.
// Announcements made inside a transaction are held until the outermost commit and dropped on
// rollback.
//
// The file is kept in WAL mode with synchronous=FULL: a committed transaction survives a power cut,
// and readers on other connections keep reading the last committed state while one connection
// writes. A statement that meets another connection's write lock waits up to the busy time-out.
// One connection belongs to one thread: the terminal's own runs on the user-interface thread, and
// long writes (the catalogue import) open a second connection on a worker thread.
class SqliteConnection {
public:
    using Setup = std::function<void(SqliteConnection&)>;
    using RowCallback = std::function<void(const RowReader&)>;
    class Statement;

    SqliteConnection(QString path, Setup setup, ConnectionOptions options = {});
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const QString& path() const { return path_; }
    bool isOpen() const { return state_ == State::Open; }

    // Opens the file when it is not open yet. An opening that failed stays failed: every later call
    // throws the same error.
    void ensureOpen();

    // Stops the statement running on this connection and makes every later one fail at once
    // (SQLITE_INTERRUPT): for a connection about to be closed. The one call that may come from
    // another thread than the connection's own: a worker's connection is stopped this way when its
    // owner closes it, whether its job is in a statement, between two, or not started yet.
    void interrupt();

    // Runs one statement with bound parameters, calling onRow for every result row.
    void query(std::string_view sql, std::span<const SqlValue> args, const RowCallback& onRow);
    // Runs one statement with bound parameters; gives the number of rows it changed.
    std::int64_t execute(std::string_view sql, std::span<const SqlValue> args = {});
    // Runs statements without parameters (schema statements, pragmas).
    void executeScript(const std::string& sql);
    std::vector<ResultRow> select(std::string_view sql, std::span<const SqlValue> args = {});
    // A prepared statement held for repeated runs with typed parameters (bulk writes): no value is
    // copied. Held statements must be released before the connection goes.
    Statement statement(std::string_view sql);
    std::int64_t lastInsertRowid() const;
    std::int64_t userVersion();

    // The log file is cut back to this many bytes after a checkpoint.
    static constexpr std::int64_t kJournalSizeLimit = 64LL * 1024 * 1024;
    // After a write that freed many pages (a full catalogue replace): gives the free pages back to
    // the file system, switching a file made without incremental vacuum by vacuuming it once, then
    // checkpoints. Outside a transaction, on a worker connection: the first vacuum of a large file
    // takes seconds.
    void reclaimFreePages();
    // Copies the log into the database and empties it, once no reader needs its older pages.
    void checkpoint();

    // Transactions. Prefer the Transaction guard.
    // `immediate`: the write lock is taken at once (BEGIN IMMEDIATE) rather than by the first write;
    // a nested level is a savepoint of the outer transaction either way.
    void begin(bool immediate = false);
    void commit();
    void rollback();
    int transactionDepth() const { return static_cast<int>(pending_.size()); }

    // Marks tables as changed: watchers run again now, or after the outermost commit inside a
    // transaction.
    void announce(const TableSet& tables);
    // The change bus: every announcement, with the set of tables it names.
    Broadcast<TableSet>& tableUpdates() { return updates_; }
    // The rows behind each announcement, delivered just before it on tableUpdates().
    Broadcast<RowChanges>& rowChanges() { return rowUpdates_; }
    // Calls onChange for each announcement that names at least one of `tables`.
    [[nodiscard]] Subscription onTablesChanged(TableSet tables, std::function<void()> onChange);

private:
    enum class State { Closed, Opening, Open, Failed };

    // Rowids written per table, not yet announced.
    struct RowLog {
        std::map<std::string, std::vector<std::int64_t>, std::less<>> rows;
        TableSet overflow;  // too many rows to list
        void add(const char* table, std::int64_t rowid);
        void merge(RowLog&& other);
    };
    struct Level {
        TableSet tables;
        RowLog rows;
    };

    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    class StatementLease;

    void open();
    void configure();
    // The log, sync and vacuum settings of a file that must survive a power cut.
    void configureDurable(std::int64_t pages);
    StatementLease prepare(std::string_view sql);
    void bindAll(sqlite3_stmt* stmt, std::span<const SqlValue> args);
    [[noreturn]] void fail(int code, std::string_view context = {}) const;
    void closeHandle();
    void emitChanges(const TableSet& tables);
    static int onProgress(void* self);
    static void onRowWritten(void* self, int op, const char* database, const char* table, long long rowid);

    QString path_;
    Setup setup_;
    ConnectionOptions options_;
    sqlite3* db_ = nullptr;
    // Guards db_ against interrupt() from another thread while the handle is opened or closed.
    std::mutex handleMutex_;
    // Set by interrupt(); SQLite's progress handler reads it while statements run.
    std::atomic<bool> interrupted_ = false;
    State state_ = State::Closed;
    std::string openError_;
    int openErrorCode_ = 0;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, CachedStatement, TextHash, std::equal_to<>> statements_;
    std::vector<Level> pending_;  // one entry per open transaction level
    RowLog loose_;                // rows written outside a transaction, or committed unannounced
    Broadcast<TableSet> updates_;
    Broadcast<RowChanges> rowUpdates_;
};

// A prepared statement of a connection, held for many runs: bind the parameters (1-based), run,
// and bind again. Text is bound without a copy, so it must stay valid until run() returns.
class SqliteConnection::Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
    Statement& bind(int index, std::string_view text);
    Statement& bindNull(int index);
    template <class T>
    Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bindNull(index);
    }
    // Steps to the end; gives the number of rows changed. The statement is then reset, its
    // parameters cleared.
    std::int64_t run();

private:
    friend class SqliteConnection;
    Statement(SqliteConnection& connection, StatementLease lease);
    SqliteConnection* connection_;
    std::unique_ptr<StatementLease> lease_;
};

// Begins a transaction (a savepoint when one is already open) and rolls it back when it goes out of
// scope without commit(). Do not hold one across a co_await: it would take in other callers'
// statements.
class Transaction {
public:
    // Deferred: the write lock is taken by the first write. Immediate: at once, waiting for it as any
    // write does, so that what the transaction reads first no other connection's write can change.
    enum class Lock { Deferred, Immediate };

    explicit Transaction(SqliteConnection& connection, Lock lock = Lock::Deferred) : connection_(connection) {
        connection_.begin(lock == Lock::Immediate);
    }
    ~Transaction() {
        if (!done_) {
            try {
                connection_.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        done_ = true;
        connection_.commit();
    }

private:
    SqliteConnection& connection_;
    bool done_ = false;
};

}  // namespace kv::db
