#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>

#include "core/database/connection.h"
#include "core/util/number_format.h"

namespace kv {

// Money in and out of a shift's drawer, all as positive amounts: the one set of rules behind the
// close-register screen, the stored expected cash of a closed shift and the back office's shift
// report.
//
// - Orders: the completed ones (status 0 and 1; held tickets never count) created from the shift's
//   opening up to its end, both included to the second (no upper bound for a shift still open).
// - Cash kept: only orders paid "cash", by what was paid ("paid" of the payment details, else the
//   total less what was left due); a refund (a "mode" "refund", or a negative total) paid in cash
//   gives its amount back.
// - Drops and payouts by their magnitude, whatever sign they were stored with.
struct ShiftCashFigures {
    double sales = 0;    // cash kept from completed cash sales
    double refunds = 0;  // cash given back on completed cash refunds
    double drops = 0;
    double payouts = 0;
    int movementCount = 0;  // cash movements of every type
    double totalSales =
        0;  // what the completed orders of every payment method took (an edit by its difference)
    int orderCount = 0;

    // Opening + cash sales − cash refunds − drops − payouts, in whole cents.
    double expected(double openingAmount) const {
        return roundToCents(openingAmount + sales - refunds - drops - payouts);
    }
};

// Reads the figures of the shift `shiftId` opened at `openedAt` and ended at `end` (none: still
// open) on any connection to the terminal's database (the window's or a worker's).
ShiftCashFigures readShiftCashFigures(db::SqliteConnection& connection, std::int64_t shiftId,
                                      const QDateTime& openedAt, const std::optional<QDateTime>& end);

}  // namespace kv
