/*
 * Measures and paints one line of text in a 1000-pixel font, using one scale factor to bring both
 * back to the requested size.
 */
#include "core/ui/fractional_text.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kv::ui {
namespace {

constexpr int kLayoutPixels = 1000;  // the whole size the text is laid out at

}  // namespace

FractionalText::FractionalText(QFont font, QString text, qreal pixelSize, qreal letterSpacing)
    : font_(std::move(font)), text_(std::move(text)), scale_(pixelSize / kLayoutPixels) {
    font_.setPixelSize(kLayoutPixels);
    // Painting shrinks the spacing too, so it is enlarged first: at 20 pixels the scale is 0.02,
    // and a spacing of 1 becomes 50.
    font_.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing / scale_);
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetricsF metrics(font_);
    width_ = metrics.horizontalAdvance(text_) * scale_;
    ascent_ = metrics.ascent() * scale_;
    descent_ = metrics.descent() * scale_;
}

void FractionalText::draw(QPainter& painter, QPointF origin) const {
    painter.save();
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(font_);
    // Moving before scaling keeps the origin in the caller's units.
    painter.translate(origin);
    painter.scale(scale_, scale_);
    painter.drawText(QPointF(0, 0), text_);
    painter.restore();
}

}  // namespace kv::ui
