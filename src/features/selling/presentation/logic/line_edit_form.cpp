/*
 * Supplies the prices and opening texts for editing one cart line and checks what was typed. It
 * works on its own copy of the item, which no method changes. submit() parses both texts and
 * returns either the new values or the first message that applies: quantity, then price, then
 * minimum.
 */
#include "features/selling/presentation/logic/line_edit_form.h"

#include <cmath>
#include <utility>

#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/util/number_format.h"
#include "features/selling/presentation/logic/cart_line_view.h"

namespace kv {

LineEditForm::LineEditForm(CartItem item) : item_(std::move(item)) {}

double LineEditForm::retailPrice() const {
    return item_.variant ? item_.variant->price : item_.product.price;
}

std::optional<double> LineEditForm::wholesalePrice() const {
    // A variant without a wholesale price falls through to the product's, whereas retailPrice()
    // and minPrice() take the variant's figure whenever there is a variant.
    if (item_.variant && item_.variant->wholesalePrice) return item_.variant->wholesalePrice;
    return item_.product.wholesalePrice;
}

double LineEditForm::minPrice() const {
    return item_.variant ? item_.variant->minPrice : item_.product.minPrice;
}

QString LineEditForm::initialQuantityText() const {
    // The sign is dropped because submit() accepts only quantities above zero: a weighed -1.25
    // opens as "1.250".
    return formatFixed(std::fabs(item_.quantity), isWeighed() ? 3 : 0);
}

QString LineEditForm::initialPriceText() const {
    return priceText(item_.price);
}

QString LineEditForm::priceText(double price) {
    return formatMoney(Money::fromDouble(price));
}

std::optional<double> LineEditForm::parseNumber(QString text) {
    // "1,5" reads as 1.5, but "1,234.5" becomes "1.234.5" and is no number, so grouped digits are
    // refused.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::variant<CartItemEditResult, QString> LineEditForm::submit(const QString& quantityText,
                                                               const QString& priceText) const {
    const auto quantity = parseNumber(quantityText);
    //% "Quantity must be greater than 0"
    if (!quantity || *quantity <= 0) return kv::tr("quantity_above_zero");
    const auto price = parseNumber(priceText);
    //% "Price must be greater than 0"
    if (!price || *price <= 0) return kv::tr("price_above_zero");
    const double minimum = minPrice();
    // The typed price is compared unrounded: with a minimum of 10, "10" passes and "9.999" is
    // refused.
    if (minimum > 0 && *price < minimum)
        //% "Price cannot be lower than min price (%1)"
        return kv::tr("price_below_minimum").arg(formatMoney(Money::fromDouble(minimum)));
    return CartItemEditResult{normalizeQuantity(*quantity, isWeighed()), *price};
}

}  // namespace kv
