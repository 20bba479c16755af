#pragma once

#include <QStyledItemDelegate>

#include "core/ui/color_roles.h"

namespace kv {

// Paints one staff member's card in the user grid: avatar with the initial in the role gradient,
// name (two lines at most), role badge and the "enter PIN" hint. A hovered card grows to 1.04 times
// its size (ease-out) and its border and shadow take the role colour, as the grid's hover value
// glides.
class UserCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRadius = 18;
    static constexpr QRgb kGround = ui::roles::signIn::card;
    static constexpr qreal kHoverScale = 1.04;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace kv
