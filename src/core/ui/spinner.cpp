/*
 * Draws an arc that turns without end. One looping animation supplies the phase: each new value
 * asks for a repaint, and paintEvent reads the current value and hands it to paintRing, which
 * keeps no state and so can serve other painters too. Showing the widget starts the animation and
 * hiding it stops it, so a hidden spinner asks for no repaints.
 */
#include "core/ui/spinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::ui {

Spinner::Spinner(int diameter, QColor color, qreal strokeWidth, QWidget* parent)
    : QWidget(parent), diameter_(diameter), color_(std::move(color)), stroke_(strokeWidth) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1400);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Spinner::setColor(const QColor& color) {
    color_ = color;
    update();
}

void Spinner::paintRing(QPainter& painter, const QRectF& box, const QColor& color, qreal strokeWidth,
                        qreal phase) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the box shrinks by half the stroke to keep the ring
    // inside it.
    const qreal inset = strokeWidth / 2;
    // The arc turns twice per cycle while its length swells and shrinks.
    const qreal swell = std::sin(phase * std::numbers::pi);
    // Phase 0 gives a span of 40 and a start of 205; phase 1 gives the same span and a start of
    // -515, which is the same angle, so the loop shows no jump. Qt counts in sixteenths of a
    // degree, and a negative span runs clockwise.
    const qreal span = 40 + 230 * swell * swell;
    const qreal start = 90 - phase * 720 + (270 - span) / 2;
    painter.drawArc(box.adjusted(inset, inset, -inset, -inset), static_cast<int>(start * 16),
                    static_cast<int>(-span * 16));
    painter.restore();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    paintRing(painter, box, color_.isValid() ? color_ : palette().color(QPalette::Highlight), stroke_,
              spin_->currentValue().toDouble());
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spin_->start();
}

void Spinner::hideEvent(QHideEvent* event) {
    spin_->stop();
    QWidget::hideEvent(event);
}

}  // namespace kv::ui
