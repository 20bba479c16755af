/*
 * Paints a staff card straight from the User behind a model row, with no widget per card. The grid
 * view supplies the tile size and a hover value, and that one value drives the growth, shadow and
 * border together. paint() first settles the card's rectangle and scale, then draws the ground,
 * then works down a column with a running `y`: avatar, name, badge and hint. Sizes are measured
 * before anything in the column is drawn, because its starting height depends on them.
 */
#include "features/auth/presentation/widgets/user_card_delegate.h"
#include "core/ui/color_roles.h"

#include <QPainter>

#include <algorithm>

#include "core/i18n/app_translations.h"
#include "core/ui/avatar.h"
#include "core/ui/badge.h"
#include "core/ui/grid_view.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "features/auth/presentation/widgets/role_appearance.h"
#include "features/auth/presentation/widgets/user_list_model.h"

namespace kv {
namespace {

const QColor kHintGrey = ui::color(ui::roles::signIn::hint);

}  // namespace

QSize UserCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The tile size comes from the grid, the same source paint() uses; the fixed size serves views
    // that are not a GridView.
    if (const auto* grid = ui::GridView::of(option.widget)) return grid->tileSize();
    return {200, 256};
}

void UserCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const auto* model = qobject_cast<const UserListModel*>(index.model());
    // The index must belong directly to a UserListModel: through a proxy model the cast fails and
    // the card stays blank. An invalid index has no model and ends here too.
    if (!model) return;
    const User& user = model->user(index.row());
    const RoleAppearance role = userCardRoleAppearance(user.role);
    const auto* grid = ui::GridView::of(option.widget);
    const qreal h = grid ? grid->hoverProgress(index) : 0;
    // The ease-out curve shapes only the growth; shadow and border follow `h` itself.
    const qreal scale = 1.0 + (kHoverScale - 1.0) * ui::easeOutCurve().valueForProgress(h);
    const QSize tile = grid ? grid->tileSize() : option.rect.size();
    // A cell larger than the tile leaves equal margins: a tile of 200 in a cell of 220 starts 10
    // from the left.
    const QRectF card(option.rect.left() + (option.rect.width() - tile.width()) / 2.0,
                      option.rect.top() + (option.rect.height() - tile.height()) / 2.0, tile.width(),
                      tile.height());
    const bool rtl = option.direction == Qt::RightToLeft;
    const QFont base = option.font;

    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the centre to the origin and back makes the card grow evenly around it. At 1.04 a
    // tile 200 wide becomes 208 and reaches 4 pixels past each side.
    p.translate(card.center());
    p.scale(scale, scale);
    p.translate(-card.center());

    // Shadow, ground and border: black and faint at rest, the role colour when hovered.
    if (h < 1)
        ui::paintSoftShadow(p, card, kRadius, QColor(0, 0, 0, static_cast<int>(0.3 * 255 * (1 - h))), 8,
                            {0, 4});
    // Between 0 and 1 both shadows are drawn, the black one fading out as the coloured one comes
    // in.
    if (h > 0) ui::paintSoftShadow(p, card, kRadius, ui::withOpacity(role.color, 0.25 * h), 20, {0, 8});
    const qreal borderWidth = 1.0 + 0.5 * h;
    // Half the border's width is taken off the rectangle and the radius, so the outer edge stays
    // on the card while the border thickens from 1 to 1.5. Fully hovered, the radius is 18 - 0.75
    // = 17.25.
    const qreal inset = borderWidth / 2;
    p.setPen(QPen(ui::mixColors(ui::whiteAt(0.07), ui::withOpacity(role.color, 0.5), h), borderWidth));
    p.setBrush(QColor::fromRgba(kGround));
    p.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);

    // The content, a column centred on the card as it is with a one-line name; a longer name takes its
    // second line below, so the avatars of a row stay level.
    const QRectF inner = card.adjusted(20, 20, -20, -20);
    const QFont nameFont = ui::sizedFont(base, 15, QFont::Bold);
    const QFont hintFont = ui::sizedFont(base, 12);
    const qreal oneLine = QFontMetricsF(nameFont).height();
    // An empty or short name still reserves a full line, so the badge does not move up.
    const qreal nameHeight = std::max(oneLine, ui::wrappedHeight(user.name, nameFont, inner.width(), 2));
    ui::Badge::Style badge{.color = role.color};
    badge.textColor = role.color.lighter(135);
    QSizeF badgeSize = ui::Badge::measure(role.label, badge, base);
    // A long role name (the French "ADMINISTRATEUR" on a narrow card) gives up its letter spacing and
    // some padding, and may take the card's margins, before it is ever cut.
    if (badgeSize.width() > inner.width()) {
        badge.letterSpacing = 0;
        badge.paddingX = 6;
        badgeSize = ui::Badge::measure(role.label, badge, base);
    }
    const qreal hintHeight = QFontMetricsF(hintFont).height();
    const qreal total = 72 + 14 + oneLine + 10 + badgeSize.height() + 14 + hintHeight;
    // With 216 of inner height and a column of 170 the content starts 23 down. A column taller
    // than the card starts at the top edge of `inner` instead of above it.
    qreal y = inner.top() + std::max(0.0, (inner.height() - total) / 2);
    const qreal cx = card.center().x();

    ui::Avatar::paint(
        p, QRectF(cx - 36, y, 72, 72), userInitials(user.name),
        {.from = role.gradientFrom, .to = role.gradientTo, .glow = ui::withOpacity(role.color, 0.45)}, base);
    y += 72 + 14;
    p.setPen(Qt::white);
    ui::drawWrappedCentred(p, QRectF(inner.left(), y, inner.width(), nameHeight), user.name, nameFont, 2);
    y += nameHeight + 10;
    // The badge may be wider than the content but stays 6 from each side of the card: at a width
    // of 200 the content has 160 and the badge up to 188.
    const qreal badgeWidth = std::min(card.width() - 12, badgeSize.width());
    ui::Badge::paint(p, QRectF(cx - badgeWidth / 2, y, badgeWidth, badgeSize.height()), role.label, badge,
                     base, option.direction);
    y += badgeSize.height() + 14;

    const QString hint = kv::tr("enter_pin");
    const QFontMetricsF hintMetrics(hintFont);
    const qreal icon = 13, gap = 6;
    // The hint gets what the icon and gap leave over, 141 of 160, and the row is centred by the
    // width actually used.
    const qreal hintWidth = std::min(inner.width() - icon - gap, hintMetrics.horizontalAdvance(hint));
    const ui::IconTextRow row =
        ui::iconLeadingRow(cx - (icon + gap + hintWidth) / 2, icon, gap, hintWidth, rtl);
    ui::icon::paint(p, "lock", QRectF(row.iconX, y + (hintHeight - icon) / 2, icon, icon), kHintGrey);
    p.setPen(kHintGrey);
    p.setFont(hintFont);
    // The spare pixel goes into both the rectangle and the elision width, so rounding does not
    // shorten a hint that fits.
    ui::drawTextLine(p, QRectF(row.textX, y, hintWidth + 1, hintHeight),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute,
                     hintMetrics.elidedText(hint, Qt::ElideRight, hintWidth + 1));
    p.restore();
}

}  // namespace kv
