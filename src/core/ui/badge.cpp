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

QFont Badge::textFont() const {
    return sizedFont(font(), style_.pixelSize, QFont::Bold,
                     letterSpacingFor(shownText(), style_.letterSpacing));
}

QSize Badge::sizeHint() const {
    const QFontMetricsF m(textFont());
    const qreal icon = icon_.empty() ? 0 : style_.pixelSize + 6;
    return {static_cast<int>(std::ceil(m.horizontalAdvance(shownText()) + icon + 2 * style_.paddingX)),
            static_cast<int>(std::ceil(m.height() + 2 * style_.paddingY))};
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withOpacity(style_.color, style_.borderOpacity), 1));
    p.setBrush(withOpacity(style_.color, style_.groundOpacity));
    p.drawRoundedRect(box, std::min(style_.radius, box.height() / 2),
                      std::min(style_.radius, box.height() / 2));
    const QColor ink =
        withOpacity(style_.textColor.isValid() ? style_.textColor : style_.color, style_.textOpacity);
    const QFont f = textFont();
    const QString shown = shownText();
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(shown);
    const qreal iconSize = icon_.empty() ? 0 : style_.pixelSize + 2;
    const qreal gap = icon_.empty() ? 0 : 4;
    const IconTextRow row = iconLeadingRow((width() - iconSize - gap - textWidth) / 2, iconSize, gap,
                                           textWidth, rightToLeft(this));
    if (!icon_.empty())
        icon::paint(p, icon_, QRectF(row.iconX, (height() - iconSize) / 2, iconSize, iconSize), ink,
                    layoutDirection());
    p.setPen(ink);
    p.setFont(f);
    drawTextLine(p, QRectF(row.textX, 0, textWidth + 1, height()),
                 Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute,
                 QFontMetricsF(f).elidedText(shown, Qt::ElideRight, width() - 2 * style_.paddingX + 1));
}

}  // namespace kv::ui
