#pragma once

// The kinds of field a record's table (record.h) names: each is the member's type and how it reads
// (strictly, by json::Fields' rules, with their messages; in one pass, one_pass_records.h) and
// writes. A feature adds its own kinds the same way (a date in its own form, a value kept as sent).
//
// A kind has `Type` and, for what it is used for:
//   read(fields, key) / readOptional(fields, key)   strict reading, required or not
//   toJson(value) / write(JsonWriter&, value)        writing, as a document and as bytes (the same text)
//   readOnePass(value, texts)                        one-pass reading (Unreadable for anything else)
//   text(value), hash(value)                         its debug text and hash, when not the type's own
//   shownInText = false                              left out of the record's text form (a secret)
//   from(other, fail), whenAbsent(conversion)        conversion from another form of the field

#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/money/exact_amount.h"
#include "core/money/money.h"
#include "core/util/record_support.h"

namespace kv::records {

template <class R>
R read(const Json& object, ErrorKind kind);
template <class R>
Json toJson(const R& r);
template <class R>
void write(json::JsonWriter& w, const R& r);
struct Conversion;

// How a text is made in a one-pass read of a list: shared while its field's texts are seen to come
// back, else anew (ListTexts::text); shared across the list (names that come back on many lines); or
// one of a few words (a status).
enum class Sharing { None, Shared, Word };

// A JSON string of at most `Limit` UTF-8 bytes.
template <std::size_t Limit, Sharing S = Sharing::None>
struct TextKind {
    using Type = QString;

    static QString read(const json::Fields& f, std::string_view key) { return f.text(key, Limit); }
    static std::optional<QString> readOptional(const json::Fields& f, std::string_view key) {
        return f.optionalText(key, Limit);
    }
    static Json toJson(const QString& v) { return v.toStdString(); }
    static void write(json::JsonWriter& w, const QString& v) { w.text(v); }
    template <class Value, class Texts>
    static QString readOnePass(Value v, Texts& texts) {
        if constexpr (S == Sharing::Shared) {
            return texts.shared(v, Limit);
        } else if constexpr (S == Sharing::Word) {
            static_assert(Limit == json::kTextLimit);
            return texts.word(v);
        } else {
            return texts.text(v, Limit);
        }
    }
};

using Text = TextKind<json::kTextLimit>;
// A secret (a PIN): read and written as a text, never shown in the record's text form.
struct SecretText : TextKind<json::kTextLimit> {
    static constexpr bool shownInText = false;
};
using LongText = TextKind<json::kLongTextLimit>;  // free notes
using SharedText = TextKind<json::kTextLimit, Sharing::Shared>;
using LongSharedText = TextKind<json::kLongTextLimit, Sharing::Shared>;
using Word = TextKind<json::kTextLimit, Sharing::Word>;

// A server's id given as any JSON number, its fraction dropped (7.0 is 7), above 0 and within 64
// bits ("must be a number", "is out of range"); written as an integer.
struct WholeId {
    using Type = std::int64_t;

    static std::int64_t read(const json::Fields& f, std::string_view key);
    static std::optional<std::int64_t> readOptional(const json::Fields& f, std::string_view key);
    static Json toJson(std::int64_t v) { return v; }
    static void write(json::JsonWriter& w, std::int64_t v) { w.integer(v); }
    template <class Value, class Texts>
    static std::int64_t readOnePass(Value v, Texts&) {
        return v.id();
    }
};

// A JSON integer within 64 bits, any sign ("must be an integer").
struct Integer {
    using Type = std::int64_t;

    static std::int64_t read(const json::Fields& f, std::string_view key) { return f.integer(key); }
    static std::optional<std::int64_t> readOptional(const json::Fields& f, std::string_view key) {
        return f.optionalInteger(key);
    }
    static Json toJson(std::int64_t v) { return v; }
    static void write(json::JsonWriter& w, std::int64_t v) { w.integer(v); }
};

// Any JSON number, its fraction dropped (7.9 is 7), within 64 bits, any sign ("must be a number",
// "is out of range"); written as an integer.
struct WholeNumber {
    using Type = std::int64_t;

    static std::int64_t read(const json::Fields& f, std::string_view key) { return f.wholeNumber(key); }
    static std::optional<std::int64_t> readOptional(const json::Fields& f, std::string_view key) {
        return f.optionalWholeNumber(key);
    }
    static Json toJson(std::int64_t v) { return v; }
    static void write(json::JsonWriter& w, std::int64_t v) { w.integer(v); }
};

// Any JSON number, its fraction dropped (a count of days: 30.9 is 30); written as an integer.
struct WholeCount {
    using Type = int;

