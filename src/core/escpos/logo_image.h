#pragma once

#include <QString>

#include <optional>

#include "core/escpos/raster_image.h"

namespace kv::escpos {

// The shop's logo as the printer prints it: the picture file at `path`, turned upright by its
// orientation tag, scaled to `width` dots (height = round(width * height / width of the picture),
// nearest-neighbour sampling) and thresholded into dots.
//
// No path, an empty one, a missing file or a file in no picture format the decoder knows gives no
// logo, silently. A file that exists but cannot be opened, or that is in a known picture format but
// does not decode, throws EscPosError.
std::optional<RasterImage> loadLogo(const std::optional<QString>& path, int width);

}  // namespace kv::escpos
