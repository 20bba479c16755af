/*
 * Draws a round avatar, either as a widget of its own or straight into another painter. The
 * constructor sizes the widget for the circle and its glow, and paintEvent() works the circle's
 * box back out of that size. Both routes end in the static paint(), which takes everything as
 * arguments and restores the painter's state.
 */
#include "core/ui/avatar.h"

#include <QLinearGradient>
#include <QPainter>

#include "core/ui/painting.h"

namespace kv::ui {

Avatar::Avatar(int diameter, const QString& initials, const Style& style, QWidget* parent)
    : QWidget(parent), initials_(initials), style_(style) {
    setObjectName(QStringLiteral("avatar"));
    // Room for the glow around the circle.
    const int room = style.glow.isValid() ? diameter / 4 : 0;
    // With a glow, a diameter of 40 keeps 10 a side, so the widget is 60 wide and paintEvent()
    // gets 60 / 1.5 = 40 back. The two factors must change together.
    setFixedSize(diameter + 2 * room, diameter + 2 * room);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Avatar::paint(QPainter& p, const QRectF& box, const QString& initials, const Style& style,
                   const QFont& base) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (style.glow.isValid())
        paintSoftShadow(p, box, box.width() / 2, style.glow, box.width() / 4, QPointF(0, 4));
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, style.from);
    gradient.setColorAt(1, style.to);
    p.setPen(style.rim.isValid() ? QPen(style.rim, 2) : Qt::NoPen);
    p.setBrush(gradient);
    // The rim's pen is 2 wide and centred on the outline; inset by 1, its outer edge stays inside
    // the box.
    p.drawEllipse(style.rim.isValid() ? box.adjusted(1, 1, -1, -1) : box);
    p.setPen(Qt::white);
    p.setFont(sizedFont(base, box.height() * style.textScale, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, initials);
    p.restore();
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The circle fills the widget less the room kept for the glow (a quarter of the diameter a side).
    const qreal d = style_.glow.isValid() ? width() / 1.5 : width();
    paint(p, QRectF((width() - d) / 2, (height() - d) / 2, d, d), initials_, style_, font());
}

}  // namespace kv::ui
