#include "core/database/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "core/database/database_error.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcDatabase, "kv.database")

namespace kv::db {

// ---------------------------------------------------------------------------------------------------
// RowReader and ResultRow

int RowReader::columnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string_view RowReader::columnName(int i) const {
    const char* name = sqlite3_column_name(stmt_, i);
    return name ? std::string_view(name) : std::string_view();
}

int RowReader::indexOf(std::string_view name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (columnName(i) == name) return i;
    }
    return -1;
}

bool RowReader::isNull(int i) const {
    return sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

std::int64_t RowReader::int64(int i) const {
    return sqlite3_column_int64(stmt_, i);
}

double RowReader::real(int i) const {
    return sqlite3_column_double(stmt_, i);
}

std::string_view RowReader::text(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    const int n = sqlite3_column_bytes(stmt_, i);
    return p ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view();
}

SqlValue RowReader::value(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            return int64(i);
        case SQLITE_FLOAT:
            return real(i);
        case SQLITE_NULL:
            return nullptr;
        default:
            return std::string(text(i));
    }
}

int ResultRow::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::int64_t ResultRow::int64(int i) const {
    const auto& v = values_[i];
    if (auto p = std::get_if<std::int64_t>(&v)) return *p;
    if (auto p = std::get_if<double>(&v)) return static_cast<std::int64_t>(*p);
    if (auto p = std::get_if<std::string>(&v)) return std::strtoll(p->c_str(), nullptr, 10);
    return 0;
}

double ResultRow::real(int i) const {
    const auto& v = values_[i];
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
    if (auto p = std::get_if<std::string>(&v)) return std::strtod(p->c_str(), nullptr);
    return 0;
}

std::string_view ResultRow::text(int i) const {
    if (auto p = std::get_if<std::string>(&values_[i])) return *p;
    return {};
}

const SqlValue& ResultRow::operator[](std::string_view name) const {
    const int i = indexOf(name);
    if (i < 0) throw DatabaseError("no column named " + std::string(name) + " in the result");
    return values_[i];
}

// ---------------------------------------------------------------------------------------------------
// Statement reuse

// Holds a prepared statement for one run: the cached one when it is free, or a fresh one when the
// cached one is still running further up the stack (a watcher that reads while its caller reads).
class SqliteConnection::StatementLease {
public:
    StatementLease(sqlite3_stmt* stmt, CachedStatement* cached) : stmt_(stmt), cached_(cached) {}
    StatementLease(StatementLease&& o) noexcept
        : stmt_(std::exchange(o.stmt_, nullptr)), cached_(std::exchange(o.cached_, nullptr)) {}
    StatementLease(const StatementLease&) = delete;
    ~StatementLease() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (cached_) {
            cached_->inUse = false;
        } else {
            sqlite3_finalize(stmt_);
        }
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
    CachedStatement* cached_;
};

SqliteConnection::SqliteConnection(QString path, Setup setup, ConnectionOptions options)
    : path_(std::move(path)), setup_(std::move(setup)), options_(options) {}

SqliteConnection::~SqliteConnection() {
    closeHandle();
}

namespace {

// Lets every DELETE of a table of ours remove its rows one by one, so that the update hook hears of
// each (SQLite otherwise empties a table at once for a DELETE without WHERE, telling nobody which
// rows went). SQLITE_IGNORE means exactly that for a DELETE; SQLite's own tables are left alone,
// since there it would stop a DROP TABLE.
int keepDeletesCounted(void*, int action, const char* table, const char*, const char*, const char*) {
    if (action != SQLITE_DELETE || !table || std::strncmp(table, "sqlite_", 7) == 0) return SQLITE_OK;
    return SQLITE_IGNORE;
}

}  // namespace

void prepareSqlite() {
    // No statistics of SQLite's allocations: each allocation and release would otherwise take one
    // lock for the whole process to count it (about a third of the time of a large import, and
    // every connection's threads wait on each other for it). Nothing here reads those figures. It
    // only takes before SQLite's first use in the process (else it is refused, and harmless).
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
}

void SqliteConnection::configureDurable(std::int64_t pages) {
    // Pages freed by a delete go back to the file system when asked (reclaimFreePages()). Asked of a
    // new file only, before anything is written to it (the switch to WAL included, after which it
    // is ignored); asking again writes the file's header, and an older file switches at its first
    // vacuum.
    if (pages == 0) executeScript("PRAGMA auto_vacuum = INCREMENTAL");
    // WAL: readers on other connections keep the last committed state while this one writes, and a
    // commit appends to the log instead of rewriting pages; FULL: the log is synced at every commit,
    // so a committed sale survives a power cut.
    std::string mode;
    query("PRAGMA journal_mode = WAL", {}, [&](const RowReader& r) { mode = std::string(r.text(0)); });
    if (mode != "wal") {
        qCWarning(lcDatabase).noquote() << "the database stays in journal mode"
                                        << QString::fromStdString(mode) << "(WAL is not available here)";
    }
    executeScript("PRAGMA synchronous = FULL");
    // A large write (a full catalogue pull) grows the log far past the database; once it has been
    // checkpointed the log is cut back to this size instead of keeping its largest size on disk.
    executeScript("PRAGMA journal_size_limit = " + std::to_string(kJournalSizeLimit));
}

