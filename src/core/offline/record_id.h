#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/json/json.h"

namespace kv {

// The id of a record of a back-office collection, as text: the server's integer id ("42") on most
// endpoints, its text id on those that name records by text (purchasing), or a temporary id for a
// record made offline.
//
// A temporary id is a negative integer ("-1768471200001": minus the milliseconds since the epoch at
// the moment the record was made), which no server gives. Nothing is ever sent on a temporary id.
//
// An id goes into a request's path as exactly one segment, percent-encoded; an id that is not a
// plain token (letters, digits, "-", "_", ".", "~"; at most 128 of them; not "." or "..") is
// refused before anything is sent, so no id coming from a reply or a file can reach another path.
class RecordId {
public:
    RecordId() = default;
    explicit RecordId(QString text) : text_(std::move(text)) {}
    static RecordId of(std::int64_t id) { return RecordId(QString::number(id)); }
    // The id of a record in its JSON form: an integer, or a text (7.0 reads as "7"); nothing for
    // any other value, an empty text or a number with a fraction.
    static std::optional<RecordId> fromJson(const Json& value);

    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    // The id as an integer, when it is one.
    std::optional<std::int64_t> toInteger() const;
    bool isTemporary() const;

    // Whether the id may go into a path, and its one percent-encoded path segment (throws
    // kv::Exception of kind Other, naming no value, when it may not).
    static bool isPlainToken(const QString& text);
    QString pathSegment() const;

    // The JSON value of the id: an integer where the collection's ids are integers, else the text.
    Json toJson(bool integer) const;

    bool operator==(const RecordId&) const = default;
    auto operator<=>(const RecordId& other) const { return text_.compare(other.text_) <=> 0; }

private:
    QString text_;
};

std::size_t qHash(const RecordId& id, std::size_t seed = 0) noexcept;

}  // namespace kv
