#include "features/orders/presentation/widgets/order_card_delegate.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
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

OrderMark paymentMark(const QString& method) {
    const QString m = method.toLower();
    if (m == QLatin1String("card")) return {"credit_card", rl::highlight};
    if (m == QLatin1String("credit")) return {"account_balance_wallet", rl::violet};
    return {"payments", rl::successStrong};
}

OrderMark syncMark(int status) {
    return status == Order::kSynced ? OrderMark{"cloud_done", rl::successStrong}
                                    : OrderMark{"cloud_upload", rl::cart::cheque};
}

namespace {

// The card's measures: padding, the gaps between its parts and within its lines.
constexpr qreal kPadX = 14;
constexpr qreal kPadY = 10;
constexpr qreal kGap = 12;
constexpr qreal kMark = 36;
constexpr qreal kChevron = 20;
constexpr qreal kLineGap = 3;
constexpr qreal kSmallIcon = 13;

struct CardFonts {
    QFont number, small, total;

    explicit CardFonts(const QFont& base)
        : number(ui::sizedFont(base, 14, QFont::Bold)),
          small(ui::sizedFont(base, 12)),
          total(ui::sizedFont(base, 15, QFont::Bold)) {}
};

qreal lineHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(font).height());
}

qreal textWidth(const QFont& font, const QString& text) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

ui::Badge::Style badgeStyle(QRgb colour) {
    ui::Badge::Style style;
    style.color = ui::color(colour);
    style.letterSpacing = 0.4;
    return style;
}

struct CardBadge {
    QString text;
    QRgb colour;
    const char* icon;
};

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
    std::vector<CardBadge> badges{{method.toUpper(), pay.colour, pay.icon}};
    const auto* model = qobject_cast<const OrderHistoryListModel*>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->rowCount()) return badges;
    for (const OrderBadge& badge : orderBadges(model->row(index.row()).order))
        badges.push_back({badge.text, badgeColour(badge.tone), badge.icon});
    return badges;
}

// A badge's size as the kit's badge widget takes it: its text and padding, and its icon's room.
QSizeF badgeSize(const CardBadge& badge, const QFont& base) {
    const QSizeF size = ui::Badge::measure(badge.text, badgeStyle(badge.colour), base);
    const qreal icon = badge.icon ? badgeStyle(badge.colour).pixelSize + 6 : 0;
    return {std::ceil(size.width() + icon), std::ceil(size.height())};
}

// The three lines' heights: the number with its badges, the time, the lines' names.
struct Lines {
    qreal first, second, third;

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

int OrderCardDelegate::cardHeight(const QFont& base) {
    const CardFonts fonts(base);
    const qreal end = lineHeight(fonts.total) + 2 + lineHeight(fonts.small);
    const qreal content = std::max({Lines(fonts, base).height(), end, kMark});
    return static_cast<int>(std::ceil(content + 2 * kPadY));
}

QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    if (const auto* grid = ui::GridView::of(option.widget)) return grid->tileSize();
    return {600, cardHeight(option.font)};
}

void OrderCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    using Model = OrderHistoryListModel;
    const auto* grid = ui::GridView::of(option.widget);
    const QSize tile = grid ? grid->tileSize() : option.rect.size();
    const QRectF card(option.rect.left() + (option.rect.width() - tile.width()) / 2.0,
                      option.rect.top() + (option.rect.height() - tile.height()) / 2.0, tile.width(),
                      tile.height());
    const bool rtl = option.direction == Qt::RightToLeft;
    // The parts are placed left to right and turned round right to left.
    const auto placed = [&](QRectF box) {
        if (rtl) box.moveLeft(card.left() + card.right() - box.right());
        return box;
    };
    const QFont& base = option.font;
    const CardFonts fonts(base);
    const bool selected = index.data(Model::SelectedRole).toBool();
    const qreal hover = grid ? grid->hoverProgress(index) : 0;

    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ground = selected
                              ? ui::color(rl::highlightPale)
                              : ui::mixColors(ui::color(rl::surface), ui::color(rl::surfaceMuted), hover);
    p.setPen(QPen(ui::color(selected ? rl::highlight : rl::outline), selected ? 1.5 : 1));
    p.setBrush(ground);
    p.drawRoundedRect(card.adjusted(1, 1, -1, -1), kRadius, kRadius);

    const QRectF content = card.adjusted(kPadX, kPadY, -kPadX, -kPadY);

    // The sync mark.
    const OrderMark sync = syncMark(index.data(Model::StatusRole).toInt());
    const QRectF mark = placed(QRectF(content.left(), content.top(), kMark, kMark));
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color(sync.colour).lighter(185));
    p.drawEllipse(mark);
    ui::icon::paint(p, sync.icon, mark.adjusted(9, 9, -9, -9), ui::color(sync.colour), option.direction);

    // The chevron and the total with the number of lines, at the end.
    const QRectF chevron(content.right() - kChevron, content.center().y() - kChevron / 2, kChevron, kChevron);
    ui::icon::paint(p, selected ? "chevron_left" : "chevron_right", placed(chevron),
                    ui::color(rl::onSurfaceFaint), option.direction);
    const int lineCount = index.data(Model::LineCountRole).toInt();
    const QString total = historyMoney(index.data(Model::TotalRole).toDouble());
    const QString count = itemCountText(lineCount);
    const qreal endWidth = std::max(textWidth(fonts.total, total), textWidth(fonts.small, count));
    const qreal endLeft = chevron.left() - kGap - endWidth;
    const qreal half = (content.height() - 2) / 2;
    const int endSide = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    p.setFont(fonts.total);
    p.setPen(ui::color(rl::onSurface));
    ui::drawTextLine(p, placed(QRectF(endLeft, content.top(), endWidth, half)), endSide, total);
    p.setFont(fonts.small);
    p.setPen(ui::color(rl::onSurfaceMuted));
    ui::drawTextLine(p, placed(QRectF(endLeft, content.top() + half + 2, endWidth, half)), endSide, count);

    // The middle: number and badges, time and customer, the lines' names.
    const Lines lines(fonts, base);
    const qreal left = content.left() + kMark + kGap;
    const qreal room = std::max<qreal>(0, endLeft - kGap - left);
    const qreal right = left + room;
    const int start = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    // A piece of a line `width` wide at x, as much of it as the middle has room for.
    const auto piece = [&](qreal x, qreal top, qreal height, qreal width) {
        return placed(QRectF(x, top, std::max<qreal>(0, std::min(width, right - x)), height));
    };
    p.save();
    p.setClipRect(placed(QRectF(left, content.top(), room, content.height())));

    qreal y = content.top();
    qreal x = left;
    const QString number = index.data(Model::NumberRole).toString();
    const qreal numberWidth = textWidth(fonts.number, number);
    p.setFont(fonts.number);
    p.setPen(ui::color(rl::onSurface));
    ui::drawTextLine(p, piece(x, y, lines.first, numberWidth + 1), start, number);
    x += numberWidth + 8;
    for (const CardBadge& badge : badgesOf(index)) {
        const QSizeF size = badgeSize(badge, base);
        const QRectF box = piece(x, y + (lines.first - size.height()) / 2, size.height(), size.width());
        if (box.width() > 0)
            ui::Badge::paint(p, box, badge.text, badgeStyle(badge.colour), base, option.direction,
                             badge.icon ? badge.icon : std::string_view());
        x += size.width() + 8;
    }

    y += lines.first + kLineGap;
    x = left;
    const QColor faint = ui::color(rl::onSurfaceFaint);
    const auto smallIcon = [&](const char* name) {
        ui::icon::paint(p, name, piece(x, y + (lines.second - kSmallIcon) / 2, kSmallIcon, kSmallIcon),
                        faint);
        x += kSmallIcon + 4;
    };
    const auto smallText = [&](const QString& text) {
        const qreal width = textWidth(fonts.small, text);
        ui::drawTextLine(p, piece(x, y, lines.second, width + 1), start, text);
        x += width + 4;
    };
    p.setFont(fonts.small);
    p.setPen(ui::color(rl::onSurfaceMuted));
    smallIcon("schedule");
    smallText(QLocale::c().toString(index.data(Model::CreatedAtRole).toDateTime(),
                                    QStringLiteral("MMM d, yyyy  HH:mm")));
    if (const QVariant customer = index.data(Model::CustomerNameRole); customer.isValid()) {
        x += 8 + 4;
        smallIcon("person");
        smallText(customer.toString());
    }

    y += lines.second + kLineGap;
    p.setPen(ui::color(rl::onSurfaceBody));
    const QString names = QFontMetricsF(fonts.small)
                              .elidedText(index.data(Model::LinesTextRole).toString(), Qt::ElideRight, room);
    ui::drawTextLine(p, placed(QRectF(left, y, room, lines.third)), start, names);
    p.restore();
    p.restore();
}

}  // namespace kv
