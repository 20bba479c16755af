/*
 * Attaches a summary to a copy of a shift, leaving the original untouched.
 */
#include "features/records/shift.h"

#include <utility>

namespace kv {

Shift Shift::copyWith(ShiftSummary newSummary) const {
    Shift copy = *this;
    copy.summary = std::move(newSummary);
    return copy;
}

}  // namespace kv
