#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json.h"
#include "features/device/hardware/scale_config.h"

namespace kv {

// How a scale's readings reach the terminal. Stored by index 0, 1, 2. Only embedded-barcode scales
// are read through scanned barcodes.
enum class ScaleConnectionMode { embeddedBarcode = 0, serialCom = 1, networkTcp = 2 };

// The line protocol spoken to a network scale. Stored by index 0, 1, 2.
enum class ScaleProtocol { casAscii = 0, xmlGeneric = 1, rawLabel = 2 };

// One scale set up on the terminal. Profiles are told apart by `id`.
struct ScaleProfile {
    QString id;
    QString label;
    ScaleConnectionMode connectionMode = ScaleConnectionMode::embeddedBarcode;
    ScaleConfig barcodeConfig;
    std::vector<std::int64_t> productCategoryIds;  // empty: every category
    ScaleProtocol protocol = ScaleProtocol::casAscii;

    // The built-in profile used when nothing usable is stored: "default", "Default Scale", an
    // embedded-barcode scale with the default layout.
    static ScaleProfile defaultProfile();

    // Reads one stored profile. "id" and "label" must be texts; every other key may be missing or
    // null and then keeps its default. Gives nothing when `json` is not an object or a key holds the
    // wrong kind of value (an index that names no value included). Keys it does not know are ignored.
    static std::optional<ScaleProfile> fromJson(const Json& json);
};

}  // namespace kv
