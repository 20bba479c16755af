#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/database/connection.h"
#include "core/database/database_worker.h"
#include "core/money/money.h"
#include "features/database/pos_database.h"
#include "features/records/order.h"
#include "features/records/shift.h"
#include "features/selling/data/shift_cash_figures.h"

namespace kv {

// The orders of one payment bucket of a shift.
struct PaymentBucket {
    int count = 0;
    Money total;
    bool operator==(const PaymentBucket&) const = default;
};

// The lines of a shift's orders by order id, each order's lines as written.
using ShiftOrderLines = std::unordered_map<std::int64_t, std::vector<OrderItem>>;

// A cash movement of a shift as the report lists it.
struct ShiftMovement {
    QString type;  // "drop", "payout", "sale", "float", "refund", …
    Money amount;  // as stored (drops and payouts negative)
    std::optional<QString> description;
    QDateTime createdAt;
    bool operator==(const ShiftMovement&) const = default;
};

// The report on one stored register shift: its cash movements, its orders (as rows, without their
// lines) and their figures, read once from the terminal's database; the figures are summed by the
// database. The cash figures are those of the close-register screen
// (readShiftCashFigures): only completed sales count (held tickets never do), the cash kept only
// from orders paid "cash", by what was paid, cash refunds given back, drops and payouts by their
// magnitude. The stored expected amount and difference of the row are not used: they are worked
// out again, so that the report, the shifts list and every printed form agree.
class ShiftReport {
public:
    // Reads the report of `shift` in one read transaction. Database errors are thrown.
    static ShiftReport read(db::SqliteConnection& connection, const db::ShiftEntity& shift);
    // The lines of the orders of `shift`'s time window, in one statement: what the details view and
    // the printed details show under each order.
    static ShiftOrderLines readLines(db::SqliteConnection& connection, const db::ShiftEntity& shift);

    const db::ShiftEntity& row() const { return row_; }
    // The shift's completed orders of its time window (opening to closing, both included to the
    // second; no upper bound while open), newest first; their lines are read apart (readLines).
    const std::vector<OrderSummary>& orders() const { return orders_; }
    // Its cash movements, newest first.
    const std::vector<ShiftMovement>& movements() const { return movements_; }
    const ShiftCashFigures& cash() const { return cash_; }

    // A shift is open while its row has no closing time (whatever its status text says).
    bool isOpen() const { return !row_.closedAt.has_value(); }
    int orderCount() const { return cash_.orderCount; }
    double totalSales() const { return cash_.totalSales; }
    // The orders by payment method, lower-cased and not trimmed: "card", "cheque", and every other
    // method (cash, credit, transfer, " card") in the cash bucket. Their totals add up to the total
    // sales.
    const PaymentBucket& cashBucket() const { return cashBucket_; }
    const PaymentBucket& cardBucket() const { return cardBucket_; }
    const PaymentBucket& chequeBucket() const { return chequeBucket_; }
    int dropCount() const { return dropCount_; }
    // The completed refunds among the orders.
    int refundCount() const { return refundCount_; }

    // Opening + cash sales − cash refunds − drops − payouts.
    double expectedCash() const { return cash_.expected(row_.openingAmount); }
    // The counted cash, 0 when none was counted.
    double actualCash() const { return row_.actualClosingAmount.value_or(0); }
    // Counted − expected; 0 while the shift is open.
    double difference() const;
    // The expected cash while open, the counted cash once closed.
    double inRegister() const { return isOpen() ? expectedCash() : actualCash(); }

    // Whole minutes from the opening to the closing (to `now` while open), never below 0.
    int durationMinutes(const QDateTime& now) const;
    // "26h 3m": whole hours, then the minutes left; seconds dropped.
    QString durationText(const QDateTime& now) const;

    // The cashier's name, or "User #" and the user id.
    QString cashierText() const;

    // The figures as the printed forms read them, and the shift as stored with them attached. The
    // printed method table lists "Cash", "Card" and "Cheque" when they have orders.
    ShiftSummary summary(const QDateTime& now) const;
    Shift shiftWithSummary(const QDateTime& now) const;

private:
    db::ShiftEntity row_;
    std::vector<OrderSummary> orders_;
    std::vector<ShiftMovement> movements_;
    ShiftCashFigures cash_;
    PaymentBucket cashBucket_, cardBucket_, chequeBucket_;
    int dropCount_ = 0;
    int refundCount_ = 0;
};

// A row of the shifts list: the stored shift and, once it has closed, its expected cash worked out
// as the report works it out.
struct ShiftListRow {
    db::ShiftEntity row;
    std::optional<double> expected;  // closed shifts only

    bool isClosed() const { return row.closedAt.has_value(); }
    // Counted − expected of a closed shift.
    std::optional<double> difference() const;
};

// The newest `limit` shifts by opening time, newest first, with their figures.
std::vector<ShiftListRow> latestShifts(db::SqliteConnection& connection, int limit);

// Reads shifts and their reports on a worker connection of the terminal's database, so the
// window's thread goes on meanwhile (a shift may hold thousands of orders).
class ShiftReports {
public:
    explicit ShiftReports(std::shared_ptr<PosDatabase> database);

    QCoro::Task<ShiftReport> report(db::ShiftEntity shift);
    QCoro::Task<ShiftOrderLines> lines(db::ShiftEntity shift);
    QCoro::Task<std::vector<ShiftListRow>> latest(int limit);
    // Fills in the cashier name of each listed shift that has none, from `names` (user id to name),
    // on the terminal's own connection; gives the rows with the names written.
    std::vector<ShiftListRow> writeCashierNames(std::vector<ShiftListRow> rows,
                                                const std::map<std::int64_t, QString>& names);

    void close() { worker_.close(); }

private:
    std::shared_ptr<PosDatabase> database_;
    db::DatabaseWorker worker_;
};

}  // namespace kv