void SqliteConnection::configure() {
    // First of all: setting the journal mode needs a lock on the file, which another connection may
    // hold for a moment (a commit, or the checkpoint of a connection that closes).
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    // interrupt() also stops statements that start after it (SQLite's own interruption is forgotten
    // once no statement runs).
    sqlite3_progress_handler(db_, 1000, &SqliteConnection::onProgress, this);
    std::int64_t pages = 0;
    query("PRAGMA page_count", {}, [&](const RowReader& r) { pages = r.int64(0); });
    if (options_.scratch) {
        if (pages == 0) executeScript("PRAGMA page_size = 65536");
        executeScript("PRAGMA journal_mode = OFF");
        executeScript("PRAGMA synchronous = OFF");
    } else {
        configureDurable(pages);
    }
    if (options_.mappedBytes > 0) executeScript("PRAGMA mmap_size = " + std::to_string(options_.mappedBytes));
    if (options_.trackRows) {
        sqlite3_update_hook(db_, &SqliteConnection::onRowWritten, this);
        sqlite3_set_authorizer(db_, &keepDeletesCounted, nullptr);
    }
}

void SqliteConnection::onRowWritten(void* self, int, const char* database, const char* table,
                                    long long rowid) {
    if (std::strcmp(database, "main") != 0) return;
    auto* c = static_cast<SqliteConnection*>(self);
    (c->pending_.empty() ? c->loose_ : c->pending_.back().rows).add(table, rowid);
}

// More rows than this in one announcement are reported as unknown: a listener reads the table again.
constexpr std::size_t kRowListLimit = 20000;

void SqliteConnection::RowLog::add(const char* table, std::int64_t rowid) {
    auto it = rows.find(std::string_view(table));
    if (it == rows.end()) {
        if (overflow.contains(std::string_view(table))) return;
        it = rows.emplace(table, std::vector<std::int64_t>{}).first;
    }
    if (it->second.size() >= kRowListLimit) {
        overflow.emplace(it->first);
        rows.erase(it);
        return;
    }
    it->second.push_back(rowid);
}

void SqliteConnection::RowLog::merge(RowLog&& other) {
    for (auto& [table, ids] : other.rows) {
        if (overflow.contains(table)) continue;
        auto& mine = rows[table];
        mine.insert(mine.end(), ids.begin(), ids.end());
        if (mine.size() > kRowListLimit) {
            overflow.insert(table);
            rows.erase(table);
        }
    }
    for (const auto& table : other.overflow) {
        rows.erase(table);
        overflow.insert(table);
    }
}

void SqliteConnection::closeHandle() {
    for (auto& [sql, cached] : statements_) sqlite3_finalize(cached.stmt);
    statements_.clear();
    if (db_) sqlite3_update_hook(db_, nullptr, nullptr);
    const std::lock_guard lock(handleMutex_);
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteConnection::interrupt() {
    interrupted_ = true;
    const std::lock_guard lock(handleMutex_);
    if (db_) sqlite3_interrupt(db_);
}

int SqliteConnection::onProgress(void* self) {
    return static_cast<SqliteConnection*>(self)->interrupted_.load(std::memory_order_relaxed) ? 1 : 0;
}

void SqliteConnection::fail(int code, std::string_view context) const {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    const int extended = db_ ? sqlite3_extended_errcode(db_) : code;
    if (!context.empty()) message = std::string(context) + ": " + message;
    throw DatabaseError(message, extended);
}

void SqliteConnection::ensureOpen() {
    switch (state_) {
        case State::Open:
        case State::Opening:  // the schema setup runs its statements while opening
            return;
        case State::Failed:
            throw DatabaseError(openError_, openErrorCode_);
        case State::Closed:
            open();
            return;
    }
}

void SqliteConnection::open() {
    state_ = State::Opening;
    try {
        const QString line(50, QLatin1Char('-'));
        qCDebug(lcDatabase).noquote() << line;
        qCDebug(lcDatabase).noquote() << "POS Database Path: " + path_;
        qCDebug(lcDatabase).noquote() << line;

        const QString folder = QFileInfo(path_).absolutePath();
        try {
            PrivateFile::ensureFolder(folder);
        } catch (const FileWriteError& e) {
            throw DatabaseError("could not create the database folder: " + std::string(e.what()));
        }
        prepareSqlite();
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open_v2(
            path_.toUtf8().constData(), &handle,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (options_.oneThread ? SQLITE_OPEN_NOMUTEX : 0),
            nullptr);
        {
            const std::lock_guard lock(handleMutex_);
            db_ = handle;  // also on failure: it carries the error's text, and is closed below
        }
        if (rc != SQLITE_OK) fail(rc, "could not open " + path_.toStdString());
        // Customers and sales are private to the user whatever the umask; the journal files SQLite
        // makes later take the database file's mode.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            PrivateFile::restrict(path_ + QLatin1String(suffix));
        }
        sqlite3_extended_result_codes(db_, 1);
        configure();
        if (setup_) setup_(*this);
        state_ = State::Open;
    } catch (const DatabaseError& e) {
        closeHandle();
        pending_.clear();
        state_ = State::Failed;
        openError_ = e.what();
        openErrorCode_ = e.sqliteCode();
        throw;
    }
}

