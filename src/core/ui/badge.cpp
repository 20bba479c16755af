/*
 * Measures and paints a small text label with an optional leading icon. The static measure() and
 * paint() do the work from their arguments alone, and the widget passes them its own text, style
 * and font. Both go through shown() and badgeFont(), so the size is taken from the same capitals,
 * font and letter spacing that are drawn.
 */
#include "core/ui/badge.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"

namespace kv::ui {

Badge::Badge(const QString& text, const Style& style, QWidget* parent)
    : QWidget(parent), text_(text), style_(style) {
    setObjectName(QStringLiteral("badge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

// The width follows the text, so the layout is told as well as the painter; the accessible name is
// kept in step.
void Badge::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Badge::setIconName(std::string_view name) {
    icon_ = name;
    updateGeometry();
    update();
}

QString Badge::shownText() const {
    return style_.capitals ? text_.toUpper() : text_;
}

namespace {

QString shown(const QString& text, const Badge::Style& style) {
    return style.capitals ? text.toUpper() : text;
}

// Expects the text as shown, after capitals, since the letter spacing is chosen from the text
// itself.
QFont badgeFont(const QFont& base, const QString& text, const Badge::Style& style) {
    return sizedFont(base, style.pixelSize, QFont::Bold, letterSpacingFor(text, style.letterSpacing));
}

}  // namespace

QFont Badge::textFont() const {
    return badgeFont(font(), shownText(), style_);
}

QSizeF Badge::measure(const QString& text, const Style& style, const QFont& base) {
    const QString s = shown(text, style);
    const QFontMetricsF m(badgeFont(base, s, style));
    return {m.horizontalAdvance(s) + 2 * style.paddingX, m.height() + 2 * style.paddingY};
}

QSize Badge::sizeHint() const {
    const QSizeF size = measure(text_, style_, font());
    // Room for what paint() adds: an icon of pixelSize + 2 and a gap of 4. At pixel size 10 that
    // is 12 + 4 = 16.
    const qreal icon = icon_.empty() ? 0 : style_.pixelSize + 6;
    return {static_cast<int>(std::ceil(size.width() + icon)), static_cast<int>(std::ceil(size.height()))};
}

void Badge::paint(QPainter& p, const QRectF& area, const QString& text, const Style& style, const QFont& base,
                  Qt::LayoutDirection direction, std::string_view iconName) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the border, 1 wide and centred on the outline, stays within the area.
    const QRectF box = area.adjusted(0.5, 0.5, -0.5, -0.5);
    // No more than half the height: a larger radius ends as a pill.
    const qreal r = std::min(style.radius, box.height() / 2);
    p.setPen(QPen(withOpacity(style.color, style.borderOpacity), 1));
    p.setBrush(withOpacity(style.color, style.groundOpacity));
    p.drawRoundedRect(box, r, r);
    const QColor ink =
        withOpacity(style.textColor.isValid() ? style.textColor : style.color, style.textOpacity);
    const QString s = shown(text, style);
    const QFont f = badgeFont(base, s, style);
    const QFontMetricsF m(f);
    const qreal room = area.width() - 2 * style.paddingX;
    // The spare pixel keeps rounding from cutting a text that just fits.
    const QString fitted = m.elidedText(s, Qt::ElideRight, room + 1);
    const qreal textWidth = std::min(room, m.horizontalAdvance(fitted));
    const qreal iconSize = iconName.empty() ? 0 : style.pixelSize + 2;
    const qreal gap = iconName.empty() || fitted.isEmpty() ? 0 : 4;
    const IconTextRow row = iconLeadingRow(area.left() + (area.width() - iconSize - gap - textWidth) / 2,
                                           iconSize, gap, textWidth, direction == Qt::RightToLeft);
    if (!iconName.empty())
        icon::paint(p, iconName, QRectF(row.iconX, area.center().y() - iconSize / 2, iconSize, iconSize), ink,
                    direction);
    p.setPen(ink);
    p.setFont(f);
    // The row has already placed the text for the direction; without AlignAbsolute, a
    // right-to-left painter would turn the left alignment round.
    drawTextLine(p, QRectF(row.textX, area.top(), textWidth + 1, area.height()),
                 Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, fitted);
    p.restore();
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), text_, style_, font(), layoutDirection(), icon_);
}

}  // namespace kv::ui
