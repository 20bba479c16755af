#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace kv {

// The events of the register shift machine. Each text form lists every field as "name: value".

// Looks for the user's open shift in the branch (the selling screen when it is first shown, "Retry",
// "Open New Register").
struct CheckActiveShift {
    std::int64_t userId = 0;
    std::int64_t branchId = 0;
    bool operator==(const CheckActiveShift&) const = default;
    QString toString() const;  // "ShiftEvent.checkActiveShift(userId: 4, branchId: 1)"
};

// Opens the register with the cash in the drawer.
struct OpenShift {
    std::int64_t branchId = 0;
    std::int64_t userId = 0;
    double openingAmount = 0;
    std::optional<std::int64_t> terminalLicenseId;
    std::optional<QString> cashierName;
    bool operator==(const OpenShift&) const = default;
    QString toString() const;  // "ShiftEvent.openShift(branchId: 1, userId: 4, openingAmount: 200.0, ...)"
};

// Closes the open shift with the cash counted in the drawer.
struct CloseShift {
    double actualClosingAmount = 0;
    std::optional<QString> notes;
    bool operator==(const CloseShift&) const = default;
    QString toString() const;  // "ShiftEvent.closeShift(actualClosingAmount: 150.0, notes: null)"
};

// Reloads the open shift's summary.
struct LoadShiftSummary {
    bool operator==(const LoadShiftSummary&) const = default;
    QString toString() const { return QStringLiteral("ShiftEvent.loadSummary()"); }
};

// Records a cash drop ("drop") or a payout ("payout") in the open shift.
struct AddCashTransaction {
    QString type;
    double amount = 0;
    std::optional<QString> description;
    bool operator==(const AddCashTransaction&) const = default;
    QString toString() const;  // "ShiftEvent.addCashTransaction(type: drop, amount: 50.0, description: null)"
};

// Sends the shift records the server has not acknowledged yet.
struct SyncShifts {
    bool operator==(const SyncShifts&) const = default;
    QString toString() const { return QStringLiteral("ShiftEvent.syncShifts()"); }
};

using ShiftEvent =
    std::variant<CheckActiveShift, OpenShift, CloseShift, LoadShiftSummary, AddCashTransaction, SyncShifts>;

}  // namespace kv
