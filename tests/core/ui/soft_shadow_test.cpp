// The blur behind every soft shadow: close to a true Gaussian, nothing lost or spread past three
// sigmas, whatever the radius.

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <vector>

#include "core/ui/painting.h"

namespace {

// A filled square of `side` pixels in the middle of an empty image with `margin` around it.
QImage square(int side, int margin) {
    QImage image(side + 2 * margin, side + 2 * margin, QImage::Format_Alpha8);
    image.fill(0);
    QPainter p(&image);
    p.fillRect(margin, margin, side, side, Qt::black);
    return image;
}

// The reference: a direct two-pass Gaussian convolution, empty beyond the edges.
std::vector<float> gaussian(const QImage& image, double sigma) {
    const int w = image.width(), h = image.height();
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> k(2 * r + 1);
    for (int i = -r; i <= r; ++i) k[i + r] = std::exp(-(i * i) / (2 * sigma * sigma));
    const double sum = std::accumulate(k.begin(), k.end(), 0.0);
    for (double& v : k) v /= sum;
    std::vector<double> in(w * h), mid(w * h);
    std::vector<float> out(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) in[y * w + x] = image.constScanLine(y)[x] / 255.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = std::max(0, x - r); i <= std::min(w - 1, x + r); ++i)
                mid[y * w + x] += in[y * w + i] * k[i - x + r];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = std::max(0, y - r); i <= std::min(h - 1, y + r); ++i)
                v += mid[i * w + x] * k[i - y + r];
            out[y * w + x] = static_cast<float>(v);
        }
    return out;
}

class SoftShadowBlur : public ::testing::TestWithParam<double> {};

TEST_P(SoftShadowBlur, StaysCloseToAGaussianKeepsWhatItBlursAndReachesNoFurtherThanThreeSigmas) {
    const double sigma = GetParam();
    const int reach = static_cast<int>(std::ceil(3 * sigma));
    const int side = 40, margin = reach + 6;
    const QImage image = square(side, margin);
    const std::vector<float> blurred = kv::ui::blurredCoverage(image, sigma);
    const std::vector<float> reference = gaussian(image, sigma);
    ASSERT_EQ(blurred.size(), reference.size());

    float worst = 0;
    for (std::size_t i = 0; i < blurred.size(); ++i)
        worst = std::max(worst, std::abs(blurred[i] - reference[i]));
    EXPECT_LT(worst, 0.04f) << "sigma " << sigma;

    // The shape's coverage is neither lost nor added to (it lies well inside the image).
    const double before = side * side;
    const double after = std::accumulate(blurred.begin(), blurred.end(), 0.0);
    EXPECT_NEAR(after, before, before * 0.002);

    // Nothing beyond three sigmas of the square, and every value a coverage.
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < w; ++x) {
            const float v = blurred[y * w + x];
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            const int dx = std::max({margin - x, x - (margin + side - 1), 0});
            const int dy = std::max({margin - y, y - (margin + side - 1), 0});
            if (std::max(dx, dy) > reach) {
                EXPECT_EQ(v, 0.0f) << "at " << x << "," << y;
            }
        }
    }
}

// A card's small shadow, a dialog's large one, and one as wide as the square itself.
INSTANTIATE_TEST_SUITE_P(Radii, SoftShadowBlur, ::testing::Values(0.8, 2.8, 5.1, 14.4, 20.0));

// Coverage spreads from a shape at the image's edge out of the image: what goes past the edge is
// lost, nothing is folded back in.
TEST(SoftShadowBlurEdges, WhatSpreadsPastTheEdgeIsLost) {
    QImage image(30, 30, QImage::Format_Alpha8);
    image.fill(0);
    QPainter(&image).fillRect(0, 0, 10, 30, Qt::black);
    const std::vector<float> blurred = kv::ui::blurredCoverage(image, 3.0);
    EXPECT_LT(blurred[15 * 30 + 0], 0.75f) << "the column at the edge loses half its neighbours";
    EXPECT_GT(blurred[15 * 30 + 0], 0.25f);
    EXPECT_LT(std::accumulate(blurred.begin(), blurred.end(), 0.0), 300.0);
}

// A painted shadow against its definition: the rounded rectangle drawn in full, blurred, in the
// shadow's colour, at each size and scale (small ones, wide, tall and large ones, sizes between
// pixels, a high-density screen), repainted in a second colour and again in the first.
struct ShadowCase {
    QSizeF size;
    qreal radius, blur, dpr;
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.size.width() << "x" << c.size.height() << " radius " << c.radius << " blur " << c.blur << " at "
        << c.dpr;
}

class SoftShadowPainted : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(SoftShadowPainted, IsTheBlurOfItsWholeShapeInItsColour) {
    const ShadowCase c = GetParam();
    const qreal sigma = 0.57735 * c.blur + 0.5;
    const qreal margin = std::ceil(3 * sigma);
    const QSize pixels(static_cast<int>(std::ceil((c.size.width() + 2 * margin) * c.dpr)),
                       static_cast<int>(std::ceil((c.size.height() + 2 * margin) * c.dpr)));
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(c.dpr, c.dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(margin, margin), c.size), c.radius, c.radius);
    }
    const std::vector<float> expected = kv::ui::blurredCoverage(mask, sigma * c.dpr);

    for (const QColor colour : {QColor(0, 0, 0), QColor(200, 40, 90, 128), QColor(0, 0, 0)}) {
        QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(c.dpr);
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            kv::ui::paintSoftShadow(p, QRectF(QPointF(margin, margin), c.size), c.radius, colour, c.blur);
        }
        int worst = 0;
        QPoint at;
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const int want = static_cast<int>(std::lround(expected[y * pixels.width() + x] * 255)) *
                                 colour.alpha() / 255;
                const int off = std::abs(qAlpha(line[x]) - want);
                if (off > worst) {
                    worst = off;
                    at = QPoint(x, y);
                }
            }
        }
        EXPECT_LE(worst, 1) << "at " << at.x() << "," << at.y() << " of " << pixels.width() << "x"
                            << pixels.height() << ", alpha " << colour.alpha();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SoftShadowPainted,
                         ::testing::Values(ShadowCase{{40, 30}, 8, 8, 1}, ShadowCase{{560, 120}, 16, 24, 1},
                                           ShadowCase{{560, 480}, 16, 24, 1},
                                           ShadowCase{{90, 700}, 12, 20, 1},
                                           ShadowCase{{333.5, 250.25}, 10, 12, 1},
                                           ShadowCase{{300, 220}, 16, 24, 2},
                                           ShadowCase{{250, 180}, 6, 4, 1.5}));

}  // namespace
