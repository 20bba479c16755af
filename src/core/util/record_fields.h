#pragma once

// One list of fields per record, from which its equality, its hash and its debug text form come, so
// that the three never drift apart and no record writes them by hand:
//
//     struct Customer {
//         std::int64_t id = 0;
//         QString name;
//         std::optional<QString> phone;
//         double balance = 0;
//
//         KV_RECORD(Customer, id, name, phone, balance)
//     };
//
// gives `operator==` over the fields in order, a `qHash(const Customer&, std::size_t seed = 0)` that
// agrees with it (found next to the type, so QHash and other records' hashes use it), and
// `toString()`: "Customer(id: 7, name: Sam, phone: null, balance: 12.5)".
//
// - A field shown in the text form but left out of equality and the hash (figures attached for
//   display) is written KV_TEXT_ONLY(field), in its place in the list.
// - KV_RECORD compares every field with its own ==, date-times by their instant. A record whose
//   date-times keep whether they were given with a time zone, and whose equality looks at that too,
//   uses KV_RECORD_KEEPING_ZONES (see record::sameDateTime).
// - Fields may be texts, numbers, booleans, enumerations (shown by their toString when they have
//   one), QDateTime, kv::Json, Money, other records, and std::optional / std::vector of any of these.
// - The hash starts from the record's name, so two kinds of record with the same fields differ.
// - A record whose text form starts with another name (an event: "CartEvent.addProduct(...)")
//   declares `static constexpr std::string_view textName = "CartEvent.addProduct";`. One whose text
//   form is its name alone uses KV_RECORD_WITH with Rules{.text = Text::NameOnly}.
//
// The record stays an aggregate (designated initializers keep working); the macro adds only member
// functions and a friend.

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/util/record_support.h"

namespace kv::record {

// How a record's fields compare: each with its own ==, or date-times also by whether they carry a
// time zone.
enum class Equality { Plain, KeepingZones };
// What its text form shows: "Name(field: value, ...)", or the name alone.
enum class Text { Fields, NameOnly };

struct Rules {
    Equality equality = Equality::Plain;
    Text text = Text::Fields;
};

// A field shown in the text form only.
template <class T>
struct TextOnly {
    const T& value;
};
template <class T>
TextOnly(const T&) -> TextOnly<T>;

template <class T>
QString textOf(const TextOnly<T>& field) {
    return textOf(field.value);
}

namespace detail {

// The stored form of one field in the tuple: a reference to the member, or the TextOnly marker.
template <class T>
using Stored = std::conditional_t<std::is_lvalue_reference_v<T>, T, std::remove_cvref_t<T>>;

template <class T>
inline constexpr bool isTextOnly = false;
template <class T>
inline constexpr bool isTextOnly<TextOnly<T>> = true;

template <Equality policy, class T>
bool same(const T& a, const T& b) {
    if constexpr (isTextOnly<T>) {
        return true;
    } else if constexpr (policy == Equality::KeepingZones) {
        return sameValue(a, b);
    } else {
        return a == b;
    }
}

template <class T>
void hashInto(std::size_t& seed, const T& field) noexcept {
    if constexpr (!isTextOnly<T>) combine(seed, hashValue(field));
}

constexpr std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A field's name as written in the list: "phone", or "summary" for "KV_TEXT_ONLY(summary)".
constexpr std::string_view fieldName(std::string_view written) {
    written = trim(written);
    constexpr std::string_view marker = "KV_TEXT_ONLY(";
    if (written.substr(0, marker.size()) == marker && !written.empty() && written.back() == ')') {
        written = trim(written.substr(marker.size(), written.size() - marker.size() - 1));
    }
    return written;
}

}  // namespace detail

// The number of fields in the text of a field list (commas outside parentheses, plus one).
constexpr std::size_t countFields(std::string_view list) {
    std::size_t count = 1;
    int depth = 0;
    for (char c : list) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) ++count;
    }
    return count;
}

