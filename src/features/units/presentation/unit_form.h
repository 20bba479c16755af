#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "features/backoffice/domain/editor_results.h"
#include "features/units/domain/unit.h"

namespace kv {

// The unit editor's fields without widgets: how they open from a unit, what they may hold, and the
// result they give.
struct UnitForm {
    QString nameEn, nameFr, nameAr;
    QString code;
    std::optional<std::int64_t> baseUnitId;
    std::optional<QString> op;  // "*", "/" or none
    QString operatorValue;
    bool isActive = true;

    // A new unit: everything empty, active. An existing one: its names when its name is a language
    // object (a plain-text name opens empty), code, base, operator, value and flag (active when the
    // record has none).
    static UnitForm of(const std::optional<Unit>& unit);

    // "At least one name required" under the English name when all three are empty.
    QString nameProblem() const;
    // "code_required" when the code is empty (translated).
    QString codeProblem() const;
    // A conversion needs a number above 0 once an operator and a base unit are chosen.
    QString valueProblem() const;
    bool isValid() const {
        return nameProblem().isEmpty() && codeProblem().isEmpty() && valueProblem().isEmpty();
    }

    // The value as a number, or none when it is empty or not a number ("1,5" is not one).
    std::optional<double> value() const;
    UnitEditResult result() const;
};

}  // namespace kv
