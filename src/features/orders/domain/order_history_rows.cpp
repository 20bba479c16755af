/*
 * Decides whether an order matches the text typed in the history's search. matchesHistorySearch
 * tries the order's number, customer name and payment method as folded text, and reads the text as
 * an amount only when none of them contains it.
 */
#include "features/orders/domain/order_history_rows.h"

#include <cmath>

namespace kv {

std::optional<double> searchedAmount(const QString& text) {
    QString trimmed = text.trimmed();
    // A comma counts as the decimal sign, so "1,234.5" becomes "1.234.5" and is no number.
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double amount = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(amount)) return std::nullopt;
    return amount;
}

QString caseFolded(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const char32_t f = QChar::toCaseFolded(c);
        // A QChar holds 16 bits, so larger code points need two.
        if (QChar::requiresSurrogates(f)) {
            folded.append(QChar(QChar::highSurrogate(f)));
            folded.append(QChar(QChar::lowSurrogate(f)));
        } else {
            folded.append(QChar(static_cast<char16_t>(f)));
        }
    }
    return folded;
}

bool matchesHistorySearch(const OrderSummary& order, const QString& text) {
    if (text.isEmpty()) return true;
    const QString needle = caseFolded(text);
    const QString number = order.reference && !order.reference->isEmpty()
                               ? *order.reference
                               : QStringLiteral("#") + QString::number(order.id);
    if (caseFolded(number).contains(needle)) return true;
    if (order.customerName && caseFolded(*order.customerName).contains(needle)) return true;
    if (caseFolded(order.paymentMethod).contains(needle)) return true;
    const auto amount = searchedAmount(text);
    // The sign counts: "40" does not equal a total of -40.
    return amount && std::abs(order.total.toDouble() - *amount) < 0.005;
}

}  // namespace kv
