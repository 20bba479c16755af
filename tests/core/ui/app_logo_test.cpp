#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

#include "core/ui/app_logo.h"

using kv::ui::AppLogo;

namespace {

// The widget as it shows itself, on a transparent image of its size.
QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The smallest rectangle holding every pixel of at least `minAlpha`.
QRect inkBounds(const QImage& image, int minAlpha = 1) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= minAlpha) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

class AppLogoSizes : public ::testing::TestWithParam<qreal> {};

// Painted without the widget's clipping, the logo stays inside its size hint (no word runs past the
// right edge, no shadow past the bottom), and the hint is not wider than the words need.
TEST_P(AppLogoSizes, EverythingItPaintsLiesInsideItsSizeHint) {
    const qreal s = GetParam();
    AppLogo logo(s);
    const QSize hint = logo.sizeHint();
    EXPECT_EQ(hint.height(), static_cast<int>(std::ceil(1.8 * s)));
    logo.resize(hint);

    const int pad = 40;
    QImage canvas(hint + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.translate(pad, pad);
        logo.paint(painter);
    }
    const QRect ink = inkBounds(canvas);
    const QRect box(QPoint(pad, pad), hint);
    EXPECT_TRUE(box.contains(ink)) << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                   << ink.height() << " outside " << box.width() << "x" << box.height();
    EXPECT_GE(ink.right(), box.right() - (0.05 * s + 2)) << "the hint is wider than the logo";
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppLogoSizes, ::testing::Values(24.0, 38.0, 50.0, 72.0, 120.0));

// At 38, as in the user selection header: a 38 by 38 badge with corners of 8.36, the word 9.5 to its
// right in 14.44-pixel letters.
TEST(AppLogoTest, AtThirtyEightTheBadgeCornersGapAndWordHaveTheirMeasures) {
    const qreal s = 38;
    AppLogo logo(s);
    logo.resize(logo.sizeHint());
    const QImage image = render(logo);
    const QRectF badge(0.3 * s, 0.4 * s, s, s);  // where the widget keeps its badge

    // The badge is opaque; only its shadow, at most 35 % strong, surrounds it.
    auto solid = [&](qreal x, qreal y) { return qAlpha(image.pixel(int(x), int(y))) >= 128; };
    const int row = int(badge.center().y());
    int left = -1, right = -1;
    for (int x = 0; x < int(badge.right()) + 3; ++x)
        if (solid(x, row)) {
            if (left < 0) left = x;
            right = x;
        }
    EXPECT_NEAR(left, badge.left(), 1.0);
    EXPECT_NEAR(right + 1, badge.right(), 1.0);
    const int column = int(badge.center().x());
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        if (solid(column, y)) {
            if (top < 0) top = y;
            bottom = y;
        }
    EXPECT_NEAR(top, badge.top(), 1.0);
    EXPECT_NEAR(bottom + 1, badge.bottom(), 1.0);

    // A rounded corner of 8.36 leaves its arc 2.45 in from both edges along the diagonal.
    for (const QPointF& corner :
         {badge.topLeft(), badge.topRight(), badge.bottomLeft(), badge.bottomRight()}) {
        const QPointF inward((corner.x() < badge.center().x()) ? 1 : -1,
                             (corner.y() < badge.center().y()) ? 1 : -1);
        EXPECT_FALSE(solid(corner.x() + inward.x() * 1.2, corner.y() + inward.y() * 1.2));
        EXPECT_TRUE(solid(corner.x() + inward.x() * 3.8, corner.y() + inward.y() * 3.8));
    }

    // The white letters of the word, right of the badge and its shadow.
    QRect word;
    for (int y = 0; y < int(badge.center().y()); ++y)
        for (int x = int(badge.right()) + 1; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() >= 96 && c.red() > 200 && c.green() > 200) word |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(word.isEmpty());
    EXPECT_GE(word.left(), badge.right() + 9.5 - 1);
    EXPECT_LE(word.left(), badge.right() + 9.5 + 2.5);

    // Letters of 14.44 pixels: the word's ink is as tall as the same word set large and scaled down.
    QFont reference = logo.font();
    reference.setPixelSize(1444);
    reference.setWeight(QFont::ExtraBold);
    const qreal expected = QFontMetricsF(reference).tightBoundingRect("Kortiva").height() / 100;
    EXPECT_NEAR(word.height(), expected, 1.5);
}

TEST(AppLogoTest, IsNotMirroredInRightToLeftLanguages) {
    AppLogo leftToRight(38);
    leftToRight.resize(leftToRight.sizeHint());
    AppLogo rightToLeft(38);
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    rightToLeft.resize(rightToLeft.sizeHint());
    EXPECT_EQ(rightToLeft.sizeHint(), leftToRight.sizeHint());
    EXPECT_EQ(render(rightToLeft), render(leftToRight));
}

}  // namespace
