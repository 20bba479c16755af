#pragma once

// A record described once: one table of typed fields, from which the record's members, its strict
// JSON reading and its writing (as a document and as bytes), its one-pass reading of big lists
// (one_pass_records.h), its equality, hash and debug text, the conversion to another form of the
// same record and its default table columns (core/collections/record_columns.h) all come.
//
//     // clang-format off  (each line of the macro but the last ends with a backslash)
//     #define KV_SUPPLIER_FIELDS(X)
//         X(id,      records::Text,   "id",      required,           {})
//         X(name,    records::Text,   "name",    required,           KV_TR_NOOP("col_name"))
//         X(email,   records::Text,   "email",   optional,           {})
//         X(balance, records::Amount, "balance", orEmpty,            KV_TR_NOOP("col_balance"))
//         X(status,  records::Text,   "status",  orDefault("active"), {})
//     // clang-format on
//
//     struct Supplier {
//         KV_DESCRIBED_RECORD(Supplier, KV_SUPPLIER_FIELDS)
//         static constexpr records::Reading reading{"Unreadable supplier"};
//     };
//
// Each entry is X(member, kind, "key on the wire", presence, KV_TR_NOOP("column title key") or {}):
// - the kind (kinds.h, or one of a feature's own) is the member's type and how it reads and writes:
//   `records::Amount` is a Money read from a JSON number and written as the double it holds;
// - the presence says what an absent (or null) key means: `required` ("is missing"), `optional`
//   (the member is a std::optional, written as null), `leftOutWhenAbsent` (the same, but not
//   written when absent), `orEmpty` (the kind's empty value: 0, "", [], no money) or
//   `orDefault(value)` (the member starts with it and keeps it); `keptHere` marks a member this
//   terminal keeps on the record (a `records::Kept<T>`, held as a records::KeptValue, an optional
//   value behind a pointer; key ""): never read nor written, but compared, hashed and shown;
// - a kind named by a bare name in the table is looked up in the record first, so two forms of a
//   record can share one table: a record whose dates stay the text the server sent and one whose
//   dates are parsed (`using Date = ...;` in each, before the macro), converted into each other by
//   records::convert. Two kinds serve such forms: `records::WireOnly<K>`, a field of the wire that
//   this form does not hold (read by K's rules and left, never written), and
//   `records::AlwaysHeld<K>`, a field the wire may leave out that this form always holds (its
//   member K's type itself, not a std::optional).
//
// Reading is strict, by the rules of core/json/json_fields.h, in the order of the table: the first
// field that breaks them throws kv::Exception "<what>: \"<key>\" <problem>" of the kind given, where
// <what> is the record's `reading` ("Unreadable quote", and "Unreadable quote 7" once its id is read
// when the reading names an id). Writing gives every key in the table's order.
//
// Equality compares every field in order (date-times also by whether they carry a zone with
// Equality::KeepingZones, KV_DESCRIBED_RECORD_WITH), the hash agrees with it and starts from the
// record's name, and the text form is "Name(field: value, ...)" (amounts as the double they are
// written as), or the name alone with Text::NameOnly.

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/errors/error.h"
#include "core/errors/exceptions.h"
#include "core/i18n/tr_noop.h"
#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/util/record_fields.h"

