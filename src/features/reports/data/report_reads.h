#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/database/connection.h"
#include "core/database/database_worker.h"
#include "features/reports/domain/report_period.h"

namespace kv {

class PosDatabase;

// The figures of the sales reports, summed by the database over the completed sales (status 0, not
// yet sent, and 1, sent; held tickets never count) created in a span, both ends included to the
// second. Amounts in whole cents.

// The orders of one payment method.
struct MethodTotal {
    double total = 0;
    int count = 0;
    bool operator==(const MethodTotal&) const = default;
};

// The register shift open while the reports are read.
struct ReportShift {
    std::int64_t id = 0;
    QDateTime openedAt;
    double openingAmount = 0;
};

struct SalesSummary {
    int orderCount = 0;
    double revenue = 0;
    double tax = 0;
    double subtotal = 0;
    // By payment method, trimmed and lower-cased; any other method ("virement", "") counts in the
    // totals above only.
    MethodTotal cash, card, credit, cheque;
    // What the cash sales left due ("due" of their payment details).
    double cashDue = 0;
    // The open shift's opening amount, 0 without one.
    double openingAmount = 0;
    // The cash the drawer should hold, for the shift period only: the close-register screen's
    // figure (opening + cash received − cash refunds − drops − payouts).
    std::optional<double> expectedCash;

    // Revenue per order, 0 without orders.
    double average() const;
};

// The share of `value` in `total`, 0 when the total is 0 or below (not clamped: a refund's method
// can be negative).
double paymentShare(double value, double total);

// The summary of `span`; `shift` is the open shift (none: no shift), and `shiftPeriod` whether the
// span is that shift's, the only period whose expected cash is known.
SalesSummary readSalesSummary(db::SqliteConnection& connection, const ReportSpan& span,
                              const std::optional<ReportShift>& shift, bool shiftPeriod);

struct CustomerDue {
    std::int64_t id = 0;
    QString name;
    std::optional<QString> phone;
    double balance = 0;
    bool operator==(const CustomerDue&) const = default;
};

// The customers who owe, whatever the period.
struct CustomerDues {
    int totalCustomers = 0;
    // The customers whose balance is above zero, in the order the customer list keeps them.
    std::vector<CustomerDue> owing;
    double totalDue = 0;

    // Total due per owing customer, 0 without one.
    double averageBalance() const;
    // The owing customers by balance, highest first (equal balances in list order).
    std::vector<CustomerDue> ranked() const;
};

CustomerDues readCustomerDues(db::SqliteConnection& connection);

struct CashierStats {
    QString name;
    double revenue = 0;
    int orderCount = 0;
    bool operator==(const CashierStats&) const = default;

    double average() const { return orderCount > 0 ? revenue / orderCount : 0; }
};

// The orders of a span by cashier: the payment details' "cashier_name", else their "cashier", else
// "Unknown" (no details either), compared exactly.
struct CashierFigures {
    // In order of first sight among the orders newest first (then by id).
    std::vector<CashierStats> byFirstSight;
    int orderCount = 0;
    double revenue = 0;

    // By revenue, highest first (equal revenues in order of first sight).
    std::vector<CashierStats> ranked() const;
};

CashierFigures readCashierFigures(db::SqliteConnection& connection, const ReportSpan& span);

// The filled part of a ranking bar: revenue over the top revenue, within 0 and 1; 0 when the top is
// 0 or below.
double rankBarFraction(double revenue, double topRevenue);

// The reports' reads on a worker connection of the terminal's database, so the window's thread goes
// on while a month of orders is summed.
class ReportReads {
public:
    explicit ReportReads(const std::shared_ptr<PosDatabase>& database);

    QCoro::Task<SalesSummary> summary(ReportSpan span, std::optional<ReportShift> shift, bool shiftPeriod);
    QCoro::Task<CustomerDues> dues();
    QCoro::Task<CashierFigures> cashiers(ReportSpan span);

    void close() { worker_.close(); }

private:
    db::DatabaseWorker worker_;
};

}  // namespace kv
