#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kv::db {

// One value bound to a statement parameter or read from a result column, as SQLite stores it.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

inline SqlValue sqlValue(std::nullptr_t) {
    return nullptr;
}
inline SqlValue sqlValue(bool v) {
    return std::int64_t{v ? 1 : 0};
}
inline SqlValue sqlValue(int v) {
    return std::int64_t{v};
}
inline SqlValue sqlValue(long v) {
    return static_cast<std::int64_t>(v);
}
inline SqlValue sqlValue(long long v) {
    return static_cast<std::int64_t>(v);
}
inline SqlValue sqlValue(double v) {
    return v;
}
inline SqlValue sqlValue(std::string v) {
    return v;
}
inline SqlValue sqlValue(std::string_view v) {
    return std::string(v);
}
inline SqlValue sqlValue(const char* v) {
    return std::string(v);
}
inline SqlValue sqlValue(SqlValue v) {
    return v;
}
template <class T>
SqlValue sqlValue(const std::optional<T>& v) {
    return v ? sqlValue(*v) : SqlValue{nullptr};
}

// The values of one record by column name, in the table's column order. Column names point at the
// table description's static names.
class ColumnValues {
public:
    using Entry = std::pair<std::string_view, SqlValue>;

    void add(std::string_view column, SqlValue value) { entries_.emplace_back(column, std::move(value)); }
    const SqlValue* find(std::string_view column) const {
        for (const auto& e : entries_) {
            if (e.first == column) return &e.second;
        }
        return nullptr;
    }
    bool contains(std::string_view column) const { return find(column) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    std::vector<Entry>& entries() { return entries_; }

    bool operator==(const ColumnValues&) const = default;

private:
    std::vector<Entry> entries_;
};

// What a select reads: a condition, an order and a limit. The condition and order are SQL text written
// by the program itself, with "?" placeholders; every value goes in `args` and is bound, never spliced.
struct Query {
    std::string where;
    std::vector<SqlValue> args;
    std::string orderBy;
    std::optional<std::int64_t> limit;
    std::optional<std::int64_t> offset;

    template <class... Args>
    static Query filter(std::string condition, Args&&... args) {
        Query q;
        q.where = std::move(condition);
        (q.args.push_back(sqlValue(std::forward<Args>(args))), ...);
        return q;
    }
    Query& orderedBy(std::string order) {
        orderBy = std::move(order);
        return *this;
    }
    Query& limitedTo(std::int64_t n, std::optional<std::int64_t> skip = std::nullopt) {
        limit = n;
        offset = skip;
        return *this;
    }
};

// `"column" IN (?, ?, ...)` over the given values, for reading the rows of many ids in one statement.
// An empty list gives a condition that matches nothing.
template <class T>
Query inList(std::string_view column, const std::vector<T>& values) {
    Query q;
    if (values.empty()) {
        q.where = "0";
        return q;
    }
    q.where.reserve(column.size() + 8 + values.size() * 3);
    q.where += '"';
    q.where += column;
    q.where += "\" IN (";
    for (std::size_t i = 0; i < values.size(); ++i) {
        q.where += i ? ", ?" : "?";
        q.args.push_back(sqlValue(values[i]));
    }
    q.where += ')';
    return q;
}

}  // namespace kv::db
