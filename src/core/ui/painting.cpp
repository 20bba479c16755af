#include "core/ui/painting.h"

#include <QCache>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kv::ui {
namespace {

struct ShadowShape {
    // Alpha8: how much of each pixel the blurred shape covers. For a large shape, the shape blurred
    // small: its corners `side` pixels wide, and one middle column and row that repeat in between.
    QImage coverage;
    qreal margin;  // room left around the shape on every side, in logical pixels
    QSize pixels;  // the whole shadow, in device pixels
    int side = 0;
    // The coverage in the colour it was last painted in (premultiplied), made again for another.
    QImage tinted;
    QRgb tint = 0;
};

// The blurred coverage of a rounded rectangle of `size` with `margin` around it, `pixels` in all.
QImage blurredShape(QSize pixels, QSizeF size, qreal margin, qreal cornerRadius, qreal sigma, qreal dpr) {
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(margin, margin), size), cornerRadius, cornerRadius);
    }
    const std::vector<float> cover = blurredCoverage(mask, sigma * dpr);
    QImage coverage(pixels, QImage::Format_Alpha8);
    for (int y = 0; y < pixels.height(); ++y) {
        uchar* line = coverage.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x)
            line[x] =
                static_cast<uchar>(std::clamp(std::lround(cover[y * pixels.width() + x] * 255), 0L, 255L));
    }
    return coverage;
}

// The coverage in a premultiplied colour: the colour times the coverage.
QImage tintedCoverage(const QImage& coverage, QRgb premultiplied) {
    QImage tinted(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < tinted.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            const uint a = in[x];
            out[x] = qRgba(qRed(premultiplied) * a / 255, qGreen(premultiplied) * a / 255,
                           qBlue(premultiplied) * a / 255, qAlpha(premultiplied) * a / 255);
        }
    }
    return tinted;
}

ShadowShape& shadowShape(QSizeF size, qreal cornerRadius, qreal blurRadius, qreal dpr) {
    static QCache<QString, ShadowShape> cache(16 * 1024 * 1024);
    const QString key = QStringLiteral("%1:%2:%3:%4:%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(cornerRadius)
                            .arg(blurRadius)
                            .arg(dpr);
    if (auto* hit = cache.object(key)) return *hit;

    const qreal sigma = 0.57735 * blurRadius + 0.5;
    const qreal margin = std::ceil(3 * sigma);
    const QSize pixels(static_cast<int>(std::ceil((size.width() + 2 * margin) * dpr)),
                       static_cast<int>(std::ceil((size.height() + 2 * margin) * dpr)));
    // Along a side, past the corners and the blur's reach of them, every column (row) of the shadow is
    // the same: a large shape is blurred as a small one of the same corners and edges, whose middle
    // column and row are then repeated where it is painted (a dialog's shadow costs what a button's
    // does, and no image of its whole size is made).
    const int reach = static_cast<int>(std::ceil(3 * sigma * dpr));
    const int side = static_cast<int>(std::ceil((margin + cornerRadius) * dpr)) + 2 + reach;
    const int shrinkX = std::max(0, pixels.width() - (2 * side + 1));
    const int shrinkY = std::max(0, pixels.height() - (2 * side + 1));
    const QSize smallPixels(pixels.width() - shrinkX, pixels.height() - shrinkY);
    const QSizeF smallSize(size.width() - shrinkX / dpr, size.height() - shrinkY / dpr);
    auto* shape = new ShadowShape{
        blurredShape(smallPixels, smallSize, margin, cornerRadius, sigma, dpr), margin, pixels, side, {}, 0};
    // The coverage and its tinted copy.
    cache.insert(key, shape, static_cast<int>(5 * shape->coverage.sizeInBytes()));
    return *cache.object(key);
}

}  // namespace

