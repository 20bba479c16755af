/*
 * Checks how pictures become printer dots, first from an image in memory and then from a logo
 * file. RasterImage packs each row into whole bytes and decides black or white by luminance.
 * loadLogo builds on this by reading a file, turning it upright and scaling it to the paper's
 * width. It returns nothing when there is no usable file, but throws when a recognised picture
 * cannot be decoded.
 */
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/escpos/escpos_error.h"
#include "core/escpos/logo_image.h"
#include "core/escpos/raster_image.h"
#include "escpos_test_bytes.h"
#include "test_env.h"

using namespace kv::escpos;
using kv::test::hexText;

namespace {

TEST(RasterImage, DotsAreDarkPixelsLeftmostInTheHighBit) {
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGBA8888,
                              QImage::Format_Grayscale8, QImage::Format_RGB888}) {
        // Drawn once in RGB32 and then converted, so each format holds the same picture and must
        // give the same dots.
        QImage image(10, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        image.setPixel(7, 0, qRgb(0, 0, 0));
        image.setPixel(9, 1, qRgb(0, 0, 0));
        const auto raster = RasterImage::fromImage(image.convertToFormat(format));
        EXPECT_EQ(raster.width, 10);
        EXPECT_EQ(raster.height, 2);
        // Ten dots take 2 bytes a row. In the first row x = 0 is 0x80 and x = 7 is 0x01, together
        // 81; in the second x = 9 is the second bit of the second byte, 40.
        EXPECT_EQ(hexText(raster.dots), QStringLiteral("81 00 00 40")) << format;
    }
}

TEST(RasterImage, ThresholdIsLuminanceBelow128AndIgnoresTransparency) {
    struct Case {
        QRgb pixel;
        bool black;
    };
    for (const Case c : {
             Case{qRgb(127, 127, 127), true},
             Case{qRgb(128, 128, 128), true},  // 127.999… in doubles, cut to 127
             Case{qRgb(129, 129, 129), false},
             Case{qRgb(255, 0, 0), true},     // luminance 76
             Case{qRgb(0, 255, 0), false},    // 149
             Case{qRgb(0, 0, 255), true},     // 29
             Case{qRgb(200, 100, 50), true},  // 59.8 + 58.7 + 5.7 = 124.2
             Case{qRgba(0, 0, 0, 0), true},   // fully transparent black is still black
             Case{qRgba(255, 255, 255, 0), false},
         }) {
        // This format keeps colour and alpha apart. A premultiplied one would turn fully
        // transparent white into black, and the last case could not be told from the one before
        // it.
        QImage image(1, 1, QImage::Format_RGBA8888);
        image.setPixel(0, 0, c.pixel);
        EXPECT_EQ(RasterImage::fromImage(image).dotAt(0, 0), c.black)
            << qRed(c.pixel) << "," << qGreen(c.pixel) << "," << qBlue(c.pixel) << "," << qAlpha(c.pixel);
    }
}

class LogoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
};

// An unset path, an empty one, a missing file and a file that is no picture all count as having no
// logo, so none of them may throw.
TEST_F(LogoTest, MissingOrUnknownFilesGiveNoLogo) {
    EXPECT_FALSE(loadLogo(std::nullopt, 384));
    EXPECT_FALSE(loadLogo(QString(), 384));
    EXPECT_FALSE(loadLogo(path("missing.png"), 384));
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    // Closing writes out the buffered text; until then loadLogo could find an empty file.
    text.close();
    EXPECT_FALSE(loadLogo(path("notes.txt"), 384));
}

TEST_F(LogoTest, ScaledToThePaperWidthKeepingItsProportions) {
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // picture is saved.
    QPainter(&picture).fillRect(0, 0, 500, 500, Qt::black);  // the left half black
    ASSERT_TRUE(picture.save(path("logo.png")));
    // The height follows the width: 500 * 384 / 1000 = 192, and a row is 384 / 8 = 48 bytes. The
    // black half ends at x = 192, so the dots checked at 190 and 193 leave a little room for
    // smoothing at the edge.
    const auto logo = loadLogo(path("logo.png"), 384);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width, 384);
    EXPECT_EQ(logo->height, 192);
    EXPECT_EQ(logo->dots.size(), 48 * 192);
    EXPECT_TRUE(logo->dotAt(0, 0));
    EXPECT_TRUE(logo->dotAt(190, 191));
    EXPECT_FALSE(logo->dotAt(193, 0));
    EXPECT_FALSE(logo->dotAt(383, 100));
}

TEST_F(LogoTest, TurnedUprightByItsOrientationTag) {
    // Stored 100 x 50 with a tag saying it is to be turned a quarter turn: upright it is 50 x 100,
    // so on 576 dots it is 1152 dots high.
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QImageWriter writer(path("phone.jpg"), "jpeg");
    // Leaves the stored pixels as they are and records the turn in the file. A loader that ignored
    // it would give a height of 50 * 576 / 100 = 288.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    const auto logo = loadLogo(path("phone.jpg"), 576);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width, 576);
    EXPECT_EQ(logo->height, 1152);
}

TEST_F(LogoTest, APictureThatDoesNotDecodeIsAnError) {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    QFile file(path("broken.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Enough remains for the file to be recognised as a PNG, which separates this case from
    // notes.txt: the format is known but the pixels are absent, so loading must throw and not
    // report a missing logo.
    file.write(png.left(40));  // the signature and header, then nothing
    file.close();
    EXPECT_THROW(loadLogo(path("broken.png"), 384), EscPosError);
}

}  // namespace
