#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/database/connection.h"
#include "core/database/database_error.h"
#include "core/database/record.h"

namespace kv::db {

enum class InsertMode {
    Insert,           // INSERT: a conflict on a key or UNIQUE column is an error
    InsertOrReplace,  // INSERT OR REPLACE: a conflicting row is deleted and the new one inserted
    InsertOrUpdate,   // INSERT ... ON CONFLICT(key) DO UPDATE: the stored row takes the new values
};

// One field that failed the integrity check of an insert, named by its field name ("remoteId").
struct IntegrityFailure {
    std::string_view field;
    std::string_view reason;
    bool operator==(const IntegrityFailure&) const = default;
};

inline constexpr std::string_view kNotNullableMessage =
    "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
inline constexpr std::string_view kRequiredMessage = "This value was required, but isn't present";

// Logs an error of a watched select that has no error callback.
void reportWatchError(std::string_view table, const std::exception& error);

// The table class of one table description: its SQL, the integrity check, row mapping and the
// statements run on it. Every write announces the table on the connection's change bus once it has
// succeeded (a delete or update only when it changed a row).
template <class Desc>
class Table {
public:
    using Row = typename Desc::Row;
    using Companion = typename Desc::Companion;
    static constexpr std::size_t kColumnCount = Desc::columns.size();
    using RowsCallback = std::function<void(const std::vector<Row>&)>;
    using ErrorCallback = std::function<void(const std::exception&)>;

    explicit Table(SqliteConnection& connection, std::string alias = {})
        : connection_(&connection), alias_(std::move(alias)) {}

    static constexpr std::string_view actualTableName() { return Desc::tableName; }
    std::string aliasedName() const { return alias_.empty() ? std::string(Desc::tableName) : alias_; }
    // The same table under another name, for selects that read a table twice.
    Table createAlias(std::string alias) const { return Table(*connection_, std::move(alias)); }

    static constexpr const auto& columns() { return Desc::columns; }

    static const ColumnSpec& column(std::string_view name) {
        for (const auto& c : Desc::columns) {
            if (c.name == name) return c;
        }
        throw DatabaseError("no column " + std::string(name) + " in " + std::string(Desc::tableName));
    }

    // The key columns: the table-level key when the table declares one, else the autoincrementing id.
    static std::vector<std::string_view> primaryKey() {
        std::vector<std::string_view> key;
        if constexpr (requires { Desc::tableKey; }) {
            key.assign(Desc::tableKey.begin(), Desc::tableKey.end());
        } else {
            for (const auto& c : Desc::columns) {
                if (c.autoIncrement()) key.push_back(c.name);
            }
        }
        return key;
    }

    // CREATE TABLE IF NOT EXISTS "name" (column definitions[, PRIMARY KEY (...)]);
    static std::string createStatement() {
        std::string sql = "CREATE TABLE IF NOT EXISTS " + quotedIdentifier(Desc::tableName) + " (";
        for (std::size_t i = 0; i < kColumnCount; ++i) {
            if (i) sql += ", ";
            sql += columnDefinition(Desc::columns[i]);
        }
        if constexpr (requires { Desc::tableKey; }) {
            sql += ", PRIMARY KEY (";
            for (std::size_t i = 0; i < Desc::tableKey.size(); ++i) {
                if (i) sql += ", ";
                sql += quotedIdentifier(Desc::tableKey[i]);
            }
            sql += ")";
        }
        return sql + ");";
    }

    // ALTER TABLE "name" ADD COLUMN <definition>;
    static std::string addColumnStatement(std::string_view columnName) {
        return "ALTER TABLE " + quotedIdentifier(Desc::tableName) + " ADD COLUMN " +
               columnDefinition(column(columnName)) + ";";
    }

    // The integrity check of an insert (inserting true) or update: NULL given to a column that cannot
    // hold it, and, on insert, required columns that are missing. JSON-map columns are not checked.
    static std::vector<IntegrityFailure> checkIntegrity(const ColumnValues& values, bool inserting) {
        std::vector<IntegrityFailure> failures;
        for (const auto& c : Desc::columns) {
            if (c.kind == ColumnKind::JsonMap) continue;
            const SqlValue* v = values.find(c.name);
            if (v) {
                if (inserting && !c.nullable && std::holds_alternative<std::nullptr_t>(*v)) {
                    failures.push_back({c.field, kNotNullableMessage});
                }
            } else if (inserting && c.requiredOnInsert()) {
                failures.push_back({c.field, kRequiredMessage});
            }
        }
        return failures;
    }

    // Throws InvalidDataError naming the record by its debug text, one line per failed field.
    template <class Record>
    static void validateIntegrity(const Record& record, bool inserting) {
        ensureValid(record.toColumns(), inserting, record);
    }

