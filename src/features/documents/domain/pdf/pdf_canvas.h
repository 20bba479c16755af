#pragma once

// The drawing layer of the PDF documents: styled text laid out once and painted later, and a canvas
// that places everything by logical position (from the leading edge of the content box), so a
// right-to-left page is the left-to-right one mirrored while its texts keep their own direction.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextLayout;

namespace kv::pdf {

// Alignment along the line, by reading order: leading is left on a left-to-right page, right on a
// right-to-left one.
enum class Align { Leading, Center, Trailing };

struct TextStyle {
    double size = 10;  // points
    bool bold = false;
    QColor color = Qt::black;
    bool spaced = false;  // slight letter spacing (labels, heads); never on joined scripts such as Arabic
};

// What every block of one document shares: the device whose metrics lay text out, the font families
// and the page direction.
class LayoutContext {
public:
    LayoutContext(QPaintDevice* device, QStringList families, bool rightToLeft);

    QPaintDevice* device() const { return device_; }
    bool rightToLeft() const { return rightToLeft_; }
    QFont font(const TextStyle& style, const QString& text) const;
    // The side of the box a logical alignment puts text on, on this document's pages.
    Qt::Alignment visual(Align align) const;

private:
    QPaintDevice* device_;
    QStringList families_;
    bool rightToLeft_;
};

class Canvas;

// A text laid out once at one width, wrapped at word boundaries (inside a word only when a word is
// wider than the box), for painting later. Each paragraph takes its direction from its first strong
// letter, so "1250.00 DH" stays as written on an Arabic page and Arabic text is shaped right to left.
// Lines are 1.35 × the type size apart whatever font a glyph comes from, so rows keep one rhythm.
class TextBox {
public:
    TextBox(const LayoutContext& context, const QString& text, const TextStyle& style, double width,
            Align align = Align::Leading);

    double width() const { return width_; }
    double height() const { return height_; }
    // The widest line.
    double naturalWidth() const { return naturalWidth_; }
    int lineCount() const;

    // Paints the box with its top-left (logical) corner at `at`.
    void paint(Canvas& canvas, QPointF at) const;
    // Paints line `index` alone, the box's top-left corner being at `at` (so the line lands
    // index × lineHeight below it).
    void paintLine(Canvas& canvas, int index, QPointF at) const;

    static double lineHeight(double size) { return size * 1.35; }

private:
    std::shared_ptr<QTextLayout> layout_;
    QColor color_;
    double width_;
    double height_ = 0;
    double naturalWidth_ = 0;
};

// The painter of one page, placing logical rectangles inside the content box: x runs from the leading
// edge, y from the top of the page.
class Canvas {
public:
    Canvas(QPainter& painter, double contentLeft, double contentWidth, bool rightToLeft);

    QPainter& painter() { return painter_; }
    bool rightToLeft() const { return rightToLeft_; }
    QRectF visual(const QRectF& logical) const;

    // Corner radii by reading order.
    struct Corners {
        double startTop = 0;
        double endTop = 0;
        double endBottom = 0;
        double startBottom = 0;
        static Corners all(double r) { return {r, r, r, r}; }
        static Corners top(double r) { return {r, r, 0, 0}; }
        static Corners bottom(double r) { return {0, 0, r, r}; }
    };
    // A rectangle with rounded corners, filled (an invalid colour: not filled) and outlined with a
    // thin border (an invalid colour: no border).
    void box(const QRectF& logical, Corners corners, const QColor& fill, const QColor& border = {},
             double borderWidth = 0.6);
    void line(QPointF from, QPointF to, const QColor& color, double width = 0.6);
    void dot(QPointF center, double radius, const QColor& color);

private:
    QPointF visual(QPointF logical) const;

    QPainter& painter_;
    double left_;
    double width_;
    bool rightToLeft_;
};

// A block laid out at a width: its size, and how to paint it with its top-left (logical) corner at
// a point.
struct Box {
    double width = 0;
    double height = 0;
    std::function<void(Canvas&, QPointF)> paint;
};

Box textBox(const LayoutContext& context, const QString& text, const TextStyle& style, double width,
            Align align = Align::Leading);
// Boxes one under the other, `gap` apart, each placed in `width` by `align`.
Box stack(std::vector<Box> boxes, double width, Align align = Align::Leading, double gap = 0);
// The text on a filled box as wide as the text plus the padding: a badge, a pill or a tag.
Box labelBox(const LayoutContext& context, const QString& text, const TextStyle& style, const QColor& fill,
             double radius, double padX, double padY);
// Nothing, `height` high.
Box spacer(double height);

// True when the text holds a letter of a right-to-left script (Arabic, Hebrew and their presentation
// forms).
bool hasRightToLeftLetters(const QString& text);

}  // namespace kv::pdf
