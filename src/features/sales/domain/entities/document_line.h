#pragma once

#include <QString>

#include "core/money/money.h"

namespace kv {

// The figures of one quote or invoice line, in cents: base = quantity × unit price; a "percent"
// discount takes that share of the base, any other discount type takes the discount value as an
// amount, once from the line; the tax rate (percent) is charged on what is left. The base, the net
// and the total are each worked out exactly and rounded once to the cent, half away from zero (a
// unit price net of tax with four decimals comes back to the price with tax); the discount and the
// tax are what they leave, so base − discount + tax is the total to the cent. Nothing is clamped: a
// discount larger than the base gives a negative net, tax and total.
struct DocumentLineSums {
    Money base;
    Money discount;
    Money tax;
    Money total;

    Money net() const { return base - discount; }
    // The total with tax, or the net without it (a document that carries no tax).
    Money totalWith(bool withTax) const { return withTax ? total : net(); }

    static DocumentLineSums of(double quantity, double unitPrice, const QString& discountType,
                               double discountValue, double taxRate);
    // A quote line, an invoice line or a draft of one: anything with these five fields.
    template <class Line>
    static DocumentLineSums of(const Line& line) {
        return of(line.quantity, line.unitPrice, line.discountType, line.discountValue, line.taxRate);
    }
};

// A document's sums: each the sum of its lines' figures in cents, so the total is the sum of the
// line totals. Without tax no tax is counted, whatever rates the lines carry.
struct DocumentSums {
    Money subtotal;  // before discounts
    Money discount;
    Money tax;
    Money total;  // subtotal − discount + tax

    void add(const DocumentLineSums& line, bool withTax);

    template <class Lines>
    static DocumentSums of(const Lines& lines, bool withTax) {
        DocumentSums sums;
        for (const auto& line : lines) sums.add(DocumentLineSums::of(line), withTax);
        return sums;
    }

    bool operator==(const DocumentSums&) const = default;
};

}  // namespace kv