namespace kv::records {

using record::Equality;
using record::Rules;
using record::Text;

struct NotHeld;  // kinds.h

// ---- Presence: what an absent or null key means ----

struct Required {};
struct Optional {};
struct LeftOutWhenAbsent {};
// Kept by this terminal only (a list's marks on a record): never read nor written, but compared,
// hashed and shown like the others; none until set.
struct KeptHere {};
// The kind's empty value: 0, "", [], no money.
struct Empty {};
template <class V>
struct Defaulted {
    V value;
};

inline constexpr Required required{};
inline constexpr Optional optional{};
inline constexpr LeftOutWhenAbsent leftOutWhenAbsent{};
inline constexpr KeptHere keptHere{};
inline constexpr Defaulted<Empty> orEmpty{};
template <class V>
constexpr Defaulted<V> orDefault(V value) {
    return {value};
}

template <class P>
inline constexpr bool isKeptHere = std::is_same_v<P, KeptHere>;
template <class P>
inline constexpr bool isOptional =
    std::is_same_v<P, Optional> || std::is_same_v<P, LeftOutWhenAbsent> || isKeptHere<P>;
template <class P>
inline constexpr bool isDefaulted = false;
template <class V>
inline constexpr bool isDefaulted<Defaulted<V>> = true;

// A kind whose member is never a std::optional (records::AlwaysHeld), and one that is never
// written (records::WireOnly).
template <class Kind>
inline constexpr bool isAlwaysHeld = requires {
    requires Kind::alwaysHeld;
};
template <class Kind>
inline constexpr bool isWritten = !requires {
    requires !Kind::written;
};

// Whether the member is a std::optional: an optional presence, unless the kind is always held.
template <class Kind, class P>
inline constexpr bool holdsOptional = isOptional<P> && !isAlwaysHeld<Kind>;

// The member's type: the kind's, or a std::optional of it.
template <class Kind, class P>
using MemberType =
    std::conditional_t<holdsOptional<Kind, P>, std::optional<typename Kind::Type>, typename Kind::Type>;

template <class Kind, class P>
MemberType<Kind, P> initialValue(const P& presence) {
    if constexpr (isDefaulted<P> && !std::is_same_v<P, Defaulted<Empty>>) {
        return typename Kind::Type(presence.value);
    } else {
        return {};
    }
}

// ---- The table ----

// How a record names itself in the errors of its reading: "Unreadable quote"; with `id`, the member
// whose value follows once it is read ("Unreadable quote 7"), while reading unless `namedWhileRead`
// is false (then only a conversion's errors name it).
struct Reading {
    std::string_view what;
    std::string_view id = {};
    bool namedWhileRead = true;
};

// One field: its member, kind and presence, its name, its key on the wire and its column's title.
template <auto Member, class K, class P>
struct Field {
    using Kind = K;
    using Presence = P;
    static constexpr auto member = Member;

    std::string_view name;
    std::string_view key;
    P presence;
    std::string_view column;
};

template <class R>
using Description = decltype(R::recordDescription());
template <class R>
inline constexpr std::size_t fieldCount = std::tuple_size_v<Description<R>>;
template <class R, std::size_t I>
using FieldAt = std::tuple_element_t<I, Description<R>>;

template <class R, std::size_t I>
constexpr auto fieldAt() {
    return std::get<I>(R::recordDescription());
}

// Calls f.template operator()<I>() for each field's index, in order.
template <class R, class F>
void forEachIndex(F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f.template operator()<I>(), ...);
    }
    (std::make_index_sequence<fieldCount<R>>{});
}

// The index of the field named `name`, or fieldCount<R> when there is none.
template <class R>
constexpr std::size_t indexOfName(std::string_view name) {
    constexpr auto description = R::recordDescription();
    std::size_t found = fieldCount<R>;
    if (name.empty()) return found;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((found == fieldCount<R> && std::get<I>(description).name == name ? (void)(found = I) : (void)0),
         ...);
    }
    (std::make_index_sequence<fieldCount<R>>{});
    return found;
}

template <class T>
inline constexpr bool isStdOptional = false;
template <class T>
inline constexpr bool isStdOptional<std::optional<T>> = true;

// ---- Equality, hash, text ----

namespace detail {

template <class Kind, Equality equality, class V>
bool same(const V& a, const V& b) {
    if constexpr (isStdOptional<V>) {
        if (a.has_value() != b.has_value()) return false;
        return !a || same<Kind, equality>(*a, *b);
    } else if constexpr (equality == Equality::KeepingZones) {
        return record::sameValue(a, b);
    } else {
        return a == b;
    }
}

template <class Kind, class V>
std::size_t hash(const V& v) noexcept {
    if constexpr (isStdOptional<V>) {
        return v ? hash<Kind>(*v) ^ 0x5bd1e995u : 0x27d4eb2fu;
    } else if constexpr (requires { Kind::hash(v); }) {
        return Kind::hash(v);
    } else {
        return record::hashValue(v);
    }
}

template <class Kind, class V>
QString text(const V& v) {
    if constexpr (isStdOptional<V>) {
        return v ? text<Kind>(*v) : QStringLiteral("null");
    } else if constexpr (requires { Kind::text(v); }) {
        return Kind::text(v);
    } else {
        return record::textOf(v);
    }
}

}  // namespace detail

