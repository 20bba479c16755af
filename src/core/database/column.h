#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/database/database_error.h"
#include "core/database/json_map_converter.h"
#include "core/database/sql_value.h"
#include "core/json/json.h"

namespace kv::db {

// The kinds a column can hold, and the SQL type each is stored as.
enum class ColumnKind {
    Integer,   // INTEGER, 64-bit
    Text,      // TEXT
    Real,      // REAL, double precision
    Boolean,   // INTEGER holding 1 or 0, with a check constraint
    DateTime,  // INTEGER holding whole seconds since 1970-01-01 00:00 UTC
    JsonMap,   // TEXT holding a JSON object, through JsonMapConverter
};

constexpr std::string_view sqlType(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text:
        case ColumnKind::JsonMap:
            return "TEXT";
        case ColumnKind::Real:
            return "REAL";
        default:
            return "INTEGER";
    }
}

// The SQL default of a column: none, a literal, or the current time in whole Unix seconds.
struct SqlDefault {
    enum class Kind { None, Integer, Real, Text, Boolean, CurrentTime };
    Kind kind = Kind::None;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;

    constexpr bool none() const { return kind == Kind::None; }
};

namespace defaults {
constexpr SqlDefault none() {
    return {};
}
constexpr SqlDefault integer(std::int64_t v) {
    return {SqlDefault::Kind::Integer, v, 0, {}};
}
constexpr SqlDefault real(double v) {
    return {SqlDefault::Kind::Real, 0, v, {}};
}
constexpr SqlDefault text(std::string_view v) {
    return {SqlDefault::Kind::Text, 0, 0, v};
}
constexpr SqlDefault boolean(bool v) {
    return {SqlDefault::Kind::Boolean, v ? 1 : 0, 0, {}};
}
constexpr SqlDefault currentTime() {
    return {SqlDefault::Kind::CurrentTime, 0, 0, {}};
}
}  // namespace defaults

// A column constraint written after the default. Booleans get their check constraint from their kind.
struct Constraint {
    enum class Kind { None, PrimaryKeyAutoincrement, Unique, References };
    Kind kind = Kind::None;
    std::string_view table;
    std::string_view column;
};

namespace constraints {
constexpr Constraint none() {
    return {};
}
constexpr Constraint primaryKeyAutoincrement() {
    return {Constraint::Kind::PrimaryKeyAutoincrement, {}, {}};
}
constexpr Constraint unique() {
    return {Constraint::Kind::Unique, {}, {}};
}
constexpr Constraint references(std::string_view table, std::string_view column) {
    return {Constraint::Kind::References, table, column};
}
}  // namespace constraints

// One column of a table description.
struct ColumnSpec {
    std::string_view name;   // "remote_id"
    std::string_view field;  // "remoteId"
    ColumnKind kind;
    bool nullable;
    SqlDefault sqlDefault;
    Constraint constraint;

    constexpr bool autoIncrement() const {
        return constraint.kind == Constraint::Kind::PrimaryKeyAutoincrement;
    }
    // NOT NULL, no default and not assigned by SQLite: an insert must name it.
    constexpr bool requiredOnInsert() const { return !nullable && sqlDefault.none() && !autoIncrement(); }
};

// The SQL text of a default, as written after " DEFAULT ".
std::string sqlDefaultLiteral(const SqlDefault& def);
// The constraint text written after the default, empty when there is none.
std::string constraintText(const ColumnSpec& column);
// `"name" TYPE NULL|NOT NULL [DEFAULT x] [constraint]`
std::string columnDefinition(const ColumnSpec& column);
// Wraps an identifier in double quotes.
std::string quotedIdentifier(std::string_view identifier);

// A double in its shortest round-trip decimal form, always with a decimal point or exponent
// (0.0, 19.5, 12.0).
std::string formatDouble(double v);
// The usual text form of a JSON value in debug texts: {en: Drinks}, [1, 2], null.
std::string debugText(const Json& value);
// A date-time as debug text, in local time with milliseconds.
std::string debugText(const QDateTime& value);

[[noreturn]] void throwNullInNotNullColumn(const ColumnSpec& column);