    // Builds a row record from a result row, reading each column by name (with "prefix." before it
    // when a prefix is given, for joined selects).
    template <class Source>
    Row map(const Source& source, std::string_view prefix = {}) const {
        return mapAt(source, indices(source, prefix));
    }

    std::vector<Row> select(const Query& q = {}) const {
        std::vector<Row> rows;
        std::array<int, kColumnCount> idx{};
        bool first = true;
        const auto args = selectArgs(q);
        connection_->query(selectSql(q), args, [&](const RowReader& r) {
            if (first) {
                idx = indices(r, {});
                first = false;
            }
            rows.push_back(mapAt(r, idx));
        });
        return rows;
    }

    // At most one row; more than one matching row is an error.
    std::optional<Row> selectSingle(const Query& q) const {
        auto rows = select(q);
        if (rows.size() > 1) {
            throw DatabaseError("expected at most one row of " + std::string(Desc::tableName) + ", got " +
                                std::to_string(rows.size()));
        }
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

    // Runs the select at once and again after every announcement that names this table, delivering
    // each result to onRows, until the subscription ends. An error of the first run is thrown; an error
    // of a later run goes to onError (or the log).
    [[nodiscard]] Subscription watch(Query q, RowsCallback onRows, ErrorCallback onError = {}) const {
        auto run = [self = *this, q = std::move(q), onRows = std::move(onRows)] { onRows(self.select(q)); };
        run();
        return connection_->onTablesChanged({std::string(Desc::tableName)},
                                            [run, onError = std::move(onError)] {
                                                try {
                                                    run();
                                                } catch (const std::exception& e) {
                                                    if (onError) {
                                                        onError(e);
                                                    } else {
                                                        reportWatchError(Desc::tableName, e);
                                                    }
                                                }
                                            });
    }

    // Inserts the present fields; gives the new row's rowid.
    std::int64_t insert(const Companion& record, InsertMode mode = InsertMode::Insert) const {
        return insertChecked(record.toColumns(), mode, record);
    }
    // Inserts a whole row record (its nullable fields only when they hold a value).
    std::int64_t insert(const Row& record, InsertMode mode = InsertMode::Insert) const {
        return insertChecked(record.toColumns(), mode, record);
    }

    // Sets the present fields on every row matching `where` (every row when it is empty); gives the
    // number of rows changed.
    std::int64_t update(const Companion& record, const Query& where) const {
        const ColumnValues values = record.toColumns();
        if (values.empty()) return 0;
        std::string sql = "UPDATE " + quotedIdentifier(Desc::tableName) + " SET ";
        std::vector<SqlValue> args;
        args.reserve(values.size() + where.args.size());
        bool first = true;
        for (const auto& [name, value] : values) {
            if (!first) sql += ", ";
            first = false;
            sql += quotedIdentifier(name) + " = ?";
            args.push_back(value);
        }
        if (!where.where.empty()) sql += " WHERE " + where.where;
        args.insert(args.end(), where.args.begin(), where.args.end());
        const std::int64_t changed = connection_->execute(sql, args);
        if (changed > 0) connection_->announce({std::string(Desc::tableName)});
        return changed;
    }

    // Deletes the rows matching `where`; gives how many were removed. Announces only when one was.
    std::int64_t remove(const Query& where) const {
        std::string sql = "DELETE FROM " + quotedIdentifier(Desc::tableName);
        if (!where.where.empty()) sql += " WHERE " + where.where;
        const std::int64_t removed = connection_->execute(sql, where.args);
        if (removed > 0) connection_->announce({std::string(Desc::tableName)});
        return removed;
    }
    std::int64_t removeAll() const { return remove(Query{}); }

    // The statement text of an insert naming exactly the given columns (shared by all records of the
    // same shape, so a batch prepares it once).
    static const std::string& insertStatement(const ColumnValues& values, InsertMode mode) {
        return insertStatement(columnMask(values), mode);
    }

    // The same for the columns of a mask (bit i: the i-th column), as columnsMask() gives it. The
    // parameters are numbered in column order. Safe to call from any thread.
    static const std::string& insertStatement(std::uint64_t mask, InsertMode mode) {
        static std::mutex lock;
        static std::unordered_map<std::uint64_t, std::string> cache[3];
        const std::lock_guard guard(lock);
        auto& slot = cache[static_cast<int>(mode)];
        auto it = slot.find(mask);
        if (it == slot.end()) it = slot.emplace(mask, buildInsertSql(mask, mode)).first;
        return it->second;
    }

    // The mask of the named columns; every column but the named ones when `except` is true.
    static std::uint64_t columnsMask(std::initializer_list<std::string_view> names, bool except = false) {
        std::uint64_t mask = 0;
        for (std::size_t i = 0; i < kColumnCount; ++i) {
            const bool named = std::find(names.begin(), names.end(), Desc::columns[i].name) != names.end();
            if (named != except) mask |= std::uint64_t{1} << i;
        }
        return mask;
    }

    // Runs the integrity check and throws as validateIntegrity does.
    template <class Record>
    static void ensureValid(const ColumnValues& values, bool inserting, const Record& record) {
        const auto failures = checkIntegrity(values, inserting);
        if (failures.empty()) return;
        std::string message =
            "Invalid data for \"" + std::string(Desc::tableName) + "\": " + record.toString();
        for (const auto& f : failures) {
            message += "\n\u2022 ";
            message += f.field;
            message += ": ";
            message += f.reason;
        }
        throw InvalidDataError(message);
    }

    SqliteConnection& connection() const { return *connection_; }

private:
    template <class Record>
    std::int64_t insertChecked(const ColumnValues& values, InsertMode mode, const Record& record) const {
        ensureValid(values, true, record);
        std::vector<SqlValue> args;
        args.reserve(values.size());
        for (const auto& e : values) args.push_back(e.second);
        connection_->execute(insertStatement(values, mode), args);
        const std::int64_t rowid = connection_->lastInsertRowid();
        connection_->announce({std::string(Desc::tableName)});
        return rowid;
    }

    static std::uint64_t columnMask(const ColumnValues& values) {
        std::uint64_t mask = 0;
        std::size_t next = 0;
        for (const auto& e : values) {
            std::size_t i = next;
            while (i < kColumnCount && Desc::columns[i].name != e.first) ++i;
            if (i == kColumnCount) {  // not in column order: search from the start
                i = 0;
                while (i < kColumnCount && Desc::columns[i].name != e.first) ++i;
                if (i == kColumnCount) {
                    throw DatabaseError("no column " + std::string(e.first) + " in " +
                                        std::string(Desc::tableName));
                }
            }
            mask |= std::uint64_t{1} << i;
            next = i + 1;
        }
        return mask;
    }

    static std::string buildInsertSql(std::uint64_t mask, InsertMode mode) {
        std::string sql = mode == InsertMode::InsertOrReplace ? "INSERT OR REPLACE" : "INSERT";
        sql += " INTO " + quotedIdentifier(Desc::tableName) + " ";
        if (mask == 0) return sql + "DEFAULT VALUES";
        std::string names = "(";
        std::string params = " VALUES (";
        std::string updates;
        int n = 0;
        for (std::size_t i = 0; i < kColumnCount; ++i) {
            if (!(mask & (std::uint64_t{1} << i))) continue;
            ++n;
            if (n > 1) {
                names += ", ";
                params += ", ";
                updates += ", ";
            }
            names += quotedIdentifier(Desc::columns[i].name);
            params += "?" + std::to_string(n);
            updates += quotedIdentifier(Desc::columns[i].name) + " = ?" + std::to_string(n);
        }
        sql += names + ")" + params + ")";
        if (mode == InsertMode::InsertOrUpdate) {
            sql += " ON CONFLICT(";
            const auto key = primaryKey();
            for (std::size_t i = 0; i < key.size(); ++i) {
                if (i) sql += ", ";
                sql += quotedIdentifier(key[i]);
            }
            sql += ") DO UPDATE SET " + updates;
        }
        return sql;
    }

    std::string selectSql(const Query& q) const {
        std::string sql = "SELECT * FROM " + quotedIdentifier(Desc::tableName);
        if (!alias_.empty()) sql += " AS " + quotedIdentifier(alias_);
        if (!q.where.empty()) sql += " WHERE " + q.where;
        if (!q.orderBy.empty()) sql += " ORDER BY " + q.orderBy;
        if (q.limit) sql += " LIMIT ?";
        if (q.limit && q.offset) sql += " OFFSET ?";
        return sql;
    }

    static std::vector<SqlValue> selectArgs(const Query& q) {
        std::vector<SqlValue> args = q.args;
        if (q.limit) args.emplace_back(*q.limit);
        if (q.limit && q.offset) args.emplace_back(*q.offset);
        return args;
    }

    template <class Source>
    static std::array<int, kColumnCount> indices(const Source& source, std::string_view prefix) {
        std::array<int, kColumnCount> idx{};
        for (std::size_t i = 0; i < kColumnCount; ++i) {
            if (prefix.empty()) {
                idx[i] = source.indexOf(Desc::columns[i].name);
            } else {
                std::string name(prefix);
                name += '.';
                name += Desc::columns[i].name;
                idx[i] = source.indexOf(name);
            }
        }
        return idx;
    }

    template <class Source>
    static Row mapAt(const Source& source, const std::array<int, kColumnCount>& idx) {
        Row row{};
        forEachField<Desc>(row, Desc::rowFields, [&](auto i, auto& field) {
            using T = ColumnTraits<Desc, decltype(i)::value>;
            field = T::read(source, idx[i], Desc::columns[i]);
        });
        return row;
    }

    SqliteConnection* connection_;
    std::string alias_;
};

}  // namespace kv::db
