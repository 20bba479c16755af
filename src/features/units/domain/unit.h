#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/errors/error.h"
#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/offline/queued_marks.h"
#include "core/records/record.h"

namespace kv {

namespace units {

// A name in several languages (an object of language code to text) or a plain text; anything else
// "must be a text or texts".
struct TextOrTexts {
    using Type = Json;
    static std::optional<Json> readOptional(const json::Fields& f, std::string_view key);
};
// An object of language code to text when the record gives one; anything else is none (it is only
// shown).
struct TextsIfGiven {
    using Type = Json;
    static std::optional<Json> readOptional(const json::Fields& f, std::string_view key);
};
// A number kept as it was received (1000 stays 1000, 0.5 stays 0.5), null when absent.
struct NumberAsSent {
    using Type = Json;
    static std::optional<Json> readOptional(const json::Fields& f, std::string_view key);
};

}  // namespace units

// clang-format off
#define KV_UNIT_FIELDS(X)                                                                       \
    X(id,            records::Integer,    "id",             required, {})                       \
    X(name,          units::TextOrTexts,  "name",           orEmpty,  {})                       \
    X(code,          records::Text,       "code",           orEmpty,  KV_TR_NOOP("col_code")) \
    X(baseUnitId,    records::Integer,    "base_unit_id",   optional, {})                       \
    X(baseUnitName,  units::TextsIfGiven, "base_unit_name", orEmpty,  {})                       \
    X(op,            records::Text,       "operator",       optional, {})                       \
    X(operatorValue, units::NumberAsSent, "operator_value", orEmpty,  {})                       \
    X(isActive,      records::Boolean,    "is_active",      optional, {})                       \
    X(queued,        records::Kept<QueuedMark>, "",         keptHere, {})
// clang-format on

// A unit of measure of the back office (kilogram, piece, litre), as the server sends it: a name in
// several languages (or a plain text), a short code, and an optional base unit it converts to
// ("operator" "*" or "/" and "operator_value"). A unit made offline carries its temporary id; a
// unit without the flag "is_active" is not active. `queued`: writes of this terminal about the unit
// still in the offline queue (set by the list); none when nothing waits.
struct Unit {
    KV_DESCRIBED_RECORD(Unit, KV_UNIT_FIELDS)
    static constexpr records::Reading reading{"Unreadable unit"};

    bool active() const { return isActive.value_or(false); }

    // Read strictly: an "id", a "name" that is a language object or a text; the other keys may be
    // missing or null.
    static Unit read(const Json& object, ErrorKind kind) { return records::read<Unit>(object, kind); }
};

// The name in the interface language, else English, else French, else the first language given;
// a plain-text name as it is.
QString localizedName(const Unit& unit, const QString& language);
// The base unit's name in the interface language, else English, else French; empty otherwise.
QString baseUnitName(const Unit& unit, const QString& language);
// The name the base-unit choice shows: English, else French, else empty; a plain text as it is.
QString choiceName(const Unit& unit);
// "* 1000", "/ 12": the operator, a blank and the value as received; empty without both.
QString conversionText(const Unit& unit);

// Whether the unit is kept by a search (lower-cased, as typed): its name or its code holds it.
bool unitMatches(const Unit& unit, const QString& search, const QString& language);

struct UnitCounts {
    int total = 0;
    int active = 0;
    int withBase = 0;
    bool operator==(const UnitCounts&) const = default;
};
UnitCounts countUnits(const std::vector<Unit>& units);

// The units that may be the base of `unit` (none: a new unit): every unit but the unit itself and
// those that convert to it, directly or through others, so no chain of bases ever comes back to
// where it started.
std::vector<Unit> baseUnitChoices(const std::vector<Unit>& units, std::optional<std::int64_t> unit);

}  // namespace kv
