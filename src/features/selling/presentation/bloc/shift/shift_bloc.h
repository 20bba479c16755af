#pragma once

#include <QString>

#include <memory>

#include "core/state/bloc.h"
#include "core/state/broadcast.h"
#include "features/selling/domain/shift_repository.h"
#include "features/selling/presentation/bloc/shift/shift_event.h"
#include "features/selling/presentation/bloc/shift/shift_state.h"

namespace kv {

// The register shift of the signed-in user on this till: whether one is open, the open shift, the
// summary shown when closing and the last error. One machine per selling screen; every handler
// starts as its event arrives (none waits for another), and every store error is caught here.
//
//  - A check that fails leaves noShift with "Failed to check shift: " and the error.
//  - An opening that fails leaves error with "Failed to open shift: " and the error.
//  - A close or a cash movement that fails leaves the shift open: the status is active again with
//    the open shift as it was, errorMessage holds "Failed to close shift: " or "Failed to add cash
//    transaction: " and the error, and the same text goes out on failures() for the screen to show.
//    (Showing the register as closed, or offering to open it again, while a shift is still open
//    would let a second open shift be stored.)
//  - Summary reloads and the shift sync fail silently.
class ShiftBloc : public Bloc<ShiftBloc, ShiftEvent, ShiftState> {
public:
    explicit ShiftBloc(std::shared_ptr<ShiftRepository> repository);

    // The failures of a close or a cash movement, which leave the open shift as it was.
    Broadcast<QString>& failures() { return failures_; }
    // Each cash movement once it is recorded, for the screen to confirm.
    Broadcast<AddCashTransaction>& recordedMovements() { return recorded_; }

    QCoro::Task<> on(const CheckActiveShift& event, Emit emit);
    QCoro::Task<> on(const OpenShift& event, Emit emit);
    QCoro::Task<> on(const CloseShift& event, Emit emit);
    QCoro::Task<> on(const LoadShiftSummary& event, Emit emit);
    QCoro::Task<> on(const AddCashTransaction& event, Emit emit);
    QCoro::Task<> on(const SyncShifts& event, Emit emit);

    void close() override;

private:
    // The summary of a shift just closed: the one it came back with, else the store's (none when
    // that fails or the shift has no local id).
    QCoro::Task<std::optional<ShiftSummary>> summaryAfterClose(Shift closed);
    // After a close or a cash movement failed: the shift is still open when the state holds one.
    void failKeepingShift(const Emit& emit, const QString& message);

    std::shared_ptr<ShiftRepository> repository_;
    Broadcast<QString> failures_;
    Broadcast<AddCashTransaction> recorded_;
};

}  // namespace kv
