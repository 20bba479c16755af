#include <QImage>
#include <QPainter>

#include <string>

#include <gtest/gtest.h>

#include "core/escpos/escpos_render_helper.h"
#include "core/escpos/raster_image.h"
#include "core/fonts/print_fonts.h"
#include "test_env.h"

using namespace kv::escpos;

namespace {

// The columns and rows that hold ink.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    bool any() const { return left >= 0; }
};

Ink inkOf(const RasterImage& r, int fromX = 0, int toX = -1) {
    Ink ink;
    if (toX < 0) toX = r.width;
    for (int y = 0; y < r.height; ++y) {
        for (int x = fromX; x < toX; ++x) {
            if (!r.dotAt(x, y)) continue;
            if (!ink.any() || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    }
    return ink;
}

// The dots inside the ink's box, row by row, so two pictures of the same glyphs compare equal
// wherever they were placed.
std::string inkPattern(const RasterImage& r, const Ink& ink) {
    std::string out;
    for (int y = ink.top; y <= ink.bottom; ++y) {
        for (int x = ink.left; x <= ink.right; ++x) out += r.dotAt(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

int dotCount(const RasterImage& r) {
    int n = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) n += r.dotAt(x, y);
    return n;
}

RasterImage raster(const QImage& image) {
    return RasterImage::fromImage(image);
}

const QString kArabic = QString::fromUtf8("شكرًا لزيارتكم");

TEST(EscPosRenderHelper, ArabicIsFoundByItsBlock) {
    EXPECT_TRUE(containsArabic(kArabic));
    EXPECT_TRUE(containsArabic(QString::fromUtf8("Total ٢٠")));  // Arabic-Indic digits
    EXPECT_TRUE(containsArabic(QString(QChar(0x0600))));
    EXPECT_TRUE(containsArabic(QString(QChar(0x06FF))));
    EXPECT_FALSE(containsArabic(QString(QChar(0x0700))));
    EXPECT_FALSE(containsArabic(QString(QChar(0x05FF))));
    EXPECT_FALSE(containsArabic(QStringLiteral("2 x 14.00")));
    EXPECT_FALSE(containsArabic(QString()));
}

TEST(EscPosRenderHelper, ALineIsOneBandPlacedByItsDirection) {
    for (const int width : {384, 576}) {
        const auto arabic = raster(renderTextLine(kArabic, false, false, width));
        ASSERT_EQ(arabic.width, width);
        ASSERT_EQ(arabic.height, kLineBandHeight);
        const Ink rtl = inkOf(arabic);
        ASSERT_TRUE(rtl.any());
        EXPECT_GE(rtl.right, width - 12) << "right-to-left text ends 4 dots from the right edge";
        EXPECT_LE(rtl.right, width - 1);

        const Ink ltr = inkOf(raster(renderTextLine(QStringLiteral("Kortiva Shop"), false, false, width)));
        EXPECT_GE(ltr.left, 4);
        EXPECT_LE(ltr.left, 8) << "left-to-right text starts 4 dots from the left edge";

        const Ink centred = inkOf(raster(renderTextLine(kArabic, true, true, width)));
        EXPECT_NEAR((centred.left + centred.right) / 2.0, width / 2.0, 4);
    }
}

// The dots a text makes when painted with room to spare on every side: the same font, the same
// direction, whole-dot positions.
int freeDots(const QString& text, bool bold) {
    QImage image(900, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(kv::fonts::printFont(24, bold));
    painter.setPen(Qt::black);
    painter.setLayoutDirection(containsArabic(text) ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QPointF(100, 100), text);
    painter.end();
    return dotCount(RasterImage::fromImage(image));
}

TEST(EscPosRenderHelper, NothingOfTheLettersIsCutOff) {
    // Hamza above, dots below a final yeh, marks of fully voweled words, accented capitals and
    // descenders: every dot the text makes is in its picture.
    for (const char* text : {"المجموع الفرعي", "جبن أبيض", "شكرًا لكم!", "إِنَّ ضَجِيجَ الْمُشْتَرِينَ", "Ég gjpq ÅÇ"}) {
        for (const bool bold : {false, true}) {
            const QString t = QString::fromUtf8(text);
            const auto line = raster(renderTextLine(t, bold, false, 576));
            EXPECT_EQ(dotCount(line), freeDots(t, bold)) << text << " bold " << bold;
            EXPECT_GE(line.height, kLineBandHeight);
        }
    }
    // Ordinary lines keep the band's height; only marks stacked beyond it make it taller.
    EXPECT_EQ(raster(renderTextLine(QString::fromUtf8("جبن أبيض"), true, false, 576)).height,
              kLineBandHeight);
    EXPECT_EQ(raster(renderRowLine(QString::fromUtf8("المجموع الفرعي"), "9.99", false, 576)).height,
              kLineBandHeight);
}

TEST(EscPosRenderHelper, BoldPaintsHeavierLetters) {
    EXPECT_GT(dotCount(raster(renderTextLine(kArabic, true, false, 576))),
              dotCount(raster(renderTextLine(kArabic, false, false, 576))));
}

TEST(EscPosRenderHelper, ARowLabelOfDigitsKeepsItsOrder) {
    // "2 x 14.00" painted as a row label must show the same glyphs in the same order as the plain
    // left-to-right line; laid out right to left it would read "14.00 x 2".
    const QString label = QStringLiteral("2 x 14.00");
    const auto row = raster(renderRowLine(label, QString(), false, 576));
    const auto line = raster(renderTextLine(label, false, false, 576));
    const Ink rowInk = inkOf(row);
    const Ink lineInk = inkOf(line);
    ASSERT_TRUE(rowInk.any());
    EXPECT_GE(rowInk.right, 576 - 12) << "the label stands against the right edge";
    EXPECT_EQ(inkPattern(row, rowInk), inkPattern(line, lineInk));
}

TEST(EscPosRenderHelper, ARowHasItsLabelRightAndItsValueLeft) {
    const auto row = raster(renderRowLine(QString::fromUtf8("الإجمالي"), QStringLiteral("53.00"), true, 384));
    ASSERT_EQ(row.height, kLineBandHeight);
    const Ink value = inkOf(row, 0, 192);
    const Ink label = inkOf(row, 192, 384);
    ASSERT_TRUE(value.any());
    ASSERT_TRUE(label.any());
    EXPECT_LE(value.left, 12);
    EXPECT_GE(label.right, 384 - 12);
    // The value's own glyphs, the same as a plain line of them.
    const auto plain = raster(renderTextLine(QStringLiteral("53.00"), true, false, 384));
    EXPECT_EQ(inkPattern(row, value), inkPattern(plain, inkOf(plain)));
}

TEST(EscPosRenderHelper, AWrappedTextMakesItsBandTaller) {
    QString longText;
    for (int i = 0; i < 12; ++i) longText += kArabic + u' ';
    const auto wrapped = raster(renderTextLine(longText, false, false, 576));
    EXPECT_GT(wrapped.height, 2 * 30) << "at least two lines of text";
    const Ink ink = inkOf(wrapped);
    EXPECT_GT(ink.bottom, kLineBandHeight) << "the lines below the first one are printed";
    EXPECT_LT(ink.bottom, wrapped.height);

    const auto row = raster(renderRowLine(longText, QStringLiteral("1.00"), false, 576));
    EXPECT_GT(row.height, kLineBandHeight);
    EXPECT_GT(inkOf(row).bottom, kLineBandHeight);
}

}  // namespace
