/*
 * Paints the cards of the order history's list from the model's roles and works out their size.
 * paint() fits the card into its cell, places the sync mark at the start and the chevron and
 * amounts at the end, and gives the middle whatever width is left. Boxes are computed left to
 * right and mirrored one by one for right to left. Pieces keeps pixmaps, badge sizes and laid-out
 * texts between paints, and its follow() has to run before anything is asked of it. cardHeight()
 * uses the same measures as paint(), so the two have to change together.
 */
#include "features/orders/presentation/widgets/order_card_delegate.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/i18n/app_translations.h"
#include "core/ui/badge.h"
#include "core/ui/color_roles.h"
#include "core/ui/grid_view.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "features/orders/presentation/logic/order_history_view.h"
#include "features/orders/presentation/models/order_history_list_model.h"
#include "features/records/order.h"

namespace kv {

namespace rl = ui::roles;

// An empty or unknown method falls through to the last mark, so a caller gets an icon and a colour
// for any text.
OrderMark paymentMark(const QString& method) {
    const QString m = method.toLower();
    if (m == QLatin1String("card")) return {"credit_card", rl::highlight};
    if (m == QLatin1String("credit")) return {"account_balance_wallet", rl::violet};
    return {"payments", rl::successStrong};
}

// Any status but Order::kSynced counts as not yet sent, so a new status value would show the
// upload cloud until it gets a case here.
OrderMark syncMark(int status) {
    return status == Order::kSynced ? OrderMark{"cloud_done", rl::successStrong}
                                    : OrderMark{"cloud_upload", rl::cart::cheque};
}

namespace {

// The card's measures: padding, the gaps between its parts and within its lines.
constexpr qreal kPadX = 14;
constexpr qreal kPadY = 10;
constexpr qreal kGap = 12;
// Also the least content height in cardHeight(), which therefore never gives less than 36 + 2 * 10
// = 56.
constexpr qreal kMark = 36;
constexpr qreal kChevron = 20;
constexpr qreal kLineGap = 3;
constexpr qreal kSmallIcon = 13;
// The hover's glide from the plain ground to the hovered one, in steps.
constexpr int kHoverSteps = 8;

struct CardFonts {
    QFont number, small, total;

    explicit CardFonts(const QFont& base)
        : number(ui::sizedFont(base, 14, QFont::Bold)),
          small(ui::sizedFont(base, 12)),
          total(ui::sizedFont(base, 15, QFont::Bold)) {}
};

// Rounded up, so a font height of 16.4 counts as 17 and the lines added together do not fall short
// of their text.
qreal lineHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(font).height());
}

// Measuring and painting a badge both take their style from here, so the letter spacing counted in
// the width is the one drawn.
ui::Badge::Style badgeStyle(QRgb colour) {
    ui::Badge::Style style;
    style.color = ui::color(colour);
    style.letterSpacing = 0.4;
    return style;
}

// A null `icon` means a badge without one: no room is added for it, and an empty name is passed on
// when it is painted.
struct CardBadge {
    QString text;
    QRgb colour;
    const char* icon;
};

// The switch has no default, so a compiler can warn of a Tone left without a case; the return
// after it covers a value outside the enumerators.
QRgb badgeColour(OrderBadge::Tone tone) {
    switch (tone) {
        case OrderBadge::Tone::ticket:
            return rl::cart::ticket;
        case OrderBadge::Tone::refund:
            return rl::cart::refund;
        case OrderBadge::Tone::edit:
            return rl::highlight;
    }
    return rl::highlight;
}

// The first line's badges: the payment method, then those of the order's state (orderBadges).
std::vector<CardBadge> badgesOf(const QModelIndex& index) {
    const QString method = index.data(OrderHistoryListModel::PaymentMethodRole).toString();
    const OrderMark pay = paymentMark(method);
    std::vector<CardBadge> badges{{paymentMethodText(method), pay.colour, pay.icon}};
    // The other badges need the order itself, read from the model's row and not from a role. With
    // a model of another class, such as a proxy in between, the cast gives null and the card shows
    // the payment badge alone.
    const auto* model = qobject_cast<const OrderHistoryListModel*>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->rowCount()) return badges;
    for (const OrderBadge& badge : orderBadges(model->row(index.row()).order))
        badges.push_back({badge.text, badgeColour(badge.tone), badge.icon});
    return badges;
}

