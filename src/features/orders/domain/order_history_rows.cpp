#include "features/orders/domain/order_history_rows.h"

#include <cmath>

namespace kv {

std::optional<double> searchedAmount(const QString& text) {
    QString trimmed = text.trimmed();
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double amount = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(amount)) return std::nullopt;
    return amount;
}

bool matchesHistorySearch(const OrderSummary& order, const QString& text) {
    if (text.isEmpty()) return true;
    const QString needle = text.toLower();
    const QString number = order.reference && !order.reference->isEmpty()
                               ? *order.reference
                               : QStringLiteral("#") + QString::number(order.id);
    if (number.toLower().contains(needle)) return true;
    if (order.customerName && order.customerName->toLower().contains(needle)) return true;
    if (order.paymentMethod.toLower().contains(needle)) return true;
    const auto amount = searchedAmount(text);
    return amount && std::abs(order.total.toDouble() - *amount) < 0.005;
}

}  // namespace kv
