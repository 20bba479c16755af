#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/errors/error.h"
#include "core/json/json.h"
#include "core/offline/queued_marks.h"
#include "core/util/record_fields.h"

namespace kv {

// A unit of measure of the back office (kilogram, piece, litre), as the server sends it: a name in
// several languages (or a plain text), a short code, and an optional base unit it converts to
// ("operator" "*" or "/" and "operator_value"). A unit made offline carries its temporary id.
struct Unit {
    std::int64_t id = 0;
    Json name;  // an object of language code to text, or a text
    QString code;
    std::optional<std::int64_t> baseUnitId;
    Json baseUnitName;  // an object of language code to text, else nothing
    std::optional<QString> op;
    Json operatorValue;            // the number as received, null when absent
    std::optional<bool> isActive;  // none when the record has no flag: not active
    // Writes of this terminal about the unit still in the offline queue (set by the list); none when
    // nothing waits.
    std::optional<QueuedMark> queued;

    bool active() const { return isActive.value_or(false); }

    KV_RECORD(Unit, id, name, code, baseUnitId, baseUnitName, op, operatorValue, isActive, queued)

    // Read strictly: an "id", a "name" that is a language object or a text; the other keys may be
    // missing or null.
    static Unit read(const Json& object, ErrorKind kind);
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