namespace {

// Up to this reach (three sigmas, in pixels) the blur is the Gaussian itself; beyond, three box
// blurs come close to it (a few pixels' error) at a fraction of the cost.
constexpr int kDirectReach = 6;

// The radii of three box blurs that, run one after the other, come close to a Gaussian of this
// sigma; together they reach no further than its three sigmas.
std::array<int, 3> boxRadii(qreal sigma) {
    constexpr int n = 3;
    const qreal ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const qreal m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int smaller = std::clamp(static_cast<int>(std::lround(m)), 0, n);
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i) radii[i] = ((i < smaller ? lower : upper) - 1) / 2;
    const int reach = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    for (int i = n - 1; i >= 0 && radii[0] + radii[1] + radii[2] > reach; --i)
        radii[i] = std::max(0, radii[i] - 1);
    return radii;
}

// One box blur along a line of `count` values `stride` apart, through `scratch`: each value becomes
// the mean of the 2r + 1 around it, values beyond the ends counting as 0.
void boxBlur(float* line, int count, std::ptrdiff_t stride, int r, std::vector<float>& scratch) {
    if (r <= 0) return;
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) scratch[i] = line[i * stride];
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    double sum = 0;
    for (int i = 0; i < std::min(r, count); ++i) sum += scratch[i];
    for (int i = 0; i < count; ++i) {
        if (i + r < count) sum += scratch[i + r];
        if (i - r - 1 >= 0) sum -= scratch[i - r - 1];
        line[i * stride] = static_cast<float>(sum) * scale;
    }
}

// The Gaussian along a line of `count` values `stride` apart, through `scratch`; values beyond the
// ends count as 0.
void gaussianBlur(float* line, int count, std::ptrdiff_t stride, const std::vector<float>& kernel,
                  std::vector<float>& scratch) {
    const int reach = static_cast<int>(kernel.size() / 2);
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) scratch[i] = line[i * stride];
    for (int x = 0; x < count; ++x) {
        float v = 0;
        for (int i = std::max(0, x - reach); i <= std::min(count - 1, x + reach); ++i)
            v += scratch[i] * kernel[i - x + reach];
        line[x * stride] = v;
    }
}

}  // namespace

std::vector<float> blurredCoverage(const QImage& image, qreal sigma) {
    const QImage mask =
        image.format() == QImage::Format_Alpha8 ? image : image.convertToFormat(QImage::Format_Alpha8);
    const int w = mask.width();
    const int h = mask.height();
    std::vector<float> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x) out[y * w + x] = line[x] / 255.0f;
    }
    const int reach = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    if (reach <= kDirectReach) {
        // A narrow blur: the Gaussian itself, a few taps a pixel.
        std::vector<float> kernel(2 * reach + 1);
        float sum = 0;
        for (int i = -reach; i <= reach; ++i) {
            kernel[i + reach] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
            sum += kernel[i + reach];
        }
        for (float& k : kernel) k /= sum;
        std::vector<float> scratch;
        for (int y = 0; y < h; ++y)
            gaussianBlur(out.data() + static_cast<std::ptrdiff_t>(y) * w, w, 1, kernel, scratch);
        for (int x = 0; x < w; ++x) gaussianBlur(out.data() + x, h, w, kernel, scratch);
    } else {
        // Three box blurs along each row, then along each column: a few additions a pixel whatever
        // the radius (the Gaussian itself costs hundreds a pixel for a dialog's shadow).
        const std::array<int, 3> radii = boxRadii(sigma);
        std::vector<float> scratch;
        for (int y = 0; y < h; ++y)
            for (int r : radii) boxBlur(out.data() + static_cast<std::ptrdiff_t>(y) * w, w, 1, r, scratch);
        for (int x = 0; x < w; ++x)
            for (int r : radii) boxBlur(out.data() + x, h, w, r, scratch);
    }
    for (float& v : out) v = std::clamp(v, 0.0f, 1.0f);
    return out;
}

void paintSoftShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color,
                     qreal blurRadius, QPointF offset) {
    if (color.alpha() == 0 || rect.isEmpty()) return;
    const qreal dpr = painter.device()->devicePixelRatioF();
    // The cached shape: it is tinted again only for a colour other than the last one.
    ShadowShape& shape = shadowShape(rect.size(), cornerRadius, blurRadius, dpr);
    const QRgb premultiplied = qPremultiply(color.rgba());
    if (shape.tinted.isNull() || shape.tint != premultiplied) {
        shape.tinted = tintedCoverage(shape.coverage, premultiplied);
        shape.tinted.setDevicePixelRatio(dpr);
        shape.tint = premultiplied;
    }
    const QImage& tinted = shape.tinted;
    const QPointF topLeft = rect.topLeft() + offset - QPointF(shape.margin, shape.margin);
    // Along each axis, the pieces of the small shape and where they go, in device pixels: the
    // whole of it, or its corners at both ends with its middle line repeated in between.
    struct Piece {
        int from, length, to, span;
    };
    const auto pieces = [side = shape.side](int small, int whole) {
        std::vector<Piece> out;
        if (small == whole) {
            out.push_back({0, whole, 0, whole});
        } else {
            out.push_back({0, side, 0, side});
            out.push_back({side, 1, side, whole - 2 * side});
            out.push_back({small - side, side, whole - side, side});
        }
        return out;
    };
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Piece& across : pieces(tinted.width(), shape.pixels.width())) {
        for (const Piece& down : pieces(tinted.height(), shape.pixels.height())) {
            const QRectF target(topLeft + QPointF(across.to / dpr, down.to / dpr),
                                QSizeF(across.span / dpr, down.span / dpr));
            painter.drawImage(target, tinted, QRectF(across.from, down.from, across.length, down.length));
        }
    }
    painter.restore();
}

QEasingCurve easeOutCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve easeInOutCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

IconTextRow iconLeadingRow(qreal left, qreal iconSize, qreal gap, qreal textWidth, bool rightToLeft) {
    if (rightToLeft) return {left + textWidth + gap, left};
    return {left, left + iconSize + gap};
}

QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor mixColors(const QColor& a, const QColor& b, qreal t) {
    auto lerp = [t](float x, float y) { return x + static_cast<float>(t) * (y - x); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
                            lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

QFont sizedFont(const QFont& base, qreal pixelSize, QFont::Weight weight, qreal letterSpacing) {
    QFont font(base);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(weight);
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

Qt::LayoutDirection directionOf(const QString& text) {
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

qreal letterSpacingFor(const QString& text, qreal spacing) {
    return text.isRightToLeft() ? 0 : spacing;
}

void drawTextLine(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    const Qt::LayoutDirection before = painter.layoutDirection();
    painter.setLayoutDirection(directionOf(text));
    painter.drawText(rect, flags, text);
    painter.setLayoutDirection(before);
}

qreal wrappedHeight(const QString& text, const QFont& font, qreal width, int maxLines) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    qreal height = 0;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QString linesThatFit(const QString& text, const QFont& font, qreal width, int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(directionOf(text));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QTextLine> lines;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lines.push_back(line);
    }
    const bool cut = layout.createLine().isValid();
    layout.endLayout();
    if (!cut || lines.empty()) return text;
    QString fitting;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        fitting += text.mid(lines[i].textStart(), lines[i].textLength()).trimmed();
        fitting += QChar::LineSeparator;
    }
    QString rest = text.mid(lines.back().textStart());
    rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fitting + QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
}

qreal drawWrappedCentred(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                         int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setTextDirection(directionOf(text));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    struct Placed {
        QTextLine line;
        qreal y;
    };
    std::vector<Placed> lines;
    qreal y = 0;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        lines.push_back({line, y});
        y += line.height();
    }
    const bool truncated = layout.createLine().isValid();
    layout.endLayout();
    painter.save();
    painter.setFont(font);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& placed = lines[i];
        if (truncated && i + 1 == lines.size()) {
            const QString rest = text.mid(placed.line.textStart());
            const QString elided = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, rect.width());
            drawTextLine(painter,
                         QRectF(rect.left(), rect.top() + placed.y, rect.width(), placed.line.height()),
                         Qt::AlignHCenter | Qt::AlignTop, elided);
        } else {
            placed.line.draw(&painter, rect.topLeft());
        }
    }
    painter.restore();
    return y;
}

}  // namespace kv::ui
