#include "features/catalog/presentation/widgets/product_card_delegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

#include "core/i18n/app_translations.h"
#include "core/ui/badge.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/grid_view.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/models/product_page_model.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

constexpr qreal kPad = 12;
constexpr qreal kNameLineHeight = 19;
// A card lower than this shows its name on one line, leaving the picture some room.
constexpr qreal kTwoNameLinesFrom = 170;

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

// At most `maxLines` lines of `text` from the start side of `box`, the last one elided when the
// text goes on; each line in the text's own direction.
void drawNameLines(QPainter& p, const QRectF& box, const QString& text, const QFont& font, int maxLines,
                   bool rightToLeft) {
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(ui::directionOf(text));
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QString> lines;
    while (static_cast<int>(lines.size()) < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        QString piece = text.mid(line.textStart(), line.textLength());
        if (static_cast<int>(lines.size()) == maxLines - 1 &&
            line.textStart() + line.textLength() < text.size())
            piece = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
        lines.push_back(piece.trimmed());
    }
    layout.endLayout();
    const int flags = Qt::AlignVCenter | Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    qreal y = box.top();
    for (const QString& line : lines) {
        ui::drawTextLine(p, QRectF(box.left(), y, box.width(), metrics.height()), flags, line);
        y += metrics.height();
    }
}

}  // namespace

ProductCardDelegate::ProductCardDelegate(ui::ProductPictures* pictures, QWidget* view)
    : QStyledItemDelegate(view), pictures_(pictures) {
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    connect(pictures_, &ui::ProductPictures::changed, this, [itemView] {
        if (itemView) itemView->viewport()->update();
    });
}

QSize ProductCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    if (const auto* grid = ui::GridView::of(option.widget)) return grid->tileSize();
    return {195, 250};
}

void ProductCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto* grid = ui::GridView::of(option.widget);
    const qreal h = grid ? ui::easeOutCurve().valueForProgress(grid->hoverProgress(index)) : 0;
    const QSize tile = grid ? grid->tileSize() : option.rect.size();
    const QRectF card(option.rect.left() + (option.rect.width() - tile.width()) / 2.0,
                      option.rect.top() + (option.rect.height() - tile.height()) / 2.0, tile.width(),
                      tile.height());
    const bool rtl = option.direction == Qt::RightToLeft;
    const QFont base = option.font;
    const ui::ColorScheme& scheme = ui::currentScheme();
    const QColor accent = scheme.primary;

    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Shadow, ground and border.
    ui::paintSoftShadow(p, card, kRadius, QColor(0, 0, 0, static_cast<int>(18 + 22 * h)), 8 + 12 * h,
                        {0, 2 + 4 * h});
    const qreal borderWidth = 1.0 + 0.5 * h;
    const qreal inset = borderWidth / 2;
    p.setPen(QPen(ui::mixColors(QColor(n::n200), ui::withOpacity(accent, 0.4), h), borderWidth));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);

    // The picture, its top corners rounded.
    // The picture takes its share of the card, and never the room of the name and the price.
    const int nameLines = card.height() < kTwoNameLinesFrom ? 1 : 2;
    const qreal lowerRoom = 10 + nameLines * kNameLineHeight + 6 + 28 + kPad;
    const QRectF pictureBox(
        card.left() + borderWidth, card.top() + borderWidth, card.width() - 2 * borderWidth,
        std::round(std::min(card.height() * kPictureShare, card.height() - lowerRoom)) - borderWidth);
    QPainterPath clip;
    clip.addRoundedRect(pictureBox.adjusted(0, 0, 0, kRadius), kRadius - borderWidth, kRadius - borderWidth);
    QPainterPath bottomCut;
    bottomCut.addRect(pictureBox);
    p.save();
    p.setClipPath(clip.intersected(bottomCut));
    const QVariant image = index.data(ProductPageModel::ImageRole);
    pictures_->paint(p, pictureBox.toAlignedRect(),
                     image.isValid() ? std::optional<QString>(image.toString()) : std::nullopt, "image",
                     QColor(n::n100));
    if (h > 0) {
        // The hover layer and its "Add" pill.
        p.fillRect(pictureBox, ui::withOpacity(accent, 0.12 * h));
        const QFont pillFont = ui::sizedFont(base, 13, QFont::DemiBold);
        const QString add = kv::tr("label_add");
        const qreal textWidth = QFontMetricsF(pillFont).horizontalAdvance(add);
        const QSizeF pill(16 + 16 + 6 + textWidth + 14, 32);
        const QRectF pillBox(pictureBox.center().x() - pill.width() / 2,
                             pictureBox.center().y() - pill.height() / 2, pill.width(), pill.height());
        p.setOpacity(h);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(pillBox, 16, 16);
        const ui::IconTextRow row = ui::iconLeadingRow(pillBox.left() + 14, 16, 6, textWidth, rtl);
        ui::icon::paint(p, "add", QRectF(row.iconX, pillBox.center().y() - 8, 16, 16), Qt::white);
        p.setPen(Qt::white);
        p.setFont(pillFont);
        ui::drawTextLine(p, QRectF(row.textX, pillBox.top(), textWidth + 1, pillBox.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, add);
        p.setOpacity(1);
    }
    p.restore();

    // Badges over the picture: the weight one at the top right, the options one at the top left.
    if (index.data(ProductPageModel::WeighedRole).toBool()) {
        const QString text = kv::tr("weight_unit_badge");
        const auto style = badgeStyle(ui::roles::catalog::weighed);
        const QSizeF size = ui::Badge::measure(text, style, base) + QSizeF(style.pixelSize + 2 + 4, 0);
        ui::Badge::paint(p,
                         QRectF(card.right() - 8 - size.width(), card.top() + 8, size.width(), size.height()),
                         text, style, base, option.direction, "scale");
    }
    if (index.data(ProductPageModel::HasVariantsRole).toBool()) {
        const QString text = kv::tr("product_options_badge");
        const auto style = badgeStyle(ui::roles::catalog::options);
        const QSizeF size = ui::Badge::measure(text, style, base);
        ui::Badge::paint(p, QRectF(card.left() + 8, card.top() + 8, size.width(), size.height()), text, style,
                         base, option.direction);
    }

    // The name, then the price and the plus square.
    const QRectF lower(card.left() + kPad, pictureBox.bottom() + 10, card.width() - 2 * kPad,
                       card.bottom() - pictureBox.bottom() - 10 - kPad);
    const QFont nameFont = ui::sizedFont(base, 14, QFont::DemiBold);
    p.setPen(QColor(n::n800));
    p.setFont(nameFont);
    drawNameLines(p, lower, index.data(ProductPageModel::NameRole).toString(), nameFont, nameLines, rtl);

    const qreal square = 28;
    const QRectF plus(rtl ? lower.left() : lower.right() - square, lower.bottom() - square, square, square);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::mixColors(ui::withOpacity(accent, 0.1), accent, h));
    p.drawRoundedRect(plus, 8, 8);
    ui::icon::paint(p, "add", plus.adjusted(5, 5, -5, -5), ui::mixColors(accent, QColor(Qt::white), h));

    const QFont priceFont = ui::sizedFont(base, 15, QFont::Bold);
    const QRectF priceBox(rtl ? plus.right() + 6 : lower.left(), plus.top(), lower.width() - square - 6,
                          square);
    p.setPen(QColor(n::n900));
    p.setFont(priceFont);
    const QString price = QFontMetricsF(priceFont).elidedText(
        index.data(ProductPageModel::PriceTextRole).toString(), Qt::ElideRight, priceBox.width());
    ui::drawTextLine(p, priceBox,
                     Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), price);
    p.restore();
}

}  // namespace kv
