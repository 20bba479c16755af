/*
 * Lays text out once into boxes of known size and paints them later, possibly moved or mirrored.
 * LayoutContext supplies the font and alignment from which TextBox builds its layout; the Box
 * functions keep that layout alive in a shared pointer inside their paint closure. Coordinates
 * stay logical until painting, when Canvas::visual turns them into page positions, so a caller
 * must not mirror them beforehand.
 */
#include "features/documents/domain/pdf/pdf_canvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace kv::pdf {

LayoutContext::LayoutContext(QPaintDevice* device, QStringList families, bool rightToLeft)
    : device_(device), families_(std::move(families)), rightToLeft_(rightToLeft) {}

QFont LayoutContext::font(const TextStyle& style, const QString& text) const {
    QFont font;
    font.setFamilies(families_);
    font.setPointSizeF(style.size);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The decision looks at the whole text: one right-to-left letter turns the spacing off for all
    // of it, since gaps would break joined letters. At size 10 the spacing is 0.6.
    if (style.spaced && !hasRightToLeftLetters(text)) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.size * 0.06);
    }
    return font;
}

Qt::Alignment LayoutContext::visual(Align align) const {
    switch (align) {
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Leading:
            // AlignAbsolute stops Qt from swapping left and right for a right-to-left paragraph.
            // The side then depends on the page alone, not on the language of the text.
            return Qt::AlignAbsolute | (rightToLeft_ ? Qt::AlignRight : Qt::AlignLeft);
        case Align::Trailing:
            return Qt::AlignAbsolute | (rightToLeft_ ? Qt::AlignLeft : Qt::AlignRight);
    }
    return Qt::AlignLeft;
}

