/*
 * Turns the raw fields of a sale into the strings its receipts print; the functions hold no state
 * and can be called in any order.
 */
#include "features/documents/domain/sale_receipt_fields.h"

#include <cmath>
#include <optional>

#include "core/money/money.h"
#include "core/util/number_format.h"
#include "features/documents/data/receipt_settings.h"

namespace kv {

QString saleOrderNumber(const Order& order) {
    if (order.reference) {
        const QString reference = order.reference->trimmed();
        if (!reference.isEmpty() && reference.compare(QStringLiteral("null"), Qt::CaseInsensitive) != 0) {
            return reference;
        }
    }
    if (order.id) return QString::number(*order.id);
    return order.uuid;
}

QString saleTime(const Order& order) {
    return order.createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString saleQuantity(double quantity) {
    // A NaN or infinite quantity is not whole and goes out through the three-decimal form. For -1
    // the remainder is -0, which equals 0, so it prints without decimals.
    const bool whole = std::isfinite(quantity) && std::fmod(quantity, 1.0) == 0;
    return formatFixed(quantity, whole ? 0 : 3);
}

QString saleLineTotal(const OrderItem& item) {
    if (const std::optional<Money> amount = item.amount()) return formatMoney(*amount);
    return formatMoney(item.price * item.quantity);
}

QString salePaymentCode(const QString& paymentMethod) {
    const QString code = paymentMethod.trimmed();
    return code.isEmpty() ? QStringLiteral("N/A") : paymentMethod.toUpper();
}

QString saleFooterText(const QString& footerNote, const QString& thankYouText) {
    if (footerNote.trimmed().isEmpty()) return {};
    // The comparison uses the untrimmed note, so the default text with a blank added counts as the
    // shop's own and prints as written.
    if (footerNote == ReceiptSettings::defaultFooterNote()) return thankYouText;
    return footerNote;
}

}  // namespace kv
