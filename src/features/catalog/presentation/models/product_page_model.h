#pragma once

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <vector>

#include "core/config/money_format.h"
#include "features/records/product.h"

namespace kv {

// The products of the grid's current page (at most twelve), as the product cards read them: the
// name in the interface language, the price as the shop writes it, the picture location and the two
// badges.
class ProductPageModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::DisplayRole,
        PriceTextRole = Qt::UserRole + 1,
        ImageRole,        // the stored location (QString), or an invalid value without one
        WeighedRole,      // bool: the "kg" badge
        HasVariantsRole,  // bool: the options badge
        ProductIdRole,
    };

    struct Texts {
        std::function<QString()> language;  // "en", "fr", "ar"
        MoneyFormat price;                  // the shop's currency
    };

    explicit ProductPageModel(Texts texts, QObject* parent = nullptr);

    // Replaces the page; the views are reset only when it differs from the page shown.
    void setProducts(std::vector<Product> products);
    const std::vector<Product>& products() const { return products_; }
    const Product& product(int row) const { return products_.at(static_cast<std::size_t>(row)); }
    // Names and prices are written again (the language or the currency changed).
    void refreshTexts();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    Texts texts_;
    std::vector<Product> products_;
};

}  // namespace kv
