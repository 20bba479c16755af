/*
 * Loads a picture file and turns it into printer dots, checking from cheap to costly: path, file,
 * format, decoding, size. Unusable input ends in either an empty result or an exception, depending
 * on the step.
 */
#include "core/escpos/logo_image.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

#include "core/escpos/escpos_error.h"

namespace kv::escpos {

std::optional<RasterImage> loadLogo(const std::optional<QString>& path, int width) {
    if (!path || path->isEmpty() || width <= 0) return std::nullopt;
    const QFileInfo info(*path);
    if (!info.exists() || !info.isFile()) return std::nullopt;

    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EscPosError(QStringLiteral("Cannot read the logo file %1: %2").arg(*path, file.errorString()));
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);  // upright by the picture's orientation tag
    // Must come before read(): it separates an unknown format, which gives no logo, from a known
    // one that fails to decode.
    if (!reader.canRead()) return std::nullopt;
    QImage picture = reader.read();
    if (picture.isNull()) {
        throw EscPosError(
            QStringLiteral("Cannot decode the logo file %1: %2").arg(*path, reader.errorString()));
    }
    if (picture.width() <= 0) return std::nullopt;
    const int height = static_cast<int>(
        std::lround(static_cast<double>(width) * picture.height() / static_cast<double>(picture.width())));
    // A very flat picture can round to nothing: 2000 x 1 at width 384 gives 0.192, so 0.
    if (height <= 0) return std::nullopt;
    const QImage scaled = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return RasterImage::fromImage(scaled);
}

}  // namespace kv::escpos
