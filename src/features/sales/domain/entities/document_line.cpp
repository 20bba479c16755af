#include "features/sales/domain/entities/document_line.h"

namespace kv {

double documentLineTotal(double quantity, double unitPrice, const QString& discountType, double discountValue,
                         double taxRate) {
    const double base = quantity * unitPrice;
    const double net =
        discountType == QLatin1String("percent") ? base - (discountValue / 100) * base : base - discountValue;
    return net + (taxRate / 100) * net;
}

}  // namespace kv