// A badge's size as the kit's badge widget takes it: its text and padding, and its icon's room.
QSizeF badgeSize(const CardBadge& badge, const QFont& base) {
    // measure() is given the text only, so the icon's room is added by hand. Both sides are
    // rounded up, 61.2 to 62, so the pixmap made in this size is not smaller than the badge.
    const QSizeF size = ui::Badge::measure(badge.text, badgeStyle(badge.colour), base);
    const qreal icon = badge.icon ? badgeStyle(badge.colour).pixelSize + 6 : 0;
    return {std::ceil(size.width() + icon), std::ceil(size.height())};
}

// The three lines' heights: the number with its badges, the time, the lines' names.
struct Lines {
    qreal first, second, third;

    // The badges' height comes from one sample text and not from the order's own badges, so the
    // lines are equally high on each card in the same type.
    explicit Lines(const CardFonts& fonts, const QFont& base)
        : first(std::max(
              lineHeight(fonts.number),
              std::ceil(
                  ui::Badge::measure(QStringLiteral("CASH"), badgeStyle(rl::highlight), base).height()))),
          second(std::max(kSmallIcon, lineHeight(fonts.small))),
          third(lineHeight(fonts.small)) {}

    qreal height() const { return first + kLineGap + second + kLineGap + third; }
};

}  // namespace

// The tallest of the middle, the end column and the mark decides. With lines of 20, 16 and 16 the
// middle takes 20 + 3 + 16 + 3 + 16 = 58, more than an end column of 20 + 2 + 16 = 38, so the card
// is 58 + 2 * 10 = 78 high.
int OrderCardDelegate::cardHeight(const QFont& base) {
    const CardFonts fonts(base);
    const qreal end = lineHeight(fonts.total) + 2 + lineHeight(fonts.small);
    const qreal content = std::max({Lines(fonts, base).height(), end, kMark});
    return static_cast<int>(std::ceil(content + 2 * kPadY));
}

QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // In a GridView the hint is the view's tile size, which paint() uses as well; the font counts
    // only in other views.
    if (const auto* grid = ui::GridView::of(option.widget)) return grid->tileSize();
    return {600, cardHeight(option.font)};
}

// What every card paints alike, painted once at the screen's pixel ratio: the grounds and borders
// (by size, state and hover), the sync marks, the badges and the icons; and the cards' texts, laid
// out once each (a repaint of the list, as it gives way to the detail panel or scrolls, lays out no
// text it laid out before). Everything goes when the type or the pixel ratio changes.
class OrderCardDelegate::Pieces {
public:
    // Fills fonts_ and lines_, which fonts() and lines() dereference unchecked. dpr_ starts at 0,
    // which is no real pixel ratio, so the first call gets past the early return.
    void follow(const QFont& base, qreal dpr) {
        if (base == base_ && dpr == dpr_) return;
        base_ = base;
        dpr_ = dpr;
        fonts_.emplace(base);
        lines_.emplace(*fonts_, base);
        images_.clear();
        grounds_.clear();
        texts_.clear();
        badges_.clear();
    }

    const CardFonts& fonts() const { return *fonts_; }
    const Lines& lines() const { return *lines_; }

    QSizeF badgeSize(const CardBadge& badge) {
        // The icon's presence is in the key because it widens the badge; badges that differ only
        // in colour share an entry.
        const QString key = badge.text + QChar(badge.icon ? 1 : 0);
        auto it = badges_.find(key);
        // The kv:: is needed: inside the class the plain name finds this method and not the free
        // function.
        if (it == badges_.end()) it = badges_.emplace(key, kv::badgeSize(badge, base_)).first;
        return it->second;
    }

    // `text` in `font` at the start (left) or end (right) of `box`, centred across its height, in the
    // text's own direction.
    void text(QPainter& p, const QRectF& box, bool atRight, const QString& text, const QFont& font) {
        // The reference points into texts_ and holds until a later laidOut() empties the map, so
        // no other text may be laid out before this one is drawn.
        const QStaticText& laid = laidOut(text, font);
        const QSizeF size = laid.size();
        p.setFont(font);
        // A text 16 high in a box 20 high starts 2 below its top. Nothing is cut here: a text
        // wider than its box runs over the opposite edge.
        p.drawStaticText(QPointF(atRight ? box.right() - size.width() : box.left(),
                                 box.top() + (box.height() - size.height()) / 2),
                         laid);
    }

    // The layout made for measuring stays in texts_, so drawing the same text in the same font
    // afterwards finds it ready.
    qreal width(const QString& text, const QFont& font) {
        return std::ceil(laidOut(text, font).size().width());
    }

