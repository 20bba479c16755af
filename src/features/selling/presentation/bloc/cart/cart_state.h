#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "features/orders/domain/order_standing.h"
#include "features/records/cart_item.h"
#include "features/records/customer.h"
#include "features/records/order.h"

namespace kv {

// How the last checkout or hold went.
enum class CartStatus { initial, loading, success, failure };

// "CartStatus.initial", "CartStatus.loading", ...
QString toString(CartStatus status);

// The cashier's current sale. Prices include tax; every amount is kept in whole cents, worked out
// line by line the way the receipt prints them (a line's total is its unit price times its quantity,
// rounded to cents; the sale's total is the sum of those).
//
// The status tells the panel how a checkout or hold ended: success with `lastOrder` is a completed
// sale (the receipt prints from `lastOrder`), success without it a held ticket, failure a checkout
// that stored nothing. The next change of lines or customer sets it back to initial and drops
// `lastOrder`; clearing keeps `lastOrder`.
struct CartState {
    std::vector<CartItem> items;  // in the order they were added
    // What each line comes to, in whole cents: its unit price times its quantity, or on a refund what
    // it pays back (its share of what its sold line was paid).
    std::vector<double> lineTotals;
    double subtotal = 0;  // without tax
    double taxTotal = 0;
    double total = 0;       // tax included
    double difference = 0;  // total minus the total of originalOrder; 0 without one
    CartStatus status = CartStatus::initial;
    bool taxIncluded = true;
    bool isRefund = false;
    // The past order loaded for an edit or a refund, as it stood: its lines and amounts less what
    // earlier refunds gave back.
    std::optional<Order> originalOrder;
    // On a refund: the order as it was sold and what its earlier refunds had given back of it when
    // it was loaded. A refund line pays back its share of what the sold line was paid
    // (refundLineAmounts), so the parts of a weighed line add up to what it was paid, to the cent.
    std::optional<Order> soldOrder;
    OrderStanding soldStanding;
    std::optional<Customer> customer;
    std::optional<Order> lastOrder;  // the order stored by the last successful checkout

    bool isEdit() const { return originalOrder.has_value() && !isRefund; }

    bool operator==(const CartState&) const = default;
    // "CartState(items: [...], subtotal: 10.0, ..., lastOrder: null)"
    QString toString() const;
};

}  // namespace kv
