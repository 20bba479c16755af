/*
 * Reads JSON records in two layers. The free functions turn a single value into an optional, empty
 * when it does not fit; Fields looks a key up, mostly through valueAt, hands the value to those
 * functions and turns an empty result into an exception. The optional readers do the checking, and
 * most required readers test for presence first and then dereference the optional reader's result.
 * That is sound only because fail never returns. Failures found here go through failRecord, which
 * puts the record's name in front.
 */
#include "core/json/json_fields.h"

#include <cmath>
#include <limits>

namespace kv::json {

std::optional<QString> asText(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get_ref<const std::string&>());
}

std::optional<std::int64_t> asInteger(const Json& value) {
    // The unsigned case comes first because is_number_integer is true for unsigned values too.
    // Without it, 9223372036854775808 (2^63) would wrap to a negative number in the signed
    // conversion.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

std::optional<std::int64_t> asWholeNumber(const Json& value) {
    // Integers are taken as they are, since a double would round large ones: 9007199254740993
    // would become 9007199254740992.
    if (auto integer = asInteger(value)) return integer;
    if (!value.is_number_float()) return std::nullopt;
    // Beyond the integer range the conversion would be undefined: such a value is refused.
    const double whole = std::trunc(value.get<double>());
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // The limits are uneven on purpose: -2^63 fits a signed 64-bit integer, 2^63 does not. The
    // fraction is dropped towards zero, so -7.9 gives -7.
    if (!std::isfinite(whole) || whole < -kLimit || whole >= kLimit) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> asId(const Json& value) {
    const auto id = asInteger(value);
    if (!id || *id <= 0) return std::nullopt;
    return id;
}

std::optional<double> asNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    // An integer beyond 2^53 may be rounded to the nearest double here.
    return value.get<double>();
}

std::optional<bool> asBoolean(const Json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

std::optional<QDateTime> asDateTime(const Json& value) {
    const auto text = asText(value);
    if (!text) return std::nullopt;
    // A text without a zone or offset is read as local time.
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid()) return std::nullopt;
    return at;
}

// The pointer leads into `object` itself, so it holds only while that object lives and is not
// changed. Adding a key can move the other entries, because ordered_json keeps them in a vector.
const Json* valueAt(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Fields::Fields(const Json& object, QString what, ErrorKind kind)
    : object_(object), what_(std::move(what)), kind_(kind) {
    // The other methods rely on this check when they call find on object_ without testing its type
    // again.
    if (!object_.is_object()) failRecord(QStringLiteral("not a JSON object"));
}

void Fields::identify(QString what) {
    what_ = std::move(what);
}

void Fields::fail(std::string_view key, const char* problem) const {
    // Both parts go in through one arg() call, so a key that itself contains %2 is not taken for a
    // placeholder. The key is passed with its length because a string_view need not end in a zero.
    failRecord(
        QStringLiteral("\"%1\" %2")
            .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), QLatin1String(problem)));
}

void Fields::failRecord(const QString& problem) const {
    throw Exception(what_ + QStringLiteral(": ") + problem, kind_);
}

bool Fields::has(std::string_view key) const {
    return object_.find(key) != object_.end();
}

bool Fields::hasValue(std::string_view key) const {
    return valueAt(object_, key) != nullptr;
}

const Json& Fields::raw(std::string_view key) const {
    // Static, so that the reference returned for a missing key stays valid after the call.
    static const Json null;
    const auto it = object_.find(key);
    return it == object_.end() ? null : *it;
}

// Gives a pointer into the record, so the length is checked before any copy is made. The limit
// counts UTF-8 bytes, not characters ("é" counts as two), and a text of exactly `limit` bytes
// passes.
const std::string* Fields::textAt(std::string_view key, std::size_t limit, const char* wrongKind) const {
    const Json* v = valueAt(object_, key);
    if (!v) return nullptr;
    if (!v->is_string()) fail(key, wrongKind);
    const std::string& text = v->get_ref<const std::string&>();
    if (text.size() > limit) fail(key, "is too long");
    return &text;
}

