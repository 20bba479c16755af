#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <gtest/gtest.h>

#include "widget_images.h"

#include <cmath>
#include <cstdlib>

#include "core/ui/kv_logo.h"
#include "test_env.h"

using kv::KvLogo;

namespace {

using kv::test::inkBounds;
using kv::test::render;

class KvLogoSizes : public ::testing::TestWithParam<qreal> {};

// The box is 1.05 times the size: room for the dots that stand out of the ring, and no more.
TEST_P(KvLogoSizes, SizeHintHoldsTheWholeMarkAndNoMore) {
    const qreal size = GetParam();
    KvLogo logo(size);
    const QSize hint = logo.sizeHint();
    const int side = static_cast<int>(std::ceil(1.05 * size));
    EXPECT_EQ(hint, QSize(side, side));
    logo.resize(hint);

    const int pad = 20;
    QImage canvas(hint + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.translate(pad, pad);
        logo.paint(painter);
    }
    const QRect ink = inkBounds(canvas);
    const QRect box(QPoint(pad, pad), hint);
    EXPECT_TRUE(box.contains(ink));
    // The dots touch the box at the top, the left and the bottom; the opening leaves the right free.
    EXPECT_LE(ink.top() - box.top(), 1);
    EXPECT_LE(ink.left() - box.left(), 1);
    EXPECT_LE(box.bottom() - ink.bottom(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KvLogoSizes, ::testing::Values(16.0, 38.0, 44.0, 72.0, 150.0));

struct ColourCase {
    qreal size;
    QRgb color;
};

class KvLogoColours : public ::testing::TestWithParam<ColourCase> {};

// Ring, dots and initials all come in the one colour: every painted pixel is that colour at some
// coverage (smoothed edges only lower the alpha).
TEST_P(KvLogoColours, PaintsInItsOneColourOnly) {
    const auto [size, rgb] = GetParam();
    KvLogo logo(size, QColor::fromRgba(rgb));
    logo.resize(logo.sizeHint());
    const QImage image = render(logo);
    int painted = 0, full = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);  // premultiplied
            const int a = qAlpha(p);
            if (a == 0) continue;
            ++painted;
            if (a == 255) ++full;
            ASSERT_LE(std::abs(qRed(p) - qRed(rgb) * a / 255), 2) << x << "," << y;
            ASSERT_LE(std::abs(qGreen(p) - qGreen(rgb) * a / 255), 2) << x << "," << y;
            ASSERT_LE(std::abs(qBlue(p) - qBlue(rgb) * a / 255), 2) << x << "," << y;
        }
    EXPECT_GT(full, size * size / 10) << "hardly anything was painted";
    EXPECT_GT(painted, full);
}

INSTANTIATE_TEST_SUITE_P(Uses, KvLogoColours,
                         ::testing::Values(ColourCase{38, 0xFFFFFFFF}, ColourCase{44, 0xFFFFFFFF},
                                           ColourCase{72, 0xFF1E3A5F}, ColourCase{30, 0xFFD97706}));

// At 72: ring radius 33.12, stroke 6.12, dots of 4.68, an 80-degree opening on the right, the
// initials in the middle.
class KvLogoAt72 : public ::testing::Test {
protected:
    void SetUp() override {
        logo.resize(logo.sizeHint());
        image = render(logo);
        centre = QRectF(image.rect()).center();
    }
    // The inner and outer radius of the ink along a ray at `degrees` (clockwise on screen from the
    // right), beyond `from`; {0, 0} without ink.
    std::pair<qreal, qreal> inkAlong(qreal degrees, qreal from = 24) const {
        qreal inner = 0, outer = 0;
        for (qreal d = from; d < 40; d += 0.05) {
            const QPointF p = centre + d * QPointF(std::cos(qDegreesToRadians(degrees)),
                                                   std::sin(qDegreesToRadians(degrees)));
            if (!image.rect().contains(p.toPoint())) break;
            if (qAlpha(image.pixel(int(p.x()), int(p.y()))) >= 128) {
                if (inner == 0) inner = d;
                outer = d;
            }
        }
        return {inner, outer};
    }

