/*
 * Cash-register shifts are stored locally first and then offered to the back office. Opening,
 * closing and adding a cash movement each write their row and then await pushShift, which works
 * out from the rows what still has to go. syncShifts hands pending shifts to that same method, so
 * live calls and retries share one path. Since every await lets other work change the rows, code
 * that needs current values reads them again afterwards. Summaries take a separate path: one is
 * computed from local figures, the other parsed from the server's reply.
 */
#include "features/selling/data/shift_repository_impl.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "core/database/text.h"
#include "core/errors/error_helpers.h"
#include "core/json/json_fields.h"

namespace kv {

Q_LOGGING_CATEGORY(lcShifts, "kv.shifts")

namespace {

// Compared exactly with the status and type columns, so a changed spelling would no longer match
// the rows already stored.
constexpr std::string_view kOpen = "open";
constexpr std::string_view kClosed = "closed";
constexpr std::string_view kDrop = "drop";
constexpr std::string_view kPayout = "payout";

// Drops and payouts take cash out of the drawer, whatever sign they were given with.
bool takesCashOut(std::string_view type) {
    return type == kDrop || type == kPayout;
}

db::Query byId(std::int64_t id) {
    return db::Query::filter("\"id\" = ?", id);
}

// The text carries no zone offset, so whoever reads it must take it as the terminal's local time.
QString isoLocal(const QDateTime& t) {
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// Shifts whose sending is under way, by database file and shift id. Everything runs on one thread;
// the set keeps two pushes of one shift (a live call and a sync, say) from sending the same
// movement twice: the second finds the first at work and leaves it to take in what was added.
std::set<std::pair<QString, std::int64_t>>& shiftsBeingSent() {
    // One set for the whole process, not a member: each screen has its own repository, and two of
    // them may push the same shift.
    static std::set<std::pair<QString, std::int64_t>> busy;
    return busy;
}

// Holds a shift's claim for as long as the guard lives. As a local of the pushing coroutine it
// spans the awaits and lets go on every exit, exceptions included.
class SendingGuard {
public:
    explicit SendingGuard(std::pair<QString, std::int64_t> key) : key_(std::move(key)) {
        // The insertion reports false when the key is already there, which means another push
        // holds the shift.
        claimed_ = shiftsBeingSent().insert(key_).second;
    }
    ~SendingGuard() {
        // A guard that found the shift taken must not erase the key, or it would end the claim of
        // the push still at work.
        if (claimed_) shiftsBeingSent().erase(key_);
    }
    SendingGuard(const SendingGuard&) = delete;
    SendingGuard& operator=(const SendingGuard&) = delete;
    bool claimed() const { return claimed_; }

private:
    std::pair<QString, std::int64_t> key_;
    bool claimed_ = false;
};

// Awaits a server call; a failure of any kind is logged and gives nothing.
QCoro::Task<std::optional<Json>> attempt(QCoro::Task<Json> call, const char* what, std::int64_t shiftId) {
    try {
        // A failed request surfaces where its task is awaited, so the await has to stay inside the
        // try.
        co_return co_await std::move(call);
    } catch (const std::exception& e) {
        qCInfo(lcShifts).noquote() << "Server did not take" << what << "of shift" << shiftId << "-"
                                   << errorText(e);
    } catch (...) {
        qCInfo(lcShifts).noquote() << "Server did not take" << what << "of shift" << shiftId;
    }
    co_return std::nullopt;
}

// A missing id and one that is not an integer both give nothing, which pushShift treats as an
// opening not acknowledged.
std::optional<std::int64_t> idIn(const Json& data) {
    const Json* id = json::valueAt(data, "id");
    return id ? json::asInteger(*id) : std::nullopt;
}

// --- Reading the server's shift -------------------------------------------------------------------

const QString kShiftReply = QStringLiteral("Unexpected shift reply");

// A count sent as any number, its fraction dropped; one that does not fit an int is unreadable.
int count(const json::Fields& f, std::string_view key, bool required = false) {
    const std::int64_t value = required ? f.wholeNumber(key) : f.optionalWholeNumber(key).value_or(0);
    // Checked in 64 bits before narrowing: 3000000000 is above the int maximum of 2147483647 and
    // is refused instead of being cut to another number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        f.fail(key, "is out of range");
    return static_cast<int>(value);
}

}  // namespace

ShiftRepositoryImpl::ShiftRepositoryImpl(std::shared_ptr<PosDatabase> database,
                                         std::shared_ptr<ShiftRemoteDataSource> remote,
                                         std::shared_ptr<Clock> clock)
    : db_(std::move(database)), remote_(std::move(remote)), clock_(std::move(clock)) {}

// Leaves the summary unset; getShiftSummary lays it over the result.
Shift ShiftRepositoryImpl::toDomain(const db::ShiftEntity& row) {
    return Shift{
        .id = row.id,
        .remoteId = row.remoteId,
        .branchId = row.branchId,
        .userId = row.userId,
        .terminalLicenseId = row.terminalLicenseId,
        .status = db::fromDb(row.status),
        .openedAt = row.openedAt,
        .closedAt = row.closedAt,
        .openingAmount = row.openingAmount,
        .expectedClosingAmount = row.expectedClosingAmount,
        .actualClosingAmount = row.actualClosingAmount,
        .difference = row.difference,
        .notes = db::fromDb(row.notes),
        .cashierName = db::fromDb(row.cashierName),
    };
}

// Gives a copy of the row as it is now. The copy does not follow later writes, so it is stale
// after any await during which the shift may have changed.
db::ShiftEntity ShiftRepositoryImpl::requireShift(std::int64_t shiftId) const {
    auto row = db_->shifts().selectSingle(byId(shiftId));
    if (!row) throw ShiftNotFoundError(shiftId);
    return std::move(*row);
}

std::optional<Shift> ShiftRepositoryImpl::getActiveShift(std::int64_t userId, std::int64_t branchId) {
    auto query = db::Query::filter("\"user_id\" = ? AND \"branch_id\" = ? AND \"status\" = ?", userId,
                                   branchId, kOpen);
    // If several shifts are open, the latest opened wins, and the higher id decides between equal
    // times.
    query.orderedBy("\"opened_at\" DESC, \"id\" DESC").limitedTo(1);
    const auto rows = db_->shifts().select(query);
    if (rows.empty()) return std::nullopt;
    return toDomain(rows.front());
}

QCoro::Task<Shift> ShiftRepositoryImpl::openShift(std::int64_t branchId, std::int64_t userId,
                                                  double openingAmount,
                                                  std::optional<std::int64_t> terminalLicenseId,
                                                  std::optional<QString> cashierName) {
    const auto self = keepAlive();
    auto row = db::ShiftsCompanion::insert(branchId, userId, clock_->now());
    row.terminalLicenseId = terminalLicenseId;
    row.status = std::string(kOpen);
    row.openingAmount = openingAmount;
    row.cashierName = db::toDb(cashierName);
    // Zero marks the opening as unacknowledged, which is how syncShifts finds the shift if the
    // push below fails.
    row.syncStatus = std::int64_t{0};
    const std::int64_t id = db_->shifts().insert(row);

    co_await pushShift(id, true);
    // Read again because the push may have stored the server's id in the row.
    co_return toDomain(requireShift(id));
}

QCoro::Task<Shift> ShiftRepositoryImpl::closeShift(std::int64_t shiftId, double actualClosingAmount,
                                                   std::optional<QString> notes) {
    const auto self = keepAlive();
    const db::ShiftEntity shift = requireShift(shiftId);
    // A closed shift keeps the figures it was closed with; counting the drawer again later must not
    // rewrite them.
    if (shift.status != kOpen) throw ShiftAlreadyClosedError(shiftId);

    // One instant serves both the cash figures and closed_at, so a later summary, which ends at
    // closed_at, covers the same period.
    const QDateTime now = clock_->now();
    const double expected = cashFigures(shift, now).expected(shift.openingAmount);

    db::ShiftsCompanion change;
    change.status = std::string(kClosed);
    change.closedAt = std::optional(now);
    change.expectedClosingAmount = std::optional(expected);
    change.actualClosingAmount = std::optional(actualClosingAmount);
    // Negative when cash is short: 480 counted against 500 expected stores -20.
    change.difference = std::optional(actualClosingAmount - expected);
    change.notes = db::toDb(notes);
    // An acknowledged opening has set this to 1; without the reset pushShift would take the
    // closing as already sent.
    change.syncStatus = std::int64_t{0};
    db_->shifts().update(change, byId(shiftId));

    // With false, a shift whose opening the server never acknowledged sends nothing now; its
    // closing waits for syncShifts.
    co_await pushShift(shiftId, false);
    co_return toDomain(requireShift(shiftId));
}

QCoro::Task<> ShiftRepositoryImpl::addCashTransaction(std::int64_t shiftId, QString type, double amount,
                                                      std::optional<QString> description) {
    const auto self = keepAlive();
    const db::ShiftEntity shift = requireShift(shiftId);
    const std::string kind = db::toDb(type);
    // A drop of 50 and a drop of -50 are both stored as -50; any other type keeps the sign it came
    // with.
    const double stored = takesCashOut(kind) ? -std::abs(amount) : amount;

    auto row = db::CashTransactionsCompanion::insert(shiftId, shift.userId, kind, stored);
    row.description = db::toDb(description);
    db_->cashTransactions().insert(row);

    co_await pushShift(shiftId, false);
}

QCoro::Task<Shift> ShiftRepositoryImpl::getShiftSummary(std::int64_t shiftId) {
    const db::ShiftEntity shift = requireShift(shiftId);
    // The totals are laid over the returned copy only; nothing is written to the row.
    co_return toDomain(shift).copyWith(buildLocalSummary(shift));
}

QCoro::Task<std::optional<ShiftSummary>> ShiftRepositoryImpl::getServerSummary(std::int64_t shiftId) {
    const auto self = keepAlive();
    const db::ShiftEntity shift = requireShift(shiftId);
    if (!shift.remoteId) co_return std::nullopt;
    const auto data =
        co_await attempt(remote_->getShiftSummary(*shift.remoteId), "the summary request", shiftId);
    if (!data) co_return std::nullopt;
    // The request's own failures are already handled by attempt; this covers a reply that arrived
    // but cannot be read. The whole shift is parsed, so a bad required field such as opened_at
    // loses the summary too.
    try {
        co_return mapFromApi(*data).summary;
    } catch (const std::exception& e) {
        qCInfo(lcShifts).noquote() << "The server's summary of shift" << shiftId << "does not read -"
                                   << errorText(e);
    }
    co_return std::nullopt;
}

QCoro::Task<> ShiftRepositoryImpl::syncShifts() {
    const auto self = keepAlive();
    // Shifts with an unacknowledged opening or closing, and those with movements still to send.
    auto query = db::Query::filter(
        "\"sync_status\" = 0 OR \"id\" IN (SELECT \"shift_id\" FROM \"cash_transactions\" WHERE "
        "\"sync_status\" = 0)");
    // The list is fixed here, but only its ids are used: pushShift reads each shift's current
    // state itself.
    const auto rows = db_->shifts().select(query.orderedBy("\"id\""));
    for (const auto& row : rows) {
        // Inside the loop, so that a database error on one shift does not keep the following ones
        // from being sent.
        try {
            co_await pushShift(row.id, true);
        } catch (const std::exception& e) {
            qCWarning(lcShifts).noquote() << "Could not send shift" << row.id << "-" << errorText(e);
        }
    }
}

// Each round sends at most one request, records its acknowledgement and starts over. A shift
// opened offline, given two movements and closed takes five rounds: the opening, the first
// movement, the second, the closing, and a last one that finds nothing left and returns.
QCoro::Task<> ShiftRepositoryImpl::pushShift(std::int64_t shiftId, bool sendOpening) {
    const auto self = keepAlive();
    // The database path is part of the key because the same shift id can occur in two database
    // files.
    SendingGuard guard({db_->path(), shiftId});
    // Returns at once without waiting for the other push, so the caller may read the shift back
    // before the server's id is recorded.
    if (!guard.claimed()) co_return;

    // Each round reads the rows afresh: what was written while a request was out is sent too.
    while (true) {
        const db::ShiftEntity shift = requireShift(shiftId);

        if (!shift.remoteId) {
            // Movements and the closing are addressed by the server's id, so without one there is
            // nothing else to send.
            if (!sendOpening) co_return;
            const auto data = co_await attempt(remote_->openShift(shift.userId, shift.openingAmount),
                                               "the opening", shiftId);
            const auto remoteId = data ? idIn(*data) : std::nullopt;
            if (!remoteId) co_return;
            db::ShiftsCompanion change;
            change.remoteId = std::optional(*remoteId);
            // A shift closed while its opening was on its way still has its closing to send.
            if (requireShift(shiftId).status == kOpen) change.syncStatus = std::int64_t{1};
            db_->shifts().update(change, byId(shiftId));
            continue;
        }

        auto unsent = db::Query::filter("\"shift_id\" = ? AND \"sync_status\" = 0", shiftId);
        // One movement at a time, lowest id first; the next round's query no longer finds it once
        // it is marked.
        const auto movements = db_->cashTransactions().select(unsent.orderedBy("\"id\"").limitedTo(1));
        if (!movements.empty()) {
            const db::CashTransactionEntity& m = movements.front();
            // Undoes the stored sign: a payout kept as -50 goes out as 50, and its type tells the
            // direction.
            const double amount = takesCashOut(m.type) ? std::abs(m.amount) : m.amount;
            const auto ack = co_await attempt(remote_->addCashTransaction(*shift.remoteId, db::fromDb(m.type),
                                                                          amount, db::fromDb(m.description)),
                                              "a cash movement", shiftId);
            // Stopping here keeps the order: neither a later movement nor the closing may overtake
            // one the server has not taken.
            if (!ack) co_return;
            db::CashTransactionsCompanion change;
            change.syncStatus = std::int64_t{1};
            db_->cashTransactions().update(change, byId(m.id));
            continue;
        }

        // Reached only when no movement is unsent, which puts the closing last. The status is
        // tested too, because a zero can also stand for an opening.
        if (shift.status == kClosed && shift.syncStatus == 0) {
            const auto ack =
                co_await attempt(remote_->closeShift(*shift.remoteId, shift.actualClosingAmount.value_or(0),
                                                     db::fromDb(shift.notes)),
                                 "the closing", shiftId);
            if (!ack) co_return;
            db::ShiftsCompanion change;
            change.syncStatus = std::int64_t{1};
            db_->shifts().update(change, byId(shiftId));
            // Another round picks up movements recorded while the closing was on its way.
            continue;
        }
        co_return;
    }
}

// closeShift passes its own instant, as closed_at is not on the row yet; buildLocalSummary passes
// closed_at, which is empty while the shift is open.
ShiftCashFigures ShiftRepositoryImpl::cashFigures(const db::ShiftEntity& shift,
                                                  const std::optional<QDateTime>& end) const {
    return readShiftCashFigures(db_->connection(), shift.id, shift.openedAt, end);
}

ShiftSummary ShiftRepositoryImpl::buildLocalSummary(const db::ShiftEntity& shift) const {
    const CashFigures f = cashFigures(shift, shift.closedAt);
    const QDateTime end = shift.closedAt.value_or(clock_->now());
    // Whole minutes, the rest dropped: 150 seconds give 2. A clock set back behind the opening
    // gives a negative value, raised to 0 below.
    const qint64 minutes = shift.openedAt.secsTo(end) / 60;
    return ShiftSummary{
        .cashier = db::fromDb(shift.cashierName).value_or(QStringLiteral("Unknown")),
        .openedAt = isoLocal(shift.openedAt),
        .closedAt = shift.closedAt ? std::optional(isoLocal(*shift.closedAt)) : std::nullopt,
        .durationMinutes = static_cast<int>(std::max<qint64>(0, minutes)),
        .openingAmount = shift.openingAmount,
        .expectedCash = f.expected(shift.openingAmount),
        .totalSales = f.totalSales,
        .orderCount = f.orderCount,
        .cashSales = f.sales,
        .cashRefunds = f.refunds,
        .cashDrops = f.drops,
        .cashPayouts = f.payouts,
        .ordersByPaymentMethod = {},
        .transactionCount = f.movementCount,
    };
}

// The local id is not filled in, since the reply only knows the server's.
Shift ShiftRepositoryImpl::mapFromApi(const Json& data) {
    const json::Fields f(data, kShiftReply);
    Shift shift{
        .remoteId = f.optionalId("id"),
        .branchId = f.integer("branch_id"),
        .userId = f.integer("user_id"),
        .terminalLicenseId = f.optionalInteger("terminal_license_id"),
        .status = f.text("status"),
        .openedAt = f.dateTime("opened_at"),
        .closedAt = f.optionalDateTime("closed_at"),
        .openingAmount = f.number("opening_amount"),
        .expectedClosingAmount = f.optionalNumber("expected_closing_amount"),
        .actualClosingAmount = f.optionalNumber("actual_closing_amount"),
        .difference = f.optionalNumber("difference"),
        .notes = f.optionalText("notes"),
        .cashierName = f.optionalText("cashier_name"),
    };
    if (const Json* summary = f.optionalObject("summary")) shift.summary = mapSummary(*summary);
    return shift;
}

// Lenient about absence: missing amounts and counts become 0 and a missing cashier "Unknown". A
// payment method entry, however, must have both its count and its total.
ShiftSummary ShiftRepositoryImpl::mapSummary(const Json& s) {
    const json::Fields f(s, kShiftReply + QStringLiteral(" summary"));
    PaymentMethodTotals byMethod;
    if (const Json* methods = f.optionalObject("orders_by_payment_method")) {
        for (const auto& [method, entry] : methods->items()) {
            // The method's name goes into the error context, so a failure tells which entry was
            // bad.
            const json::Fields m(
                entry, kShiftReply + QStringLiteral(" payment method ") + QString::fromStdString(method));
            byMethod.emplace_back(
                QString::fromStdString(method),
                PaymentMethodSummary{.count = count(m, "count", true), .total = m.number("total")});
        }
    }

    return ShiftSummary{
        .cashier = f.optionalText("cashier").value_or(QStringLiteral("Unknown")),
        .openedAt = f.optionalText("opened_at").value_or(QString()),
        .closedAt = f.optionalText("closed_at"),
        .durationMinutes = count(f, "duration_minutes"),
        .openingAmount = f.number("opening_amount", 0),
        .expectedCash = f.number("expected_cash", 0),
        .totalSales = f.number("total_sales", 0),
        .orderCount = count(f, "order_count"),
        .cashSales = f.number("cash_sales", 0),
        .cashRefunds = f.number("cash_refunds", 0),
        .cashDrops = f.number("cash_drops", 0),
        .cashPayouts = f.number("cash_payouts", 0),
        .ordersByPaymentMethod = std::move(byMethod),
        .transactionCount = count(f, "transaction_count"),
    };
}

}  // namespace kv
