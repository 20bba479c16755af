/*
 * Checks stored JSON values before they reach a profile field. Every reader looks up its key,
 * counts a missing or null one as success, and writes its output only once the value has passed
 * all tests, so a failed read leaves the caller's value as it was. Whole numbers all pass through
 * integerValue.
 */
#include "features/device/hardware/json_fields.h"

namespace kv::hardware_json {

bool integerValue(const Json& value, std::int64_t& out) {
    // Tested first because is_number_integer also holds for unsigned numbers; a value above the
    // signed 64-bit maximum has to be refused here, not converted.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return true;
    }
    return false;
}

bool readInteger(const Json& object, const char* key, std::int64_t min, std::int64_t max, std::int64_t& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    std::int64_t value = 0;
    if (!integerValue(*it, value) || value < min || value > max) return false;
    out = value;
    return true;
}

bool readOptionalText(const Json& object, const char* key, std::optional<QString>& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = toQ(it->get<std::string>());
    return true;
}

bool readOptionalInt(const Json& object, const char* key, std::optional<int>& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    // The zero is never seen: missing and null have already returned.
    int value = 0;
    if (!readInt(object, key, value)) return false;
    out = value;
    return true;
}

Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(toStd(*text)) : Json(nullptr);
}

}  // namespace kv::hardware_json