    KvLogo logo{72, QColor(0xFF1E3A5F)};
    QImage image;
    QPointF centre;
};

TEST_F(KvLogoAt72, RingAndDotsHaveTheirMeasures) {
    const qreal r = 33.12, halfStroke = 6.12 / 2, dot = 4.68;
    // The ink between 120 and 150 degrees, away from dots and letters, is a twelfth of the annulus.
    qreal area = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPointF d = QPointF(x + 0.5, y + 0.5) - centre;
            const qreal degrees = qRadiansToDegrees(std::atan2(d.y(), d.x()));
            if (degrees >= 120 && degrees < 150 && std::hypot(d.x(), d.y()) > 20)
                area += qAlpha(image.pixel(x, y)) / 255.0;
        }
    EXPECT_NEAR(area, M_PI * 4 * r * halfStroke / 12, 0.04 * M_PI * 4 * r * halfStroke / 12);

    for (qreal degrees : {60.0, 135.0, 225.0, 300.0}) {
        const auto [inner, outer] = inkAlong(degrees);
        EXPECT_NEAR(inner, r - halfStroke, 1.0) << degrees;
        EXPECT_NEAR(outer, r + halfStroke, 1.0) << degrees;
    }
    for (qreal degrees : {90.0, 180.0, 270.0}) {
        const auto [inner, outer] = inkAlong(degrees);
        EXPECT_NEAR(inner, r - dot, 1.0) << degrees;
        EXPECT_NEAR(outer, r + dot, 1.0) << degrees;
    }
}

TEST_F(KvLogoAt72, TheOpeningSpansEightyDegreesOnTheRight) {
    // The stroke ends at 40 degrees either side of the rightward direction, with rounded ends that
    // reach about 5 degrees further.
    for (qreal degrees : {0.0, 30.0, -30.0}) EXPECT_EQ(inkAlong(degrees).second, 0) << degrees;
    for (qreal degrees : {40.0, -40.0, 50.0, -50.0}) EXPECT_GT(inkAlong(degrees).second, 0) << degrees;
}

TEST_F(KvLogoAt72, InitialsSitInTheMiddle) {
    QRect letters;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() < 24 && qAlpha(image.pixel(x, y)) >= 128)
                letters |= QRect(x, y, 1, 1);
    ASSERT_FALSE(letters.isEmpty());
    EXPECT_NEAR(QRectF(letters).center().x(), centre.x(), 1.0);
    EXPECT_NEAR(QRectF(letters).center().y(), centre.y(), 1.5);
    EXPECT_GT(letters.width(), letters.height()) << "two letters side by side on one line";
}

TEST_F(KvLogoAt72, IsNotMirroredInRightToLeftLanguages) {
    KvLogo mirrored{72, QColor(0xFF1E3A5F)};
    mirrored.setLayoutDirection(Qt::RightToLeft);
    mirrored.resize(mirrored.sizeHint());
    EXPECT_EQ(render(mirrored), image);
}

// A new size reaches the surrounding layout; a new colour repaints, the same colour does not.
TEST(KvLogoTest, NewSizeRelaysOutAndNewColourRepaints) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* logo = new KvLogo(38);
    layout->addWidget(logo);
    window.show();
    ASSERT_TRUE(kv::test::spinUntil([&] { return logo->size() == QSize(40, 40); }));

    logo->setLogoSize(72);
    EXPECT_TRUE(kv::test::spinUntil([&] { return logo->size() == QSize(76, 76); }));
    EXPECT_GE(window.width(), 76);

    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    logo->installEventFilter(&counter);
    QCoreApplication::processEvents();
    counter.paints = 0;

    logo->setColor(QColor(0xFF1E3A5F));
    EXPECT_TRUE(kv::test::spinUntil([&] { return counter.paints > 0; }));
    EXPECT_EQ(logo->color(), QColor(0xFF1E3A5F));
    const int paints = counter.paints;
    logo->setColor(QColor(0xFF1E3A5F));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, paints);
}

}  // namespace
