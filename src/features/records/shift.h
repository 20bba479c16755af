#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/util/record_fields.h"

namespace kv {

// Count and total of the orders of one payment method within a shift.
struct PaymentMethodSummary {
    int count = 0;
    double total = 0;

    KV_RECORD(PaymentMethodSummary, count, total)
};

// Payment method -> its orders, in the order the figures came in (the shift report lists them so).
using PaymentMethodTotals = std::vector<std::pair<QString, PaymentMethodSummary>>;

// The totals of one shift, computed locally or sent by the server. Refunds, drops and payouts are
// positive amounts taken out of the drawer.
struct ShiftSummary {
    QString cashier;
    QString openedAt;  // ISO-8601 text
    std::optional<QString> closedAt;
    int durationMinutes = 0;
    double openingAmount = 0;
    double expectedCash = 0;
    double totalSales = 0;
    int orderCount = 0;
    double cashSales = 0;
    double cashRefunds = 0;
    double cashDrops = 0;
    double cashPayouts = 0;
    // Shown, but not part of equality or hashing: two summaries with the same figures but a different
    // breakdown by payment method compare equal.
    PaymentMethodTotals ordersByPaymentMethod;
    int transactionCount = 0;

    KV_RECORD(ShiftSummary, cashier, openedAt, closedAt, durationMinutes, openingAmount, expectedCash,
              totalSales, orderCount, cashSales, cashRefunds, cashDrops, cashPayouts,
              KV_TEXT_ONLY(ordersByPaymentMethod), transactionCount)
};

// A cash-register shift. `id` is the local row id (absent on a shift built from a server reply);
// `remoteId` is the server's, set once the server acknowledged the opening.
struct Shift {
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> remoteId;
    std::int64_t branchId = 0;
    std::int64_t userId = 0;
    std::optional<std::int64_t> terminalLicenseId;
    QString status;  // "open" or "closed"
    QDateTime openedAt;
    std::optional<QDateTime> closedAt;
    double openingAmount = 0;
    std::optional<double> expectedClosingAmount;
    std::optional<double> actualClosingAmount;
    std::optional<double> difference;  // counted minus expected
    std::optional<QString> notes;
    std::optional<QString> cashierName;
    // Attached when the totals were asked for; shown, but not part of equality or hashing.
    std::optional<ShiftSummary> summary;

    bool isOpen() const { return status == QLatin1String("open"); }

    // Same shift carrying `newSummary`.
    Shift copyWith(ShiftSummary newSummary) const;

    KV_RECORD(Shift, id, remoteId, branchId, userId, terminalLicenseId, status, openedAt, closedAt,
              openingAmount, expectedClosingAmount, actualClosingAmount, difference, notes, cashierName,
              KV_TEXT_ONLY(summary))
};

}  // namespace kv