// The names of the fields of a field list's text, in order.
template <std::size_t N>
constexpr std::array<std::string_view, N> fieldNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    std::size_t i = 0;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= list.size(); ++at) {
        const char c = at < list.size() ? list[at] : ',';
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            names[i++] = detail::fieldName(list.substr(start, at - start));
            start = at + 1;
        }
    }
    return names;
}

// The fields of a record as one tuple: references to its members, markers for text-only ones.
template <class... T>
std::tuple<detail::Stored<T&&>...> tieFields(T&&... fields) {
    return std::tuple<detail::Stored<T&&>...>(std::forward<T>(fields)...);
}

template <Rules rules, class R>
bool equalRecords(const R& a, const R& b) {
    const auto x = a.recordFields();
    const auto y = b.recordFields();
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (detail::same<rules.equality>(std::get<I>(x), std::get<I>(y)) && ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(x)>>{});
}

template <class R>
std::size_t hashRecord(const R& r, std::size_t seed) noexcept {
    std::size_t h = kindSeed(R::recordName().data(), seed);
    std::apply([&h](const auto&... field) { (detail::hashInto(h, field), ...); }, r.recordFields());
    return h;
}

// The name a record's text form starts with: its own `textName` when it declares one
// (`static constexpr std::string_view textName = "CartEvent.addProduct";`), else its type's name.
template <class R>
constexpr std::string_view shownName() {
    if constexpr (requires { R::textName; }) {
        return R::textName;
    } else {
        return R::recordName();
    }
}

template <Rules rules, class R>
QString recordText(const R& r) {
    constexpr std::string_view name = shownName<R>();
    QString text = QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
    if constexpr (rules.text == Text::NameOnly) return text;
    const auto fields = r.recordFields();
    constexpr auto names = R::recordFieldNames();
    text += QLatin1Char('(');
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((text += (I == 0 ? QString() : QStringLiteral(", ")) +
                  QLatin1String(names[I].data(), static_cast<qsizetype>(names[I].size())) +
                  QStringLiteral(": ") + textOf(std::get<I>(fields))),
         ...);
    }
    (std::make_index_sequence<names.size()>{});
    return text + QLatin1Char(')');
}

}  // namespace kv::record

#define KV_TEXT_ONLY(field)  \
    ::kv::record::TextOnly { \
        field                \
    }

// The field list is written out as text by the macro the record uses, before any expansion, so
// that the names read as written.
#define KV_RECORD_IMPL(Type, rules, names, ...)                                   \
    static constexpr std::string_view recordName() {                              \
        return #Type;                                                             \
    }                                                                             \
    static constexpr auto recordFieldNames() {                                    \
        return ::kv::record::fieldNames<::kv::record::countFields(names)>(names); \
    }                                                                             \
    auto recordFields() const {                                                   \
        return ::kv::record::tieFields(__VA_ARGS__);                              \
    }                                                                             \
    bool operator==(const Type& other) const {                                    \
        return ::kv::record::equalRecords<rules>(*this, other);                   \
    }                                                                             \
    QString toString() const {                                                    \
        return ::kv::record::recordText<rules>(*this);                            \
    }                                                                             \
    friend std::size_t qHash(const Type& record, std::size_t seed = 0) noexcept { \
        return ::kv::record::hashRecord(record, seed);                            \
    }

#define KV_RECORD(Type, ...) KV_RECORD_IMPL(Type, ::kv::record::Rules{}, #__VA_ARGS__, __VA_ARGS__)
#define KV_RECORD_KEEPING_ZONES(Type, ...)                                                          \
    KV_RECORD_IMPL(Type, (::kv::record::Rules{::kv::record::Equality::KeepingZones}), #__VA_ARGS__, \
                   __VA_ARGS__)
// Any other rules: KV_RECORD_WITH(Supplier, (kv::record::Rules{.text = kv::record::Text::NameOnly}), id, name)
#define KV_RECORD_WITH(Type, rules, ...) KV_RECORD_IMPL(Type, rules, #__VA_ARGS__, __VA_ARGS__)
