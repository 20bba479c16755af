/*
 * Paints a rounded rectangle whose horizontal gradient spans the widget's current width.
 */
#include "core/ui/gradient_band.h"

#include <QLinearGradient>
#include <QPainter>

namespace kv::ui {

GradientBand::GradientBand(roles::BandGradient gradient, qreal radius, QWidget* parent)
    : QWidget(parent), gradient_(gradient), radius_(radius) {}

void GradientBand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Widget coordinates run from the left in either reading direction, so the colours do not
    // swap.
    QLinearGradient shade(0, 0, width(), 0);
    shade.setColorAt(0, QColor::fromRgba(gradient_.from));
    shade.setColorAt(1, QColor::fromRgba(gradient_.to));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

}  // namespace kv::ui
