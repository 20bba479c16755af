#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/money/money.h"
#include "features/records/order.h"

namespace kv {

// What stands of a stored sale once the completed orders that name it are counted: how much of each
// of its lines its refunds gave back, what they gave back, and whether an edit replaced it. Refunds
// and edits are settled against it, so that what is paid back for a sale never exceeds what was
// paid for it, however many refunds and edits follow one another.
struct OrderStanding {
    // By line of the order, in its order: the quantity its completed refunds gave back (never more
    // than the line sold).
    std::vector<double> returned;
    // What those refunds gave back, as positive amounts: in all, the tax in it, and without tax.
    Money refundedTotal;
    Money refundedTax;
    Money refundedSubtotal;
    // The completed edit that replaced the order: from then on that edit is the sale, and the order
    // is neither refunded nor edited again.
    std::optional<std::int64_t> editedBy;

    bool operator==(const OrderStanding&) const = default;

    // What line `line` of `order` still sells.
    double remaining(const Order& order, std::size_t line) const;
    // Something was given back for `order`, and nothing of its lines is left to give back.
    bool whollyRefunded(const Order& order) const;
};

// Adds what the refund lines give back (negative quantities) to `returned`, which holds one entry per
// line of `lines`: each goes on the lines of the same product, variant and unit price (to the cent),
// in their order, up to what each sold. Gives the quantity that found no room there: what the lines
// did not sell, or more than remains of them (a line that sells rather than gives back counts whole).
double addReturns(const std::vector<OrderItem>& lines, std::vector<double>& returned,
                  const std::vector<OrderItem>& refundLines);

// What each of `refundLines` (a refund of `order` as it stands) pays back, in its sign (negative for
// a line given back). A line of the order is paid back its unit price times the quantity given back
// of it so far, rounded once, less what its earlier refunds were paid back that way: so its parts
// never pay back more than the line was paid, whatever their cents round to, and the part that gives
// back the rest of it pays back the rest of what it was paid. Refund lines go on the order's lines as
// addReturns places them; what finds no room there, or a line that sells, counts at its unit price.
std::vector<Money> refundLineAmounts(const Order& order, const OrderStanding& standing,
                                     const std::vector<OrderItem>& refundLines);

// The order as it stands: each line less what was given back (a line given back in full left out),
// its amounts less what the refunds gave back. An edit starts from it, a refund gives back at most it.
Order standingOrder(const Order& order, const OrderStanding& standing);

// Whether an order gives money back for another: its payment details' "mode" is "refund", or its
// total is negative.
bool givesMoneyBack(const Order& order);

// Why a refund or an edit of a stored order is refused.
enum class SettlementRefusal {
    heldTicket,         // a held ticket is resumed from the held tickets
    refundOrder,        // a refund is neither refunded nor edited itself
    replacedByEdit,     // an edit replaced the order: that edit is refunded or edited now
    nothingLeft,        // every line of the order was given back
    notStored,          // the order named is not on this terminal
    beyondWhatWasSold,  // a refund gives back what the order did not sell, or more than remains of it
    beyondWhatRemains,  // an edit pays back more than remains of the order
};

// What the cashier is told, in the user's language; `refund` says which of the two was refused.
QString refusalText(SettlementRefusal refusal, bool refund);

// Whether `original` may be refunded or edited now, as it stands.
std::optional<SettlementRefusal> settlementRefusal(const Order& original, const OrderStanding& standing);

// Whether `order`, a completed refund or edit of the stored order `original`, may be stored: the
// original may be settled, a refund gives back only what remains of its lines, and an edit pays back
// (what its payment details record as paid and left due, when negative) at most what remains of it.
std::optional<SettlementRefusal> storeRefusal(const Order& order, const Order& original,
                                              const OrderStanding& standing);

}  // namespace kv
