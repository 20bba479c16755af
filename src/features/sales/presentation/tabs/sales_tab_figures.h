#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "core/money/money.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

// What the quotes and invoices tabs, the invoice popup and the payment dialog show, without widgets.
namespace kv::sales_tabs {

// --- Quotes ---------------------------------------------------------------------------------

// The counters above the quotes, over every quote (neither the search nor the filter counts).
struct QuoteCounts {
    int total = 0;
    int draft = 0;
    int sent = 0;
    int accepted = 0;
    int expired = 0;  // past their last valid day, whatever their status
    Money value;      // the sum of all totals, in cents
};
QuoteCounts quoteCounts(const std::vector<Quote>& quotes, const QDateTime& now);

// What the search looks in: the quote number and the customer's name (empty for a walk-in, so the
// text "Walk-in" itself finds nothing).
QString quoteSearchText(const Quote& quote);
// The status filter: "all" keeps everything, any other word the quotes of exactly that status.
bool quotePassesFilter(const Quote& quote, const QString& filter);

// --- Invoices -------------------------------------------------------------------------------

struct InvoiceCounts {
    int total = 0;
    int paid = 0;
    int unpaid = 0;   // "unpaid" and "partial"
    int overdue = 0;  // unpaid and past their due day
    Money balance;    // the sum of the balances due, in cents
};
InvoiceCounts invoiceCounts(const std::vector<Invoice>& invoices, const QDateTime& now);

QString invoiceSearchText(const Invoice& invoice);
// "overdue" keeps the overdue invoices, "all" every one, any other word exactly that status.
bool invoicePassesFilter(const Invoice& invoice, const QString& filter, const QDateTime& now);

// --- The payment dialog ---------------------------------------------------------------------

// The amount typed in the payment dialog, judged against the balance due.
struct PaymentAmount {
    enum class Verdict { valid, invalid, exceedsBalance };
    Verdict verdict = Verdict::invalid;
    double amount = 0;
};
// Not a number (empty, ".", two decimal points, ...) or not above 0: invalid. Above the balance due
// once both are in cents: exceedsBalance. An amount equal to the balance is valid.
PaymentAmount readPaymentAmount(const QString& text, Money balanceDue);

// The payment methods offered, in order: "cash", "card", "bank_transfer", "check".
const std::vector<QString>& paymentMethods();

// --- The invoice popup ----------------------------------------------------------------------

// The share of the total paid, held between 0 and 1; 0 when the total is not above 0.
double paymentProgress(const Invoice& invoice);
// The progress as a whole percentage: "0%", "50%", "100%".
QString progressText(double progress);
// "x" and the quantity: "x2", "x1.50", "x0.25".
QString quantityText(double quantity);

}  // namespace kv::sales_tabs
