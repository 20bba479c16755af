/*
 * Turns each shift event into repository work and a chain of emitted states. Every handler builds
 * its next state by copying the current one and replacing fields, so a field it does not name
 * carries over. Handlers may overlap at their awaits, so they copy what they need from the state
 * beforehand and read state() afresh afterwards. Closing and cash movements share localIdOf for
 * the shift's key and failKeepingShift for errors, and a recorded movement queues LoadShiftSummary
 * to refresh the figures.
 */
#include "features/selling/presentation/bloc/shift/shift_bloc.h"

#include <QLoggingCategory>

#include <stdexcept>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/util/record_support.h"

Q_LOGGING_CATEGORY(lcShift, "kortiva.pos.shift")

namespace kv {

// --- Text forms -----------------------------------------------------------------------------

QString toString(ShiftStatus status) {
    // There is no default, so a compiler that warns about switches can point out a status added
    // without a name. A value outside the enum gives an empty string.
    switch (status) {
        case ShiftStatus::initial:
            return QStringLiteral("ShiftStatus.initial");
        case ShiftStatus::loading:
            return QStringLiteral("ShiftStatus.loading");
        case ShiftStatus::active:
            return QStringLiteral("ShiftStatus.active");
        case ShiftStatus::noShift:
            return QStringLiteral("ShiftStatus.noShift");
        case ShiftStatus::closed:
            return QStringLiteral("ShiftStatus.closed");
        case ShiftStatus::error:
            return QStringLiteral("ShiftStatus.error");
    }
    return {};
}

QString ShiftState::toString() const {
    // The kv:: qualifier is needed: inside the class the member toString() hides the free function
    // of that name.
    return record::TextForm("ShiftState")
        .field("status", kv::toString(status))
        .field("activeShift", activeShift)
        .field("summary", summary)
        .field("serverSummary", serverSummary)
        .field("errorMessage", errorMessage)
        .done();
}

QString CheckActiveShift::toString() const {
    return record::TextForm("ShiftEvent.checkActiveShift")
        .field("userId", userId)
        .field("branchId", branchId)
        .done();
}

QString OpenShift::toString() const {
    return record::TextForm("ShiftEvent.openShift")
        .field("branchId", branchId)
        .field("userId", userId)
        .field("openingAmount", openingAmount)
        .field("terminalLicenseId", terminalLicenseId)
        .field("cashierName", cashierName)
        .done();
}

QString CloseShift::toString() const {
    return record::TextForm("ShiftEvent.closeShift")
        .field("actualClosingAmount", actualClosingAmount)
        .field("notes", notes)
        .done();
}

QString AddCashTransaction::toString() const {
    return record::TextForm("ShiftEvent.addCashTransaction")
        .field("type", type)
        .field("amount", amount)
        .field("description", description)
        .done();
}

// --- Machine --------------------------------------------------------------------------------

namespace {

// Throws rather than returning a placeholder id. Both callers call it inside their try block, so a
// shift without an id ends in failKeepingShift like any store error.
std::int64_t localIdOf(const Shift& shift) {
    if (!shift.id) throw std::runtime_error("the open shift has no local id");
    return *shift.id;
}

}  // namespace

ShiftBloc::ShiftBloc(std::shared_ptr<ShiftRepository> repository)
    : Bloc(ShiftState{}), repository_(std::move(repository)) {}

void ShiftBloc::close() {
    // A handler resumed after this point must not use the two broadcasts cleared below, so the
    // handlers check isClosed() before emitting on them.
    Bloc::close();
    failures_.clear();
    recorded_.clear();
}

QCoro::Task<> ShiftBloc::on(const CheckActiveShift& event, Emit emit) {
    emit(state().withStatus(ShiftStatus::loading));
    try {
        // The lookup is a direct call, not an await, so the loading state above is followed by its
        // outcome without the handler suspending.
        std::optional<Shift> shift = repository_->getActiveShift(event.userId, event.branchId);
        if (!shift) {
            emit(state().withStatus(ShiftStatus::noShift).withActiveShift(std::nullopt));
        } else {
            emit(state().withStatus(ShiftStatus::active).withActiveShift(std::move(shift)));
        }
    } catch (const std::exception& e) {
        const QString text = errorText(e);
        qCWarning(lcShift).noquote() << "[ShiftBloc] Error checking active shift:" << text;
        //% "Failed to check shift: %1"
        const QString message = kv::tr("shift_check_failed").arg(text);
        // A failed check cannot tell whether a shift is open, so a shift held from before is
        // dropped too and the status matches that of a lookup that found none.
        emit(
            state().withStatus(ShiftStatus::noShift).withActiveShift(std::nullopt).withErrorMessage(message));
    }
    // Nothing above awaits, so this co_return is what makes the body a coroutine, as its Task
    // return type requires.
    co_return;
}

QCoro::Task<> ShiftBloc::on(const OpenShift& event, Emit emit) {
    emit(state().withStatus(ShiftStatus::loading));
    try {
        Shift opened = co_await repository_->openShift(event.branchId, event.userId, event.openingAmount,
                                                       event.terminalLicenseId, event.cashierName);
        emit(state().withStatus(ShiftStatus::active).withActiveShift(std::move(opened)));
    } catch (const std::exception& e) {
        //% "Failed to open shift: %1"
        const QString message = kv::tr("shift_open_failed").arg(errorText(e));
        // Only status and message change here: activeShift stays as it was before the attempt.
        emit(state().withStatus(ShiftStatus::error).withErrorMessage(message));
    }
}

QCoro::Task<> ShiftBloc::on(const CloseShift& event, Emit emit) {
    if (!state().activeShift) co_return;
    // A copy, because another handler may replace the state while the close is awaited; the id
    // sent is that of the shift open when the event was handled.
    const Shift shift = *state().activeShift;
    emit(state().withStatus(ShiftStatus::loading));
    try {
        Shift closed =
            co_await repository_->closeShift(localIdOf(shift), event.actualClosingAmount, event.notes);
        std::optional<ShiftSummary> summary = closed.summary;
        // A summary that cannot be loaded must not make a stored close look failed, so
        // summaryAfterClose catches the error itself and the status still becomes closed.
        if (!summary) summary = co_await summaryAfterClose(closed);
        // All four fields change in one emit, so no listener sees a closed status with the shift
        // still open. The server figures go because they were answered for the shift while it was
        // open.
        emit(state()
                 .withStatus(ShiftStatus::closed)
                 .withActiveShift(std::nullopt)
                 .withSummary(std::move(summary))
                 .withServerSummary(std::nullopt));
    } catch (const std::exception& e) {
        //% "Failed to close shift: %1"
        failKeepingShift(emit, kv::tr("shift_close_failed").arg(errorText(e)));
    }
}

// Takes the shift by value so that the coroutine owns its copy across the await.
QCoro::Task<std::optional<ShiftSummary>> ShiftBloc::summaryAfterClose(Shift closed) {
    if (!closed.id) co_return std::nullopt;
    try {
        const Shift withSummary = co_await repository_->getShiftSummary(*closed.id);
        co_return std::optional<ShiftSummary>(withSummary.summary);
    } catch (const std::exception& e) {
        qCDebug(lcShift).noquote() << "summary of the closed shift not loaded:" << errorText(e);
    }
    co_return std::nullopt;
}

QCoro::Task<> ShiftBloc::on(const LoadShiftSummary&, Emit emit) {
    if (!state().activeShift || !state().activeShift->id) co_return;
    const std::int64_t shiftId = *state().activeShift->id;
    // Tells whether an answer still belongs to the open shift. If shift 7 was asked about and
    // shift 8 is open when the answer comes, 7 is not 8 and the answer is dropped; with no open
    // shift it is dropped too, which protects the final summary of a shift just closed.
    const auto stillOpen = [this, shiftId] {
        return state().activeShift && state().activeShift->id == shiftId;
    };
    try {
        // The terminal's own figures first: they are the drawer's, whatever the server answers.
        const Shift loaded = co_await repository_->getShiftSummary(shiftId);
        if (!stillOpen()) co_return;
        emit(state().withSummary(loaded.summary));
        std::optional<ShiftSummary> server = co_await repository_->getServerSummary(shiftId);
        // Checked again because the second await gives the shift another chance to close.
        if (!stillOpen()) co_return;
        // An answer of none is stored as well and replaces earlier server figures.
        emit(state().withServerSummary(std::move(server)));
    } catch (const std::exception& e) {
        // When only the server request throws, the terminal's summary emitted before it stays,
        // along with any earlier server figures.
        qCDebug(lcShift).noquote() << "shift summary not loaded:" << errorText(e);
    }
}

QCoro::Task<> ShiftBloc::on(const AddCashTransaction& event, Emit emit) {
    if (!state().activeShift) co_return;
    const Shift shift = *state().activeShift;
    try {
        // No loading state precedes this, so the status stays as it is while the movement is
        // stored.
        co_await repository_->addCashTransaction(localIdOf(shift), event.type, event.amount,
                                                 event.description);
    } catch (const std::exception& e) {
        //% "Failed to add cash transaction: %1"
        failKeepingShift(emit, kv::tr("cash_transaction_failed").arg(errorText(e)));
        // Stops here so that a failed movement is neither confirmed nor followed by a reload.
        co_return;
    }
    if (isClosed()) co_return;
    recorded_.emit(event);
    // A movement changes the expected cash: the summary is read again.
    add(LoadShiftSummary{});
}

QCoro::Task<> ShiftBloc::on(const SyncShifts&, Emit) {
    try {
        // No state is emitted either way; a failure shows only in the debug log.
        co_await repository_->syncShifts();
    } catch (const std::exception& e) {
        qCDebug(lcShift).noquote() << "shift sync failed:" << errorText(e);
    }
}

void ShiftBloc::failKeepingShift(const Emit& emit, const QString& message) {
    qCWarning(lcShift).noquote() << message;
    // Closing keeps activeShift through loading, so a failed close goes from loading back to
    // active. The error status is left for when the shift has gone from the state by the time the
    // failure arrives.
    const ShiftStatus status = state().activeShift ? ShiftStatus::active : ShiftStatus::error;
    // The state goes first, so a listener on failures_ that reads it finds the restored status.
    emit(state().withStatus(status).withErrorMessage(message));
    if (!isClosed()) failures_.emit(message);
}

}  // namespace kv
