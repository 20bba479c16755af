/*
 * Works out the cent figures of a document line in exact decimals and adds them into a document's
 * sums; the overload for plain doubles converts its prices and hands over to the exact one.
 */
#include "features/sales/domain/entities/document_line.h"

#include "core/money/exact_amount.h"

namespace kv {

DocumentLineSums DocumentLineSums::of(double quantity, double unitPrice, const QString& discountType,
                                      double discountValue, double taxRate) {
    return of(quantity, ExactAmount::of(unitPrice), discountType, ExactAmount::of(discountValue), taxRate);
}

DocumentLineSums DocumentLineSums::of(double quantity, const ExactAmount& unitPrice,
                                      const QString& discountType, const ExactAmount& discountValue,
                                      double taxRate) {
    const ExactAmount base = unitPrice * ExactAmount::of(quantity);
    // A percentage is the rate it was written as: its double is read back as that decimal.
    const ExactAmount net = discountType == QLatin1String("percent")
                                ? base - base.percent(discountValue.toDouble())
                                : base - discountValue;
    // Tax is charged on the unrounded net: 3 × 9.99 less 10 percent is 26.973, and 20 percent tax
    // makes 32.3676, so the total is 32.37, the discount 3.00 and the tax 5.40.
    const ExactAmount total = net + net.percent(taxRate);
    DocumentLineSums sums;
    sums.base = base.rounded();
    sums.discount = sums.base - net.rounded();
    sums.total = total.rounded();
    sums.tax = sums.total - net.rounded();
    return sums;
}

void DocumentSums::add(const DocumentLineSums& line, bool withTax) {
    subtotal += line.base;
    discount += line.discount;
    if (withTax) tax += line.tax;
    // Worked out afresh from the running sums, so it holds after each added line.
    total = subtotal - discount + tax;
}

}  // namespace kv