SqliteConnection::StatementLease SqliteConnection::prepare(std::string_view sql) {
    ensureOpen();
    auto it = statements_.find(sql);
    if (it != statements_.end() && !it->second.inUse) {
        it->second.inUse = true;
        return StatementLease(it->second.stmt, &it->second);
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    if (it == statements_.end()) {
        auto& cached = statements_[std::string(sql)];
        cached.stmt = stmt;
        cached.inUse = true;
        return StatementLease(stmt, &cached);
    }
    return StatementLease(stmt, nullptr);  // the cached one is busy: a one-off copy
}

void SqliteConnection::bindAll(sqlite3_stmt* stmt, std::span<const SqlValue> args) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(args.size())) {
        throw DatabaseError("statement takes " + std::to_string(expected) + " parameters, " +
                            std::to_string(args.size()) + " given");
    }
    for (int i = 0; i < expected; ++i) {
        const auto& v = args[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        if (auto p = std::get_if<std::int64_t>(&v)) {
            rc = sqlite3_bind_int64(stmt, i + 1, *p);
        } else if (auto p = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(stmt, i + 1, *p);
        } else if (auto p = std::get_if<std::string>(&v)) {
            rc = sqlite3_bind_text64(stmt, i + 1, p->data(), p->size(), SQLITE_STATIC, SQLITE_UTF8);
        } else {
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK) fail(rc);
    }
}

void SqliteConnection::query(std::string_view sql, std::span<const SqlValue> args, const RowCallback& onRow) {
    auto lease = prepare(sql);
    sqlite3_stmt* stmt = lease.get();
    bindAll(stmt, args);
    const RowReader reader(stmt);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (onRow) onRow(reader);
        } else if (rc == SQLITE_DONE) {
            return;
        } else {
            fail(rc);
        }
    }
}

std::int64_t SqliteConnection::execute(std::string_view sql, std::span<const SqlValue> args) {
    auto lease = prepare(sql);
    sqlite3_stmt* stmt = lease.get();
    bindAll(stmt, args);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(rc);
    return sqlite3_changes64(db_);
}

void SqliteConnection::executeScript(const std::string& sql) {
    ensureOpen();
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw DatabaseError(message, sqlite3_extended_errcode(db_));
    }
}

std::vector<ResultRow> SqliteConnection::select(std::string_view sql, std::span<const SqlValue> args) {
    std::vector<ResultRow> rows;
    std::vector<std::string> names;
    query(sql, args, [&](const RowReader& r) {
        const int n = r.columnCount();
        if (names.empty()) {
            for (int i = 0; i < n; ++i) names.emplace_back(r.columnName(i));
        }
        std::vector<SqlValue> values;
        values.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) values.push_back(r.value(i));
        rows.emplace_back(names, std::move(values));
    });
    return rows;
}

SqliteConnection::Statement SqliteConnection::statement(std::string_view sql) {
    return Statement(*this, prepare(sql));
}

SqliteConnection::Statement::Statement(SqliteConnection& connection, StatementLease lease)
    : connection_(&connection), lease_(std::make_unique<StatementLease>(std::move(lease))) {}
SqliteConnection::Statement::Statement(Statement&&) noexcept = default;
SqliteConnection::Statement::~Statement() = default;

