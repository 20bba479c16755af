/*
 * Draws a pill-shaped toggle whose look blends with two animated values: pointer enter and leave
 * steer one, press and release the other, and painting reads both. The checked state itself is
 * kept by QAbstractButton. sizeHint and paintEvent each spell out the icon's 18 pixels and its gap
 * of 6, so a change to one must be made in the other.
 */
#include "core/ui/chip.h"

#include <QPainter>

#include <cmath>

#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"

namespace kv::ui {

Chip::Chip(const QString& text, std::string_view iconName, QWidget* parent)
    : QAbstractButton(parent),
      icon_(iconName),
      hover_(new Glide(this, 120)),
      press_(new Glide(this, 150, 0, easeOutCurve())) {
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(tokens::height::medium);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
}

QSize Chip::sizeHint() const {
    // Measured in the font that paintEvent uses: a text 50 wide with an icon asks for 50 + 24 + 32
    // = 106 pixels.
    const qreal w = QFontMetricsF(tokens::font(font(), tokens::type::bodyStrong)).horizontalAdvance(text()) +
                    (icon_.empty() ? 0 : 18 + 6) + 2 * 16;
    return {static_cast<int>(std::ceil(w)), tokens::height::medium};
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = currentScheme();
    const qreal scale = 1.0 - 0.05 * press_->value();
    // Moves the origin to the centre before scaling, so the chip shrinks evenly on all sides:
    // fully pressed, 100 pixels are drawn as 95.
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale, scale);
    p.translate(-width() / 2.0, -height() / 2.0);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor ground =
        isChecked() ? s.primary : mixColors(s.surfaceContainer, s.surfaceVariant, hover_->value());
    const QColor ink = isChecked() ? s.onPrimary : s.onSurface;
    p.setPen(isChecked() ? Qt::NoPen : QPen(s.outlineVariant, 1));
    p.setBrush(ground);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QFont f = tokens::font(font(), tokens::type::bodyStrong);
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text());
    const qreal iconSize = icon_.empty() ? 0 : 18;
    const qreal gap = icon_.empty() ? 0 : 6;
    // The spare width is split evenly: 106 pixels with a text of 50 and an icon start at (106 - 18
    // - 6 - 50) / 2 = 16.
    const IconTextRow row = iconLeadingRow((width() - iconSize - gap - textWidth) / 2, iconSize, gap,
                                           textWidth, rightToLeft(this));
    if (!icon_.empty())
        icon::paint(p, icon_, QRectF(row.iconX, (height() - iconSize) / 2, iconSize, iconSize), ink,
                    layoutDirection());
    p.setPen(ink);
    p.setFont(f);
    // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout; the row was
    // already given the direction.
    drawTextLine(p, QRectF(row.textX, 0, textWidth + 1, height()),
                 Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, text());
}

void Chip::enterEvent(QEnterEvent* event) {
    hover_->setTarget(1);
    QAbstractButton::enterEvent(event);
}

void Chip::leaveEvent(QEvent* event) {
    hover_->setTarget(0);
    QAbstractButton::leaveEvent(event);
}

}  // namespace kv::ui
