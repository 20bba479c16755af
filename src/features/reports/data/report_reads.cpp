/*
 * Reads the figures of the sales, customer dues and cashier reports from the local database.
 * ReportReads runs each read on its worker, where a free read function executes the SQL and fills
 * a result struct. The SQL adds up raw amounts, and rounding to cents happens in C++. Averages,
 * shares and rankings are then worked out from those structs without another query. Result columns
 * are read by position, so a SELECT and its reader must change together.
 */
#include "features/reports/data/report_reads.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/database/text.h"
#include "core/util/number_format.h"
#include "features/database/pos_database.h"
#include "features/selling/data/shift_cash_figures.h"

namespace kv {
namespace {

// Every figure of the summary in one pass over the span's completed sales, found through the
// orders' status and time index; each order by what it added to the takings (an edit by its
// difference, db::takingsSql). The method is trimmed of white space and lower-cased; "due" counts only
// when it is a number, and a refund's (what the shop owes the customer) counts against the due.
const std::string& summarySql() {
    // Built once, on the first call. TOTAL gives 0.0 over no rows where SUM gives null, and TOTAL
    // of a comparison counts the rows where it holds. The json_valid tests come first because
    // json_extract raises an error on malformed text. For the due, a cash sale with 5 due and a
    // cash refund with 2 due give 5 - 2 = 3.
    static const std::string sql = R"sql(
SELECT COUNT(*), TOTAL("total"), TOTAL("tax_total"), TOTAL("subtotal"),
       TOTAL(CASE WHEN "m" = 'cash' THEN "total" END), TOTAL("m" = 'cash'),
       TOTAL(CASE WHEN "m" = 'card' THEN "total" END), TOTAL("m" = 'card'),
       TOTAL(CASE WHEN "m" = 'credit' THEN "total" END), TOTAL("m" = 'credit'),
       TOTAL(CASE WHEN "m" = 'cheque' THEN "total" END), TOTAL("m" = 'cheque'),
       TOTAL(CASE WHEN "m" = 'cash' AND json_valid("payment_details")
                       AND json_type("payment_details", '$.due') IN ('integer', 'real')
                  THEN json_extract("payment_details", '$.due') * CASE WHEN "refund" THEN -1 ELSE 1 END END)
FROM (
  SELECT )sql" + db::takingsSql("total", "o") +
                                   R"sql( AS "total", )sql" + db::takingsSql("tax_total", "o") +
                                   R"sql( AS "tax_total", )sql" + db::takingsSql("subtotal", "o") +
                                   R"sql( AS "subtotal", o."payment_details",
         lower(trim(o."payment_method", char(9, 10, 11, 12, 13, 32))) AS "m",
         o."total" < 0 OR COALESCE(CASE WHEN json_valid(o."payment_details")
                                        THEN json_extract(o."payment_details", '$.mode') END = 'refund', 0) AS "refund"
  FROM "orders" o
  WHERE o."status" IN (0, 1) AND o."created_at" >= ?1 AND o."created_at" <= ?2
)
)sql";
    return sql;
}

// TOTAL of the comparison counts the customers who owe something, as a floating-point value.
constexpr std::string_view kCustomerCount = R"sql(SELECT COUNT(*), TOTAL("balance" > 0) FROM "customers")sql";

constexpr std::string_view kOwingCustomers = R"sql(
SELECT "id", "name", "phone", "balance" FROM "customers" WHERE "balance" > 0 ORDER BY "id"
)sql";

// The span's completed sales by cashier, in order of first sight among them newest first (then by
// id): the cashier whose newest order comes first, by a key of the creation time and the id of
// fixed width. Each order by what it added to the takings (an edit by its difference).
const std::string& cashiersSql() {
    // The key is zero-padded because it is compared as text: unpadded, "10" would sort before "9".
    // The name falls back from cashier_name to cashier, then to 'Unknown', which also takes orders
    // whose details are null or not valid JSON.
    static const std::string sql = R"sql(
SELECT "cashier", COUNT(*), TOTAL("total"), MAX("newest")
FROM (
  SELECT )sql" + db::takingsSql("total", "o") +
                                   R"sql( AS "total",
         COALESCE(CASE WHEN json_valid(o."payment_details")
                       THEN CAST(COALESCE(json_extract(o."payment_details", '$.cashier_name'),
                                          json_extract(o."payment_details", '$.cashier')) AS TEXT) END,
                  'Unknown') AS "cashier",
         printf('%020d%020d', o."created_at", o."id") AS "newest"
  FROM "orders" o
  WHERE o."status" IN (0, 1) AND o."created_at" >= ?1 AND o."created_at" <= ?2
)
GROUP BY "cashier"
ORDER BY MAX("newest") DESC
)sql";
    return sql;
}

// Binds ?1 and ?2 of both span queries, which include both ends; times are compared in whole
// seconds.
std::vector<db::SqlValue> spanArgs(const ReportSpan& span) {
    return {span.start.toSecsSinceEpoch(), span.end.toSecsSinceEpoch()};
}

// Expects the amount in `column` and its count right after it: credit, for instance, is read from
// columns 8 and 9.
MethodTotal method(const db::RowReader& row, int column) {
    return {roundToCents(row.real(column)), static_cast<int>(row.real(column + 1))};
}

}  // namespace

// Revenue of 100 over 3 orders gives 33.33; with no orders the division is skipped.
double SalesSummary::average() const {
    return orderCount > 0 ? roundToCents(revenue / orderCount) : 0;
}

// A fraction, not a percentage: 25 of 100 gives 0.25. A total of zero or less gives 0.
double paymentShare(double value, double total) {
    return total > 0 ? value / total : 0;
}

