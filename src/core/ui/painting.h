#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace kv::ui {

// Painting pieces that the shared widgets and the feature screens have in common.

// A Gaussian blur of the image's coverage (its alpha channel), or close to one for a wide blur (three
// box blurs along the rows, then along the columns), reaching no further than three sigmas; pixels
// beyond the edges count as empty. Gives the blurred coverage, 0 to 1 per pixel, row by row.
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

// --- Colours ---

// `color` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, qreal opacity);
// White at `opacity`: inks, grounds and hairlines on dark surfaces.
inline QColor whiteAt(qreal opacity) {
    return withOpacity(QColor(Qt::white), opacity);
}
// The colour part way from `a` to `b` (0 gives a, 1 gives b), alpha included.
QColor mixColors(const QColor& a, const QColor& b, qreal t);

// --- Text ---

// A font of `base`'s family at a pixel size and weight, with letter spacing in pixels.
QFont sizedFont(const QFont& base, qreal pixelSize, QFont::Weight weight = QFont::Normal,
                qreal letterSpacing = 0);
// Letter spacing that leaves joined scripts alone: `spacing` for a left-to-right text, none for a
// right-to-left one (spaced Arabic letters would come apart).
qreal letterSpacingFor(const QString& text, qreal spacing);
// The reading direction of a text, from its first letter with a direction.
Qt::LayoutDirection directionOf(const QString& text);
// Draws one line of text in its own reading direction whatever the widget's, so an English text keeps
// its full stop at its end under Arabic. Give Qt::AlignAbsolute with a side alignment.
void drawTextLine(QPainter& painter, const QRectF& rect, int flags, const QString& text);
// Draws `text` wrapped to at most `maxLines` centred lines, the last one elided when it does not fit;
// gives the height used. wrappedHeight() gives the same height without drawing.
qreal drawWrappedCentred(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                         int maxLines);
qreal wrappedHeight(const QString& text, const QFont& font, qreal width, int maxLines);
// `text` as it shows in at most `maxLines` lines of `width`: the text itself when it fits; else the
// lines that fit, each ended by a line separator, the last of them cut with "…".
QString linesThatFit(const QString& text, const QFont& font, qreal width, int maxLines);

inline bool rightToLeft(const QWidget* widget) {
    return widget->layoutDirection() == Qt::RightToLeft;
}

}  // namespace kv::ui