    // The image `key` of `size`, painted by `draw` the first time.
    void image(QPainter& p, const QPointF& at, const QString& key, const QSizeF& size,
               const std::function<void(QPainter&)>& draw) {
        // `draw` runs only for a key not yet held, so the key has to name everything that changes
        // the picture.
        auto it = images_.find(key);
        if (it == images_.end()) {
            // The map is emptied as a whole, and before the new entry goes in, so that entry
            // survives. It can hold 129 images before this happens.
            if (images_.size() > kMostImages) images_.clear();
            it = images_.emplace(key, painted(size, draw)).first;
        }
        p.drawPixmap(QPointF(std::round(at.x()), std::round(at.y())), it->second);
    }

    // A card's ground and border: kept for the cards' size of the moment only (the list's width
    // changes at every frame while the detail panel slides), by state and hover step.
    void ground(QPainter& p, const QRectF& card, bool selected, int hover) {
        if (card.size() != groundSize_) {
            grounds_.clear();
            groundSize_ = card.size();
        }
        // A selected card looks the same at any hover, so one key serves it; -1 stays clear of the
        // hover steps, which count up from 0.
        const int state = selected ? -1 : hover;
        auto it = grounds_.find(state);
        if (it == grounds_.end()) {
            it = grounds_
                     .emplace(state,
                              painted(card.size(),
                                      [&](QPainter& into) {
                                          // Step 4 of 8 mixes at 0.5. Without the cast the
                                          // division would be done in whole numbers and give 0 for
                                          // each step below 8.
                                          const QColor ground =
                                              selected
                                                  ? ui::color(rl::highlightPale)
                                                  : ui::mixColors(ui::color(rl::surface),
                                                                  ui::color(rl::surfaceMuted),
                                                                  hover / static_cast<qreal>(kHoverSteps));
                                          into.setPen(QPen(ui::color(selected ? rl::highlight : rl::outline),
                                                           selected ? 1.5 : 1));
                                          into.setBrush(ground);
                                          // A pen is centred on its outline, so 1.5 reaches 0.75
                                          // outwards; the inset of 1 keeps the border from being
                                          // cut at the pixmap's edge.
                                          into.drawRoundedRect(
                                              QRectF(QPointF(0, 0), card.size()).adjusted(1, 1, -1, -1),
                                              kRadius, kRadius);
                                      }))
                     .first;
        }
        p.drawPixmap(card.topLeft(), it->second);
    }

private:
    static constexpr std::size_t kMostImages = 128;
    static constexpr std::size_t kMostTexts = 2048;

    QPixmap painted(const QSizeF& size, const std::function<void(QPainter&)>& draw) const {
        // The pixmap is sized in device pixels and then told its ratio, so `draw` works in logical
        // units: a 36 by 36 mark at ratio 1.5 has 54 by 54 pixels.
        QPixmap made((size * dpr_).toSize());
        made.setDevicePixelRatio(dpr_);
        // A new QPixmap has undefined contents; the transparent fill also keeps the corners
        // outside a rounded shape clear.
        made.fill(Qt::transparent);
        QPainter into(&made);
        into.setRenderHint(QPainter::Antialiasing);
        draw(into);
        return made;
    }

    const QStaticText& laidOut(const QString& text, const QFont& font) {
        // Size and weight are added as two characters. The family is not in the key, since
        // follow() empties the map when the base font changes.
        QString key = text;
        key += QChar(font.pixelSize());
        key += QChar(font.weight());
        auto it = texts_.find(key);
        if (it != texts_.end()) return it->second;
        if (texts_.size() > kMostTexts) texts_.clear();
        QStaticText laid(text);
        // By default QStaticText guesses whether a text is markup; a customer's name containing
        // tags has to appear as written.
        laid.setTextFormat(Qt::PlainText);
        QTextOption option;
        option.setTextDirection(ui::directionOf(text));
        laid.setTextOption(option);
        // Also sets the font that size() measures with, which width() needs as it has no painter.
        laid.prepare(QTransform(), font);
        return texts_.emplace(std::move(key), std::move(laid)).first->second;
    }

    QFont base_;
    qreal dpr_ = 0;
    std::optional<CardFonts> fonts_;
    std::optional<Lines> lines_;
    std::unordered_map<QString, QSizeF> badges_;
    std::unordered_map<QString, QPixmap> images_;
    std::unordered_map<int, QPixmap> grounds_;
    QSizeF groundSize_;
    std::unordered_map<QString, QStaticText> texts_;
};