    static int read(const json::Fields& f, std::string_view key) {
        return static_cast<int>(f.wholeNumber(key));
    }
    static std::optional<int> readOptional(const json::Fields& f, std::string_view key) {
        const auto v = f.optionalWholeNumber(key);
        return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
    }
    static Json toJson(int v) { return v; }
    static void write(json::JsonWriter& w, int v) { w.integer(v); }
    // Only a count a double holds exactly; anything else is left to the strict reading.
    template <class Value, class Texts>
    static int readOnePass(Value v, Texts& texts) {
        const double whole = std::trunc(v.number());
        if (!(std::fabs(whole) <= 9007199254740992.0)) texts.refuse();  // 2^53
        return static_cast<int>(static_cast<std::int64_t>(whole));
    }
};

// Any JSON number, kept as a double (a quantity, a rate); written as a JSON real (3 as 3.0).
struct Number {
    using Type = double;

    static double read(const json::Fields& f, std::string_view key) { return f.number(key); }
    static std::optional<double> readOptional(const json::Fields& f, std::string_view key) {
        return f.optionalNumber(key);
    }
    static Json toJson(double v) { return v; }
    static void write(json::JsonWriter& w, double v) { w.number(v); }
    template <class Value, class Texts>
    static double readOnePass(Value v, Texts&) {
        return v.number();
    }
};

// An amount of money: any JSON number, rounded once to the cent as Money::fromDouble reads it (one
// beyond the range of cents "is out of range"); written as the JSON number of its double (21.6,
// 945.0), and shown so in a record's text.
struct Amount {
    using Type = Money;

    static Money read(const json::Fields& f, std::string_view key);
    static std::optional<Money> readOptional(const json::Fields& f, std::string_view key);
    static Json toJson(Money v) { return v.toDouble(); }
    static void write(json::JsonWriter& w, Money v) { w.number(v.toDouble()); }
    template <class Value, class Texts>
    static Money readOnePass(Value v, Texts& texts) {
        const std::optional<Money> amount = Money::tryFromDouble(v.number());
        if (!amount) texts.refuse();
        return *amount;
    }
    static QString text(Money v) { return record::textOf(v.toDouble()); }
};

// A price that may have more than cents (a unit price net of its tax): any JSON number, kept exactly
// as the decimal it was written as (to ten decimals, ExactAmount); written back as the same number.
struct Price {
    using Type = ExactAmount;

    static ExactAmount read(const json::Fields& f, std::string_view key);
    static std::optional<ExactAmount> readOptional(const json::Fields& f, std::string_view key);
    static Json toJson(const ExactAmount& v) { return v.toDouble(); }
    static void write(json::JsonWriter& w, const ExactAmount& v) { w.number(v.toDouble()); }
    template <class Value, class Texts>
    static ExactAmount readOnePass(Value v, Texts& texts) {
        const double value = v.number();
        if (!std::isfinite(value)) texts.refuse();
        return ExactAmount::of(value);
    }
    static QString text(const ExactAmount& v) { return record::textOf(v.toDouble()); }
};

// An ISO-8601 date-time text (with or without milliseconds and zone; "is not an ISO-8601
// date-time"), written and shown with milliseconds ("2026-03-01T08:30:00.000Z").
struct IsoDateTime {
    using Type = QDateTime;

