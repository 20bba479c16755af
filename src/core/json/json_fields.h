#pragma once

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors/exceptions.h"
#include "core/json/json.h"

// The one kit for reading JSON records: the replies of the back office and the records this
// terminal keeps (the terminal record, the user list, the offline queue, profiles, backups).
//
// The rules, the same for every record:
// - a key that is missing and a key that holds null read alike: as absent;
// - "text" is a JSON string; "integer" a JSON number without a fractional part (never 7.0, "7" or
//   true) within 64 bits; "whole number" any JSON number, its fraction dropped (7.0 and 7.9 read as
//   7), refused beyond 64 bits; "number" any JSON number; "boolean" true or false;
// - an "id" is the integer the server gave its record: above 0 (0 and below belong to records made
//   at the till, or to none) and within a signed 64-bit integer; any other integer "is out of
//   range", never wrapped into one of the till's ids;
// - a required field that is absent "is missing"; a value of the wrong kind "must be <kind>";
// - a text longer than its field's limit (kTextLimit unless the reader names another) "is too long":
//   the record fails rather than carry megabytes of text along.
namespace kv::json {

// The longest text a field may hold, in UTF-8 bytes, unless its reader names another limit: far
// beyond any name, number, address or web address a record carries.
inline constexpr std::size_t kTextLimit = 4 * 1024;
// For the few fields that are long by nature (an access token, free notes).
inline constexpr std::size_t kLongTextLimit = 64 * 1024;

// --- Single values. Each gives nothing for a value of another kind (null included). ---
std::optional<QString> asText(const Json& value);
std::optional<std::int64_t> asInteger(const Json& value);
std::optional<std::int64_t> asWholeNumber(const Json& value);
std::optional<std::int64_t> asId(const Json& value);
std::optional<double> asNumber(const Json& value);
std::optional<bool> asBoolean(const Json& value);
// An ISO-8601 date-time text (with or without milliseconds and zone).
std::optional<QDateTime> asDateTime(const Json& value);

// The value under `key` of an object, or nullptr when the key is missing, holds null or `object`
// is no object at all.
const Json* valueAt(const Json& object, std::string_view key);

// --- Writing: an optional value as itself or null. ---
Json textOrNull(const std::optional<QString>& text);
template <class T>
Json valueOrNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The fields of one JSON object, read strictly. A field that cannot be read throws kv::Exception
// "<what>: \"<key>\" <problem>", naming the record (`what`, as given: "Unreadable user record",
// "Invalid product 7 in the catalogue") and the key but never the value, which may be a secret. The
// error carries the kind given: UnexpectedReply for the server's replies, Cache for what this
// terminal stored.
class Fields {
public:
    // Throws "<what>: not a JSON object" when `object` is no object. The object is read where it
    // is, so it must outlive the reader (a temporary is refused).
    Fields(const Json& object, QString what, ErrorKind kind = ErrorKind::UnexpectedReply);
    Fields(Json&&, QString, ErrorKind = ErrorKind::UnexpectedReply) = delete;

    // Names the record anew once its id is known, so that later errors say which record is at
    // fault ("Invalid catalogue product" -> "Invalid catalogue product 7").
    void identify(QString what);

    const Json& object() const { return object_; }
    // The kind its errors carry (what the records nested in it are read with).
    ErrorKind kind() const { return kind_; }
    // The key is there, null included.
    bool has(std::string_view key) const;
    // The key is there and not null.
    bool hasValue(std::string_view key) const;
    // The value as it stands, null when the key is missing.
    const Json& raw(std::string_view key) const;

    // Texts, at most `limit` UTF-8 bytes long.
    QString text(std::string_view key, std::size_t limit = kTextLimit) const;
    std::optional<QString> optionalText(std::string_view key, std::size_t limit = kTextLimit) const;
    std::string utf8(std::string_view key, std::size_t limit = kTextLimit) const;
    std::optional<std::string> optionalUtf8(std::string_view key, std::size_t limit = kTextLimit) const;

    std::int64_t integer(std::string_view key) const;
    std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    // An integer between min and max (for enumerations stored by index and small counts).
    std::optional<std::int64_t> optionalInteger(std::string_view key, std::int64_t min,
                                                std::int64_t max) const;
    std::int64_t wholeNumber(std::string_view key) const;
    // A server's id ("is missing", "must be an integer", "is out of range").
    std::int64_t id(std::string_view key) const;
    std::optional<std::int64_t> optionalId(std::string_view key) const;
    std::optional<std::int64_t> optionalWholeNumber(std::string_view key) const;

    double number(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    double number(std::string_view key, double whenAbsent) const;

    bool boolean(std::string_view key, bool whenAbsent) const;

    std::optional<QDateTime> optionalDateTime(std::string_view key) const;
    QDateTime dateTime(std::string_view key) const;

    // A list; absent gives an empty one.
    const Json& list(std::string_view key) const;
    // An object; absent gives nullptr.
    const Json* optionalObject(std::string_view key) const;
    const Json& requiredObject(std::string_view key) const;

    // Throws "<what>: \"<key>\" <problem>".
    [[noreturn]] void fail(std::string_view key, const char* problem) const;
    // Throws "<what>: <problem>".
    [[noreturn]] void failRecord(const QString& problem) const;

private:
    // The text under `key`, or nullptr when absent; fails when it is no text or too long.
    const std::string* textAt(std::string_view key, std::size_t limit, const char* wrongKind) const;

    const Json& object_;
    QString what_;
    ErrorKind kind_;
};

}  // namespace kv::json
