#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "features/records/shift.h"

namespace kv {

// A shift id that names no shift.
class ShiftNotFoundError : public std::runtime_error {
public:
    explicit ShiftNotFoundError(std::int64_t shiftId);
};

// Closing a shift that is already closed: its closing figures stand and are not recomputed.
class ShiftAlreadyClosedError : public std::runtime_error {
public:
    explicit ShiftAlreadyClosedError(std::int64_t shiftId);
};

// The terminal's cash-register shifts and the cash moved in and out of the drawer. The local
// database is the truth: every operation writes there first and only then tells the server, whose
// errors never reach the caller. What the server has not acknowledged is sent again, in order, by
// syncShifts. Database errors, and a shift id that names no shift, reach the caller as thrown.
class ShiftRepository {
public:
    virtual ~ShiftRepository();

    // The newest open shift of that user in that branch.
    virtual std::optional<Shift> getActiveShift(std::int64_t userId, std::int64_t branchId) = 0;

    virtual QCoro::Task<Shift> openShift(std::int64_t branchId, std::int64_t userId, double openingAmount,
                                         std::optional<std::int64_t> terminalLicenseId,
                                         std::optional<QString> cashierName) = 0;

    // Closes an open shift with the counted cash; throws ShiftAlreadyClosedError for a closed one.
    virtual QCoro::Task<Shift> closeShift(std::int64_t shiftId, double actualClosingAmount,
                                          std::optional<QString> notes) = 0;

    // Records a cash movement ("drop", "payout"); drops and payouts are stored as money taken out of
    // the drawer whatever sign the amount was given with.
    virtual QCoro::Task<> addCashTransaction(std::int64_t shiftId, QString type, double amount,
                                             std::optional<QString> description) = 0;

    // The shift with the terminal's own totals: its opening, the completed orders taken while it was
    // open and its cash movements. This is the drawer's figure, whatever the server says.
    virtual QCoro::Task<Shift> getShiftSummary(std::int64_t shiftId) = 0;

    // The back office's totals of the shift, when it knows the shift and answers with totals that
    // read; nothing otherwise (the server's errors are logged, never thrown). Shown beside the
    // terminal's own figures, never in their place.
    virtual QCoro::Task<std::optional<ShiftSummary>> getServerSummary(std::int64_t shiftId) = 0;

    // Sends every opening, cash movement and closing the server has not acknowledged, shift by shift
    // and in the order they happened.
    virtual QCoro::Task<> syncShifts() = 0;
};

}  // namespace kv
