#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

namespace kv::ui {

// Painting pieces that the shared widgets and the feature screens have in common.

// A Gaussian blur of the image's coverage (its alpha channel), in two passes (rows, then columns);
// pixels beyond the edges count as empty. Gives the blurred coverage, 0 to 1 per pixel, row by row.
std::vector<float> blurredCoverage(const QImage& image, qreal sigma);

// Draws the soft shadow of a rounded rectangle as the toolkit's design describes shadows: the shape
// moved by `offset` and blurred with `blurRadius` (a Gaussian of sigma 0.57735 b + 0.5), in `color`.
// Blurred shapes are cached, so repainting the same shadow costs a single image draw.
void paintSoftShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color,
                     qreal blurRadius, QPointF offset = {});

// The ease-out and ease-in-out curves of the toolkit's design (cubic Béziers).
QEasingCurve easeOutCurve();
QEasingCurve easeInOutCurve();

// Where an icon and the text it leads go in a row that starts at `left`: the icon comes first, on the
// left, or on the right in a right-to-left layout, `gap` away from the text.
struct IconTextRow {
    qreal iconX;
    qreal textX;
};
IconTextRow iconLeadingRow(qreal left, qreal iconSize, qreal gap, qreal textWidth, bool rightToLeft);

}  // namespace kv::ui
