/*
 * Paints a rounded surface inside a widget that also holds its shadow. The constructor reserves
 * the shadow room as contents margins and cardRect takes off the same amount, so laid-out children
 * and the painted ground share their edges.
 */
#include "core/ui/card.h"

#include <QPainter>

#include "core/ui/painting.h"
#include "core/ui/theme.h"

namespace kv::ui {

Card::Card(const Style& style, QWidget* parent) : QWidget(parent), style_(style) {
    const int m = style.shadowRoom;
    setContentsMargins(m, m, m, m);
}

QRectF Card::cardRect() const {
    const int m = style_.shadowRoom;
    return QRectF(rect()).adjusted(m, m, -m, -m);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = cardRect();
    if (style_.shadow.isValid())
        paintSoftShadow(p, box, style_.radius, style_.shadow, style_.shadowBlur,
                        QPointF(0, style_.shadowOffsetY));
    p.setPen(style_.border.isValid() ? QPen(style_.border, 1) : Qt::NoPen);
    p.setBrush(style_.ground.isValid() ? style_.ground : currentScheme().surface);
    // A 1-pixel pen straddles its path, so the half-pixel inset keeps the border inside the card.
    p.drawRoundedRect(style_.border.isValid() ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box, style_.radius,
                      style_.radius);
}

}  // namespace kv::ui
