/*
 * Paints one product card of the grid from the model's roles. paint first measures the texts in
 * the fonts they will be drawn with, hands the measures to product_card::layoutCard, and then
 * draws into the boxes it returns, from the shadow up to the price. The eased hover progress `h`
 * runs through shadow, border, hover layer and plus square, so they change together. A change to a
 * font, a padding or an icon size therefore has to be made in the measuring and the drawing alike.
 */
#include "features/catalog/presentation/widgets/product_card_delegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/i18n/app_translations.h"
#include "core/ui/badge.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/grid_view.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/logic/card_layout.h"
#include "features/catalog/presentation/models/product_page_model.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

// A price of the shop's usual length written like `price` ("12.50 DH" gives "888.88 DH").
QString typicalPrice(QString price) {
    // A run of digits, dots and commas counts as one amount, so "1,250.00 DH" also becomes "888.88
    // DH" and the currency text stays as written.
    static const QRegularExpression amount(QStringLiteral("[0-9][0-9.,]*"));
    return price.replace(amount, QStringLiteral("888.88"));
}

// Both badges share this style, and it is used for measuring as well as painting, so a new padding
// or text size here also moves the card's layout.
ui::Badge::Style badgeStyle(QRgb color) {
    ui::Badge::Style style{.color = QColor::fromRgba(color)};
    style.groundOpacity = 0.92;
    style.borderOpacity = 0;
    style.textOpacity = 1;
    style.textColor = Qt::white;
    style.pixelSize = 11;
    style.capitals = false;
    style.letterSpacing = 0;
    style.radius = 8;
    style.paddingX = 8;
    style.paddingY = 3;
    return style;
}

// A badge showing its icon alone: a round one, as high as the badge with its text.
ui::Badge::Style iconBadgeStyle(ui::Badge::Style style) {
    // paddingY is left alone, so the height still matches that of a badge with text.
    style.paddingX = 4;
    style.radius = 12;
    return style;
}

QSizeF iconBadgeSize(const ui::Badge::Style& style, const QFont& base) {
    // Any short text gives the badge's height. The icon is 11 + 2 = 13, so the width is at least
    // 13 + 2 * 4 = 21 and never less than the height.
    const QSizeF text = ui::Badge::measure(QStringLiteral("x"), style, base);
    const qreal icon = style.pixelSize + 2;
    return {std::max(text.height(), icon + 2 * iconBadgeStyle(style).paddingX), text.height()};
}

// At most `maxLines` lines of `text` from the start side of `box`, the last of them `lastLineWidth`
// wide and elided when the text goes on; each line in the text's own direction.
void drawNameLines(QPainter& p, const QRectF& box, qreal lastLineWidth, const QString& text,
                   const QFont& font, int maxLines, bool rightToLeft) {
    // `font` serves for measuring only; the drawing uses the painter's own font and pen, which the
    // caller has to set beforehand.
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(ui::directionOf(text));
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<QString, qreal>> lines;
    while (static_cast<int>(lines.size()) < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // Only the line that reaches maxLines gets the narrower width; with two lines allowed, a
        // name that fits on one uses the full box.
        const bool last = static_cast<int>(lines.size()) == maxLines - 1;
        const qreal width = last ? lastLineWidth : box.width();
        // The line has no text range until its width is set, so textStart and textLength may be
        // read only after this.
        line.setLineWidth(width);
        QString piece = text.mid(line.textStart(), line.textLength());
        // The elision starts from all the remaining text and not from the wrapped piece, so the
        // last line is filled up to its width before the ellipsis.
        if (last && line.textStart() + line.textLength() < text.size())
            piece = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        lines.emplace_back(piece.trimmed(), width);
    }
    layout.endLayout();
    // The side follows the card's direction and not the text's, so a Latin name on a right-to-left
    // card still sits at the right. AlignAbsolute keeps that side from being mirrored.
    const int flags = Qt::AlignVCenter | Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    qreal y = box.top();
    for (const auto& [line, width] : lines) {
        ui::drawTextLine(p,
                         QRectF(rightToLeft ? box.right() - width : box.left(), y, width, metrics.height()),
                         flags, line);
        y += metrics.height();
    }
}

}  // namespace

ProductCardDelegate::ProductCardDelegate(ui::ProductPictures* pictures, QWidget* view)
    : QStyledItemDelegate(view), pictures_(pictures) {
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    // The signal's handler does not know which card a picture belongs to, so the whole viewport is
    // repainted. With the delegate as context, the connection ends when the delegate goes.
    connect(pictures_, &ui::ProductPictures::changed, this, [itemView] {
        if (itemView) itemView->viewport()->update();
    });
}

