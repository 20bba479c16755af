#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json.h"
#include "features/device/hardware/scale_config.h"

namespace kv {

// How a scale's readings reach the terminal. Stored by index 0, 1, 2. Only embedded-barcode scales
// are read through scanned barcodes; only network scales are spoken to.
enum class ScaleConnectionMode { embeddedBarcode = 0, serialCom = 1, networkTcp = 2 };

// The line protocol spoken to a network scale. Stored by index 0, 1, 2.
enum class ScaleProtocol { casAscii = 0, xmlGeneric = 1, rawLabel = 2 };

// The value's bare name, as messages use it: "embeddedBarcode", "serialCom", "networkTcp".
QString modeName(ScaleConnectionMode mode);
// "CAS / DIGI / Mettler ASCII", "Bizerba / Ishida XML", "Raw Label (ESC/P)".
QString protocolLabel(ScaleProtocol protocol);

namespace device {
using ScaleModeIndex = Index<ScaleConnectionMode, ScaleConnectionMode::networkTcp>;
using ProtocolIndex = Index<ScaleProtocol, ScaleProtocol::rawLabel>;
using Layout = RecordOf<ScaleConfig>;
}  // namespace device

// clang-format off
#define KV_SCALE_PROFILE_FIELDS(X) \
    X(id,                 records::Text,          "id",                 required, {}) \
    X(label,              records::Text,          "label",              required, {}) \
    X(connectionMode,     device::ScaleModeIndex, "connectionMode",     orDefault(ScaleConnectionMode::embeddedBarcode), {}) \
    X(address,            records::Text,          "address",            optional, {}) \
    X(port,               device::Int,            "port",               optional, {}) \
    X(comPort,            records::Text,          "comPort",            optional, {}) \
    X(baudRate,           device::Int,            "baudRate",           optional, {}) \
    X(barcodeConfig,      device::Layout,         "barcodeConfig",      orEmpty, {}) \
    X(productCategoryIds, device::IdList,         "productCategoryIds", orEmpty, {}) \
    X(protocol,           device::ProtocolIndex,  "protocol",           orDefault(ScaleProtocol::casAscii), {})
// clang-format on

// One scale set up on the terminal. Profiles are told apart by `id`. `address`: IP address or host
// name of a network scale; `port`: its TCP port, 8000 where one is needed and none is set;
// `comPort`: the serial port's name; `baudRate`: the serial speed, shown as 9600 when absent;
// `productCategoryIds`: empty for every category. Stored as the ten keys in this order, absent
// values as null, the enumerations as their indexes, the layout as its own object.
struct ScaleProfile {
    KV_DESCRIBED_RECORD(ScaleProfile, KV_SCALE_PROFILE_FIELDS)
    static constexpr records::Reading reading{"The scale profile"};

    static constexpr int kDefaultPort = 8000;
    static constexpr int kDefaultBaudRate = 9600;

    // The built-in profile used when nothing usable is stored: "default", "Default Scale", an
    // embedded-barcode scale with the default layout.
    static ScaleProfile defaultProfile();

    // networkTcp: an address is set; serialCom: a port name is set; embeddedBarcode: always.
    bool isConfigured() const;
    // "Embedded Barcode", "Serial COM3@9600", "Network TCP 10.0.0.5:8000" (absent texts empty,
    // absent numbers their defaults).
    QString connectionLabel() const;

    // Reads one stored profile. "id" and "label" must be texts; "address" and "comPort" texts or
    // null; every other key may be missing or null and then keeps its default. Gives nothing when
    // `json` is not an object or a key holds the wrong kind of value (an index that names no value
    // included). Keys it does not know are ignored.
    static std::optional<ScaleProfile> fromJson(const Json& json);
};

}  // namespace kv