SalesSummary readSalesSummary(db::SqliteConnection& connection, const ReportSpan& span,
                              const std::optional<ReportShift>& shift, bool shiftPeriod) {
    SalesSummary s;
    // One transaction around both reads, so the sales and the shift's cash come from the same
    // state of the database.
    db::Transaction tx(connection);
    connection.query(summarySql(), spanArgs(span), [&](const db::RowReader& row) {
        s.orderCount = static_cast<int>(row.int64(0));
        s.revenue = roundToCents(row.real(1));
        s.tax = roundToCents(row.real(2));
        s.subtotal = roundToCents(row.real(3));
        s.cash = method(row, 4);
        s.card = method(row, 6);
        s.credit = method(row, 8);
        s.cheque = method(row, 10);
        s.cashDue = roundToCents(row.real(12));
    });
    // The opening amount is filled in whenever a shift is given, but expected cash only for a
    // shift period. It is computed from the shift's own id and opening time with no end time, not
    // from `span`.
    if (shift) {
        s.openingAmount = shift->openingAmount;
        if (shiftPeriod) {
            s.expectedCash = readShiftCashFigures(connection, shift->id, shift->openedAt, std::nullopt)
                                 .expected(shift->openingAmount);
        }
    }
    tx.commit();
    return s;
}

// Averages over the customers who owe, not over all customers.
double CustomerDues::averageBalance() const {
    return owing.empty() ? 0 : roundToCents(totalDue / static_cast<double>(owing.size()));
}

// Sorts a copy, largest balance first; equal balances keep the id order of `owing`.
std::vector<CustomerDue> CustomerDues::ranked() const {
    std::vector<CustomerDue> out = owing;
    std::stable_sort(out.begin(), out.end(),
                     [](const CustomerDue& a, const CustomerDue& b) { return a.balance > b.balance; });
    return out;
}

// The count and the list are read in one transaction so that they agree with each other.
CustomerDues readCustomerDues(db::SqliteConnection& connection) {
    CustomerDues d;
    db::Transaction tx(connection);
    connection.query(kCustomerCount, {}, [&](const db::RowReader& row) {
        d.totalCustomers = static_cast<int>(row.int64(0));
        d.owing.reserve(static_cast<std::size_t>(row.real(1)));
    });
    // Sums unrounded balances and rounds once at the end: three balances of 0.004 make 0.01, where
    // rounding each first would make 0.
    double total = 0;
    connection.query(kOwingCustomers, {}, [&](const db::RowReader& row) {
        CustomerDue c{.id = row.int64(0),
                      .name = db::fromDb(row.text(1)),
                      .phone = std::nullopt,
                      .balance = row.real(3)};
        if (!row.isNull(2)) c.phone = db::fromDb(row.text(2));
        total += c.balance;
        d.owing.push_back(std::move(c));
    });
    d.totalDue = roundToCents(total);
    tx.commit();
    return d;
}

// Highest revenue first; on a tie the cashier with the newer latest order stays ahead, as in
// byFirstSight.
std::vector<CashierStats> CashierFigures::ranked() const {
    std::vector<CashierStats> out = byFirstSight;
    std::stable_sort(out.begin(), out.end(),
                     [](const CashierStats& a, const CashierStats& b) { return a.revenue > b.revenue; });
    return out;
}

CashierFigures readCashierFigures(db::SqliteConnection& connection, const ReportSpan& span) {
    CashierFigures f;
    double revenue = 0;
    connection.query(cashiersSql(), spanArgs(span), [&](const db::RowReader& row) {
        CashierStats c{.name = db::fromDb(row.text(0)),
                       .revenue = roundToCents(row.real(2)),
                       .orderCount = static_cast<int>(row.int64(1))};
        f.orderCount += c.orderCount;
        // Adds the already rounded figures, so the total matches the sum of the cashiers' rows;
        // the rounding after the loop removes floating-point drift.
        revenue += c.revenue;
        f.byFirstSight.push_back(std::move(c));
    });
    f.revenue = roundToCents(revenue);
    return f;
}

// Length of a ranking bar relative to the leader's: 50 against 200 gives 0.25. Negative revenue
// gives an empty bar, and so does a leader at zero or below.
double rankBarFraction(double revenue, double topRevenue) {
    if (topRevenue <= 0) return 0;
    return std::clamp(revenue / topRevenue, 0.0, 1.0);
}

// The captured shared_ptr keeps the database alive for as long as the worker holds this opener.
ReportReads::ReportReads(const std::shared_ptr<PosDatabase>& database)
    : worker_([database] { return database->openWorkerConnection(); }) {}

QCoro::Task<SalesSummary> ReportReads::summary(ReportSpan span, std::optional<ReportShift> shift,
                                               bool shiftPeriod) {
    // The arguments are captured by value because this function returns the task without being a
    // coroutine itself, so its parameters may be gone when the worker runs the lambda.
    return db::readOnWorker<SalesSummary>(worker_, [span, shift, shiftPeriod](db::SqliteConnection& c) {
        return readSalesSummary(c, span, shift, shiftPeriod);
    });
}

QCoro::Task<CustomerDues> ReportReads::dues() {
    return db::readOnWorker<CustomerDues>(worker_,
                                          [](db::SqliteConnection& c) { return readCustomerDues(c); });
}

QCoro::Task<CashierFigures> ReportReads::cashiers(ReportSpan span) {
    return db::readOnWorker<CashierFigures>(
        worker_, [span](db::SqliteConnection& c) { return readCashierFigures(c, span); });
}

}  // namespace kv
