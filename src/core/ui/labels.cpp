#include "core/ui/labels.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::ui {

StartLabel::StartLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    align();
}

void StartLabel::setInk(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void StartLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) align();
    QLabel::changeEvent(event);
}

void StartLabel::align() {
    const Qt::Alignment current = alignment();
    if (current & Qt::AlignHCenter) return;
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(Qt::AlignAbsolute | side | (current & Qt::AlignVertical_Mask));
}

StartLabel* textLabel(const QString& text, qreal pixelSize, QFont::Weight weight, const QColor& color,
                      QWidget* parent) {
    auto* l = new StartLabel(text, parent);
    l->setFont(sizedFont(l->font(), pixelSize, weight));
    l->setInk(color);
    return l;
}

QLabel* iconLabel(std::string_view icon, int size, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedSize(size, size);
    l->setPixmap(icon::pixmap(icon, size, color, l->devicePixelRatioF()));
    return l;
}

IconTile::IconTile(int size, qreal radius, QWidget* parent) : QLabel(parent), radius_(radius) {
    setFixedSize(size, size);
    setAlignment(Qt::AlignCenter);
}

void IconTile::set(std::string_view icon, int iconSize, const QColor& ink, const QColor& ground) {
    ground_ = ground;
    setPixmap(icon::pixmap(icon, iconSize, ink, devicePixelRatioF(), layoutDirection()));
    update();
}

void IconTile::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ground_);
        p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    }
    QLabel::paintEvent(event);
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

}  // namespace kv::ui
