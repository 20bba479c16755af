#pragma once

// The kinds of field the terminal's stored hardware settings are described with (records::
// tables): whole numbers within int, enumerations by index or by name, a nested record, a list of
// ids. A value of the wrong kind fails the reading; the stored lists leave such an element out.

#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/records/record.h"

namespace kv::device {

// A JSON integer within int (9600; not 9600.0 nor "9600").
struct Int {
    using Type = int;

    static std::optional<int> readOptional(const json::Fields& f, std::string_view key) {
        const auto v =
            f.optionalInteger(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
    }
    static Json toJson(int v) { return v; }
};

// An enumeration stored by its index, 0 to `Last`'s.
template <class E, E Last>
struct Index {
    using Type = E;

    static std::optional<E> readOptional(const json::Fields& f, std::string_view key) {
        const auto v = f.optionalInteger(key, 0, static_cast<std::int64_t>(Last));
        return v ? std::optional<E>(static_cast<E>(*v)) : std::nullopt;
    }
    static Json toJson(E v) { return static_cast<int>(v); }
};

// An enumeration stored by its name: `nameOf(value)` gives it, `fromJson(value)` reads any JSON
// value (a value that names none gives the default one), so it never fails.
template <class E, auto nameOf, auto fromJson>
struct ByName {
    using Type = E;

    static std::optional<E> readOptional(const json::Fields& f, std::string_view key) {
        return fromJson(f.raw(key));
    }
    static Json toJson(E v) { return toStd(nameOf(v)); }
};

// A record of its own table, as an object; null or missing keeps the default one.
template <class R>
struct RecordOf {
    using Type = R;

    static std::optional<R> readOptional(const json::Fields& f, std::string_view key) {
        if (!f.hasValue(key)) return std::nullopt;
        return records::read<R>(f.raw(key), f.kind());
    }
    static Json toJson(const R& v) { return records::toJson(v); }
};

// A list of JSON integers; missing or null is an empty one.
struct IdList {
    using Type = std::vector<std::int64_t>;

    static std::optional<Type> readOptional(const json::Fields& f, std::string_view key) {
        Type out;
        for (const Json& element : f.list(key)) {
            const auto id = json::asInteger(element);
            if (!id) f.fail(key, "must be a list of integers");
            out.push_back(*id);
        }
        return out;
    }
    static Json toJson(const Type& v) { return v; }
};

}  // namespace kv::device
