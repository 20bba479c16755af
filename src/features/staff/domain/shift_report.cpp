/*
 * Works out the figures of a cash register shift from the database. ShiftReport::read() gathers
 * the movements, orders, cash figures and payment buckets in one transaction, and the other report
 * methods derive durations, differences and the summary from what it kept. latestShifts() makes
 * the lighter rows of a shift list. ShiftReports runs these reads on a worker with its own
 * connection, while missing cashier names are written through the main database object.
 */
#include "features/staff/domain/shift_report.h"

#include <string>
#include <string_view>

#include "core/database/text.h"
#include "core/i18n/app_translations.h"
#include "features/documents/domain/shift_figures.h"
#include "features/orders/data/order_reads.h"
#include "features/selling/data/shift_repository_impl.h"

namespace kv {
namespace {

// The end of an open shift's window: no order is created after it.
const QDateTime& openEnd() {
    // A far date in place of "no end" lets one query with an upper bound serve open and closed
    // shifts alike.
    static const QDateTime end(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    return end;
}

// The completed orders of a shift's window by payment bucket (0 cash and every other method, 1
// "card", 2 "cheque", lower-cased, not trimmed): their count, what they took (an edit by its
// difference, db::takingsSql) and how many are refunds (a negative total, or a "mode" "refund" in the
// payment details). Through the orders' status and time index, as the cash figures are.
const std::string& bucketFiguresSql() {
    // TOTAL gives 0.0 instead of NULL when there is nothing to add, and its result is a real
    // number even when it counts. The refund test is 1 or 0 per order, so an order that is both
    // negative and marked "refund" counts once. json_extract fails on malformed JSON, hence the
    // json_valid guard: such details give NULL, which COALESCE turns into 0.
    static const std::string sql = R"sql(
SELECT CASE lower(o."payment_method") WHEN 'card' THEN 1 WHEN 'cheque' THEN 2 ELSE 0 END AS "bucket",
       COUNT(*), TOTAL()sql" + db::takingsSql("total", "o") +
                                   R"sql(),
       TOTAL(o."total" < 0 OR COALESCE(CASE WHEN json_valid(o."payment_details")
                                            THEN json_extract(o."payment_details", '$.mode') END = 'refund', 0))
FROM "orders" o
WHERE o."status" IN (0, 1) AND o."created_at" >= ?1 AND o."created_at" <= ?2
GROUP BY "bucket"
)sql";
    return sql;
}

QString dateTimeText(const QDateTime& t) {
    return t.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

}  // namespace

ShiftReport ShiftReport::read(db::SqliteConnection& connection, const db::ShiftEntity& shift) {
    ShiftReport r;
    r.row_ = shift;
    // One transaction around all the reads gives them the same view of the data, so a sale written
    // meanwhile by another connection cannot be in one figure and absent from another.
    db::Transaction tx(connection);
    const auto rows = db::Table<db::CashTransactions>(connection)
                          .select(db::Query::filter("\"shift_id\" = ?", shift.id)
                                      .orderedBy("\"created_at\" DESC, \"id\" DESC"));
    r.movements_.reserve(rows.size());
    for (const auto& m : rows) {
        // An amount that Money cannot take becomes zero, but the movement stays in the list and in
        // the counts.
        r.movements_.push_back({QString::fromStdString(m.type),
                                Money::tryFromDouble(m.amount).value_or(Money()), db::fromDb(m.description),
                                m.createdAt});
        if (m.type == "drop") ++r.dropCount_;
    }
    // The order queries need a definite end, while the cash figures below take the optional
    // closing time as it is.
    const QDateTime end = shift.closedAt.value_or(openEnd());
    r.orders_ = order_reads::summariesBetween(connection, shift.openedAt, end);
    r.cash_ = readShiftCashFigures(connection, shift.id, shift.openedAt, shift.closedAt);
    // Whole seconds, with both ends included: for a shift from second 100 to second 200, an order
    // created at 200 still belongs to it.
    const std::vector<db::SqlValue> window{shift.openedAt.toSecsSinceEpoch(), end.toSecsSinceEpoch()};
    connection.query(bucketFiguresSql(), window, [&](const db::RowReader& row) {
        const std::int64_t index = row.int64(0);
        // A bucket without orders yields no row and keeps its initial figures. Refunds are added
        // up over the rows, since the report keeps one count for all buckets.
        PaymentBucket& bucket = index == 1 ? r.cardBucket_ : index == 2 ? r.chequeBucket_ : r.cashBucket_;
        bucket.count = static_cast<int>(row.int64(1));
        bucket.total = Money::tryFromDouble(row.real(2)).value_or(Money());
        r.refundCount_ += static_cast<int>(row.real(3));
    });
    tx.commit();
    return r;
}

// Uses the same window as read() but is a read of its own, so for an open shift it may include
// orders completed since the report was made.
ShiftOrderLines ShiftReport::readLines(db::SqliteConnection& connection, const db::ShiftEntity& shift) {
    return order_reads::completedLinesBetween(connection, shift.openedAt, shift.closedAt.value_or(openEnd()));
}

// Actual less expected, so a shortage is negative: 95.00 against 100.50 gives -5.50. An open shift
// reports 0.
double ShiftReport::difference() const {
    return isOpen() ? 0 : roundToCents(actualCash() - expectedCash());
}

// Counts whole minutes, dropping the rest: 5430 seconds give 90. An end before the opening, as
// after a clock change, gives 0 rather than a negative length.
int ShiftReport::durationMinutes(const QDateTime& now) const {
    const QDateTime end = row_.closedAt.value_or(now);
    return static_cast<int>(std::max<qint64>(0, row_.openedAt.secsTo(end) / 60));
}

QString ShiftReport::durationText(const QDateTime& now) const {
    const int minutes = durationMinutes(now);
    // 90 minutes fill the two places of the text with 1 and 30.
    return kv::tr("duration_hours_minutes").arg(minutes / 60).arg(minutes % 60);
}

// A missing name and an empty one are treated alike: user 7 becomes "User #7".
QString ShiftReport::cashierText() const {
    const std::optional<QString> name = db::fromDb(row_.cashierName);
    if (name && !name->isEmpty()) return *name;
    return QStringLiteral("User #") + QString::number(row_.userId);
}

ShiftSummary ShiftReport::summary(const QDateTime& now) const {
    PaymentMethodTotals methods;
    const std::pair<const char*, const PaymentBucket*> buckets[] = {
        {"Cash", &cashBucket_}, {"Card", &cardBucket_}, {"Cheque", &chequeBucket_}};
    // Methods without orders are left out. "Cash" here is the bucket that also takes every method
    // other than card and cheque, so its total can differ from `cashSales`, which comes from the
    // cash figures. The names are fixed words, not translated.
    for (const auto& [name, bucket] : buckets) {
        if (bucket->count > 0)
            methods.emplace_back(
                QString::fromLatin1(name),
                PaymentMethodSummary{.count = bucket->count, .total = bucket->total.toDouble()});
    }
    return ShiftSummary{
        .cashier = cashierText(),
        .openedAt = dateTimeText(row_.openedAt),
        .closedAt = row_.closedAt ? std::optional(dateTimeText(*row_.closedAt)) : std::nullopt,
        .durationMinutes = durationMinutes(now),
        .openingAmount = row_.openingAmount,
        .expectedCash = expectedCash(),
        .totalSales = totalSales(),
        .orderCount = orderCount(),
        .cashSales = cash_.sales,
        .cashRefunds = cash_.refunds,
        .cashDrops = cash_.drops,
        .cashPayouts = cash_.payouts,
        .ordersByPaymentMethod = std::move(methods),
        .transactionCount = static_cast<int>(movements_.size()),
    };
}

Shift ShiftReport::shiftWithSummary(const QDateTime& now) const {
    return ShiftRepositoryImpl::toDomain(row_).copyWith(summary(now));
}

// Amounts that are absent count as 0, so a closed shift with 80 expected and no actual amount
// shows -80. A row that is not closed has no difference at all, unlike the report's 0.
std::optional<double> ShiftListRow::difference() const {
    if (!isClosed()) return std::nullopt;
    return roundToCents(row.actualClosingAmount.value_or(0) - expected.value_or(0));
}

std::vector<ShiftListRow> latestShifts(db::SqliteConnection& connection, int limit) {
    db::Transaction tx(connection);
    db::Query query;
    // The id settles the order of shifts opened at the same time, so the limit cuts the list at
    // the same place each time.
    query.orderedBy("\"opened_at\" DESC, \"id\" DESC").limitedTo(limit);
    std::vector<ShiftListRow> out;
    for (auto& shift : db::Table<db::Shifts>(connection).select(query)) {
        ShiftListRow row{std::move(shift), std::nullopt};
        // Each closed shift costs a read of its cash figures; an open one is listed without an
        // expected amount.
        if (row.row.closedAt)
            row.expected = readShiftCashFigures(connection, row.row.id, row.row.openedAt, row.row.closedAt)
                               .expected(row.row.openingAmount);
        out.push_back(std::move(row));
    }
    tx.commit();
    return out;
}

// The worker's function holds the database pointer too, so the database is still there when the
// connection is opened.
ShiftReports::ShiftReports(std::shared_ptr<PosDatabase> database)
    : database_(database), worker_([database] { return database->openWorkerConnection(); }) {}

QCoro::Task<ShiftReport> ShiftReports::report(db::ShiftEntity shift) {
    // The shift is moved into the function, as the read may run on the worker after this call has
    // returned.
    return db::readOnWorker<ShiftReport>(
        worker_, [shift = std::move(shift)](db::SqliteConnection& c) { return ShiftReport::read(c, shift); });
}

QCoro::Task<ShiftOrderLines> ShiftReports::lines(db::ShiftEntity shift) {
    return db::readOnWorker<ShiftOrderLines>(worker_, [shift = std::move(shift)](db::SqliteConnection& c) {
        return ShiftReport::readLines(c, shift);
    });
}

QCoro::Task<std::vector<ShiftListRow>> ShiftReports::latest(int limit) {
    return db::readOnWorker<std::vector<ShiftListRow>>(
        worker_, [limit](db::SqliteConnection& c) { return latestShifts(c, limit); });
}

// Fills in names that are missing, in the table and in the returned rows. A user absent from
// `names` leaves the row as it was, so a later call with more names can still complete it.
std::vector<ShiftListRow> ShiftReports::writeCashierNames(std::vector<ShiftListRow> rows,
                                                          const std::map<std::int64_t, QString>& names) {
    for (ShiftListRow& r : rows) {
        if (r.row.cashierName) continue;  // an empty name counts as present
        const auto it = names.find(r.row.userId);
        if (it == names.end()) continue;
        db::ShiftsCompanion change;
        change.cashierName = std::optional<std::string>(db::toDb(it->second));
        database_->shifts().update(change, db::Query::filter("\"id\" = ?", r.row.id));
        // Repeats the stored value in the row, so the caller can show it without reading the list
        // again.
        r.row.cashierName = db::toDb(it->second);
    }
    return rows;
}

}  // namespace kv
