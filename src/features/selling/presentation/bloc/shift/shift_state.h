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
// `summary` is the terminal's own summary of the open shift as last loaded, or the one of the shift
// just closed; `serverSummary` is the back office's summary of the open shift as last answered
// (none when it did not answer), shown beside the terminal's figures, never in their place;
// `errorMessage` is the last error and no handler clears it. The with… copies replace one field,
// none included.
struct ShiftState {
    ShiftStatus status = ShiftStatus::initial;
    std::optional<Shift> activeShift;
    std::optional<ShiftSummary> summary;
    std::optional<ShiftSummary> serverSummary;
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
    ShiftState withServerSummary(std::optional<ShiftSummary> s) const {
        ShiftState copy = *this;
        copy.serverSummary = std::move(s);
        return copy;
    }
    ShiftState withErrorMessage(std::optional<QString> message) const {
        ShiftState copy = *this;
        copy.errorMessage = std::move(message);
        return copy;
    }

    bool operator==(const ShiftState&) const = default;
    // "ShiftState(status: ShiftStatus.active, activeShift: Shift(...), summary: null, serverSummary: null,
    // errorMessage: null)"
    QString toString() const;
};

}  // namespace kv