namespace {

// Line breaks of a text (notes, terms) become line breaks of its one layout.
QString withLineSeparators(QString text) {
    // The pair has to go first: replaced one character at a time, "\r\n" would give two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

}  // namespace

TextBox::TextBox(const LayoutContext& context, const QString& text, const TextStyle& style, double width,
                 Align align)
    : color_(style.color), width_(width) {
    const QString laidText = withLineSeparators(text);
    layout_ = std::make_shared<QTextLayout>(laidText, context.font(style, laidText), context.device());
    QTextOption option(context.visual(align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout_->setTextOption(option);
    // Keeps the shaped text after endLayout(), since painting comes later.
    layout_->setCacheEnabled(true);

    // Every line gets the same height and its baseline at the same depth, so Arabic glyphs (whose
    // font reports a much taller line) sit on the same rhythm as Latin ones.
    const double step = lineHeight(style.size);
    const double baseline = style.size * 1.02;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        // A zero or negative width still gives a line something to be laid out in.
        line.setLineWidth(std::max(width, 1.0));
        // Subtracting the ascent puts the baseline at a fixed depth. At size 10 the step is 13.5
        // and the baseline 10.2: a first line with ascent 9 starts at y 1.2, a second one at 14.7.
        line.setPosition(QPointF(0, height_ + baseline - line.ascent()));
        naturalWidth_ = std::max(naturalWidth_, static_cast<double>(line.naturalTextWidth()));
        height_ += step;
    }
    layout_->endLayout();
    // A box without any line still takes the height of one, so it keeps its place in a stack.
    if (height_ == 0) height_ = step;
}

int TextBox::lineCount() const {
    return layout_->lineCount();
}

void TextBox::paint(Canvas& canvas, QPointF at) const {
    // Only the box is mirrored. The lines inside keep the alignment and direction they were laid
    // out with.
    const QRectF place = canvas.visual(QRectF(at, QSizeF(width_, height_)));
    QPainter& painter = canvas.painter();
    painter.setPen(color_);
    layout_->draw(&painter, place.topLeft());
}

void TextBox::paintLine(Canvas& canvas, int index, QPointF at) const {
    const QRectF place = canvas.visual(QRectF(at, QSizeF(width_, height_)));
    QPainter& painter = canvas.painter();
    painter.setPen(color_);
    layout_->lineAt(index).draw(&painter, place.topLeft());
}

Canvas::Canvas(QPainter& painter, double contentLeft, double contentWidth, bool rightToLeft)
    : painter_(painter), left_(contentLeft), width_(contentWidth), rightToLeft_(rightToLeft) {}

// A QRectF is placed by its left edge, so mirroring subtracts the width too. With the content at
// 40 and 500 wide, a rectangle at x 10, 100 wide, lands at 50 left to right and at 430 right to
// left, where its right edge is 10 short of 540.
QRectF Canvas::visual(const QRectF& logical) const {
    const double x = rightToLeft_ ? left_ + width_ - logical.x() - logical.width() : left_ + logical.x();
    return {x, logical.y(), logical.width(), logical.height()};
}

QPointF Canvas::visual(QPointF logical) const {
    return {rightToLeft_ ? left_ + width_ - logical.x() : left_ + logical.x(), logical.y()};
}

namespace {

// Walks the outline clockwise from the top left; in Qt's angles, counted counter-clockwise from
// three o'clock, that makes each sweep -90. Radii are in page order (left and right), so the
// caller has already swapped them for a mirrored page.
QPainterPath roundedPath(const QRectF& r, double tl, double tr, double br, double bl) {
    // Half the shorter side is the most two neighbouring corners can share: on a 60 by 20
    // rectangle a radius of 99 becomes 10, which gives a pill.
    const double limit = std::min(r.width(), r.height()) / 2;
    tl = std::clamp(tl, 0.0, limit);
    tr = std::clamp(tr, 0.0, limit);
    br = std::clamp(br, 0.0, limit);
    bl = std::clamp(bl, 0.0, limit);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0) path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

void Canvas::box(const QRectF& logical, Corners c, const QColor& fill, const QColor& border,
                 double borderWidth) {
    const QRectF r = visual(logical);
    // Mirroring the rectangle does not move its radii, so start and end change sides here: on a
    // right-to-left page startTop is the top right corner.
    const QPainterPath path = rightToLeft_ ? roundedPath(r, c.endTop, c.startTop, c.startBottom, c.endBottom)
                                           : roundedPath(r, c.startTop, c.endTop, c.endBottom, c.startBottom);
    painter_.setPen(border.isValid() ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    painter_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter_.drawPath(path);
}

void Canvas::line(QPointF from, QPointF to, const QColor& color, double width) {
    painter_.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(visual(from), visual(to));
}

void Canvas::dot(QPointF center, double radius, const QColor& color) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawEllipse(visual(center), radius, radius);
}

Box textBox(const LayoutContext& context, const QString& text, const TextStyle& style, double width,
            Align align) {
    auto laid = std::make_shared<TextBox>(context, text, style, width, align);
    return {laid->width(), laid->height(), [laid](Canvas& canvas, QPointF at) { laid->paint(canvas, at); }};
}

Box stack(std::vector<Box> boxes, double width, Align align, double gap) {
    double height = 0;
    for (const Box& b : boxes) height += b.height;
    // The gap goes between boxes only: three boxes 10 high with a gap of 4 make 38. The check also
    // keeps the unsigned size() - 1 from wrapping on an empty list.
    if (!boxes.empty()) height += gap * static_cast<double>(boxes.size() - 1);
    auto shared = std::make_shared<std::vector<Box>>(std::move(boxes));
    return {width, height, [shared, width, align, gap](Canvas& canvas, QPointF at) {
                double y = at.y();
                for (const Box& b : *shared) {
                    double x = at.x();
                    // Offsets are logical, and each box mirrors itself when it paints. In a width
                    // of 200, a box 80 wide moves by 60 when centred and by 120 when trailing; one
                    // wider than the stack gets a negative offset.
                    if (align == Align::Center) x += (width - b.width) / 2;
                    if (align == Align::Trailing) x += width - b.width;
                    b.paint(canvas, QPointF(x, y));
                    y += b.height + gap;
                }
            }};
}

Box labelBox(const LayoutContext& context, const QString& text, const TextStyle& style, const QColor& fill,
             double radius, double padX, double padY) {
    // Measured once at any width, then laid out again at its own width so it can be mirrored.
    const TextBox measured(context, text, style, 10000);
    // The extra 1 is slack, so that a rounding difference does not wrap a text measured to fit
    // exactly.
    auto laid = std::make_shared<TextBox>(context, text, style, measured.naturalWidth() + 1, Align::Center);
    const double width = laid->width() + 2 * padX;
    const double height = laid->height() + 2 * padY;
    return {width, height, [laid, fill, radius, padX, padY, width, height](Canvas& canvas, QPointF at) {
                canvas.box(QRectF(at, QSizeF(width, height)), Canvas::Corners::all(radius), fill);
                laid->paint(canvas, at + QPointF(padX, padY));
            }};
}

Box spacer(double height) {
    // The closure does nothing but has to exist: stack() calls paint on each box, and an empty
    // std::function would throw.
    return {0, height, [](Canvas&, QPointF) {}};
}

bool hasRightToLeftLetters(const QString& text) {
    for (const QChar ch : text) {
        switch (ch.direction()) {
            // Only strong letters count. Arabic-Indic digits have a direction class of their own,
            // so a text of such digits alone returns false.
            case QChar::DirR:
            case QChar::DirAL:
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace kv::pdf
