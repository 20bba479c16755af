#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace kv::ui {

// One line of text at an exact, possibly fractional pixel size, for drawings scaled from one measure
// (the logos). Qt's font engine rounds pixel sizes to whole pixels, so 14.44 would paint as 14 and
// the drawing would drift from its measures; this lays the text out at a large whole size and scales
// it down when painting. Hinting is off, so the shapes scale smoothly.
class FractionalText {
public:
    // `font` gives family and weight; `letterSpacing` is in pixels, added after every character.
    FractionalText(QFont font, QString text, qreal pixelSize, qreal letterSpacing = 0);

    // The advance width, letter spacing included, and the font's ascent and descent, in pixels.
    qreal width() const { return width_; }
    qreal ascent() const { return ascent_; }
    qreal descent() const { return descent_; }

    // Draws the text left to right with its baseline starting at `origin`, in the painter's pen.
    void draw(QPainter& painter, QPointF origin) const;

private:
    QFont font_;
    QString text_;
    qreal scale_;
    qreal width_ = 0, ascent_ = 0, descent_ = 0;
};

}  // namespace kv::ui
