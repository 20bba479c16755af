#include "features/catalog/presentation/logic/card_layout.h"

#include <algorithm>
#include <cmath>

namespace kv::product_card {

namespace {

constexpr qreal kPriceToPlus = 6;
constexpr qreal kNameToPlus = 4;

// The gaps around the texts below the picture: roomy, and tight on a low card.
struct Gaps {
    qreal pictureToName;
    qreal nameToPrice;
    qreal bottom;
};
constexpr Gaps kRoomy{.pictureToName = 10, .nameToPrice = 6, .bottom = kPad};
constexpr Gaps kTight{.pictureToName = 6, .nameToPrice = 3, .bottom = 8};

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
    const qreal width = card.width() - 2 * kPad;
    const qreal lineHeight = m.nameLineHeight;
    const auto priceWidth = [&](qreal size) { return m.priceWidth ? m.priceWidth(size) : 0; };

    // On its own line the price is written as large as fits the whole width.
    qreal ownLineSize = kPricePixelSize;
    while (ownLineSize > kSmallestPricePixelSize && priceWidth(ownLineSize) > width) ownLineSize -= 1;
    // Below the picture: the name's lines, then the row of the price and the plus square, or the
    // price's own line with the smaller square ending the name's last line (centred on it, or level
    // with its top where the square is the higher, standing out below it).
    const auto priceRow = [&](bool ownLine) {
        return ownLine ? std::ceil(m.priceHeight ? m.priceHeight(ownLineSize) : ownLineSize * 1.4)
                       : kPlusSquare;
    };
    const auto squareOverhang = [&](bool ownLine) {
        return ownLine ? std::max<qreal>(0, kSmallPlusSquare - lineHeight) : 0;
    };
    const auto pictureHeight = [&](bool ownLine, int lines, const Gaps& gaps) {
        const qreal lower = gaps.pictureToName + lines * lineHeight + squareOverhang(ownLine) +
                            gaps.nameToPrice + priceRow(ownLine) + gaps.bottom;
        return std::round(std::min(card.height() * kPictureShare, card.height() - lower));
    };

    // The price beside the plus square while one of the shop's usual length (and this one) fits
    // there. The picture gives way before the name's two lines, down to its least share: the gaps
    // grow tight, then the price takes the lower row of its own line.
    bool ownLine =
        std::max(priceWidth(kPricePixelSize), m.typicalPriceWidth) > width - kPlusSquare - kPriceToPlus;
    const qreal least = card.height() * kLeastPictureShare;
    Gaps gaps = kRoomy;
    if (pictureHeight(ownLine, 2, gaps) < least) gaps = kTight;
    if (pictureHeight(ownLine, 2, gaps) < least) ownLine = true;
    if (pictureHeight(ownLine, 2, gaps) < least) layout.nameLines = 1;
    layout.priceOnOwnLine = ownLine;
    layout.pricePixelSize = ownLine ? ownLineSize : kPricePixelSize;
    const qreal priceLine = priceRow(ownLine);

    layout.picture = QRectF(card.left() + m.border, card.top() + m.border, card.width() - 2 * m.border,
                            pictureHeight(ownLine, layout.nameLines, gaps) - m.border);
    const QRectF lower(card.left() + kPad, layout.picture.bottom() + gaps.pictureToName, width,
                       card.bottom() - layout.picture.bottom() - gaps.pictureToName - gaps.bottom);
    const qreal startX = lower.left();
    const qreal endX = lower.right();
    layout.name = QRectF(startX, lower.top(), width, layout.nameLines * lineHeight);
    layout.nameLastLineWidth = width;

    if (layout.priceOnOwnLine) {
        // The smaller plus square at the end of the name's last line; the price is the last line.
        layout.nameLastLineWidth = width - kSmallPlusSquare - kNameToPlus;
        const qreal squareTop = std::max<qreal>(0, (lineHeight - kSmallPlusSquare) / 2);
        layout.plus =
            QRectF(rightToLeft ? startX : endX - kSmallPlusSquare,
                   layout.name.bottom() - lineHeight + squareTop, kSmallPlusSquare, kSmallPlusSquare);
        layout.price = QRectF(startX, lower.bottom() - priceLine, width, priceLine);
    } else {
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
