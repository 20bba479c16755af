#pragma once

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace kv::product_card {

// Where a product card of the grid puts its parts, from the card's size and what its texts measure
// (widget-free: the delegate measures with its fonts, a test with numbers of its own).
//
// The picture takes the upper 55 parts of 100 of the card, never the room of the name's two lines
// and the price: on a low card the picture gives way, down to 30 parts of 100 (the gaps around the
// texts grow tight first, then the price takes the lower row of its own line); only a card lower than
// any window of a till gives keeps one name line. Below the picture: the name, then the price with
// the plus square at the end of its line. When a price of the shop's usual length (or this one) does
// not fit beside the square, a smaller square moves to the end of the name's last line (narrower by
// it) and the price has a line of its own, the whole width, on every card of that width alike; still
// too wide, it is written smaller (down to 11 px), never cut: the name gives way, elided.
//
// The badges sit in the picture's top corners (the weight one at the right, the options one at the
// left). One that would cover the picture (wider than 45 % of it, or higher than a third of it) or
// run into the other shows its icon alone. Under the pointer an "Add" pill (an icon and the word)
// shows at the picture's centre, clear of the badges; where it would not be, its icon alone.
struct Measures {
    qreal border = 1;           // the card's border line
    qreal nameLineHeight = 19;  // one line of the name
    // The price's width and line height written at `pixelSize` of the price font.
    std::function<qreal(qreal pixelSize)> priceWidth;
    std::function<qreal(qreal pixelSize)> priceHeight;
    // A price of the shop's usual length ("888.88" and the currency) at the largest size.
    qreal typicalPriceWidth = 0;
    // The badges in full (icon and text) and as their icon alone; none when the product has none.
    std::optional<QSizeF> weighedBadge, weighedIcon;
    std::optional<QSizeF> optionsBadge, optionsIcon;
    qreal addTextWidth = 0;  // the pill's word
};

struct Badge {
    QRectF box;
    bool iconOnly = false;
};

struct Layout {
    QRectF picture;
    QRectF name;  // the name's lines from its top
    int nameLines = 2;
    qreal nameLastLineWidth = 0;  // narrower than `name` where the small plus square ends the line
    QRectF price;                 // the price's line; the price is written at its start side
    qreal pricePixelSize = 15;
    QRectF plus;  // the plus square
    bool priceOnOwnLine = false;
    std::optional<Badge> weighed, options;
    QRectF addPill;  // the hover pill
    bool addPillIconOnly = false;
};

inline constexpr qreal kPad = 12;
inline constexpr qreal kPlusSquare = 28;
inline constexpr qreal kSmallPlusSquare = 22;  // beside the name
inline constexpr qreal kPricePixelSize = 15;
inline constexpr qreal kSmallestPricePixelSize = 11;
inline constexpr qreal kPictureShare = 0.55;
// The least share of the card the picture keeps while the name has two lines.
inline constexpr qreal kLeastPictureShare = 0.3;
inline constexpr qreal kBadgeInset = 8;
inline constexpr qreal kMostOfPictureForABadge = 0.45;
inline constexpr qreal kPictureHeightPerBadge = 3;
inline constexpr qreal kAddPillHeight = 32;
inline constexpr qreal kAddPillIcon = 16;
// The pill's room beside its word: the padding at its ends, the icon and the gap after it.
inline constexpr qreal kAddPillLead = 14;
inline constexpr qreal kAddPillGap = 6;

Layout layoutCard(const QRectF& card, const Measures& measures, bool rightToLeft);

}  // namespace kv::product_card