template <class R>
bool equal(const R& a, const R& b) {
    bool same = true;
    forEachIndex<R>([&]<std::size_t I>() {
        using F = FieldAt<R, I>;
        same = same && detail::same<typename F::Kind, R::recordRules().equality>(a.*F::member, b.*F::member);
    });
    return same;
}

template <class R>
std::size_t hash(const R& r, std::size_t seed) noexcept {
    std::size_t h = record::kindSeed(R::recordName().data(), seed);
    forEachIndex<R>([&]<std::size_t I>() {
        using F = FieldAt<R, I>;
        record::combine(h, detail::hash<typename F::Kind>(r.*F::member));
    });
    return h;
}

// "Name(field: value, ...)" under the name given (a wire form shown under its own name).
template <class R>
QString text(const R& r, const QString& name) {
    if constexpr (R::recordRules().text == Text::NameOnly) {
        return name;
    } else {
        QString out = name + QLatin1Char('(');
        bool first = true;
        forEachIndex<R>([&]<std::size_t I>() {
            using F = FieldAt<R, I>;
            using Kind = typename F::Kind;
            constexpr bool shown = !requires {
                requires !Kind::shownInText;
            };
            if constexpr (shown) {
                constexpr auto field = fieldAt<R, I>();
                if (!first) out += QStringLiteral(", ");
                first = false;
                out += QString::fromLatin1(field.name.data(), static_cast<qsizetype>(field.name.size())) +
                       QStringLiteral(": ") + detail::text<Kind>(r.*F::member);
            }
        });
        return out + QLatin1Char(')');
    }
}

