#pragma once

#include <QString>

#include <optional>

#include "features/records/shift.h"

namespace kv {

enum class ShiftStatus { initial, loading, active, noShift, closed, error };

// "ShiftStatus.active", ...
QString toString(ShiftStatus status);

// The register shift of the signed-in user on this till, as the selling screen shows it.
//
// `activeShift` is the open shift while the status is active, and is kept through loading and error;
// `summary` is the last summary loaded for the open shift, or the one of the shift just closed;
// `errorMessage` is the last error and no handler clears it. The with… copies replace one field,
// none included.
struct ShiftState {
    ShiftStatus status = ShiftStatus::initial;
    std::optional<Shift> activeShift;
    std::optional<ShiftSummary> summary;
    std::optional<QString> errorMessage;

    ShiftState withStatus(ShiftStatus s) const {
        ShiftState copy = *this;
        copy.status = s;
        return copy;
    }
    ShiftState withActiveShift(std::optional<Shift> shift) const {
        ShiftState copy = *this;
        copy.activeShift = std::move(shift);
        return copy;
    }
    ShiftState withSummary(std::optional<ShiftSummary> s) const {
        ShiftState copy = *this;
        copy.summary = std::move(s);
        return copy;
    }
    ShiftState withErrorMessage(std::optional<QString> message) const {
        ShiftState copy = *this;
        copy.errorMessage = std::move(message);
        return copy;
    }

    bool operator==(const ShiftState&) const = default;
    // "ShiftState(status: ShiftStatus.active, activeShift: Shift(...), summary: null, errorMessage: null)"
    QString toString() const;
};

}  // namespace kv
