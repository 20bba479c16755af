#include "core/ui/surface.h"

#include <QAbstractScrollArea>
#include <QPainter>

namespace kv::ui {

Surface::Surface(const QColor& ground, const QColor& border, qreal radius, QWidget* parent)
    : QWidget(parent), ground_(ground), border_(border), radius_(radius) {}

void Surface::setColors(const QColor& ground, const QColor& border) {
    ground_ = ground;
    border_ = border;
    update();
}

void Surface::setBorderWidth(qreal width) {
    borderWidth_ = width;
    update();
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool bordered = border_.alpha() > 0 && borderWidth_ > 0;
    p.setPen(bordered ? QPen(border_, borderWidth_) : Qt::NoPen);
    p.setBrush(ground_);
    const qreal inset = bordered ? borderWidth_ / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.drawRoundedRect(box, radius_, radius_);
}

void setTextBoxLook(QAbstractScrollArea* box, const QColor& ground, const QColor& ink, const QColor& border,
                    qreal radius) {
    box->setStyleSheet(
        QStringLiteral("QAbstractScrollArea { background: %1; color: %2; border: 1px solid %3; "
                       "border-radius: %4px; }")
            .arg(ground.name(QColor::HexArgb), ink.name(QColor::HexArgb), border.name(QColor::HexArgb))
            .arg(radius));
}

void setInk(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

}  // namespace kv::ui