template <class R>
QString text(const R& r) {
    constexpr std::string_view name = R::recordName();
    return text(r, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// ---- Reading ----

// "Unreadable quote 7", "Unreadable purchase order po-1".
inline QString namedRecord(std::string_view what, std::int64_t id) {
    return QString::fromUtf8(what.data(), static_cast<qsizetype>(what.size())) + QLatin1Char(' ') +
           QString::number(id);
}
inline QString namedRecord(std::string_view what, const QString& id) {
    return QString::fromUtf8(what.data(), static_cast<qsizetype>(what.size())) + QLatin1Char(' ') + id;
}

template <class R>
R read(const Json& object, ErrorKind kind);

// Reads the field at I of `r` from `f`.
template <class R, std::size_t I>
void readField(const json::Fields& f, R& r) {
    using F = FieldAt<R, I>;
    using Kind = typename F::Kind;
    using P = typename F::Presence;
    constexpr auto field = fieldAt<R, I>();
    auto& member = r.*F::member;
    if constexpr (isKeptHere<P>) {
        (void)member;
    } else if constexpr (std::is_same_v<P, Required>) {
        member = Kind::read(f, field.key);
    } else if constexpr (holdsOptional<Kind, P>) {
        member = Kind::readOptional(f, field.key);
    } else if (auto value = Kind::readOptional(f, field.key)) {
        member = std::move(*value);  // else it keeps its default
    }
}

// The record of a JSON object, read strictly (see above).
template <class R>
R read(const Json& object, ErrorKind kind) {
    constexpr Reading reading = R::reading;
    json::Fields f(object,
                   QString::fromUtf8(reading.what.data(), static_cast<qsizetype>(reading.what.size())), kind);
    constexpr std::size_t named = reading.namedWhileRead ? indexOfName<R>(reading.id) : fieldCount<R>;
    R r;
    forEachIndex<R>([&]<std::size_t I>() {
        readField<R, I>(f, r);
        if constexpr (I == named) f.identify(namedRecord(reading.what, r.*FieldAt<R, I>::member));
    });
    return r;
}

// ---- Writing ----

template <class R>
Json toJson(const R& r);
template <class R>
void write(json::JsonWriter& w, const R& r);

// The JSON object of a record: every key in the table's order, an absent optional value as null
// (or left out, for a field left out when absent).
template <class R>
Json toJson(const R& r) {
    Json out = Json::object();
    forEachIndex<R>([&]<std::size_t I>() {
        using F = FieldAt<R, I>;
        using Kind = typename F::Kind;
        constexpr auto field = fieldAt<R, I>();
        const auto& v = r.*F::member;
        if constexpr (isKeptHere<typename F::Presence> || !isWritten<Kind>) {
            (void)v;
        } else if constexpr (holdsOptional<Kind, typename F::Presence>) {
            if (v) {
                out[std::string(field.key)] = Kind::toJson(*v);
            } else if constexpr (!std::is_same_v<typename F::Presence, LeftOutWhenAbsent>) {
                out[std::string(field.key)] = nullptr;
            }
        } else {
            out[std::string(field.key)] = Kind::toJson(v);
        }
    });
    return out;
}

// The same text as toJson(r).dump(), written straight into `w`.
template <class R>
void write(json::JsonWriter& w, const R& r) {
    w.open('{');
    forEachIndex<R>([&]<std::size_t I>() {
        using F = FieldAt<R, I>;
        using Kind = typename F::Kind;
        constexpr auto field = fieldAt<R, I>();
        const auto& v = r.*F::member;
        if constexpr (isKeptHere<typename F::Presence> || !isWritten<Kind>) {
            (void)v;
        } else if constexpr (holdsOptional<Kind, typename F::Presence>) {
            if (v) {
                Kind::write(w.key(field.key), *v);
            } else if constexpr (!std::is_same_v<typename F::Presence, LeftOutWhenAbsent>) {
                w.key(field.key).null();
            }
        } else {
            Kind::write(w.key(field.key), v);
        }
    });
    w.close('}');
}

// A list of records as JSON text, as Json::array of their toJson would dump.
template <class R>
QByteArray writeList(const std::vector<R>& records, std::size_t reservePerRecord = 512) {
    json::JsonWriter w(records.size() * reservePerRecord);
    w.open('[');
    for (const R& r : records) write(w, r);
    w.close(']');
    return w.take();
}

// ---- Conversion between two forms of a record ----

// What a conversion may need: the kind of its errors, and the time a record the server gave without
// a time stamp takes (records::Stamp).
struct Conversion {
    ErrorKind kind = ErrorKind::UnexpectedReply;
    QDateTime now;
};

template <class To, class From>
To convert(const From& from, const Conversion& conversion = {});

namespace detail {

// Fails a conversion: "<what>: \"<key>\" <problem>".
struct ConversionFailure {
    const QString& what;
    std::string_view key;
    ErrorKind kind;

    [[noreturn]] void operator()(const char* problem) const {
        throw Exception(what + QStringLiteral(": \"") +
                            QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())) +
                            QStringLiteral("\" ") + QLatin1String(problem),
                        kind);
    }
};

template <class T>
inline constexpr bool isVector = false;
template <class T>
inline constexpr bool isVector<std::vector<T>> = true;

template <class ToKind, class ToValue, class FromValue>
void convertValue(ToValue& to, const FromValue& from, const Conversion& c, const ConversionFailure& fail) {
    if constexpr (isStdOptional<FromValue> && requires { ToKind::whenAbsent(c); }) {
        if (!from) {
            to = ToKind::whenAbsent(c);
            return;
        }
    }
    if constexpr (std::is_same_v<ToValue, FromValue>) {
        to = from;
    } else if constexpr (std::is_same_v<ToValue, NotHeld> || std::is_same_v<FromValue, NotHeld>) {
        (void)to;  // a field one form does not hold keeps its initial value in the other
    } else if constexpr (isStdOptional<FromValue>) {
        if (from) {
            if constexpr (isStdOptional<ToValue>) {
                to.emplace();
                convertValue<ToKind>(*to, *from, c, fail);
            } else {
                convertValue<ToKind>(to, *from, c, fail);
            }
        } else {
            to = {};
        }
    } else if constexpr (isStdOptional<ToValue>) {
        to.emplace();
        convertValue<ToKind>(*to, from, c, fail);
    } else if constexpr (isVector<ToValue> && isVector<FromValue>) {
        to.clear();
        to.reserve(from.size());
        for (const auto& element : from) to.push_back(convert<typename ToValue::value_type>(element, c));
    } else {
        to = ToKind::from(from, fail);
    }
}

}  // namespace detail

