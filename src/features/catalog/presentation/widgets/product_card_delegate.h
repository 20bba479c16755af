#pragma once

#include <QStyledItemDelegate>

namespace kv {

namespace ui {
class ProductPictures;
}

// Paints a product card of the grid (one view for all tiles, no widget per product): a white
// rounded card whose upper part shows the product's picture (cropped to cover, an image icon when
// there is none) with its badges ("kg" with a scale icon at the top right for a weighed product, the
// options badge at the top left for one with variants; their icons alone on a small card), and whose
// lower part shows the name (two lines at most, elided), the price, always whole, and a small plus
// square; product_card::layoutCard places them. Under the pointer the card's border turns to the
// accent, its shadow grows, a tinted layer with an "Add" pill fades in over the picture and the plus
// square fills, gliding over 180 ms.
class ProductCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 14;

    // `pictures` loads the pictures (shared by the tiles); the delegate repaints `view` when one comes.
    ProductCardDelegate(ui::ProductPictures* pictures, QWidget* view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    ui::ProductPictures* pictures_;
};

}  // namespace kv
