#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/money/money.h"
#include "features/records/order.h"

namespace kv {

// A card of the order history: the order without its lines, and the names of its first three lines
// as written.
struct HistoryRow {
    OrderSummary order;
    std::vector<QString> firstNames;

    bool operator==(const HistoryRow&) const = default;
};

// Where the next page of the history starts: after the row of this time and id (newest first).
struct HistoryCursor {
    QDateTime createdAt;
    std::int64_t id = 0;
};

// One page of the history: `limit` rows after `after` (from the newest without it), of those
// `search` finds when it is not empty.
struct HistoryQuery {
    int limit = 100;
    std::optional<HistoryCursor> after;
    QString search;
};

// The newest orders of any status with their lines (the management panel's orders tab), and what each
// completed one among them added to the takings, by local id: the figure the history's rows, the
// reports and the shift figures count (an edit by its difference from what stood of the sale it
// replaced, a refund by what it gave back); a held ticket has none.
struct LatestOrders {
    std::vector<Order> orders;
    std::unordered_map<std::int64_t, Money> takings;
};

// An order opened in the history's detail panel: with its lines, and its customer's name and current
// balance when the customer is stored.
struct OpenedOrder {
    Order order;
    std::optional<QString> customerName;
    std::optional<Money> customerBalance;
};

// The amount a search text names when it reads as a number ("62.5", "62,50", " 100 "); none otherwise.
std::optional<double> searchedAmount(const QString& text);

// The text with each character replaced by its case fold ("É" and "é" both give "é", "Σ", "σ" and
// "ς" give "σ"), one for one; a text without case (Arabic, digits) stays as it is.
QString caseFolded(const QString& text);

// Whether the history's search text finds the order: the text (as typed, blanks kept) is part of its
// reference (or of "#" and its local id when it has none), of its customer's name or of its payment
// method, case folded on both sides (caseFolded); or the text is an amount equal to its total, to the
// cent. The stored orders' search (historyPage) asks the same in SQL.
bool matchesHistorySearch(const OrderSummary& order, const QString& text);

}  // namespace kv
