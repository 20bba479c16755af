#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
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

// The one SQLite connection of the terminal. It opens its file on the first statement (the setup
// callback then prepares the schema), keeps prepared statements for reuse, runs transactions (nested
// ones as savepoints) and carries the change bus through which writes announce the tables they
// changed. Announcements made inside a transaction are held until the outermost commit and dropped
// on rollback. Everything runs on the calling (user-interface) thread.
class SqliteConnection {
public:
    using Setup = std::function<void(SqliteConnection&)>;
    using RowCallback = std::function<void(const RowReader&)>;

    SqliteConnection(QString path, Setup setup);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const QString& path() const { return path_; }
    bool isOpen() const { return state_ == State::Open; }

    // Opens the file when it is not open yet. An opening that failed stays failed: every later call
    // throws the same error.
    void ensureOpen();

    // Runs one statement with bound parameters, calling onRow for every result row.
    void query(std::string_view sql, std::span<const SqlValue> args, const RowCallback& onRow);
    // Runs one statement with bound parameters; gives the number of rows it changed.
    std::int64_t execute(std::string_view sql, std::span<const SqlValue> args = {});
    // Runs statements without parameters (schema statements, pragmas).
    void executeScript(const std::string& sql);
    std::vector<ResultRow> select(std::string_view sql, std::span<const SqlValue> args = {});
    std::int64_t lastInsertRowid() const;
    std::int64_t userVersion();

    // Transactions. Prefer the Transaction guard.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return static_cast<int>(pending_.size()); }

    // Marks tables as changed: watchers run again now, or after the outermost commit inside a
    // transaction.
    void announce(const TableSet& tables);
    // The change bus: every announcement, with the set of tables it names.
    Broadcast<TableSet>& tableUpdates() { return updates_; }
    // Calls onChange for each announcement that names at least one of `tables`.
    [[nodiscard]] Subscription onTablesChanged(TableSet tables, std::function<void()> onChange);

private:
    enum class State { Closed, Opening, Open, Failed };

    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    class StatementLease;

    void open();
    StatementLease prepare(std::string_view sql);
    void bindAll(sqlite3_stmt* stmt, std::span<const SqlValue> args);
    [[noreturn]] void fail(int code, std::string_view context = {}) const;
    void closeHandle();

    QString path_;
    Setup setup_;
    sqlite3* db_ = nullptr;
    State state_ = State::Closed;
    std::string openError_;
    int openErrorCode_ = 0;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, CachedStatement, TextHash, std::equal_to<>> statements_;
    std::vector<TableSet> pending_;  // one entry per open transaction level
    Broadcast<TableSet> updates_;
};

// Begins a transaction (a savepoint when one is already open) and rolls it back when it goes out of
// scope without commit(). Do not hold one across a co_await: it would take in other callers'
// statements.
class Transaction {
public:
    explicit Transaction(SqliteConnection& connection) : connection_(connection) { connection_.begin(); }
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
