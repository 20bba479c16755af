#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/config/money_format.h"
#include "core/ui/dialog.h"
#include "features/records/product.h"

class QAbstractButton;

namespace kv {

// Asks which variant of a product goes into the cart: the product's English name as title ("Select
// Option" without one), then one row per variant in the product's order (its attributes, "SKU: "
// and its sku, and its price in the shop's currency), and "Cancel". A click on a row closes the
// dialog with that variant; "Cancel", Escape and a click outside close it with none. 500 wide, the
// rows scrolling beyond 600 high.
class ProductVariantDialog : public ui::Dialog {
    Q_OBJECT
public:
    using Answer = std::function<void(std::optional<ProductVariant>)>;

    // `price` writes the variants' prices. `answer` runs once, as it closes.
    ProductVariantDialog(QWidget* host, Product product, MoneyFormat price, Answer answer);

    // Opens the dialog for `product` over `host`'s window.
    static ProductVariantDialog* ask(QWidget* host, const Product& product, MoneyFormat price, Answer answer);

    QString titleText() const;
    // What each row reads, in order.
    struct RowText {
        QString title, subtitle, price;
        bool operator==(const RowText&) const = default;
    };
    const std::vector<RowText>& rowTexts() const { return rowTexts_; }
    std::vector<QAbstractButton*> rows() const { return rows_; }
    QAbstractButton* cancelButton() const { return cancel_; }

private:
    Product product_;
    Answer answer_;
    std::optional<ProductVariant> chosen_;
    QString title_;
    std::vector<RowText> rowTexts_;
    std::vector<QAbstractButton*> rows_;
    QAbstractButton* cancel_ = nullptr;
};

}  // namespace kv
