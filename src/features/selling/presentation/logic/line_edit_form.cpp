#include "features/selling/presentation/logic/line_edit_form.h"

#include <cmath>
#include <utility>

#include "core/money/money.h"
#include "core/util/number_format.h"
#include "features/selling/presentation/logic/cart_line_view.h"

namespace kv {

LineEditForm::LineEditForm(CartItem item) : item_(std::move(item)) {}

double LineEditForm::retailPrice() const {
    return item_.variant ? item_.variant->price : item_.product.price;
}

std::optional<double> LineEditForm::wholesalePrice() const {
    if (item_.variant && item_.variant->wholesalePrice) return item_.variant->wholesalePrice;
    return item_.product.wholesalePrice;
}

double LineEditForm::minPrice() const {
    return item_.variant ? item_.variant->minPrice : item_.product.minPrice;
}

QString LineEditForm::initialQuantityText() const {
    return formatFixed(std::fabs(item_.quantity), isWeighed() ? 3 : 0);
}

QString LineEditForm::initialPriceText() const {
    return priceText(item_.price);
}

QString LineEditForm::priceText(double price) {
    return formatMoney(Money::fromDouble(price));
}

std::optional<double> LineEditForm::parseNumber(QString text) {
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::variant<CartItemEditResult, QString> LineEditForm::submit(const QString& quantityText,
                                                               const QString& priceText) const {
    const auto quantity = parseNumber(quantityText);
    if (!quantity || *quantity <= 0) return QStringLiteral("Quantity must be greater than 0");
    const auto price = parseNumber(priceText);
    if (!price || *price <= 0) return QStringLiteral("Price must be greater than 0");
    const double minimum = minPrice();
    if (minimum > 0 && *price < minimum)
        return QStringLiteral("Price cannot be lower than min price (") +
               formatMoney(Money::fromDouble(minimum)) + QLatin1Char(')');
    return CartItemEditResult{normalizeQuantity(*quantity, isWeighed()), *price};
}

}  // namespace kv
