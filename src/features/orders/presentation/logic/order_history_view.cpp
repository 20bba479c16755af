/*
 * Turns loaded orders into what the history page and the management panel's orders tab display.
 * For the history, filterHistory picks the rows while historyFigures counts whatever rows it is
 * given, so the caller chooses whether the figures follow the filter. The status, refund and edit
 * marks on each summary decide its badges and offered actions. The orders tab has its own filter
 * and figures over full orders, and there a held ticket is not pending, unlike in the history. The
 * functions share no state and can be called in any order.
 */
#include "features/orders/presentation/logic/order_history_view.h"

#include <QLocale>

#include <cmath>

#include "core/config/money_format.h"
#include "core/i18n/app_translations.h"

namespace kv {

// The method is lower-cased once, so a stored "Cash" passes the cash filter too.
bool keptByFilter(const OrderSummary& order, HistoryFilter filter) {
    const QString method = order.paymentMethod.toLower();
    switch (filter) {
        case HistoryFilter::all:
            return true;
        case HistoryFilter::cash:
            return method == QLatin1String("cash");
        case HistoryFilter::card:
            return method == QLatin1String("card");
        case HistoryFilter::credit:
            return method == QLatin1String("credit");
        case HistoryFilter::synced:
            return order.status == Order::kSynced;
        case HistoryFilter::pending:
            // Together with synced this splits the rows with none left over, as a held ticket
            // lands here.
            return order.status != Order::kSynced;
    }
    // Reached only with a value outside the enumerators; such a filter hides nothing.
    return true;
}

std::vector<HistoryRow> filterHistory(const std::vector<HistoryRow>& rows, HistoryFilter filter,
                                      const QString& search) {
    std::vector<HistoryRow> shown;
    for (const HistoryRow& row : rows) {
        // The cheap filter test comes first, so the text search runs only on rows that passed it.
        if (keptByFilter(row.order, filter) && matchesHistorySearch(row.order, search)) shown.push_back(row);
    }
    return shown;
}

HistoryFigures historyFigures(const std::vector<HistoryRow>& rows) {
    HistoryFigures figures;
    Money revenue;
    int completed = 0;
    for (const HistoryRow& row : rows) {
        ++figures.orders;
        if (row.order.status == Order::kSynced) {
            ++figures.synced;
        } else {
            ++figures.pending;
        }
        // Held tickets are counted above but must stay out of both the revenue and the average's
        // divisor. A sale of 100, a refund of -40 and a held ticket of 30 give 3 orders, revenue
        // 60 and an average of 60 / 2 = 30.
        if (row.order.status == Order::kHeld) continue;
        // An edit that raised a sale from 100 to 120 adds 20 here; adding its total would count
        // the replaced 100 twice.
        revenue += row.order.editDifference.value_or(row.order.total);
        ++completed;
    }
    figures.revenue = revenue.toDouble();
    // With no rows, or held tickets only, the average is 0 instead of a division by zero.
    figures.averageTicket = completed == 0 ? 0.0 : figures.revenue / completed;
    return figures;
}

bool isRefundOrder(const OrderSummary& order) {
    // A negative total is enough, even when the order names no original.
    return order.refundOf.has_value() || order.total.toDouble() < 0;
}

bool showsOrderActions(const OrderSummary& order) {
    return order.status != Order::kHeld && !isRefundOrder(order);
}

OrderOffers offersFor(const OrderSummary& order) {
    // Both offers are withheld together. showsOrderActions ignores the refunded and edited marks,
    // so such a sale still shows its buttons, but disabled.
    if (!showsOrderActions(order) || order.refunded || order.edited) return {};
    return {.edit = true, .refund = true};
}

std::vector<OrderBadge> orderBadges(const OrderSummary& order) {
    std::vector<OrderBadge> badges;
    using Tone = OrderBadge::Tone;
    //% "Held"
    if (order.status == Order::kHeld) badges.push_back({kv::tr("history_badge_held"), Tone::ticket});
    //% "Refund"
    if (isRefundOrder(order)) badges.push_back({kv::tr("history_badge_refund"), Tone::refund, "undo"});
    // A full refund takes precedence, so a card never carries both refund states.
    if (order.refunded) {
        //% "Refunded"
        badges.push_back({kv::tr("history_badge_refunded"), Tone::refund});
    } else if (order.partlyRefunded) {
        //% "Partly refunded"
        badges.push_back({kv::tr("history_badge_partly_refunded"), Tone::refund});
    }
    //% "Edited"
    if (order.edited) badges.push_back({kv::tr("history_badge_edited"), Tone::edit, "edit"});
    return badges;
}

QString historyMoney(double amount) {
    return MoneyFormat::asPrinted()(amount);
}

QString historyMoney(Money amount) {
    return MoneyFormat::asPrinted()(amount);
}

QString historyLineAmount(const OrderItem& item) {
    // A recorded amount wins over quantity times price, since what was paid back for a part of a
    // line can differ from that product by a cent.
    const std::optional<Money> amount = item.amount();
    return amount ? MoneyFormat::asPrinted()(*amount) : historyMoney(item.quantity * item.price);
}

QString historyNumber(const OrderSummary& order) {
    // An empty reference counts as missing; otherwise the number would be a bare "#".
    const bool hasReference = order.reference && !order.reference->isEmpty();
    return QStringLiteral("#") + (hasReference ? *order.reference : QString::number(order.id));
}

// The count of further lines comes from lineCount, not from the names given: three names with
// lineCount 5 end in "+2 more".
QString cardLinesText(const std::vector<QString>& firstNames, int lineCount) {
    QStringList names;
    for (std::size_t i = 0; i < firstNames.size() && i < 3; ++i) names << firstNames[i];
    QString text = names.join(QStringLiteral(" · "));
    //% "+%n more"
    if (lineCount > 3) text += QStringLiteral("  ") + kv::tr("history_more_lines", lineCount - 3);
    return text;
}

QString itemCountText(int lineCount) {
    //% "%n items"
    return kv::tr("history_items_count", lineCount);
}

QString itemQuantityText(const OrderItem& item) {
    const double q = item.quantity;
    // fmod leaves the fractional part: 0.75 leaves 0.75 and prints as "0.750", while 2.0 leaves 0
    // and prints as "2" without decimals.
    const QString quantity =
        std::fmod(q, 1.0) != 0 ? QString::number(q, 'f', 3) : QString::number(static_cast<long long>(q));
    return quantity + QStringLiteral(" × ") + historyMoney(item.price);
}

QString itemInitial(const QString& productName) {
    return productName.isEmpty() ? QStringLiteral("?") : productName.left(1).toUpper();
}

QString paymentMethodText(const QString& method) {
    // Only the comparison uses the lower-cased code; an unknown method is capitalised from its
    // stored text.
    const QString code = method.toLower();
    if (code == QLatin1String("cash")) return kv::tr("cash").toUpper();
    if (code == QLatin1String("card")) return kv::tr("card").toUpper();
    if (code == QLatin1String("credit")) return kv::tr("credit_label").toUpper();
    return method.toUpper();
}

QString historyDateText(const QDateTime& at) {
    // Digits only, so that it reads the same in every language.
    return QLocale::c().toString(at, QStringLiteral("dd/MM/yyyy  HH:mm"));
}

std::optional<double> paymentAmount(const std::optional<Json>& details, const char* key) {
    if (!details || !details->is_object()) return std::nullopt;
    const auto it = details->find(key);
    // A number stored as a string, such as "12", is treated as missing.
    if (it == details->end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

double amountDue(const std::optional<Json>& details) {
    // A missing due and a recorded 0 look the same to callers.
    return paymentAmount(details, "due").value_or(0.0);
}

std::vector<BreakdownRow> paymentBreakdown(const std::optional<Json>& details, bool refund) {
    std::vector<BreakdownRow> rows;
    if (const auto paid = paymentAmount(details, "paid"))
        //% "Paid"
        rows.push_back({kv::tr("history_detail_paid"), *paid, BreakdownRow::Tone::good});
    if (const auto tendered = paymentAmount(details, "tendered"))
        //% "Tendered"
        rows.push_back({kv::tr("history_detail_tendered"), *tendered, BreakdownRow::Tone::plain});
    // A zero or negative due adds no row, whereas paid and tendered are listed whenever recorded,
    // even at 0.
    if (const double due = amountDue(details); due > 0) {
        if (refund) {
            //% "Given back"
            rows.push_back({kv::tr("history_detail_given_back"), due, BreakdownRow::Tone::givenBack});
        } else {
            //% "Due"
            rows.push_back({kv::tr("history_detail_due"), due, BreakdownRow::Tone::bad});
        }
    }
    return rows;
}

}  // namespace kv

namespace kv {

// Only the order's side is lower-cased here, so the caller must pass the search already
// lower-cased: "AB" would never match a reference.
std::vector<Order> ordersTabShown(const std::vector<Order>& orders, OrdersTabFilter filter,
                                  const QString& search) {
    std::vector<Order> shown;
    for (const Order& o : orders) {
        if (!search.isEmpty()) {
            const bool found = o.reference.value_or(QString()).toLower().contains(search) ||
                               o.uuid.toLower().contains(search) ||
                               (o.id && QString::number(*o.id).contains(search));
            if (!found) continue;
        }
        if (filter == OrdersTabFilter::synced && o.status != Order::kSynced) continue;
        if (filter == OrdersTabFilter::pending && o.status != Order::kPending) continue;
        shown.push_back(o);
    }
    return shown;
}

OrdersTabFigures ordersTabFigures(const std::vector<Order>& orders,
                                  const std::unordered_map<std::int64_t, Money>& takings) {
    OrdersTabFigures figures;
    Money revenue;
    for (const Order& o : orders) {
        ++figures.orders;
        if (o.status == Order::kSynced) ++figures.synced;
        if (o.status == Order::kPending) ++figures.pending;
        // Takings are keyed by local id, so an order without one cannot be looked up.
        if (o.status == Order::kHeld || !o.id) continue;
        // An order with no entry in the takings adds nothing, yet stays in the counts above.
        if (const auto taken = takings.find(*o.id); taken != takings.end()) revenue += taken->second;
    }
    figures.revenue = revenue.toDouble();
    return figures;
}

QString orderTabNumber(const Order& order) {
    if (order.reference && !order.reference->isEmpty()) return *order.reference;
    return QStringLiteral("#") + QString::number(order.id.value_or(0));
}

QString popupQuantity(double quantity) {
    // Whole quantities drop their decimals: 2.0 gives "x2", 0.75 gives "x0.75".
    const bool whole = std::fmod(quantity, 1.0) == 0;
    return QStringLiteral("x") +
           (whole ? QString::number(static_cast<long long>(quantity)) : QString::number(quantity, 'f', 2));
}

}  // namespace kv
