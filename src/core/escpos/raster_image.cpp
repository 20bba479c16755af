#include "core/escpos/raster_image.h"

#include <array>

namespace kv::escpos {

namespace {

// Whether a pixel prints black, by the luminance rule above; evaluated in this order, in double,
// so that a grey on the threshold falls the same way every time.
inline bool isDark(int r, int g, int b) {
    return static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b) < 128;
}

}  // namespace

RasterImage RasterImage::fromImage(const QImage& source) {
    RasterImage out;
    if (source.isNull()) return out;
    out.width = source.width();
    out.height = source.height();
    out.dots = QByteArray(out.bytesPerRow() * out.height, '\0');
    const int stride = out.bytesPerRow();
    auto* dst = reinterpret_cast<unsigned char*>(out.dots.data());

    if (source.format() == QImage::Format_Grayscale8) {
        // Painted lines come this way: grey g has luminance g (0.299 + 0.587 + 0.114 = 1), checked
        // once per level with the same rule as colour pixels.
        std::array<bool, 256> dark{};
        for (int g = 0; g < 256; ++g) dark[g] = isDark(g, g, g);
        for (int y = 0; y < out.height; ++y) {
            const uchar* line = source.constScanLine(y);
            unsigned char* row = dst + y * stride;
            for (int x = 0; x < out.width; ++x) {
                if (dark[line[x]]) row[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
            }
        }
        return out;
    }

    if (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32) {
        for (int y = 0; y < out.height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            unsigned char* row = dst + y * stride;
            for (int x = 0; x < out.width; ++x) {
                const QRgb p = line[x];
                if (isDark(qRed(p), qGreen(p), qBlue(p)))
                    row[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
            }
        }
        return out;
    }

    // Non-premultiplied RGBA: a transparent pixel keeps the colour it was given.
    const QImage rgba =
        source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < out.height; ++y) {
        const uchar* line = rgba.constScanLine(y);
        unsigned char* row = dst + y * stride;
        for (int x = 0; x < out.width; ++x) {
            const uchar* p = line + 4 * x;
            if (isDark(p[0], p[1], p[2])) row[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
        }
    }
    return out;
}

}  // namespace kv::escpos