QSize ProductCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The tile size is the grid's to decide; the fixed size serves a view that is not inside a
    // GridView.
    if (const auto* grid = ui::GridView::of(option.widget)) return grid->tileSize();
    return {195, 250};
}

void ProductCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto* grid = ui::GridView::of(option.widget);
    // 0 means at rest and 1 fully hovered. Without a grid there is no hover and the card stays at
    // rest.
    const qreal h = grid ? ui::easeOutCurve().valueForProgress(grid->hoverProgress(index)) : 0;
    const QSize tile = grid ? grid->tileSize() : option.rect.size();
    // The card is centred in its cell: a 195 wide tile in a 215 wide cell starts 10 from the
    // cell's left edge. Without a grid the tile is the cell itself and nothing shifts.
    const QRectF card(option.rect.left() + (option.rect.width() - tile.width()) / 2.0,
                      option.rect.top() + (option.rect.height() - tile.height()) / 2.0, tile.width(),
                      tile.height());
    const bool rtl = option.direction == Qt::RightToLeft;
    const QFont base = option.font;
    const ui::ColorScheme& scheme = ui::currentScheme();
    const QColor accent = scheme.primary;

    QPainter& p = *painter;
    // The view uses the same painter for the other items, so this save is paired with the restore
    // at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Shadow, ground and border.
    ui::paintSoftShadow(p, card, kRadius, QColor(0, 0, 0, static_cast<int>(18 + 22 * h)), 8 + 12 * h,
                        {0, 2 + 4 * h});
    const qreal borderWidth = 1.0 + 0.5 * h;
    // A pen is centred on its path, so moving the path in by half the width keeps the border's
    // outer edge on the card: 0.5 for a border of 1, 0.75 for the hovered 1.5.
    const qreal inset = borderWidth / 2;
    p.setPen(QPen(ui::mixColors(QColor(n::n200), ui::withOpacity(accent, 0.4), h), borderWidth));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);

    // Where the parts go, from what the texts measure.
    const QFont nameFont = ui::sizedFont(base, 14, QFont::DemiBold);
    const QFont pillFont = ui::sizedFont(base, 13, QFont::DemiBold);
    const QString add = kv::tr("label_add");
    const QString price = index.data(ProductPageModel::PriceTextRole).toString();
    const auto priceFont = [&base](qreal size) { return ui::sizedFont(base, size, QFont::Bold); };
    // The callables hold references to `base`, `price` and `priceFont`, so the measures must not
    // outlive this call. Widths are functions of the pixel size because the layout picks the
    // price's size.
    product_card::Measures measures{
        .border = borderWidth,
        .nameLineHeight = std::ceil(QFontMetricsF(nameFont).height()),
        .priceWidth = [&](qreal size) { return QFontMetricsF(priceFont(size)).horizontalAdvance(price) + 1; },
        .priceHeight = [&](qreal size) { return QFontMetricsF(priceFont(size)).height(); },
        .typicalPriceWidth =
            QFontMetricsF(priceFont(product_card::kPricePixelSize)).horizontalAdvance(typicalPrice(price)),
        .addTextWidth = QFontMetricsF(pillFont).horizontalAdvance(add),
    };
    const QString weighedText = kv::tr("weight_unit_badge");
    const auto weighedStyle = badgeStyle(ui::roles::catalog::weighed);
    // The badge measures are filled in only for a product that has the badge; otherwise they keep
    // their defaults.
    if (index.data(ProductPageModel::WeighedRole).toBool()) {
        // Badge::measure is given the text alone, so room for the icon is added here: 11 + 2 for
        // the glyph and 4 more, 17 in all.
        measures.weighedBadge =
            ui::Badge::measure(weighedText, weighedStyle, base) + QSizeF(weighedStyle.pixelSize + 2 + 4, 0);
        measures.weighedIcon = iconBadgeSize(weighedStyle, base);
    }
    const QString optionsText = kv::tr("product_options_badge");
    const auto optionsStyle = badgeStyle(ui::roles::catalog::options);
    if (index.data(ProductPageModel::HasVariantsRole).toBool()) {
        measures.optionsBadge = ui::Badge::measure(optionsText, optionsStyle, base);
        measures.optionsIcon = iconBadgeSize(optionsStyle, base);
    }
    const product_card::Layout layout = product_card::layoutCard(card, measures, rtl);

    // The picture, its top corners rounded.
    const QRectF pictureBox = layout.picture;
    QPainterPath clip;
    // The rounded shape reaches kRadius below the picture, so its lower corners fall outside it.
    // Intersecting with the picture's own box then leaves round corners at the top and square ones
    // at the bottom.
    clip.addRoundedRect(pictureBox.adjusted(0, 0, 0, kRadius), kRadius - borderWidth, kRadius - borderWidth);
    QPainterPath bottomCut;
    bottomCut.addRect(pictureBox);
    // This inner save confines the clip to the picture and its hover layer; the badges and texts
    // are drawn after it is lifted.
    p.save();
    p.setClipPath(clip.intersected(bottomCut));
    const QVariant image = index.data(ProductPageModel::ImageRole);
    pictures_->paint(p, pictureBox.toAlignedRect(),
                     image.isValid() ? std::optional<QString>(image.toString()) : std::nullopt, "image",
                     QColor(n::n100));
    if (h > 0) {
        // The hover layer and its "Add" pill.
        p.fillRect(pictureBox, ui::withOpacity(accent, 0.12 * h));
        const QRectF pillBox = layout.addPill;
        // The layer above carries h in its own colour, so the opacity is set after it. At h = 0.5
        // it is drawn at 0.06; with this opacity applied as well it would drop to 0.03.
        p.setOpacity(h);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(pillBox, pillBox.height() / 2, pillBox.height() / 2);
        const qreal icon = product_card::kAddPillIcon;
        if (layout.addPillIconOnly) {
            ui::icon::paint(p, "add",
                            QRectF(pillBox.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                            Qt::white);
        } else {
            const qreal textWidth = measures.addTextWidth;
            // The row already gives absolute positions for either direction, so the text below is
            // aligned left with AlignAbsolute and is not mirrored again.
            const ui::IconTextRow row = ui::iconLeadingRow(pillBox.left() + product_card::kAddPillLead, icon,
                                                           product_card::kAddPillGap, textWidth, rtl);
            ui::icon::paint(p, "add", QRectF(row.iconX, pillBox.center().y() - icon / 2, icon, icon),
                            Qt::white);
            p.setPen(Qt::white);
            p.setFont(pillFont);
            ui::drawTextLine(p, QRectF(row.textX, pillBox.top(), textWidth + 1, pillBox.height()),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, add);
        }
        p.setOpacity(1);
    }
    p.restore();

    // Badges over the picture: the weight one at the top right, the options one at the top left, each
    // its icon alone when its text would cover the picture.
    if (layout.weighed)
        ui::Badge::paint(p, layout.weighed->box, layout.weighed->iconOnly ? QString() : weighedText,
                         layout.weighed->iconOnly ? iconBadgeStyle(weighedStyle) : weighedStyle, base,
                         option.direction, "scale");
    // The options badge shows either its text or its icon, unlike the weight badge, whose icon
    // stays beside the text. That is why only the weight badge was measured with room for both.
    if (layout.options) {
        if (layout.options->iconOnly) {
            ui::Badge::paint(p, layout.options->box, {}, iconBadgeStyle(optionsStyle), base, option.direction,
                             "tune");
        } else {
            ui::Badge::paint(p, layout.options->box, optionsText, optionsStyle, base, option.direction);
        }
    }

    // The name, then the price and the plus square.
    p.setPen(QColor(n::n800));
    p.setFont(nameFont);
    drawNameLines(p, layout.name, layout.nameLastLineWidth, index.data(ProductPageModel::NameRole).toString(),
                  nameFont, layout.nameLines, rtl);

    const QRectF plus = layout.plus;
    p.setPen(Qt::NoPen);
    // Ground and glyph change in opposite directions: a pale accent square with an accent plus at
    // rest, a solid accent square with a white plus when hovered.
    p.setBrush(ui::mixColors(ui::withOpacity(accent, 0.1), accent, h));
    p.drawRoundedRect(plus, plus.width() * 0.28, plus.width() * 0.28);
    // The inset is rounded to whole pixels: a square 32 wide gives 5.76, so 6 on each side and a
    // plus of 20.
    const qreal iconInset = std::round(plus.width() * 0.18);
    ui::icon::paint(p, "add", plus.adjusted(iconInset, iconInset, -iconInset, -iconInset),
                    ui::mixColors(accent, QColor(Qt::white), h));

    // The price is written whole: the layout found it a line and a size it fits (elided only on a card
    // narrower than any window the terminal runs in gives).
    const QFont shownPriceFont = priceFont(layout.pricePixelSize);
    p.setPen(QColor(n::n900));
    p.setFont(shownPriceFont);
    // The fit is tested with the same priceWidth the layout was given, including its extra pixel,
    // so both judge the price by one number. TextDontClip keeps glyph edges that reach slightly
    // past the box.
    ui::drawTextLine(
        p, layout.price,
        Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextDontClip | (rtl ? Qt::AlignRight : Qt::AlignLeft),
        measures.priceWidth(layout.pricePixelSize) <= layout.price.width()
            ? price
            : QFontMetricsF(shownPriceFont).elidedText(price, Qt::ElideRight, layout.price.width()));
    p.restore();
}

}  // namespace kv