// How each kind is written to SQL, read back, shown in JSON and in debug texts.
template <ColumnKind K>
struct KindTraits;

template <>
struct KindTraits<ColumnKind::Integer> {
    using type = std::int64_t;
    static SqlValue toSql(std::int64_t v) { return v; }
    template <class Source>
    static type read(const Source& s, int i) {
        return s.int64(i);
    }
    static Json toJson(std::int64_t v) { return v; }
    static std::string text(std::int64_t v) { return std::to_string(v); }
};

template <>
struct KindTraits<ColumnKind::Text> {
    using type = std::string;
    static SqlValue toSql(const std::string& v) { return v; }
    template <class Source>
    static type read(const Source& s, int i) {
        return std::string(s.text(i));
    }
    static Json toJson(const std::string& v) { return v; }
    static std::string text(const std::string& v) { return v; }
};

template <>
struct KindTraits<ColumnKind::Real> {
    using type = double;
    static SqlValue toSql(double v) { return v; }
    template <class Source>
    static type read(const Source& s, int i) {
        return s.real(i);
    }
    static Json toJson(double v) { return v; }
    static std::string text(double v) { return formatDouble(v); }
};

template <>
struct KindTraits<ColumnKind::Boolean> {
    using type = bool;
    static SqlValue toSql(bool v) { return std::int64_t{v ? 1 : 0}; }
    template <class Source>
    static type read(const Source& s, int i) {
        return s.int64(i) != 0;
    }
    static Json toJson(bool v) { return v; }
    static std::string text(bool v) { return v ? "true" : "false"; }
};

template <>
struct KindTraits<ColumnKind::DateTime> {
    using type = QDateTime;
    // Whole seconds; the fraction of a second is dropped.
    static SqlValue toSql(const QDateTime& v) { return std::int64_t{v.toMSecsSinceEpoch() / 1000}; }
    template <class Source>
    static type read(const Source& s, int i) {
        return QDateTime::fromMSecsSinceEpoch(s.int64(i) * 1000);
    }
    static Json toJson(const QDateTime& v) {
        const std::int64_t ms = v.toMSecsSinceEpoch();
        return ms;
    }
    static std::string text(const QDateTime& v) { return debugText(v); }
};

template <>
struct KindTraits<ColumnKind::JsonMap> {
    using type = Json;
    static SqlValue toSql(const Json& v) { return JsonMapConverter::toSql(v); }
    template <class Source>
    static type read(const Source& s, int i) {
        return JsonMapConverter::fromSql(s.text(i));
    }
    static Json toJson(const Json& v) { return v; }
    static std::string text(const Json& v) { return debugText(v); }
};

// The traits of one column: its kind's traits, wrapped in std::optional when the column is nullable.
template <ColumnKind K, bool Nullable>
struct FieldTraits {
    using Kind = KindTraits<K>;
    using type = typename Kind::type;
    static SqlValue toSql(const type& v) { return Kind::toSql(v); }
    template <class Source>
    static type read(const Source& s, int i, const ColumnSpec& column) {
        if (i < 0 || s.isNull(i)) throwNullInNotNullColumn(column);
        return Kind::read(s, i);
    }
    static Json toJson(const type& v) { return Kind::toJson(v); }
    static std::string text(const type& v) { return Kind::text(v); }
    static bool holdsValue(const type&) { return true; }
};

template <ColumnKind K>
struct FieldTraits<K, true> {
    using Kind = KindTraits<K>;
    using type = std::optional<typename Kind::type>;
    static SqlValue toSql(const type& v) { return v ? Kind::toSql(*v) : SqlValue{nullptr}; }
    template <class Source>
    static type read(const Source& s, int i, const ColumnSpec&) {
        if (i < 0 || s.isNull(i)) return std::nullopt;
        return Kind::read(s, i);
    }
    static Json toJson(const type& v) { return v ? Kind::toJson(*v) : Json(nullptr); }
    static std::string text(const type& v) { return v ? Kind::text(*v) : std::string("null"); }
    static bool holdsValue(const type& v) { return v.has_value(); }
};

}  // namespace kv::db
