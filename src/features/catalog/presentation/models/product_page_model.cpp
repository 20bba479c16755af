/*
 * Serves one page of products to Qt views as a flat list. Names and prices are worked out in
 * data() on each request, so refreshTexts only has to announce the change for views to read them
 * again.
 */
#include "features/catalog/presentation/models/product_page_model.h"

#include "core/money/money.h"

namespace kv {

ProductPageModel::ProductPageModel(Texts texts, QObject* parent)
    : QAbstractListModel(parent), texts_(std::move(texts)) {}

void ProductPageModel::setProducts(std::vector<Product> products) {
    // A reset invalidates the views' indexes, so an equal page returns before it.
    if (products == products_) return;
    beginResetModel();
    products_ = std::move(products);
    endResetModel();
}

void ProductPageModel::refreshTexts() {
    // Without rows the last index would be row -1, which is invalid.
    if (products_.empty()) return;
    Q_EMIT dataChanged(index(0), index(rowCount() - 1), {NameRole, PriceTextRole});
}

int ProductPageModel::rowCount(const QModelIndex& parent) const {
    // Rows of a flat list have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(products_.size());
}

QVariant ProductPageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Product& p = product(index.row());
    switch (role) {
        case NameRole:
            return p.localizedName(texts_.language ? texts_.language() : QStringLiteral("en"));
        case PriceTextRole:
            return texts_.price(p.price);
        case ImageRole:
            return p.image ? QVariant(*p.image) : QVariant();
        case WeighedRole:
            return p.isWeighed;
        case HasVariantsRole:
            return !p.variants.empty();
        case ProductIdRole:
            return QVariant::fromValue<qint64>(p.id);
        default:
            return {};
    }
}

}  // namespace kv
