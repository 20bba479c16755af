/*
 * Paints rounded grounds under widgets and labels, and offers helpers that colour existing
 * widgets. Surface and PillLabel draw their own ground in paintEvent, and their setters store a
 * value and ask for a repaint without touching the layout. The free functions work through the
 * widget's palette or its style sheet instead, and a style sheet set here replaces the one the
 * widget had.
 */
#include "core/ui/surface.h"

#include <QAbstractScrollArea>
#include <QPainter>

#include <algorithm>

#include "core/ui/color_roles.h"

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

void Surface::setBorderEdges(Qt::Edges edges) {
    edges_ = edges;
    update();
}

void Surface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With an edge left out, the box is filled square and the radius is not used. The edges are
    // physical sides, so they do not swap right to left.
    if (edges_ != (Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge)) {
        p.fillRect(rect(), ground_);
        // Edges are filled as whole pixels, at least one: a width of 0.4 draws 1 and a width of
        // 1.5 draws 2.
        const int w = qMax(1, qRound(borderWidth_));
        if (edges_ & Qt::LeftEdge) p.fillRect(QRect(0, 0, w, height()), border_);
        if (edges_ & Qt::RightEdge) p.fillRect(QRect(width() - w, 0, w, height()), border_);
        if (edges_ & Qt::TopEdge) p.fillRect(QRect(0, 0, width(), w), border_);
        if (edges_ & Qt::BottomEdge) p.fillRect(QRect(0, height() - w, width(), w), border_);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The width is tested as well as the alpha because Qt draws a pen of width 0 as a one-pixel
    // line, not as nothing.
    const bool bordered = border_.alpha() > 0 && borderWidth_ > 0;
    p.setPen(bordered ? QPen(border_, borderWidth_) : Qt::NoPen);
    p.setBrush(ground_);
    const qreal inset = bordered ? borderWidth_ / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.drawRoundedRect(box, radius_, radius_);
}

PillLabel::PillLabel(const QColor& ground, const QColor& ink, qreal radius, QWidget* parent)
    : PlainLabel(parent), ground_(ground), radius_(radius) {
    setInk(this, ink);
}

void PillLabel::setGround(const QColor& ground) {
    ground_ = ground;
    update();
}

void PillLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ground_);
        // The radius is held to half the shorter side, so a large value gives a full pill: 999 on
        // a label 40 by 20 becomes 10.
        const qreal r = std::min(radius_, std::min(width(), height()) / 2.0);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
    // The block above ends the first painter before the label opens its own, since a widget can
    // have one active painter at a time. The text then lands on top of the ground.
    PlainLabel::paintEvent(event);
}

void setTextBoxLook(QAbstractScrollArea* box, const QColor& ground, const QColor& ink, const QColor& border,
                    qreal radius, const QMargins& padding) {
    // The first arg call fills %1 to %3 together, and each later one fills the lowest marker left,
    // so the calls must keep this order. Padding follows the style sheet's order of top, right,
    // bottom, left, which is not the order QMargins is built in.
    box->setStyleSheet(
        QStringLiteral("QAbstractScrollArea { background: %1; color: %2; border: 1px solid %3; "
                       "border-radius: %4px; padding: %5px %6px %7px %8px; }")
            .arg(ground.name(QColor::HexArgb), ink.name(QColor::HexArgb), border.name(QColor::HexArgb))
            .arg(radius)
            .arg(padding.top())
            .arg(padding.right())
            .arg(padding.bottom())
            .arg(padding.left()));
}

void darkTooltips(QWidget* widget) {
    widget->setStyleSheet(QStringLiteral("QToolTip { color: white; background-color: %1; border: none; "
                                         "border-radius: 6px; padding: 4px 8px; font-size: 12px; }")
                              .arg(color(roles::inverseSurface).name()));
}

void setGround(QWidget* widget, const QColor& ground) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ground);
    widget->setPalette(palette);
    // Without this flag Qt would not paint the Window colour behind a plain child widget.
    widget->setAutoFillBackground(true);
}

void setInk(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // Labels draw with WindowText and input fields with Text, so both roles are set and the helper
    // works for either.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

}  // namespace kv::ui
