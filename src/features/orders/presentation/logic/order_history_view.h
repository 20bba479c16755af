#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/json/json.h"
#include "features/orders/domain/order_history_rows.h"
#include "features/records/order.h"

namespace kv {

// What the order history shows, as plain functions over the rows it loaded: the sidebar's filters,
// the search, the five figures, the cards' and the detail panel's texts, and what may be done with
// an order. The screen calls them; tests call them from tables.

// The sidebar's filters, in their order.
enum class HistoryFilter { all, cash, card, credit, synced, pending };

// The edit or refund that the history hands back to the selling screen with the order as it was
// opened (lines and payment details included).
enum class OrderActionType { edit, refund };

struct OrderActionResult {
    OrderActionType type = OrderActionType::edit;
    Order order;
};

// all: every order; cash, card, credit: the payment method, lower-cased, equals that word; synced:
// status 1; pending: any other status (completed but not sent, held tickets).
bool keptByFilter(const OrderSummary& order, HistoryFilter filter);
// The rows the list shows: those kept by the filter and found by the search text
// (matchesHistorySearch), in the order given.
std::vector<HistoryRow> filterHistory(const std::vector<HistoryRow>& rows, HistoryFilter filter,
                                      const QString& search);

// The header's figures over all loaded rows, whatever the filter and search. Revenue and the average
// ticket count completed sales and refunds only: a held ticket is not money taken (it is counted among
// the orders and the pending ones). An edit counts by its difference (it stores the whole new sale),
// a refund by what it gave back.
struct HistoryFigures {
    double revenue = 0;
    int orders = 0;
    int synced = 0;
    int pending = 0;
    double averageTicket = 0;

    bool operator==(const HistoryFigures&) const = default;
};
HistoryFigures historyFigures(const std::vector<HistoryRow>& rows);

// What the detail panel offers for an order. Edit and refund are for completed sales: a held ticket
// is resumed from the held tickets, a refund order is not refunded or edited itself, an order given
// back in full has nothing left to refund or edit, and an order an edit replaced is refunded or
// edited through that edit. A partly refunded sale offers both: a refund of what is left, an edit
// starting from what is left.
struct OrderOffers {
    bool edit = false;
    bool refund = false;

    bool operator==(const OrderOffers&) const = default;
};
OrderOffers offersFor(const OrderSummary& order);
bool isRefundOrder(const OrderSummary& order);
// Whether the detail panel shows the Edit and Refund buttons (a completed sale: enabled as
// offersFor says).
bool showsOrderActions(const OrderSummary& order);

// A badge of an order's card beside its payment: what kind of order it is and what became of it.
struct OrderBadge {
    enum class Tone { ticket, refund, edit };
    QString text;  // in the user's language
    Tone tone = Tone::ticket;
    const char* icon = nullptr;  // a Material icon name, or none

    bool operator==(const OrderBadge&) const = default;
};
// "Held", "Refund", then "Refunded" or "Partly refunded", then "Edited".
std::vector<OrderBadge> orderBadges(const OrderSummary& order);

// Money on the history's pages, as printed ("12.50 DH" whatever the currency setting; 2.675 gives
// "2.68 DH" as the receipt does).
QString historyMoney(double amount);
QString historyMoney(Money amount);
// What a line of an opened order comes to, as its receipt prints it: on a refund what the line paid
// back, else its unit price times its quantity to the cent.
QString historyLineAmount(const OrderItem& item);
// "#" and the reference, or the local id when the reference is missing or empty.
QString historyNumber(const OrderSummary& order);
// The first three lines' names joined by " · ", then "  +N more" when the order has more lines.
QString cardLinesText(const std::vector<QString>& firstNames, int lineCount);
// "1 item", "5 items".
QString itemCountText(int lineCount);
// An item's quantity and unit price: "0.750 × 12.00 DH" (three decimals for a fractional quantity),
// "2 × 5.00 DH".
QString itemQuantityText(const OrderItem& item);
// The initial of an item's square: the name's first character upper-cased, "?" for an empty name.
QString itemInitial(const QString& productName);
// A payment method as its badge reads, in capitals and the shop's language: "CASH", "ESPÈCES",
// "نقدًا"; a method the terminal does not know, as it is stored.
QString paymentMethodText(const QString& method);
// When an order was made, as the history shows it: "16/12/2026  23:19".
QString historyDateText(const QDateTime& at);

// A money value of the payment details ("due", "paid", "tendered"): a number under the key; none when
// the details, the key or a number is missing.
std::optional<double> paymentAmount(const std::optional<Json>& details, const char* key);
// The amount due of an order's payment details; 0 when none.
double amountDue(const std::optional<Json>& details);

// One row of the detail panel's payment breakdown.
struct BreakdownRow {
    enum class Tone { plain, good, bad, givenBack };
    QString label;  // "Paid", "Tendered", "Due"
    double amount = 0;
    Tone tone = Tone::plain;

    bool operator==(const BreakdownRow&) const = default;
};
// "Paid" (green) and "Tendered" when present, "Due" (red) when above 0; empty when there is nothing
// of the three (and then the panel shows no breakdown). On a refund (`refund`) what is due is owed to
// the customer: "Given back", in the tone of money given back, not as a debt.
std::vector<BreakdownRow> paymentBreakdown(const std::optional<Json>& details, bool refund);

}  // namespace kv

namespace kv {

// The management panel's orders tab over the latest orders it read (with their lines).
enum class OrdersTabFilter { all, synced, pending };

// The panel's search text (lower-cased) in the reference, the identifier or the local id, then the
// filter: synced status 1, pending status 0 (a held ticket is neither); newest first as read.
std::vector<Order> ordersTabShown(const std::vector<Order>& orders, OrdersTabFilter filter,
                                  const QString& search);

// The tab's four cards over every read order: their number, synced, pending and the revenue, what
// the read orders added to the takings as the history counts it (`takings`, by local id: an edit by
// its difference, no money from held tickets).
struct OrdersTabFigures {
    int orders = 0;
    int synced = 0;
    int pending = 0;
    double revenue = 0;

    bool operator==(const OrdersTabFigures&) const = default;
};
OrdersTabFigures ordersTabFigures(const std::vector<Order>& orders,
                                  const std::unordered_map<std::int64_t, Money>& takings);

// The order's number in the tab and its popup: the reference, or "#" and the local id without one.
QString orderTabNumber(const Order& order);
// The popup's quantity: "x2", "x0.75".
QString popupQuantity(double quantity);

}  // namespace kv