SqliteConnection::Statement& SqliteConnection::Statement::bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(lease_->get(), index, value);
    if (rc != SQLITE_OK) connection_->fail(rc);
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::bind(int index, double value) {
    const int rc = sqlite3_bind_double(lease_->get(), index, value);
    if (rc != SQLITE_OK) connection_->fail(rc);
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::bind(int index, std::string_view text) {
    const int rc =
        sqlite3_bind_text64(lease_->get(), index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) connection_->fail(rc);
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(lease_->get(), index);
    if (rc != SQLITE_OK) connection_->fail(rc);
    return *this;
}

std::int64_t SqliteConnection::Statement::run() {
    sqlite3_stmt* stmt = lease_->get();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) connection_->fail(rc);
    return sqlite3_changes64(connection_->db_);
}

std::int64_t SqliteConnection::lastInsertRowid() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

void SqliteConnection::reclaimFreePages() {
    std::int64_t mode = 0;
    query("PRAGMA auto_vacuum", {}, [&](const RowReader& r) { mode = r.int64(0); });
    std::int64_t freePages = 0;
    query("PRAGMA freelist_count", {}, [&](const RowReader& r) { freePages = r.int64(0); });
    if (mode == 2) {
        executeScript("PRAGMA incremental_vacuum");
    } else if (freePages > 0) {
        // A file made before incremental vacuum was asked for: one full vacuum switches it. A file
        // with no free page has nothing to give back: it is not rewritten for the switch alone.
        executeScript("PRAGMA auto_vacuum = INCREMENTAL");
        executeScript("VACUUM");
    }
    checkpoint();
}

void SqliteConnection::checkpoint() {
    // First the pages copied while other connections go on writing (PASSIVE takes no lock that
    // stops them); then TRUNCATE, which holds writers off while it runs and waits (busy time-out)
    // for readers of older pages, has little left to copy before it empties the log file.
    query("PRAGMA wal_checkpoint(PASSIVE)", {}, [](const RowReader&) {});
    query("PRAGMA wal_checkpoint(TRUNCATE)", {}, [](const RowReader&) {});
}

std::int64_t SqliteConnection::userVersion() {
    std::int64_t version = 0;
    query("PRAGMA user_version", {}, [&](const RowReader& r) { version = r.int64(0); });
    return version;
}

// ---------------------------------------------------------------------------------------------------
// Transactions and the change bus

void SqliteConnection::begin(bool immediate) {
    ensureOpen();
    if (pending_.empty()) {
        executeScript(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    } else {
        executeScript("SAVEPOINT kv_level_" + std::to_string(pending_.size()));
    }
    pending_.emplace_back();
}

void SqliteConnection::commit() {
    if (pending_.empty()) throw DatabaseError("commit without a transaction");
    const std::size_t level = pending_.size() - 1;
    try {
        executeScript(level == 0 ? std::string("COMMIT") : "RELEASE kv_level_" + std::to_string(level));
    } catch (...) {
        rollback();
        throw;
    }
    Level done = std::move(pending_.back());
    pending_.pop_back();
    if (pending_.empty()) {
        loose_.merge(std::move(done.rows));
        emitChanges(done.tables);
    } else {
        pending_.back().tables.merge(done.tables);
        pending_.back().rows.merge(std::move(done.rows));
    }
}

void SqliteConnection::rollback() {
    if (pending_.empty()) return;
    const std::size_t level = pending_.size() - 1;
    pending_.pop_back();  // what this level announced never happened
    if (!db_) return;
    if (level == 0) {
        // SQLite may already have rolled back by itself after some errors.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const std::string name = "kv_level_" + std::to_string(level);
        sqlite3_exec(db_, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
    }
}

void SqliteConnection::announce(const TableSet& tables) {
    if (tables.empty()) return;
    if (!pending_.empty()) {
        pending_.back().tables.insert(tables.begin(), tables.end());
        return;
    }
    emitChanges(tables);
}

void SqliteConnection::emitChanges(const TableSet& tables) {
    if (tables.empty()) return;
    if (rowUpdates_.listenerCount() > 0) {
        RowChanges changes;
        for (const auto& table : tables) {
            auto it = loose_.rows.find(table);
            if (it != loose_.rows.end()) {
                changes.rows.emplace(table, std::move(it->second));
                loose_.rows.erase(it);
            } else {
                changes.unknown.insert(table);
            }
            loose_.overflow.erase(table);
        }
        rowUpdates_.emit(changes);
    } else {
        for (const auto& table : tables) {
            loose_.rows.erase(table);
            loose_.overflow.erase(table);
        }
    }
    updates_.emit(tables);
}

Subscription SqliteConnection::onTablesChanged(TableSet tables, std::function<void()> onChange) {
    return updates_.listen(
        [tables = std::move(tables), onChange = std::move(onChange)](const TableSet& changed) {
            const bool touches = std::any_of(changed.begin(), changed.end(),
                                             [&](const std::string& t) { return tables.contains(t); });
            if (touches) onChange();
        });
}

}  // namespace kv::db
