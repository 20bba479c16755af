#pragma once

#include <QString>

#include <optional>
#include <variant>

#include "features/records/cart_item.h"

namespace kv {

// What the line edit dialog hands back: the line's new quantity and unit price.
struct CartItemEditResult {
    double quantity = 0;
    double price = 0;
    bool operator==(const CartItemEditResult&) const = default;
};

// The rules of the line edit dialog, without widgets: the prices it offers, the texts it opens with,
// and what an update gives (or the message that keeps the dialog open).
class LineEditForm {
public:
    explicit LineEditForm(CartItem item);

    const CartItem& item() const { return item_; }
    double retailPrice() const;
    // The variant's, else the product's; none when neither has one.
    std::optional<double> wholesalePrice() const;
    // The variant's (even 0), else the product's; 0 means no minimum.
    double minPrice() const;
    bool isWeighed() const { return item_.product.isWeighed; }

    // The texts the fields open with: the quantity's magnitude with three decimals for a weighed
    // product and none otherwise, the price with two.
    QString initialQuantityText() const;
    QString initialPriceText() const;
    static QString priceText(double price);

    // A number from a typed text, a "," read as "."; nothing for a text that is not a number.
    static std::optional<double> parseNumber(QString text);

    // The result, or the message shown under the fields.
    std::variant<CartItemEditResult, QString> submit(const QString& quantityText,
                                                     const QString& priceText) const;

private:
    CartItem item_;
};

}  // namespace kv
