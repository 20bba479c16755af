#include "features/catalog/presentation/logic/card_layout.h"

#include <algorithm>
#include <cmath>

namespace kv::product_card {

namespace {

constexpr qreal kPictureToName = 10;
constexpr qreal kNameToPrice = 6;
constexpr qreal kPriceToPlus = 6;
constexpr qreal kNameToPlus = 4;

// The badges in the picture's top corners: in full while each takes at most its share of the picture
// and they keep apart, else the wider one, then both, as their icon alone.
void placeBadges(Layout& layout, const QRectF& card, const Measures& m) {
    const qreal most = layout.picture.width() * kMostOfPictureForABadge;
    const qreal highest = layout.picture.height() / kPictureHeightPerBadge;
    const auto choose = [most, highest](const std::optional<QSizeF>& full,
                                        const std::optional<QSizeF>& icon) {
        std::optional<Badge> badge;
        if (!full) return badge;
        const bool iconOnly = (full->width() > most || full->height() > highest) && icon;
        badge = Badge{.box = QRectF(QPointF(), iconOnly ? *icon : *full), .iconOnly = iconOnly};
        return badge;
    };
    std::optional<Badge> weighed = choose(m.weighedBadge, m.weighedIcon);
    std::optional<Badge> options = choose(m.optionsBadge, m.optionsIcon);
    const auto collide = [&] {
        return weighed && options &&
               weighed->box.width() + options->box.width() + 3 * kBadgeInset > card.width();
    };
    const auto shrink = [](std::optional<Badge>& badge, const std::optional<QSizeF>& icon) {
        if (!badge || badge->iconOnly || !icon) return;
        badge->box.setSize(*icon);
        badge->iconOnly = true;
    };
    if (collide()) {
        if (weighed->box.width() >= options->box.width()) {
            shrink(weighed, m.weighedIcon);
        } else {
            shrink(options, m.optionsIcon);
        }
    }
    if (collide()) {
        shrink(weighed, m.weighedIcon);
        shrink(options, m.optionsIcon);
    }
    if (weighed) weighed->box.moveTopRight(QPointF(card.right() - kBadgeInset, card.top() + kBadgeInset));
    if (options) options->box.moveTopLeft(QPointF(card.left() + kBadgeInset, card.top() + kBadgeInset));
    layout.weighed = weighed;
    layout.options = options;
}

// The hover pill at the picture's centre, as high as the picture leaves room for; with its word while
// it keeps clear of the badges, else its icon alone, round.
void placeAddPill(Layout& layout, const Measures& m) {
    const QRectF& picture = layout.picture;
    const qreal height = std::max(kAddPillIcon + 4, std::min(kAddPillHeight, picture.height() - 8));
    const auto centred = [&](qreal width) {
        return QRectF(picture.center().x() - width / 2, picture.center().y() - height / 2, width, height);
    };
    const auto clear = [&](const QRectF& pill) {
        for (const auto& badge : {layout.weighed, layout.options})
            if (badge && badge->box.adjusted(-4, -4, 4, 4).intersects(pill)) return false;
        return picture.contains(pill);
    };
    const QRectF full = centred(kAddPillLead + kAddPillIcon + kAddPillGap + m.addTextWidth + kAddPillLead);
    layout.addPillIconOnly = !clear(full);
    layout.addPill = layout.addPillIconOnly ? centred(height) : full;
}

}  // namespace

Layout layoutCard(const QRectF& card, const Measures& m, bool rightToLeft) {
    Layout layout;
    layout.nameLines = card.height() < kTwoNameLinesFrom ? 1 : 2;
    const qreal width = card.width() - 2 * kPad;
    const qreal nameHeight = layout.nameLines * m.nameLineHeight;
    const auto priceWidth = [&](qreal size) { return m.priceWidth ? m.priceWidth(size) : 0; };

    // The price beside the plus square, else on its own line, as large as fits.
    layout.priceOnOwnLine =
        std::max(priceWidth(kPricePixelSize), m.typicalPriceWidth) > width - kPlusSquare - kPriceToPlus;
    layout.pricePixelSize = kPricePixelSize;
    if (layout.priceOnOwnLine) {
        while (layout.pricePixelSize > kSmallestPricePixelSize && priceWidth(layout.pricePixelSize) > width)
            layout.pricePixelSize -= 1;
    }
    const qreal priceLine =
        layout.priceOnOwnLine
            ? std::ceil(m.priceHeight ? m.priceHeight(layout.pricePixelSize) : layout.pricePixelSize * 1.4)
            : kPlusSquare;
    const qreal nameRow = layout.priceOnOwnLine ? std::max(nameHeight, kSmallPlusSquare) : nameHeight;
    const qreal lowerRoom = kPictureToName + nameRow + kNameToPrice + priceLine + kPad;

    layout.picture =
        QRectF(card.left() + m.border, card.top() + m.border, card.width() - 2 * m.border,
               std::round(std::min(card.height() * kPictureShare, card.height() - lowerRoom)) - m.border);
    const QRectF lower(card.left() + kPad, layout.picture.bottom() + kPictureToName, width,
                       card.bottom() - layout.picture.bottom() - kPictureToName - kPad);
    const qreal startX = lower.left();
    const qreal endX = lower.right();

    if (layout.priceOnOwnLine) {
        // The name and a smaller plus square share a row, each centred on it; the price is the last
        // line.
        const qreal nameWidth = width - kSmallPlusSquare - kNameToPlus;
        layout.name = QRectF(rightToLeft ? endX - nameWidth : startX,
                             lower.top() + (nameRow - nameHeight) / 2, nameWidth, nameHeight);
        layout.plus =
            QRectF(rightToLeft ? startX : endX - kSmallPlusSquare,
                   lower.top() + (nameRow - kSmallPlusSquare) / 2, kSmallPlusSquare, kSmallPlusSquare);
        layout.price = QRectF(startX, lower.bottom() - priceLine, width, priceLine);
    } else {
        layout.name = QRectF(startX, lower.top(), width, nameHeight);
        layout.plus = QRectF(rightToLeft ? startX : endX - kPlusSquare, lower.bottom() - kPlusSquare,
                             kPlusSquare, kPlusSquare);
        layout.price = QRectF(rightToLeft ? layout.plus.right() + kPriceToPlus : startX, layout.plus.top(),
                              width - kPlusSquare - kPriceToPlus, kPlusSquare);
    }
    placeBadges(layout, card, m);
    placeAddPill(layout, m);
    return layout;
}

}  // namespace kv::product_card
