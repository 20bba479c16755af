/*
 * Runs cashier shifts on the local database first and passes them on to the server afterwards.
 * Opening, closing and cash movements are written as rows, then pushShift sends whatever is still
 * marked with sync status 0; a failed request leaves the mark, and syncShifts picks the shift up
 * later. Summaries come from the server when it answers usefully, and otherwise from cashFigures
 * over local movements and orders. A process-wide set of busy shifts keeps two pushes of one shift
 * from overlapping, and rows are read again after a wait because they may have changed meanwhile.
 */
#include "features/pos/data/repositories/shift_repository_impl.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "features/pos/domain/entities/order.h"

namespace kv {

Q_LOGGING_CATEGORY(lcShifts, "kv.shifts")

namespace {

// These spellings are stored in the rows and compared in queries, so changing one would leave
// existing rows unmatched.
constexpr std::string_view kOpen = "open";
constexpr std::string_view kClosed = "closed";
constexpr std::string_view kDrop = "drop";
constexpr std::string_view kPayout = "payout";

// Drops and payouts take cash out of the drawer, whatever sign they were given with.
bool takesCashOut(std::string_view type) {
    return type == kDrop || type == kPayout;
}

// Keeps null apart from an empty string when a column is read; utf8 below does the same on the way
// in.
std::optional<QString> text(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return QString::fromStdString(*value);
}

std::optional<std::string> utf8(const std::optional<QString>& value) {
    if (!value) return std::nullopt;
    return value->toStdString();
}

db::Query byId(std::int64_t id) {
    return db::Query::filter("\"id\" = ?", id);
}

// The cash a completed cash order left in the drawer: its "paid" amount (the order's total when the
// checkout recorded none), negative for a refund.
double cashKept(const db::Order& order) {
    // Falls back to the total unless "paid" is a number; a "paid" of any other type is ignored,
    // not treated as an error.
    double paid = order.total;
    // Either sign is enough to make a refund: a negative total, or a "mode" of "refund" in the
    // payment details.
    bool refund = order.total < 0;
    if (order.paymentDetails && order.paymentDetails->is_object()) {
        const Json& details = *order.paymentDetails;
        if (auto it = details.find("paid"); it != details.end() && it->is_number()) paid = it->get<double>();
        if (auto it = details.find("mode"); it != details.end() && it->is_string() && *it == "refund")
            refund = true;
    }
    // The absolute value comes first, so a refund counts as negative whether "paid" was recorded
    // as 20 or -20: both give -20.
    return refund ? -std::abs(paid) : paid;
}

// Local wall-clock time with milliseconds and no zone offset, such as 2024-05-01T09:30:00.000. The
// quotes around T make it a literal character in Qt's format.
QString isoLocal(const QDateTime& t) {
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// Shifts whose sending is under way, by database file and shift id. Everything runs on one thread;
// the set keeps two pushes of one shift (a live call and a sync, say) from sending the same
// movement twice: the second finds the first at work and leaves it to take in what was added.
std::set<std::pair<QString, std::int64_t>>& shiftsBeingSent() {
    // Being static, the set is shared by all repository objects in the process, which is why the
    // key holds the database path as well as the shift id.
    static std::set<std::pair<QString, std::int64_t>> busy;
    return busy;
}

// Holds a shift's place in the busy set for as long as the guard lives. In a coroutine that spans
// its suspensions, and the destructor frees the place on an early return or an exception too.
class SendingGuard {
public:
    explicit SendingGuard(std::pair<QString, std::int64_t> key) : key_(std::move(key)) {
        // insert reports false in second when the key was already there, which means another push
        // holds the shift.
        claimed_ = shiftsBeingSent().insert(key_).second;
    }
    ~SendingGuard() {
        // Only the guard that made the entry removes it; otherwise a push that was turned away
        // would free the shift under the one still sending.
        if (claimed_) shiftsBeingSent().erase(key_);
    }
    // A copy would also believe it held the claim and would release it early.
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
        // Awaiting inside the try brings an exception from the call into the handlers below.
        // Callers therefore need only check whether a value came back.
        co_return co_await std::move(call);
    } catch (const std::exception& e) {
        qCInfo(lcShifts).noquote() << "Server did not take" << what << "of shift" << shiftId << "-"
                                   << errorText(e);
    } catch (...) {
        qCInfo(lcShifts).noquote() << "Server did not take" << what << "of shift" << shiftId;
    }
    co_return std::nullopt;
}

// Returns nothing for a reply of the wrong shape instead of throwing, unlike the readers below, so
// pushShift can treat it like a failed opening.
std::optional<std::int64_t> idIn(const Json& data) {
    if (!data.is_object()) return std::nullopt;
    const auto it = data.find("id");
    if (it == data.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

// --- Reading the server's shift -------------------------------------------------------------------

[[noreturn]] void unexpected(std::string_view key, const char* expected) {
    // Marked noreturn, so the readers below can go on to use a value after the check without
    // another branch.
    throw Exception(
        QStringLiteral("Unexpected shift reply: \"%1\" is not %2")
            .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), QLatin1String(expected)));
}

// The value under key, or nullptr when it is missing or null.
const Json* member(const Json& object, std::string_view key) {
    // The pointer leads into the object passed in and is valid only while that object lives
    // unchanged.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Missing or null gives nothing, but a value of the wrong type throws, so a malformed reply is not
// mistaken for an absent field. The number, text and time readers follow the same rule.
std::optional<std::int64_t> optionalInteger(const Json& o, std::string_view key) {
    const Json* v = member(o, key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) unexpected(key, "an integer");
    return v->get<std::int64_t>();
}

// Missing and null fail with the same message as a wrong type.
std::int64_t requiredInteger(const Json& o, std::string_view key) {
    const auto v = optionalInteger(o, key);
    if (!v) unexpected(key, "an integer");
    return *v;
}

std::optional<double> optionalNumber(const Json& o, std::string_view key) {
    const Json* v = member(o, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) unexpected(key, "a number");
    return v->get<double>();
}

double requiredNumber(const Json& o, std::string_view key) {
    const auto v = optionalNumber(o, key);
    if (!v) unexpected(key, "a number");
    return *v;
}

// A number with its fraction dropped.
int wholeNumber(double v, std::string_view key) {
    // Truncation goes towards zero: 12.9 gives 12 and -12.9 gives -12. The range is checked before
    // the cast because converting a double that does not fit an int is undefined behaviour; NaN
    // and infinity are caught by isfinite.
    const double t = std::trunc(v);
    if (!std::isfinite(t) || t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) {
        unexpected(key, "a number in range");
    }
    return static_cast<int>(t);
}

std::optional<QString> optionalText(const Json& o, std::string_view key) {
    const Json* v = member(o, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) unexpected(key, "text");
    return QString::fromStdString(v->get<std::string>());
}

QString requiredText(const Json& o, std::string_view key) {
    const auto v = optionalText(o, key);
    if (!v) unexpected(key, "text");
    return *v;
}

std::optional<QDateTime> optionalTime(const Json& o, std::string_view key) {
    const auto v = optionalText(o, key);
    if (!v) return std::nullopt;
    // Text that does not parse yields an invalid QDateTime rather than an exception, hence the
    // explicit check.
    const QDateTime t = QDateTime::fromString(*v, Qt::ISODateWithMs);
    if (!t.isValid()) unexpected(key, "an ISO-8601 date-time");
    return t;
}

}  // namespace

ShiftRepositoryImpl::ShiftRepositoryImpl(std::shared_ptr<PosDatabase> database,
                                         std::shared_ptr<ShiftRemoteDataSource> remote,
                                         std::shared_ptr<Clock> clock)
    : db_(std::move(database)), remote_(std::move(remote)), clock_(std::move(clock)) {}

// Leaves the summary unset; getShiftSummary adds it to the result with copyWith.
Shift ShiftRepositoryImpl::toDomain(const db::ShiftEntity& row) {
    return Shift{
        .id = row.id,
        .remoteId = row.remoteId,
        .branchId = row.branchId,
        .userId = row.userId,
        .terminalLicenseId = row.terminalLicenseId,
        .status = QString::fromStdString(row.status),
        .openedAt = row.openedAt,
        .closedAt = row.closedAt,
        .openingAmount = row.openingAmount,
        .expectedClosingAmount = row.expectedClosingAmount,
        .actualClosingAmount = row.actualClosingAmount,
        .difference = row.difference,
        .notes = text(row.notes),
        .cashierName = text(row.cashierName),
    };
}

// Reads the row anew on each call and returns it by value, so callers hold a snapshot that later
// updates do not touch. Throws ShiftNotFoundError when the id has no row.
db::ShiftEntity ShiftRepositoryImpl::requireShift(std::int64_t shiftId) const {
    auto row = db_->shifts().selectSingle(byId(shiftId));
    if (!row) throw ShiftNotFoundError(shiftId);
    // The row sits inside an optional, so without the explicit move it would be copied.
    return std::move(*row);
}

std::optional<Shift> ShiftRepositoryImpl::getActiveShift(std::int64_t userId, std::int64_t branchId) {
    auto query = db::Query::filter("\"user_id\" = ? AND \"branch_id\" = ? AND \"status\" = ?", userId,
                                   branchId, kOpen);
    // If several shifts are open for the same user and branch, the latest opened wins, and the
    // higher id decides between equal times.
    query.orderedBy("\"opened_at\" DESC, \"id\" DESC").limitedTo(1);
    const auto rows = db_->shifts().select(query);
    if (rows.empty()) return std::nullopt;
    return toDomain(rows.front());
}

// The row is inserted before the server is asked, so the shift exists locally even if the request
// fails. In that case it has no remote id, and syncShifts tries the opening again.
QCoro::Task<Shift> ShiftRepositoryImpl::openShift(std::int64_t branchId, std::int64_t userId,
                                                  double openingAmount,
                                                  std::optional<std::int64_t> terminalLicenseId,
                                                  std::optional<QString> cashierName) {
    // Held in the coroutine's frame until it finishes, since the members are used again after the
    // suspension at co_await.
    const auto self = keepAlive();
    auto row = db::ShiftsCompanion::insert(branchId, userId, clock_->now());
    row.terminalLicenseId = terminalLicenseId;
    row.status = std::string(kOpen);
    row.openingAmount = openingAmount;
    row.cashierName = utf8(cashierName);
    // Zero marks a change the server has not acknowledged; syncShifts selects on it and pushShift
    // sets it to 1.
    row.syncStatus = std::int64_t{0};
    const std::int64_t id = db_->shifts().insert(row);

    co_await pushShift(id, true);
    // Read back after the push, so the result carries the remote id if the server gave one.
    co_return toDomain(requireShift(id));
}

// Closes the shift locally with its cash count, then tries to send it. Throws if the shift is
// unknown or no longer open.
QCoro::Task<Shift> ShiftRepositoryImpl::closeShift(std::int64_t shiftId, double actualClosingAmount,
                                                   std::optional<QString> notes) {
    const auto self = keepAlive();
    const db::ShiftEntity shift = requireShift(shiftId);
    // A closed shift keeps the figures it was closed with; counting the drawer again later must not
    // rewrite them.
    if (shift.status != kOpen) throw ShiftAlreadyClosedError(shiftId);

    const QDateTime now = clock_->now();
    // The same instant ends the order window here and is stored as the closing time, so a local
    // summary built later looks at the same window.
    const double expected = cashFigures(shift, now).expected(shift.openingAmount);

    db::ShiftsCompanion change;
    change.status = std::string(kClosed);
    change.closedAt = std::optional(now);
    change.expectedClosingAmount = std::optional(expected);
    change.actualClosingAmount = std::optional(actualClosingAmount);
    // Positive when the drawer holds more than expected, negative when it holds less: 240 counted
    // against 250 expected gives -10.
    change.difference = std::optional(actualClosingAmount - expected);
    change.notes = utf8(notes);
    // An acknowledged opening had set this to 1; back at 0, it makes the closing count as unsent.
    change.syncStatus = std::int64_t{0};
    db_->shifts().update(change, byId(shiftId));

    // With false, a shift that has no remote id yet is not opened on the server from here. It
    // stays pending until syncShifts sends the opening, the movements and the closing in turn.
    co_await pushShift(shiftId, false);
    co_return toDomain(requireShift(shiftId));
}

QCoro::Task<> ShiftRepositoryImpl::addCashTransaction(std::int64_t shiftId, QString type, double amount,
                                                      std::optional<QString> description) {
    const auto self = keepAlive();
    const db::ShiftEntity shift = requireShift(shiftId);
    const std::string kind = type.toStdString();
    // A drop of 50 is stored as -50 whether it was given as 50 or -50. Other types keep the sign
    // they came with.
    const double stored = takesCashOut(kind) ? -std::abs(amount) : amount;

    auto row = db::CashTransactionsCompanion::insert(shiftId, shift.userId, kind, stored);
    row.description = utf8(description);
    db_->cashTransactions().insert(row);

    co_await pushShift(shiftId, false);
}

// Prefers the server's summary. No remote id, a failed request or a reply that mapFromApi rejects
// all lead to the figures computed locally; only an unknown shift id is thrown to the caller from
// these checks.
QCoro::Task<Shift> ShiftRepositoryImpl::getShiftSummary(std::int64_t shiftId) {
    const auto self = keepAlive();
    const db::ShiftEntity shift = requireShift(shiftId);
    if (shift.remoteId) {
        const auto data =
            co_await attempt(remote_->getShiftSummary(*shift.remoteId), "the summary request", shiftId);
        if (data) {
            try {
                co_return mapFromApi(*data);
            } catch (const std::exception& e) {
                qCInfo(lcShifts).noquote()
                    << "Using the local summary of shift" << shiftId << "-" << errorText(e);
            }
        }
    }
    // The first copy may be out of date after the wait, for instance if the shift was closed
    // meanwhile, so the local summary starts from a fresh row.
    const db::ShiftEntity current = requireShift(shiftId);
    co_return toDomain(current).copyWith(buildLocalSummary(current));
}

QCoro::Task<> ShiftRepositoryImpl::syncShifts() {
    const auto self = keepAlive();
    // Shifts with an unacknowledged opening or closing, and those with movements still to send.
    auto query = db::Query::filter(
        "\"sync_status\" = 0 OR \"id\" IN (SELECT \"shift_id\" FROM \"cash_transactions\" WHERE "
        "\"sync_status\" = 0)");
    const auto rows = db_->shifts().select(query.orderedBy("\"id\""));
    for (const auto& row : rows) {
        // Caught for each shift separately, so one that throws does not stop those after it.
        // Failed requests do not arrive here, as attempt has already turned them into an empty
        // result.
        try {
            co_await pushShift(row.id, true);
        } catch (const std::exception& e) {
            qCWarning(lcShifts).noquote() << "Could not send shift" << row.id << "-" << errorText(e);
        }
    }
}

// Sends one item per round: the opening first, then movements by id, then the closing. Each
// acknowledgement is stored before the next round, so a later push resumes where this one stopped.
// A closed, wholly unsent shift with two movements takes four sending rounds and a fifth that
// finds nothing left.
QCoro::Task<> ShiftRepositoryImpl::pushShift(std::int64_t shiftId, bool sendOpening) {
    const auto self = keepAlive();
    SendingGuard guard({db_->path(), shiftId});
    // Returns at once without waiting for the other push, so a caller may get its shift back
    // before everything has been sent.
    if (!guard.claimed()) co_return;

    // Each round reads the rows afresh: what was written while a request was out is sent too.
    while (true) {
        const db::ShiftEntity shift = requireShift(shiftId);

        if (!shift.remoteId) {
            // Without a remote id there is nothing to attach movements or a closing to, so they
            // wait for a push that may send the opening.
            if (!sendOpening) co_return;
            const auto data = co_await attempt(remote_->openShift(shift.userId, shift.openingAmount),
                                               "the opening", shiftId);
            const auto remoteId = data ? idIn(*data) : std::nullopt;
            // Nothing has been written yet, so the shift still counts as unopened on the server
            // and the opening is tried again on a later push.
            if (!remoteId) co_return;
            db::ShiftsCompanion change;
            // Storing the id is what lets the next round pass the opening branch and go on to the
            // movements.
            change.remoteId = std::optional(*remoteId);
            // A shift closed while its opening was on its way still has its closing to send.
            if (requireShift(shiftId).status == kOpen) change.syncStatus = std::int64_t{1};
            db_->shifts().update(change, byId(shiftId));
            continue;
        }

        auto unsent = db::Query::filter("\"shift_id\" = ? AND \"sync_status\" = 0", shiftId);
        // One movement at a time in id order; the closing below is reached only once this query
        // comes back empty.
        const auto movements = db_->cashTransactions().select(unsent.orderedBy("\"id\"").limitedTo(1));
        if (!movements.empty()) {
            const db::CashTransactionEntity& m = movements.front();
            // Undoes the stored sign for drops and payouts: -50 in the table is sent as 50. Other
            // types are sent as stored.
            const double amount = takesCashOut(m.type) ? std::abs(m.amount) : m.amount;
            const auto ack =
                co_await attempt(remote_->addCashTransaction(*shift.remoteId, QString::fromStdString(m.type),
                                                             amount, text(m.description)),
                                 "a cash movement", shiftId);
            // Stops at the first failure, so later movements do not overtake this one.
            if (!ack) co_return;
            db::CashTransactionsCompanion change;
            change.syncStatus = std::int64_t{1};
            // Marks this movement by its own id, not all those of the shift, because another may
            // have been added while the request was out.
            db_->cashTransactions().update(change, byId(m.id));
            continue;
        }

        // An open shift ends here, as does one whose closing was already acknowledged.
        if (shift.status == kClosed && shift.syncStatus == 0) {
            const auto ack =
                co_await attempt(remote_->closeShift(*shift.remoteId, shift.actualClosingAmount.value_or(0),
                                                     text(shift.notes)),
                                 "the closing", shiftId);
            if (!ack) co_return;
            db::ShiftsCompanion change;
            change.syncStatus = std::int64_t{1};
            db_->shifts().update(change, byId(shiftId));
            continue;
        }
        co_return;
    }
}

// Adds up the drawer's movements and the orders of the shift. Movements are found by shift id,
// orders by creation time and status. With a cash sale of 40, a cash refund of 15 and a card sale
// of 60, orderCount is 3, sales 40, refunds 15 and totalSales 85.
ShiftRepositoryImpl::CashFigures ShiftRepositoryImpl::cashFigures(const db::ShiftEntity& shift,
                                                                  const std::optional<QDateTime>& end) const {
    CashFigures f;
    for (const auto& m : db_->cashTransactions().select(db::Query::filter("\"shift_id\" = ?", shift.id))) {
        // Counts movements of every type, though only drops and payouts are summed below.
        ++f.movementCount;
        if (m.type == kDrop) f.drops += std::abs(m.amount);
        if (m.type == kPayout) f.payouts += std::abs(m.amount);
    }

    // Completed orders only: held tickets (status 10) took no money.
    auto query = db::Query::filter("\"created_at\" >= ? AND \"status\" IN (?, ?)",
                                   shift.openedAt.toSecsSinceEpoch(), Order::kPending, Order::kSynced);
    // Without an end the window stays open, as for a shift still running.
    if (end) {
        query.where += " AND \"created_at\" <= ?";
        // Arguments bind by position, so this one must come last, like its placeholder.
        query.args.emplace_back(end->toSecsSinceEpoch());
    }
    for (const auto& order : db_->orders().select(query)) {
        ++f.orderCount;
        f.totalSales += order.total;
        // The count and total above cover all payment methods; from here on only cash matters,
        // since only cash changes the drawer.
        if (order.paymentMethod != "cash") continue;
        const double kept = cashKept(order);
        if (kept >= 0) {
            f.sales += kept;
        } else {
            // kept is negative here, so subtracting it makes refunds grow: -15 adds 15.
            f.refunds -= kept;
        }
    }
    return f;
}

// For an open shift the current time is used for the duration only; the figures get no upper
// limit.
ShiftSummary ShiftRepositoryImpl::buildLocalSummary(const db::ShiftEntity& shift) const {
    const CashFigures f = cashFigures(shift, shift.closedAt);
    const QDateTime end = shift.closedAt.value_or(clock_->now());
    // Whole minutes, rounded down: 3 hours, 5 minutes and 59 seconds give 185. A clock that was
    // set back could make this negative, which the summary turns into 0.
    const qint64 minutes = shift.openedAt.secsTo(end) / 60;
    // The breakdown by payment method is left empty here; only a server reply fills it, through
    // mapSummary.
    return ShiftSummary{
        .cashier = shift.cashierName ? QString::fromStdString(*shift.cashierName) : QStringLiteral("Unknown"),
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

// Builds a shift from the server's reply and throws on a missing required field or a wrong type,
// which getShiftSummary answers with its local summary. The server's id goes to remoteId, and the
// local id is not set.
Shift ShiftRepositoryImpl::mapFromApi(const Json& data) {
    if (!data.is_object()) throw Exception(QStringLiteral("Unexpected shift reply: not an object"));
    Shift shift{
        .remoteId = optionalInteger(data, "id"),
        .branchId = requiredInteger(data, "branch_id"),
        .userId = requiredInteger(data, "user_id"),
        .terminalLicenseId = optionalInteger(data, "terminal_license_id"),
        .status = requiredText(data, "status"),
        .openedAt = {},
        .closedAt = optionalTime(data, "closed_at"),
        .openingAmount = requiredNumber(data, "opening_amount"),
        .expectedClosingAmount = optionalNumber(data, "expected_closing_amount"),
        .actualClosingAmount = optionalNumber(data, "actual_closing_amount"),
        .difference = optionalNumber(data, "difference"),
        .notes = optionalText(data, "notes"),
        .cashierName = optionalText(data, "cashier_name"),
    };
    // Read apart from the others because the reader returns an optional, while a shift must have
    // an opening time; the empty value above only holds the place.
    const auto openedAt = optionalTime(data, "opened_at");
    if (!openedAt) unexpected("opened_at", "an ISO-8601 date-time");
    shift.openedAt = *openedAt;
    if (const Json* summary = member(data, "summary")) shift.summary = mapSummary(*summary);
    return shift;
}

// Missing or null figures become 0, but a value of the wrong type throws and so rejects the whole
// reply.
ShiftSummary ShiftRepositoryImpl::mapSummary(const Json& s) {
    if (!s.is_object()) unexpected("summary", "an object");
    // Accepts decimals for counts and drops the fraction, so 3.0 is read as 3.
    const auto whole = [&s](std::string_view key) {
        const auto v = optionalNumber(s, key);
        return v ? wholeNumber(*v, key) : 0;
    };
    const auto amount = [&s](std::string_view key) { return optionalNumber(s, key).value_or(0); };

    PaymentMethodTotals byMethod;
    if (const Json* methods = member(s, "orders_by_payment_method")) {
        if (!methods->is_object()) unexpected("orders_by_payment_method", "an object");
        for (const auto& [method, entry] : methods->items()) {
            if (!entry.is_object()) unexpected(method, "an object");
            // Unlike the figures of the summary itself, count and total are required in each
            // entry.
            byMethod.emplace_back(
                QString::fromStdString(method),
                PaymentMethodSummary{.count = wholeNumber(requiredNumber(entry, "count"), "count"),
                                     .total = requiredNumber(entry, "total")});
        }
    }

    return ShiftSummary{
        .cashier = optionalText(s, "cashier").value_or(QStringLiteral("Unknown")),
        .openedAt = optionalText(s, "opened_at").value_or(QString()),
        .closedAt = optionalText(s, "closed_at"),
        .durationMinutes = whole("duration_minutes"),
        .openingAmount = amount("opening_amount"),
        .expectedCash = amount("expected_cash"),
        .totalSales = amount("total_sales"),
        .orderCount = whole("order_count"),
        .cashSales = amount("cash_sales"),
        .cashRefunds = amount("cash_refunds"),
        .cashDrops = amount("cash_drops"),
        .cashPayouts = amount("cash_payouts"),
        .ordersByPaymentMethod = std::move(byMethod),
        .transactionCount = whole("transaction_count"),
    };
}

}  // namespace kv