    static QDateTime read(const json::Fields& f, std::string_view key) { return f.dateTime(key); }
    static std::optional<QDateTime> readOptional(const json::Fields& f, std::string_view key) {
        return f.optionalDateTime(key);
    }
    static Json toJson(const QDateTime& v) { return v.toString(Qt::ISODateWithMs).toStdString(); }
    static void write(json::JsonWriter& w, const QDateTime& v) { w.text(v.toString(Qt::ISODateWithMs)); }
    static QString text(const QDateTime& v) { return v.toString(Qt::ISODateWithMs); }
};

// A value of this terminal's own that a record may hold (a list's mark on the record), or none: read
// and written as a std::optional<T> is, and converting to one, but held through a pointer, so that
// the many records that hold none (a long list has a handful of marks) take 8 bytes for it, not
// the value's room. Copies hold copies of the value.
template <class T>
class KeptValue {
public:
    KeptValue() = default;
    KeptValue(std::nullopt_t) {}                                           // NOLINT: as an optional
    KeptValue(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT
    KeptValue(const std::optional<T>& value)                               // NOLINT
        : value_(value ? std::make_unique<T>(*value) : nullptr) {}
    KeptValue(const KeptValue& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    KeptValue(KeptValue&&) noexcept = default;
    KeptValue& operator=(const KeptValue& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    KeptValue& operator=(KeptValue&&) noexcept = default;
    ~KeptValue() = default;

    bool has_value() const { return value_ != nullptr; }  // NOLINT: as std::optional names it
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }
    operator std::optional<T>() const {  // NOLINT: read where an optional is asked for
        return value_ ? std::optional<T>(*value_) : std::nullopt;
    }

    friend bool operator==(const KeptValue& a, const KeptValue& b) {
        return a.has_value() == b.has_value() && (!a || *a == *b);
    }
    friend bool operator==(const KeptValue& a, std::nullopt_t) { return !a; }

private:
    std::unique_ptr<T> value_;
};

// A value of this terminal's own kept on a record (presence `keptHere`): never on the wire. The
// member is a KeptValue<T>, hashed and shown as a std::optional<T> is.
template <class T>
struct Kept {
    using Type = KeptValue<T>;
    static constexpr bool alwaysHeld = true;

    static std::size_t hash(const KeptValue<T>& v) noexcept {
        return v ? record::hashValue(*v) ^ 0x5bd1e995u : 0x27d4eb2fu;
    }
    static QString text(const KeptValue<T>& v) { return v ? record::textOf(*v) : QStringLiteral("null"); }
};

// What a form of a record holds for a field of the wire that it does not keep (WireOnly): nothing,
// the same in every record.
struct NotHeld {
    bool operator==(const NotHeld&) const = default;
};

// A field of the wire form that this form of the record does not hold (a line's order id, which the
// order holding the line has already): read by K's rules and left, so that this form refuses what
// the wire form refuses, naming the same key; never written, compared or shown. A conversion into
// the wire form leaves the field there at its initial value, for the caller to set.
template <class K>
struct WireOnly {
    using Type = NotHeld;
    static constexpr bool shownInText = false;
    static constexpr bool written = false;

    static NotHeld read(const json::Fields& f, std::string_view key) {
        (void)K::read(f, key);
        return {};
    }
    static std::optional<NotHeld> readOptional(const json::Fields& f, std::string_view key) {
        if (!K::readOptional(f, key)) return std::nullopt;
        return NotHeld{};
    }
    template <class Value, class Texts>
    static NotHeld readOnePass(Value v, Texts& texts) {
        (void)K::readOnePass(v, texts);
        return {};
    }
    static std::size_t hash(NotHeld) { return 0; }
};

// A field the wire may leave out (presence `optional`) that this form of the record always holds:
// its member is K's type itself rather than a std::optional; absent or null it keeps its initial
// value (or K::whenAbsent's, when converted from a form without it), and it is always written.
template <class K>
struct AlwaysHeld : K {
    static constexpr bool alwaysHeld = true;
};

// true or false ("must be a boolean").
struct Boolean {
    using Type = bool;

    static bool read(const json::Fields& f, std::string_view key);
    static std::optional<bool> readOptional(const json::Fields& f, std::string_view key);
    static Json toJson(bool v) { return v; }
    static void write(json::JsonWriter& w, bool v) { w.boolean(v); }
};

// A time stamp the server sets on a record it keeps (its creation, its last change): a record made
// from one the server gave without it takes the conversion's `now`.
struct Stamp {
    using Type = QDateTime;
    static QDateTime whenAbsent(const Conversion& c);
};

// A list of records of type R, each read and written by its own table; a list that is missing "is
// missing" (required), or is none (orEmpty); "must be a list"; an element that is no object fails
// as R's record ("<what>: not a JSON object").
template <class R>
struct ListOf {
    using Type = std::vector<R>;

    static std::vector<R> read(const json::Fields& f, std::string_view key) {
        if (!f.hasValue(key)) f.fail(key, "is missing");
        return *readOptional(f, key);
    }
    static std::optional<std::vector<R>> readOptional(const json::Fields& f, std::string_view key) {
        if (!f.hasValue(key)) return std::nullopt;
        const Json& list = f.list(key);
        std::vector<R> out;
        out.reserve(list.size());
        for (const Json& element : list) out.push_back(records::read<R>(element, f.kind()));
        return out;
    }
    static Json toJson(const std::vector<R>& list) {
        Json out = Json::array();
        for (const R& r : list) out.push_back(records::toJson(r));
        return out;
    }
    static void write(json::JsonWriter& w, const std::vector<R>& list) {
        w.open('[');
        for (const R& r : list) records::write(w, r);
        w.close(']');
    }
    template <class Value, class Texts>
    static std::vector<R> readOnePass(Value v, Texts& texts);  // one_pass_records.h
};

}  // namespace kv::records