// `from` in the form of `To`: each field of To takes the field of the same name in From, converted
// by To's kind where the types differ (a date's text parsed, a stamp the server left out set to
// `conversion.now`); a field From does not have keeps its initial value. A value that does not
// convert throws "<what> <id>: \"<key>\" <problem>", named by To's reading.
template <class To, class From>
To convert(const From& from, const Conversion& conversion) {
    constexpr Reading reading = To::reading;
    QString what = QString::fromUtf8(reading.what.data(), static_cast<qsizetype>(reading.what.size()));
    constexpr std::size_t named = indexOfName<From>(reading.id);
    if constexpr (named < fieldCount<From>)
        what = namedRecord(reading.what, from.*FieldAt<From, named>::member);
    To to;
    forEachIndex<To>([&]<std::size_t I>() {
        using T = FieldAt<To, I>;
        constexpr auto field = fieldAt<To, I>();
        constexpr std::size_t J = indexOfName<From>(field.name);
        if constexpr (J < fieldCount<From>) {
            const detail::ConversionFailure fail{what, field.key, conversion.kind};
            detail::convertValue<typename T::Kind>(to.*T::member, from.*FieldAt<From, J>::member, conversion,
                                                   fail);
        }
    });
    return to;
}

}  // namespace kv::records

// ---- The macros ----

// A member that holds nothing (a field of the wire this form leaves, records::NotHeld) takes no room.
#define KV_RECORD_MEMBER_(member, Kind, key, presence, column)                                              \
    [[no_unique_address]] ::kv::records::MemberType<Kind,                                                   \
                                                    std::remove_cvref_t<decltype(::kv::records::presence)>> \
        member = ::kv::records::initialValue<Kind>(::kv::records::presence);

#define KV_RECORD_FIELD_(member, Kind, key, presence, column)                                           \
    ::kv::records::Field<&Self_::member, Kind, std::remove_cvref_t<decltype(::kv::records::presence)>>{ \
        #member, key, ::kv::records::presence, column},

// The members of a record and everything its table gives (see above). The record stays an
// aggregate (designated initializers keep working); fromJson and toJson are made only where used.
#define KV_DESCRIBED_RECORD_NAMED(Type, name, rules, FIELDS)                         \
    FIELDS(KV_RECORD_MEMBER_)                                                        \
    static constexpr std::string_view recordName() {                                 \
        return name;                                                                 \
    }                                                                                \
    static constexpr ::kv::record::Rules recordRules() {                             \
        return rules;                                                                \
    }                                                                                \
    static constexpr auto recordDescription() {                                      \
        using Self_ = Type;                                                          \
        return std::tuple{FIELDS(KV_RECORD_FIELD_)};                                 \
    }                                                                                \
    bool operator==(const Type& other) const {                                       \
        return ::kv::records::equal(*this, other);                                   \
    }                                                                                \
    QString toString() const {                                                       \
        return ::kv::records::text(*this);                                           \
    }                                                                                \
    friend std::size_t qHash(const Type& record, std::size_t seed = 0) noexcept {    \
        return ::kv::records::hash(record, seed);                                    \
    }                                                                                \
    template <class Self_ = Type>                                                    \
    static Self_ fromJson(const ::kv::Json& object,                                  \
                          ::kv::ErrorKind kind = ::kv::ErrorKind::UnexpectedReply) { \
        return ::kv::records::read<Self_>(object, kind);                             \
    }                                                                                \
    template <class Self_ = Type>                                                    \
    ::kv::Json toJson() const {                                                      \
        return ::kv::records::toJson(static_cast<const Self_&>(*this));              \
    }

#define KV_DESCRIBED_RECORD_WITH(Type, rules, FIELDS) KV_DESCRIBED_RECORD_NAMED(Type, #Type, rules, FIELDS)
#define KV_DESCRIBED_RECORD(Type, FIELDS) KV_DESCRIBED_RECORD_WITH(Type, ::kv::record::Rules{}, FIELDS)

#include "core/records/kinds.h"
