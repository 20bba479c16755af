#pragma once

#include <QString>

namespace kv {

// Total of one quote or invoice line after its discount and tax, in this order: base = quantity ×
// unit price; a "percent" discount takes that share of the base, any other discount type takes the
// discount value as an amount; the tax rate (percent) is then added on the net. Nothing is rounded
// or clamped: a discount larger than the base gives a negative total.
double documentLineTotal(double quantity, double unitPrice, const QString& discountType, double discountValue,
                         double taxRate);

}  // namespace kv
