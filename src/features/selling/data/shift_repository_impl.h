#pragma once

#include <memory>
#include <optional>

#include "core/json/json.h"
#include "core/state/keep_alive.h"
#include "core/time/clock.h"
#include "core/util/number_format.h"
#include "features/database/pos_database.h"
#include "features/selling/data/shift_cash_figures.h"
#include "features/selling/data/shift_remote_data_source.h"
#include "features/selling/domain/shift_repository.h"

namespace kv {

// The shift store: the shifts and cash_transactions tables first, then the back office.
//
// What the server has acknowledged is kept in the rows themselves: a shift's remote_id once its
// opening was acknowledged, its sync_status (0 while its latest opening or closing is not), and each
// cash movement's sync_status. Live calls tell the server about a shift it already knows (the
// opening is always tried); syncShifts sends everything still unacknowledged, shift by shift, in the
// order it happened: the opening, then the movements, then the closing. Server errors are logged and
// never reach the caller; the local write that came before them stands.
//
// The expected cash of a shift is its opening amount, plus the cash kept from its completed cash
// orders (sales in, refunds out), minus its drops and payouts: the terminal's own figure, worked out
// in SQL over the shift's orders (by the status and time index) and movements. The server's summary
// is asked for apart (getServerSummary) and never replaces it.
//
// Made anew for every screen that asks (a factory), it lives in a std::shared_ptr: a call waiting
// for the server keeps it alive, so the server's answer is recorded even when the screen has closed.
class ShiftRepositoryImpl final : public ShiftRepository, public KeepAlive<ShiftRepositoryImpl> {
public:
    ShiftRepositoryImpl(std::shared_ptr<PosDatabase> database, std::shared_ptr<ShiftRemoteDataSource> remote,
                        std::shared_ptr<Clock> clock = systemClock());

    std::optional<Shift> getActiveShift(std::int64_t userId, std::int64_t branchId) override;
    QCoro::Task<Shift> openShift(std::int64_t branchId, std::int64_t userId, double openingAmount,
                                 std::optional<std::int64_t> terminalLicenseId,
                                 std::optional<QString> cashierName) override;
    QCoro::Task<Shift> closeShift(std::int64_t shiftId, double actualClosingAmount,
                                  std::optional<QString> notes) override;
    QCoro::Task<> addCashTransaction(std::int64_t shiftId, QString type, double amount,
                                     std::optional<QString> description) override;
    QCoro::Task<Shift> getShiftSummary(std::int64_t shiftId) override;
    QCoro::Task<std::optional<ShiftSummary>> getServerSummary(std::int64_t shiftId) override;
    QCoro::Task<> syncShifts() override;

    static Shift toDomain(const db::ShiftEntity& row);
    // The shift as the server sends it (its `id` becomes remoteId). A required key that is missing or
    // any value of another kind than allowed throws kv::Exception.
    static Shift mapFromApi(const Json& data);
    static ShiftSummary mapSummary(const Json& summary);

private:
    using CashFigures = ShiftCashFigures;

    db::ShiftEntity requireShift(std::int64_t shiftId) const;
    // The shift's movements and the completed orders created from its opening up to `end` (no bound
    // when absent).
    ShiftCashFigures cashFigures(const db::ShiftEntity& shift, const std::optional<QDateTime>& end) const;
    ShiftSummary buildLocalSummary(const db::ShiftEntity& shift) const;

    // Sends what the server has not acknowledged of one shift, in order, and records each
    // acknowledgement. Stops at the first server error (swallowed). The opening is sent only when
    // `sendOpening`; without an acknowledged opening nothing else is sent.
    QCoro::Task<> pushShift(std::int64_t shiftId, bool sendOpening);

    std::shared_ptr<PosDatabase> db_;
    std::shared_ptr<ShiftRemoteDataSource> remote_;
    std::shared_ptr<Clock> clock_;
};

}  // namespace kv