OrderCardDelegate::OrderCardDelegate(QObject* parent)
    : QStyledItemDelegate(parent), pieces_(std::make_unique<Pieces>()) {}

// Defined here because unique_ptr can destroy Pieces only where the class is complete; the header
// merely declares it.
OrderCardDelegate::~OrderCardDelegate() = default;

void OrderCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    using Model = OrderHistoryListModel;
    const auto* grid = ui::GridView::of(option.widget);
    const QSize tile = grid ? grid->tileSize() : option.rect.size();
    // Centres the tile in its cell: a cell 620 wide with a tile of 600 leaves 10 on either side.
    const QRectF card(option.rect.left() + (option.rect.width() - tile.width()) / 2,
                      option.rect.top() + (option.rect.height() - tile.height()) / 2, tile.width(),
                      tile.height());
    const bool rtl = option.direction == Qt::RightToLeft;
    const QString direction = rtl ? QStringLiteral("r") : QStringLiteral("l");
    // The parts are placed left to right and turned round right to left.
    const auto placed = [&](QRectF box) {
        // In a card from 0 to 600, a box from 14 to 50 moves to 550 to 586, as far from the right
        // edge as it was from the left.
        if (rtl) box.moveLeft(card.left() + card.right() - box.right());
        return box;
    };
    const QFont& base = option.font;
    Pieces& pieces = *pieces_;
    pieces.follow(base, painter->device()->devicePixelRatioF());
    const CardFonts& fonts = pieces.fonts();
    const bool selected = index.data(Model::SelectedRole).toBool();
    // Rounding to whole steps keeps the ground pixmaps few: a progress of 0.3 gives 2.4, hence
    // step 2.
    const int hover = grid ? static_cast<int>(std::round(grid->hoverProgress(index) * kHoverSteps)) : 0;

    QPainter& p = *painter;
    p.save();
    pieces.ground(p, card, selected, hover);

    const QRectF content = card.adjusted(kPadX, kPadY, -kPadX, -kPadY);

    // The sync mark.
    const int status = index.data(Model::StatusRole).toInt();
    const OrderMark sync = syncMark(status);
    // The icon alone is enough for the key, as syncMark() pairs each icon with one colour and the
    // direction is not used in the drawing.
    pieces.image(
        p, placed(QRectF(content.left(), content.top(), kMark, kMark)).topLeft(),
        QStringLiteral("mark %1").arg(QLatin1String(sync.icon)), QSizeF(kMark, kMark), [&](QPainter& into) {
            into.setPen(Qt::NoPen);
            into.setBrush(ui::color(sync.colour).lighter(185));
            into.drawEllipse(QRectF(0, 0, kMark, kMark));
            ui::icon::paint(into, sync.icon, QRectF(9, 9, kMark - 18, kMark - 18), ui::color(sync.colour));
        });

    // The chevron and the total with the number of lines, at the end.
    const QRectF chevron(content.right() - kChevron, content.center().y() - kChevron / 2, kChevron, kChevron);
    const char* chevronIcon = selected ? "chevron_left" : "chevron_right";
    pieces.image(p, placed(chevron).topLeft(),
                 QStringLiteral("chevron %1 %2").arg(QLatin1String(chevronIcon), direction), chevron.size(),
                 [&](QPainter& into) {
                     ui::icon::paint(into, chevronIcon, QRectF(QPointF(0, 0), chevron.size()),
                                     ui::color(rl::onSurfaceFaint), option.direction);
                 });
    const QString total = historyMoney(index.data(Model::TotalRole).toDouble());
    const QString count = itemCountText(index.data(Model::LineCountRole).toInt());
    const qreal endWidth = std::max(pieces.width(total, fonts.total), pieces.width(count, fonts.small));
    const qreal endLeft = chevron.left() - kGap - endWidth;
    // Each text gets half the height around a gap of 2: a content height of 58 gives two boxes of
    // 28.
    const qreal half = (content.height() - 2) / 2;
    // Both at their right, in either direction (as the amounts' column of the cards has always read).
    p.setPen(ui::color(rl::onSurface));
    pieces.text(p, placed(QRectF(endLeft, content.top(), endWidth, half)), true, total, fonts.total);
    p.setPen(ui::color(rl::onSurfaceMuted));
    pieces.text(p, placed(QRectF(endLeft, content.top() + half + 2, endWidth, half)), true, count,
                fonts.small);

    // The middle: number and badges, time and customer, the lines' names; cut at its end.
    const Lines& lines = pieces.lines();
    const qreal left = content.left() + kMark + kGap;
    // In a card from 0 to 600 with an end column 80 wide, endLeft is 566 - 12 - 80 = 474 and left
    // is 14 + 36 + 12 = 62, so room is 474 - 12 - 62 = 400. A very narrow card gives 0 and not a
    // negative width.
    const qreal room = std::max<qreal>(0, endLeft - kGap - left);
    // A piece of a line `width` wide at x.
    const auto piece = [&](qreal x, qreal top, qreal height, qreal width) {
        return placed(QRectF(x, top, width, height));
    };
    // Keeps long numbers and badges off the amounts. The clip lasts until restore(), so the parts
    // outside the middle have to be drawn before it.
    p.setClipRect(placed(QRectF(left, content.top(), room, content.height())));

    qreal y = content.top();
    // x grows from left to right in both directions; only piece() turns the boxes round.
    qreal x = left;
    const QString number = index.data(Model::NumberRole).toString();
    const qreal numberWidth = pieces.width(number, fonts.number);
    p.setPen(ui::color(rl::onSurface));
    pieces.text(p, piece(x, y, lines.first, numberWidth), rtl, number, fonts.number);
    x += numberWidth + 8;
    for (const CardBadge& badge : badgesOf(index)) {
        const QSizeF size = pieces.badgeSize(badge);
        const QRectF box =
            piece(x, y + std::round((lines.first - size.height()) / 2), size.height(), size.width());
        pieces.image(p, box.topLeft(),
                     QStringLiteral("badge %1 %2 %3 %4")
                         .arg(badge.text)
                         .arg(badge.colour)
                         .arg(QLatin1String(badge.icon ? badge.icon : ""), direction),
                     size, [&](QPainter& into) {
                         ui::Badge::paint(into, QRectF(QPointF(0, 0), size), badge.text,
                                          badgeStyle(badge.colour), base, option.direction,
                                          badge.icon ? badge.icon : std::string_view());
                     });
        x += size.width() + 8;
    }

    y += lines.first + kLineGap;
    x = left;
    // This and smallText draw at x and move it on by their own width plus 4, so the order of the
    // calls is the order on the line.
    const auto smallIcon = [&](const char* name) {
        pieces.image(p, piece(x, y + (lines.second - kSmallIcon) / 2, kSmallIcon, kSmallIcon).topLeft(),
                     QStringLiteral("icon %1").arg(QLatin1String(name)), QSizeF(kSmallIcon, kSmallIcon),
                     [&](QPainter& into) {
                         ui::icon::paint(into, name, QRectF(0, 0, kSmallIcon, kSmallIcon),
                                         ui::color(rl::onSurfaceFaint));
                     });
        x += kSmallIcon + 4;
    };
    const auto smallText = [&](const QString& text) {
        const qreal width = pieces.width(text, fonts.small);
        pieces.text(p, piece(x, y, lines.second, width), rtl, text, fonts.small);
        x += width + 4;
    };
    p.setPen(ui::color(rl::onSurfaceMuted));
    smallIcon("schedule");
    smallText(historyDateText(index.data(Model::CreatedAtRole).toDateTime()));
    // An invalid value leaves out the icon together with the name.
    if (const QVariant customer = index.data(Model::CustomerNameRole); customer.isValid()) {
        x += 8 + 4;
        smallIcon("person");
        // A long name gives way with an ellipsis within the card's middle.
        const QString name = customer.toString();
        const qreal leftRoom = std::max<qreal>(0, left + room - x);
        smallText(pieces.width(name, fonts.small) <= leftRoom
                      ? name
                      : QFontMetricsF(fonts.small).elidedText(name, Qt::ElideRight, leftRoom));
    }

    y += lines.second + kLineGap;
    p.setPen(ui::color(rl::onSurfaceBody));
    const QString names = index.data(Model::LinesTextRole).toString();
    // Cut with an ellipsis only when it does not fit (the cut is laid out for the width it is cut to).
    const QString shown = pieces.width(names, fonts.small) <= room
                              ? names
                              : QFontMetricsF(fonts.small).elidedText(names, Qt::ElideRight, room);
    // This box takes the whole room and not the text's width, so `rtl` decides at which edge a
    // short text sits.
    pieces.text(p, placed(QRectF(left, y, room, lines.third)), rtl, shown, fonts.small);
    p.restore();
}

}  // namespace kv