std::optional<QString> Fields::optionalText(std::string_view key, std::size_t limit) const {
    const std::string* text = textAt(key, limit, "must be text or null");
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

QString Fields::text(std::string_view key, std::size_t limit) const {
    // Once presence is known, textAt either gives a pointer or throws, so the dereference below
    // never meets nullptr.
    if (!hasValue(key)) fail(key, "is missing");
    return QString::fromStdString(*textAt(key, limit, "must be text"));
}

std::optional<std::string> Fields::optionalUtf8(std::string_view key, std::size_t limit) const {
    const std::string* text = textAt(key, limit, "must be text or null");
    if (!text) return std::nullopt;
    return *text;
}

std::string Fields::utf8(std::string_view key, std::size_t limit) const {
    if (!hasValue(key)) fail(key, "is missing");
    return *textAt(key, limit, "must be text");
}

std::optional<std::int64_t> Fields::optionalInteger(std::string_view key) const {
    const Json* v = valueAt(object_, key);
    if (!v) return std::nullopt;
    auto value = asInteger(*v);
    if (!value) fail(key, "must be an integer or null");
    return value;
}

std::optional<std::int64_t> Fields::optionalInteger(std::string_view key, std::int64_t min,
                                                    std::int64_t max) const {
    auto value = optionalInteger(key);
    // Both ends are allowed: with 0 and 3, 3 passes and 4 fails. An absent value skips the check.
    if (value && (*value < min || *value > max)) fail(key, "is out of range");
    return value;
}

std::int64_t Fields::integer(std::string_view key) const {
    const Json* v = valueAt(object_, key);
    if (!v) fail(key, "is missing");
    auto value = asInteger(*v);
    if (!value) fail(key, "must be an integer");
    return *value;
}

std::optional<std::int64_t> Fields::optionalId(std::string_view key) const {
    const Json* v = valueAt(object_, key);
    if (!v) return std::nullopt;
    // Testing the kind first keeps the two errors apart: 7.5 or "7" must be an integer, while 0,
    // -3 or 2^63 is out of range.
    if (!v->is_number_integer()) fail(key, "must be an integer");
    auto id = asId(*v);
    if (!id) fail(key, "is out of range");
    return id;
}

std::int64_t Fields::id(std::string_view key) const {
    if (!hasValue(key)) fail(key, "is missing");
    return *optionalId(key);
}

std::optional<std::int64_t> Fields::optionalWholeNumber(std::string_view key) const {
    const Json* v = valueAt(object_, key);
    if (!v) return std::nullopt;
    // As with ids, the kind is tested first: "7" is not a number, while 1e300 is one but is out of
    // range.
    if (!v->is_number()) fail(key, "must be a number");
    auto value = asWholeNumber(*v);
    if (!value) fail(key, "is out of range");
    return value;
}

std::int64_t Fields::wholeNumber(std::string_view key) const {
    if (!hasValue(key)) fail(key, "is missing");
    return *optionalWholeNumber(key);
}

std::optional<double> Fields::optionalNumber(std::string_view key) const {
    const Json* v = valueAt(object_, key);
    if (!v) return std::nullopt;
    auto value = asNumber(*v);
    if (!value) fail(key, "must be a number");
    return value;
}

double Fields::number(std::string_view key) const {
    if (!hasValue(key)) fail(key, "is missing");
    return *optionalNumber(key);
}

double Fields::number(std::string_view key, double whenAbsent) const {
    // The default stands in only for an absent value; one of the wrong kind still throws.
    return optionalNumber(key).value_or(whenAbsent);
}

bool Fields::boolean(std::string_view key, bool whenAbsent) const {
    const Json* v = valueAt(object_, key);
    if (!v) return whenAbsent;
    auto value = asBoolean(*v);
    if (!value) fail(key, "must be a boolean");
    return *value;
}

std::optional<QDateTime> Fields::optionalDateTime(std::string_view key) const {
    const Json* v = valueAt(object_, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail(key, "must be text or null");
    auto at = asDateTime(*v);
    if (!at) fail(key, "is not an ISO-8601 date-time");
    return at;
}

QDateTime Fields::dateTime(std::string_view key) const {
    if (!hasValue(key)) fail(key, "is missing");
    return *optionalDateTime(key);
}

const Json& Fields::list(std::string_view key) const {
    // One shared empty array, so callers can loop over the result without a null test and the
    // reference outlives the call.
    static const Json empty = Json::array();
    const Json* v = valueAt(object_, key);
    if (!v) return empty;
    if (!v->is_array()) fail(key, "must be a list");
    return *v;
}

const Json* Fields::optionalObject(std::string_view key) const {
    const Json* v = valueAt(object_, key);
    // A null pointer passes through as absent; only a value that is there can be of the wrong
    // kind.
    if (v && !v->is_object()) fail(key, "must be an object");
    return v;
}

const Json& Fields::requiredObject(std::string_view key) const {
    const Json* v = optionalObject(key);
    if (!v) fail(key, "is missing");
    return *v;
}

}  // namespace kv::json
