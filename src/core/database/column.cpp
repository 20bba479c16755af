/*
 * Builds the SQL text of a column definition from its description, and readable debug text from
 * values. A definition is put together in a fixed order: name, type, nullability, default,
 * constraint, the last two left out when there is nothing to write. formatDouble serves both
 * sides, so a real number looks the same in a SQL default and in a debug text.
 */
#include "core/database/column.h"

#include <charconv>

namespace kv::db {

std::string quotedIdentifier(std::string_view identifier) {
    std::string out;
    out.reserve(identifier.size() + 2);
    out += '"';
    out += identifier;
    out += '"';
    return out;
}

// The shortest form of 12.0 is "12", which gets ".0" added so that it still reads as a real;
// 100000.0 gives "1e+05" and stays as it is.
std::string formatDouble(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string out(buf, ec == std::errc() ? end : buf);
    if (out.find_first_of(".eEn") == std::string::npos) out += ".0";  // n: inf and nan
    return out;
}

std::string sqlDefaultLiteral(const SqlDefault& def) {
    switch (def.kind) {
        case SqlDefault::Kind::None:
            return {};
        case SqlDefault::Kind::Integer:
        case SqlDefault::Kind::Boolean:
            return std::to_string(def.integer);
        case SqlDefault::Kind::Real:
            return formatDouble(def.real);
        case SqlDefault::Kind::Text: {
            std::string out = "'";
            for (char c : def.text) {
                out += c;
                // A quote inside the text is doubled, or it would end the literal early: O'Brien
                // becomes 'O''Brien'.
                if (c == '\'') out += '\'';
            }
            return out + "'";
        }
        case SqlDefault::Kind::CurrentTime:
            // SQLite accepts an expression as a default only in parentheses; strftime returns
            // text, hence the cast.
            return "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";
    }
    return {};
}

std::string constraintText(const ColumnSpec& column) {
    // Tested first, so a Boolean gets this check whatever its constraint field holds.
    if (column.kind == ColumnKind::Boolean) return "CHECK (" + quotedIdentifier(column.name) + " IN (0, 1))";
    switch (column.constraint.kind) {
        case Constraint::Kind::None:
            return {};
        case Constraint::Kind::PrimaryKeyAutoincrement:
            return "PRIMARY KEY AUTOINCREMENT";
        case Constraint::Kind::Unique:
            return "UNIQUE";
        case Constraint::Kind::References:
            return "REFERENCES " + std::string(column.constraint.table) + " (" +
                   std::string(column.constraint.column) + ")";
    }
    return {};
}

// A NOT NULL Boolean named active with default true gives "active" INTEGER NOT NULL DEFAULT 1
// CHECK ("active" IN (0, 1)).
std::string columnDefinition(const ColumnSpec& column) {
    std::string out = quotedIdentifier(column.name);
    out += ' ';
    out += sqlType(column.kind);
    out += column.nullable ? " NULL" : " NOT NULL";
    if (!column.sqlDefault.none()) out += " DEFAULT " + sqlDefaultLiteral(column.sqlDefault);
    const std::string constraint = constraintText(column);
    if (!constraint.empty()) out += ' ' + constraint;
    return out;
}

namespace {

// The depth counts the containers around the value; at the limit a nested object or array is cut
// to "...", while a scalar is still written.
std::string debugText(const Json& value, int depth) {
    // Deeper than any stored value can be, nothing is written out.
    if (value.is_structured() && depth >= kMaxJsonDepth) return "...";
    switch (value.type()) {
        case Json::value_t::object: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, v] : value.items()) {
                if (!first) out += ", ";
                first = false;
                out += k;
                out += ": ";
                out += debugText(v, depth + 1);
            }
            return out + "}";
        }
        case Json::value_t::array: {
            std::string out = "[";
            bool first = true;
            for (const auto& v : value) {
                if (!first) out += ", ";
                first = false;
                out += debugText(v, depth + 1);
            }
            return out + "]";
        }
        case Json::value_t::string:
            // Neither quoted nor escaped, so the result cannot be parsed back as JSON.
            return value.get_ref<const std::string&>();
        case Json::value_t::number_float:
            return formatDouble(value.get<double>());
        case Json::value_t::null:
        case Json::value_t::discarded:
            return "null";
        default:
            return value.dump();
    }
}

}  // namespace

std::string debugText(const Json& value) {
    return debugText(value, 0);
}

std::string debugText(const QDateTime& value) {
    // Values read from a column end in .000, since whole seconds are stored.
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}

// Also reached when the reader is given a negative index, as indexOf returns for a column absent
// from the result.
void throwNullInNotNullColumn(const ColumnSpec& column) {
    throw DatabaseError("NULL read from the NOT NULL column \"" + std::string(column.name) + "\"");
}

}  // namespace kv::db
