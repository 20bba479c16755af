#pragma once

#include <QByteArray>
#include <QImage>

namespace kv::escpos {

// A black-and-white picture as a printer's raster command carries it: rows from the top, each row
// (width + 7) / 8 bytes, eight dots to a byte with the leftmost dot in the most significant bit, 1
// printing black.
struct RasterImage {
    int width = 0;
    int height = 0;
    QByteArray dots;

    int bytesPerRow() const { return (width + 7) / 8; }
    bool isNull() const { return width <= 0 || height <= 0; }
    bool dotAt(int x, int y) const {
        return (static_cast<unsigned char>(dots[y * bytesPerRow() + x / 8]) >> (7 - x % 8)) & 1;
    }

    // The picture's dots: a pixel prints black when its luminance 0.299 R + 0.587 G + 0.114 B,
    // cut to a whole number, is below 128. Transparency is not looked at: a pixel counts by its
    // colour alone.
    static RasterImage fromImage(const QImage& image);
};

}  // namespace kv::escpos
