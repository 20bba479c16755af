#pragma once

// Reading the fields of the stored hardware profiles. Each reader leaves `out` alone when the key is
// missing or null, and returns false when the key holds a value of the wrong kind.

#include <cstdint>
#include <limits>
#include <optional>

#include <QString>

#include "core/json/json.h"

namespace kv::hardware_json {

// A whole JSON number (never 8.0, "8" or true) that fits between `min` and `max`.
bool readInteger(const Json& object, const char* key, std::int64_t min, std::int64_t max, std::int64_t& out);

inline bool readInt(const Json& object, const char* key, int& out) {
    std::int64_t value = out;
    if (!readInteger(object, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value))
        return false;
    out = static_cast<int>(value);
    return true;
}

// An enumeration stored by index: the index must name one of the `count` values.
template <class E>
bool readIndex(const Json& object, const char* key, int count, E& out) {
    std::int64_t value = static_cast<std::int64_t>(out);
    if (!readInteger(object, key, 0, count - 1, value)) return false;
    out = static_cast<E>(value);
    return true;
}

// A whole JSON number as a value of its own (an element of a list).
bool integerValue(const Json& value, std::int64_t& out);

// A key that may be missing or null (leaving `out` unset) or hold a text.
bool readOptionalText(const Json& object, const char* key, std::optional<QString>& out);

// A key that may be missing or null (leaving `out` unset) or hold a whole number that fits an int.
bool readOptionalInt(const Json& object, const char* key, std::optional<int>& out);

// The text as a JSON text, or null.
Json textOrNull(const std::optional<QString>& text);

}  // namespace kv::hardware_json
