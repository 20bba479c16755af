/*
 * Works out the counters, search texts, filters and payment figures as free functions that change
 * nothing they are given. The time comes in as `now`, so a single instant judges all the records
 * of one count. Sums and the check against the balance are done in Money; doubles serve the typed
 * amount, the progress and quantities.
 */
#include "features/sales/presentation/tabs/sales_tab_figures.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kv::sales_tabs {

QuoteCounts quoteCounts(const std::vector<Quote>& quotes, const QDateTime& now) {
    QuoteCounts c;
    for (const Quote& q : quotes) {
        ++c.total;
        if (q.status == QLatin1String(Quote::kDraft)) ++c.draft;
        if (q.status == QLatin1String(Quote::kSent)) ++c.sent;
        if (q.status == QLatin1String(Quote::kAccepted)) ++c.accepted;
        // Counted beside the status, not instead of it: an expired quote that was sent adds one to
        // both `sent` and `expired`, so the counters need not add up to `total`.
        if (q.isExpiredAt(now)) ++c.expired;
        c.value += q.total;
    }
    return c;
}

QString quoteSearchText(const Quote& quote) {
    // The control character between the two parts keeps a search from matching across them: number
    // "Q-12" with customer "3 Stars" is not found by "123".
    return quote.quoteNumber + QChar(0x1F) + quote.customerName.value_or(QString());
}

bool quotePassesFilter(const Quote& quote, const QString& filter) {
    return filter == QLatin1String("all") || quote.status == filter;
}

InvoiceCounts invoiceCounts(const std::vector<Invoice>& invoices, const QDateTime& now) {
    InvoiceCounts c;
    for (const Invoice& v : invoices) {
        ++c.total;
        if (v.status == QLatin1String(Invoice::kPaid)) ++c.paid;
        if (v.status == QLatin1String(Invoice::kUnpaid) || v.status == QLatin1String(Invoice::kPartial))
            ++c.unpaid;
        if (v.isOverdueAt(now)) ++c.overdue;
        c.balance += v.balanceDue;
    }
    return c;
}

QString invoiceSearchText(const Invoice& invoice) {
    return invoice.invoiceNumber + QChar(0x1F) + invoice.customerName.value_or(QString());
}

bool invoicePassesFilter(const Invoice& invoice, const QString& filter, const QDateTime& now) {
    if (filter == QLatin1String("all")) return true;
    // Overdue is worked out from `now` and is no stored status, so it has to be caught before the
    // plain comparison below.
    if (filter == QLatin1String("overdue")) return invoice.isOverdueAt(now);
    return invoice.status == filter;
}

PaymentAmount readPaymentAmount(const QString& text, Money balanceDue) {
    // Digits with at most one decimal point, as the field lets through; anything else is no number.
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    // The pattern lets no sign, exponent or comma through: "-5", "1e3" and "1,50" are invalid,
    // while "5." and ".5" pass.
    if (!number.match(trimmed).hasMatch()) return {};
    bool ok = false;
    const double amount = trimmed.toDouble(&ok);
    // Digits alone can still be too large for a double, and "0.00" matches the pattern; both end
    // as invalid.
    if (!ok || !std::isfinite(amount) || amount <= 0) return {};
    // Compared in cents: a balance of 10.10 takes 10.10, and 50.005 is a cent more than 50.00.
    const std::optional<Money> typed = Money::tryFromDouble(amount);  // none: far beyond any balance
    // Only the comparison is in cents; both returns carry the amount as typed, unrounded.
    if (!typed || *typed > balanceDue) return {PaymentAmount::Verdict::exceedsBalance, amount};
    return {PaymentAmount::Verdict::valid, amount};
}

const std::vector<QString>& paymentMethods() {
    static const std::vector<QString> methods{QStringLiteral("cash"), QStringLiteral("card"),
                                              QStringLiteral("bank_transfer"), QStringLiteral("check")};
    return methods;
}

double paymentProgress(const Invoice& invoice) {
    // Keeps the division below from a zero or negative total.
    if (!(invoice.total > Money())) return 0;
    // 25 paid of 100 gives 0.25; an overpaid invoice stays at 1.
    return std::clamp(invoice.amountPaid.toDouble() / invoice.total.toDouble(), 0.0, 1.0);
}

QString progressText(double progress) {
    // Rounds to the nearest whole, so 0.996 already reads "100%" with a little still due.
    return QString::number(static_cast<int>(std::lround(progress * 100))) + QLatin1Char('%');
}

QString quantityText(double quantity) {
    // Tested before rounding, so 2 gives "x2" but 1.999 gives "x2.00".
    const bool whole = quantity == std::floor(quantity);
    return QLatin1Char('x') + QString::number(quantity, 'f', whole ? 0 : 2);
}

}  // namespace kv::sales_tabs
