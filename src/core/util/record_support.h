#pragma once

// Shared plumbing of the domain records: hashing that agrees with their equality, and the debug text
// form "Name(field: value, ...)". Not meant for use outside the records themselves.

#include <QDateTime>
#include <QString>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/json.h"

namespace kv::record {

inline void combine(std::size_t& seed, std::size_t h) noexcept {
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::size_t hashValue(double v) noexcept;
std::size_t hashValue(std::int64_t v) noexcept;
std::size_t hashValue(int v) noexcept;
std::size_t hashValue(bool v) noexcept;
std::size_t hashValue(const QString& v) noexcept;
std::size_t hashValue(const QDateTime& v) noexcept;
// Numbers hash by their value as a double, so 7 and 7.0 (equal in a JSON comparison) hash alike.
std::size_t hashValue(const Json& v) noexcept;

// Any other integer (qint64, unsigned, ...) by its value.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) std::size_t hashValue(T v)
noexcept {
    return std::hash<T>{}(v);
}

// An enumeration by its underlying value.
template <class T>
requires std::is_enum_v<T> std::size_t hashValue(T v)
noexcept {
    return std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(v));
}

// Another record: its own qHash, found next to its type.
template <class T>
requires requires(const T& t) {
    { qHash(t, std::size_t{}) } -> std::convertible_to<std::size_t>;
}
std::size_t hashValue(const T& v) noexcept {
    return qHash(v, 0);
}

template <class A, class B>
std::size_t hashValue(const std::pair<A, B>& v) noexcept;

template <class T>
std::size_t hashValue(const std::optional<T>& v) noexcept {
    return v ? hashValue(*v) ^ 0x5bd1e995u : 0x27d4eb2fu;
}

template <class T>
std::size_t hashValue(const std::vector<T>& v) noexcept {
    std::size_t seed = v.size();
    for (const auto& e : v) combine(seed, hashValue(e));
    return seed;
}

template <class A, class B>
std::size_t hashValue(const std::pair<A, B>& v) noexcept {
    std::size_t seed = hashValue(v.first);
    combine(seed, hashValue(v.second));
    return seed;
}

template <class... T>
std::size_t hashFields(std::size_t seed, const T&... fields) noexcept {
    (combine(seed, hashValue(fields)), ...);
    return seed;
}

// Field comparison for records whose date-times keep whether they were given with a time zone: two
// date-times are the same when they name the same instant and both carry a zone or both are local
// time. Every other value compares with its own ==.
bool sameDateTime(const QDateTime& a, const QDateTime& b) noexcept;

template <class T>
bool sameValue(const T& a, const T& b) {
    return a == b;
}

inline bool sameValue(const QDateTime& a, const QDateTime& b) {
    return sameDateTime(a, b);
}

template <class T>
bool sameValue(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || sameValue(*a, *b);
}

// Compares two std::tie lists of the same record's fields, in order.
template <class... T>
bool sameFields(const std::tuple<T...>& a, const std::tuple<T...>& b) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (sameValue(std::get<I>(a), std::get<I>(b)) && ...);
    }
    (std::index_sequence_for<T...>{});
}

// Hash of a std::tie list of fields, in order, under a seed that names the record's kind.
template <class... T>
std::size_t hashTuple(std::size_t seed, const std::tuple<T...>& fields) noexcept {
    return std::apply([seed](const auto&... f) { return hashFields(seed, f...); }, fields);
}

std::size_t kindSeed(const char* kind, std::size_t seed) noexcept;

// Text of a value inside a debug text form: absent values read "null", floating-point numbers in the
// shortest form that reads back as the same number with a fractional part (20.0, 12.5), texts as they
// are, maps as {key: value, ...} and lists as [a, b].
QString textOf(double v);
QString textOf(std::int64_t v);
QString textOf(int v);
QString textOf(bool v);
QString textOf(const QString& v);
QString textOf(const QDateTime& v);
QString textOf(const Json& v);

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) QString textOf(T v) {
    return QString::number(v);
}

template <class T>
requires requires(const T& t) {
    { t.toString() } -> std::convertible_to<QString>;
}
QString textOf(const T& v) {
    return v.toString();
}

// An enumeration by the text its own toString gives ("DeviceType.printer"), else by its value.
template <class T>
requires std::is_enum_v<T> QString textOf(T v) {
    if constexpr (requires {
                      { toString(v) } -> std::convertible_to<QString>;
                  }) {
        return toString(v);
    } else {
        return QString::number(static_cast<std::underlying_type_t<T>>(v));
    }
}

template <class T>
QString textOf(const std::optional<T>& v) {
    return v ? textOf(*v) : QStringLiteral("null");
}

template <class T>
QString textOf(const std::vector<T>& v) {
    QString out = QStringLiteral("[");
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += QStringLiteral(", ");
        out += textOf(v[i]);
    }
    return out + QLatin1Char(']');
}

template <class T>
QString textOf(const std::vector<std::pair<QString, T>>& v) {
    QString out = QStringLiteral("{");
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += QStringLiteral(", ");
        out += v[i].first + QStringLiteral(": ") + textOf(v[i].second);
    }
    return out + QLatin1Char('}');
}

// Builds "Name(a: 1, b: null)".
class TextForm {
public:
    explicit TextForm(const char* name) : text_(QLatin1String(name) + QLatin1Char('(')) {}

    template <class T>
    TextForm& field(const char* name, const T& value) {
        if (!first_) text_ += QStringLiteral(", ");
        first_ = false;
        text_ += QLatin1String(name) + QStringLiteral(": ") + textOf(value);
        return *this;
    }

    QString done() const { return text_ + QLatin1Char(')'); }

private:
    QString text_;
    bool first_ = true;
};

}  // namespace kv::record
