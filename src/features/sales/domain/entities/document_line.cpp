#include "features/sales/domain/entities/document_line.h"

#include "core/money/exact_amount.h"

namespace kv {

DocumentLineSums DocumentLineSums::of(double quantity, double unitPrice, const QString& discountType,
                                      double discountValue, double taxRate) {
    const ExactAmount base = ExactAmount::of(unitPrice) * ExactAmount::of(quantity);
    const ExactAmount net = discountType == QLatin1String("percent") ? base - base.percent(discountValue)
                                                                     : base - ExactAmount::of(discountValue);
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
    total = subtotal - discount + tax;
}

}  // namespace kv
