#include "core/ui/kv_logo.h"

#include "core/ui/fractional_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace kv {
namespace {

// How far the dots reach from the centre, in sizes: ring radius 0.46 plus dot radius 0.065.
constexpr qreal kReach = 0.46 + 0.065;

}  // namespace

KvLogo::KvLogo(qreal size, const QColor& color, QWidget* parent)
    : QWidget(parent), size_(size), color_(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KvLogo::setLogoSize(qreal size) {
    if (size == size_) return;
    size_ = size;
    updateGeometry();
    update();
}

void KvLogo::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

QSize KvLogo::sizeHint() const {
    const int side = static_cast<int>(std::ceil(2 * kReach * size_));
    return QSize(side, side);
}

void KvLogo::paint(QPainter& painter) const {
    const qreal w = size_;
    const qreal r = 0.46 * w;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());  // the canvas's centre is the widget's centre

    // The ring: from 40 degrees below the rightward direction, 280 degrees clockwise on screen (Qt
    // counts angles anticlockwise, hence the signs), leaving an 80-degree opening on the right. Its
    // stroke, 0.085 w wide with round ends, is filled as an outline: Qt's pen thins curved strokes
    // by several percent away from the axes.
    const qreal half = 0.085 * w / 2;
    const QRectF outer(-r - half, -r - half, 2 * (r + half), 2 * (r + half));
    const QRectF inner(-r + half, -r + half, 2 * (r - half), 2 * (r - half));
    auto capAt = [&](qreal degrees) {
        const qreal a = qDegreesToRadians(degrees);
        return QRectF(r * std::cos(a) - half, -r * std::sin(a) - half, 2 * half, 2 * half);
    };
    QPainterPath ring;
    ring.arcMoveTo(outer, -40);
    ring.arcTo(outer, -40, -280);
    ring.arcTo(capAt(40), 40, -180);  // round end at the top of the opening
    ring.arcTo(inner, 40, 280);
    ring.arcTo(capAt(-40), 140, -180);  // round end at the bottom of the opening
    ring.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawPath(ring);

    // Dots at the bottom, the left and the top of the circle.
    const qreal dot = 0.065 * w;
    for (const QPointF& at : {QPointF(0, r), QPointF(-r, 0), QPointF(0, -r)})
        painter.drawEllipse(at, dot, dot);

    // The initials, the centre of their line box on the centre of the canvas.
    QFont font = this->font();
    font.setWeight(QFont::Black);
    const ui::FractionalText initials(font, QStringLiteral("KV"), 0.3 * w, -0.5);
    const qreal height = initials.ascent() + initials.descent();
    painter.setPen(color_);
    initials.draw(painter, QPointF(-initials.width() / 2, -height / 2 + initials.ascent()));
    painter.restore();
}

void KvLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter);
}

}  // namespace kv
