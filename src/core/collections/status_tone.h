#pragma once

#include <QString>

namespace kv {

// What a record's status word means, for its badge's colours: one table for every status of the
// back office (orders, quotes, invoices, purchase orders, shifts, units, sync states).
enum class StatusTone {
    positive,    // active, open, completed, paid, received, approved, synced, accepted
    inProgress,  // pending, draft, partial, sent
    negative,    // inactive, cancelled, closed, refunded, overdue, unpaid, rejected, expired
    converted,   // converted
    neutral,     // any other word, the empty text included
};

// The tone of a status word, compared lower-cased and whole.
StatusTone statusToneOf(const QString& status);

// The text with its first character upper-cased and the rest unchanged ("paid" reads "Paid",
// "PAID" stays "PAID"; the empty text stays empty).
QString capitalizeFirst(const QString& text);

}  // namespace kv
