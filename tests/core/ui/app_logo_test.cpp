#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "widget_images.h"

#include <cmath>

#include "core/ui/app_logo.h"

using kv::ui::AppLogo;

namespace {

using kv::test::inkBounds;
using kv::test::render;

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

    // The badge is opaque, its shadow at most 35 % strong: every pixel clearly inside the rounded
    // square (corner radius 8.36) is solid, every pixel clearly outside is not.
    const qreal radius = 0.22 * s;
    auto distanceToBadge = [&](QPointF p) {  // negative inside
        const QPointF q(std::abs(p.x() - badge.center().x()) - (s / 2 - radius),
                        std::abs(p.y() - badge.center().y()) - (s / 2 - radius));
        return std::hypot(std::max(q.x(), 0.0), std::max(q.y(), 0.0)) +
               std::min(std::max(q.x(), q.y()), 0.0) - radius;
    };
    const QRect around = badge.toAlignedRect().adjusted(-3, -3, 3, 3);
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            const qreal d = distanceToBadge(QPointF(x + 0.5, y + 0.5));
            const bool solid = qAlpha(image.pixel(x, y)) >= 128;
            if (d < -0.75) {
                ASSERT_TRUE(solid) << x << "," << y;
            } else if (d > 0.75) {
                ASSERT_FALSE(solid) << x << "," << y;
            }
        }

    // The word's letters: right of the badge, above the "POS" line (which starts 0.55 s below the
    // badge's top), at least half covered; the shadow alone never gets that strong.
    QRect word;
    for (int y = 0; y < int(badge.top() + 0.55 * s); ++y)
        for (int x = int(badge.right()) + 1; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128) word |= QRect(x, y, 1, 1);
    ASSERT_FALSE(word.isEmpty());

    // Letters of 14.44 pixels, 9.5 right of the badge: the word's ink matches the same word set a
    // hundred times larger and scaled down.
    QFont reference = logo.font();
    reference.setPixelSize(1444);
    reference.setWeight(QFont::ExtraBold);
    reference.setLetterSpacing(QFont::AbsoluteSpacing, -50);
    const QRectF large = QFontMetricsF(reference).tightBoundingRect("Kortiva");
    EXPECT_NEAR(word.left(), badge.right() + 9.5 + large.left() / 100, 1.0);
    EXPECT_NEAR(word.width(), large.width() / 100, 1.0);
    EXPECT_NEAR(word.height(), large.height() / 100, 1.0);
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
