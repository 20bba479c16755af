#include "features/orders/domain/order_standing.h"

#include <algorithm>
#include <cmath>

#include "core/i18n/app_translations.h"

namespace kv {
namespace {

// Quantities are kept to three decimals (grams of a weighed line); what differs by less is the same.
constexpr double kQuantityTolerance = 1e-6;

double toThreeDecimals(double quantity) {
    return std::round(quantity * 1000) / 1000;
}

bool sameUnitPrice(double a, double b) {
    const auto x = Money::tryFromDouble(a);
    const auto y = Money::tryFromDouble(b);
    return x && y && *x == *y;
}

bool sameGoods(const OrderItem& a, const OrderItem& b) {
    return a.productId == b.productId && a.variantId == b.variantId && sameUnitPrice(a.price, b.price);
}

// A number under `key` of the payment details; none when it is missing or not a number.
std::optional<double> detailsNumber(const std::optional<Json>& details, const char* key) {
    if (!details || !details->is_object()) return std::nullopt;
    const auto it = details->find(key);
    if (it == details->end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// What an edit pays back: what its checkout recorded as paid and left due, when that is negative (an
// edit's payment is its difference); without a record, the fall of its total from `before`.
Money paidBack(const Order& edit, Money before) {
    const auto paid = detailsNumber(edit.paymentDetails, "paid");
    const auto due = detailsNumber(edit.paymentDetails, "due");
    const Money difference = paid || due
                                 ? Money::fromDouble(paid.value_or(0)) + Money::fromDouble(due.value_or(0))
                                 : Money::fromDouble(edit.total) - before;
    return difference.isNegative() ? -difference : Money();
}

}  // namespace

double OrderStanding::remaining(const Order& order, std::size_t line) const {
    const double sold = order.items.at(line).quantity;
    const double given = line < returned.size() ? returned[line] : 0;
    return std::max(0.0, toThreeDecimals(sold - given));
}

bool OrderStanding::whollyRefunded(const Order& order) const {
    const bool anyGiven =
        !refundedTotal.isZero() ||
        std::any_of(returned.begin(), returned.end(), [](double q) { return q > kQuantityTolerance; });
    if (!anyGiven) return false;
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        if (remaining(order, i) > kQuantityTolerance) return false;
    }
    return true;
}

double addReturns(const std::vector<OrderItem>& lines, std::vector<double>& returned,
                  const std::vector<OrderItem>& refundLines) {
    returned.resize(lines.size(), 0.0);
    double unplaced = 0;
    for (const OrderItem& given : refundLines) {
        if (given.quantity > 0) {
            unplaced += given.quantity;
            continue;
        }
        double left = -given.quantity;
        for (std::size_t i = 0; i < lines.size() && left > kQuantityTolerance; ++i) {
            if (!sameGoods(lines[i], given)) continue;
            const double room = std::max(0.0, lines[i].quantity - returned[i]);
            const double taken = std::min(room, left);
            returned[i] = toThreeDecimals(returned[i] + taken);
            left -= taken;
        }
        if (left > kQuantityTolerance) unplaced += left;
    }
    return toThreeDecimals(unplaced);
}

std::vector<Money> refundLineAmounts(const Order& order, const OrderStanding& standing,
                                     const std::vector<OrderItem>& refundLines) {
    std::vector<double> returned = standing.returned;
    returned.resize(order.items.size(), 0.0);
    std::vector<Money> amounts;
    amounts.reserve(refundLines.size());
    for (const OrderItem& given : refundLines) {
        const Money unitPrice = Money::fromDouble(given.price);
        if (given.quantity >= 0) {
            amounts.push_back(unitPrice.times(given.quantity));
            continue;
        }
        Money back;
        double left = -given.quantity;
        for (std::size_t i = 0; i < order.items.size() && left > kQuantityTolerance; ++i) {
            const OrderItem& sold = order.items[i];
            if (!sameGoods(sold, given)) continue;
            const double before = returned[i];
            const double taken = std::min(std::max(0.0, sold.quantity - before), left);
            if (taken <= 0) continue;
            // What the quantity given back of the line is worth once this part is back, less what it
            // was worth before: the parts add up to the line's price, never past it.
            const double after = toThreeDecimals(before + taken);
            const Money linePrice = Money::fromDouble(sold.price);
            back += linePrice.times(std::min(after, sold.quantity)) - linePrice.times(before);
            returned[i] = after;
            left -= taken;
        }
        if (left > kQuantityTolerance) back += unitPrice.times(toThreeDecimals(left));
        amounts.push_back(-back);
    }
    return amounts;
}

Order standingOrder(const Order& order, const OrderStanding& standing) {
    if (standing.refundedTotal.isZero() && standing.refundedTax.isZero() &&
        standing.refundedSubtotal.isZero() &&
        std::none_of(standing.returned.begin(), standing.returned.end(),
                     [](double q) { return q > kQuantityTolerance; }))
        return order;
    Order left = order;
    left.items.clear();
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        const double quantity = standing.remaining(order, i);
        if (quantity <= kQuantityTolerance) continue;
        OrderItem line = order.items[i];
        line.quantity = quantity;
        left.items.push_back(std::move(line));
    }
    left.total = (Money::fromDouble(order.total) - standing.refundedTotal).toDouble();
    left.taxTotal = (Money::fromDouble(order.taxTotal) - standing.refundedTax).toDouble();
    left.subtotal = (Money::fromDouble(order.subtotal) - standing.refundedSubtotal).toDouble();
    return left;
}

bool givesMoneyBack(const Order& order) {
    if (order.total < 0) return true;
    const auto& details = order.paymentDetails;
    if (!details || !details->is_object()) return false;
    const auto mode = details->find("mode");
    return mode != details->end() && mode->is_string() && mode->get_ref<const std::string&>() == "refund";
}

QString refusalText(SettlementRefusal refusal, bool refund) {
    switch (refusal) {
        case SettlementRefusal::heldTicket:
            if (refund) {
                //% "A held ticket cannot be refunded."
                return kv::tr("refund_refused_held");
            }
            //% "A held ticket cannot be edited."
            return kv::tr("edit_refused_held");
        case SettlementRefusal::refundOrder:
            if (refund) {
                //% "A refund cannot be refunded."
                return kv::tr("refund_refused_refund");
            }
            //% "A refund cannot be edited."
            return kv::tr("edit_refused_refund");
        case SettlementRefusal::replacedByEdit:
            //% "This order was replaced by its edit: refund or edit the edited order."
            return kv::tr("order_replaced_by_edit");
        case SettlementRefusal::nothingLeft:
            if (refund) {
                //% "This order has already been refunded."
                return kv::tr("refund_refused_refunded");
            }
            //% "This order has been refunded in full: there is nothing left to edit."
            return kv::tr("edit_refused_refunded");
        case SettlementRefusal::notStored:
            //% "The order this refers to is not stored on this terminal."
            return kv::tr("order_refused_not_stored");
        case SettlementRefusal::beyondWhatWasSold:
            //% "This refund gives back more than remains of the order."
            return kv::tr("refund_refused_beyond_sold");
        case SettlementRefusal::beyondWhatRemains:
            //% "This edit pays back more than remains of the order."
            return kv::tr("edit_refused_beyond_paid");
    }
    return {};
}

std::optional<SettlementRefusal> settlementRefusal(const Order& original, const OrderStanding& standing) {
    if (original.status == Order::kHeld) return SettlementRefusal::heldTicket;
    if (givesMoneyBack(original)) return SettlementRefusal::refundOrder;
    if (standing.editedBy) return SettlementRefusal::replacedByEdit;
    if (standing.whollyRefunded(original)) return SettlementRefusal::nothingLeft;
    return std::nullopt;
}

std::optional<SettlementRefusal> storeRefusal(const Order& order, const Order& original,
                                              const OrderStanding& standing) {
    const bool refund = givesMoneyBack(order);
    if (const auto refused = settlementRefusal(original, standing)) return refused;
    if (refund) {
        std::vector<double> returned = standing.returned;
        if (addReturns(original.items, returned, order.items) > kQuantityTolerance)
            return SettlementRefusal::beyondWhatWasSold;
        return std::nullopt;
    }
    const Money left = Money::fromDouble(original.total) - standing.refundedTotal;
    if (paidBack(order, left) > left) return SettlementRefusal::beyondWhatRemains;
    return std::nullopt;
}

}  // namespace kv
