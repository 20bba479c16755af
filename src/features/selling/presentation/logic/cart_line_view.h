#pragma once

#include <QString>

#include <optional>

#include "features/records/cart_item.h"

namespace kv {

// What the cart panel shows and offers for one line.
//
// On a refund cart a line's quantity is negative (what goes back) and shows as its magnitude; its
// unit price is the one the order was sold at, so the price toggle and the edit dialog leave it
// alone, "+" is off (no more can go back than was sold) and "−" gives back one step less.
struct CartLineView {
    double retailPrice = 0;  // the variant's price, else the product's
    std::optional<double> wholesalePrice;
    double minPrice = 0;  // 0: no minimum
    bool weighed = false;
    double step = 1;           // 0.001 for a weighed product
    bool atWholesale = false;  // the unit price is the wholesale price
    bool returned = false;     // a refund line
    double lineTotal = 0;      // unit price × quantity, in cents (as the receipt prints it)
    QString quantityText;      // three decimals for a weighed product, none otherwise

    static CartLineView of(const CartItem& item);

    bool canIncrease() const { return !returned; }
    bool canTogglePrice() const { return wholesalePrice.has_value() && !returned; }
    bool canEdit() const { return !returned; }

    // The quantity after "+" or "−" (0 or past it: the line goes).
    double increased(const CartItem& item) const;
    double decreased(const CartItem& item) const;
    // The unit price the toggle moves the line to: retail from wholesale, else wholesale, never below
    // the minimum.
    std::optional<double> toggledPrice() const;
};

// A quantity as the cart keeps it: three decimals for a weighed product, else a whole number
// (halves away from zero).
double normalizeQuantity(double quantity, bool weighed);

}  // namespace kv
