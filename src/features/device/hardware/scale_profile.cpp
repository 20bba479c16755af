#include "features/device/hardware/scale_profile.h"

#include "features/device/hardware/json_fields.h"

namespace kv {
namespace {

std::optional<QString> requiredText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return toQ(it->get<std::string>());
}

bool hasText(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

}  // namespace

QString modeName(ScaleConnectionMode mode) {
    switch (mode) {
        case ScaleConnectionMode::embeddedBarcode:
            return QStringLiteral("embeddedBarcode");
        case ScaleConnectionMode::serialCom:
            return QStringLiteral("serialCom");
        case ScaleConnectionMode::networkTcp:
            return QStringLiteral("networkTcp");
    }
    return {};
}

QString protocolLabel(ScaleProtocol protocol) {
    switch (protocol) {
        case ScaleProtocol::casAscii:
            return QStringLiteral("CAS / DIGI / Mettler ASCII");
        case ScaleProtocol::xmlGeneric:
            return QStringLiteral("Bizerba / Ishida XML");
        case ScaleProtocol::rawLabel:
            return QStringLiteral("Raw Label (ESC/P)");
    }
    return {};
}

bool ScaleProfile::isConfigured() const {
    switch (connectionMode) {
        case ScaleConnectionMode::networkTcp:
            return hasText(address);
        case ScaleConnectionMode::serialCom:
            return hasText(comPort);
        case ScaleConnectionMode::embeddedBarcode:
            return true;
    }
    return true;
}

QString ScaleProfile::connectionLabel() const {
    switch (connectionMode) {
        case ScaleConnectionMode::embeddedBarcode:
            return QStringLiteral("Embedded Barcode");
        case ScaleConnectionMode::serialCom:
            return QStringLiteral("Serial %1@%2")
                .arg(comPort.value_or(QString()))
                .arg(baudRate.value_or(kDefaultBaudRate));
        case ScaleConnectionMode::networkTcp:
            return QStringLiteral("Network TCP %1:%2")
                .arg(address.value_or(QString()))
                .arg(port.value_or(kDefaultPort));
    }
    return {};
}

ScaleProfile ScaleProfile::defaultProfile() {
    ScaleProfile profile;
    profile.id = QStringLiteral("default");
    profile.label = QStringLiteral("Default Scale");
    return profile;
}

std::optional<ScaleProfile> ScaleProfile::fromJson(const Json& json) {
    using namespace hardware_json;
    if (!json.is_object()) return std::nullopt;
    ScaleProfile profile;

    auto id = requiredText(json, "id");
    auto label = requiredText(json, "label");
    if (!id || !label) return std::nullopt;
    profile.id = std::move(*id);
    profile.label = std::move(*label);

    if (!readIndex(json, "connectionMode", 3, profile.connectionMode)) return std::nullopt;
    if (!readOptionalText(json, "address", profile.address) || !readOptionalInt(json, "port", profile.port) ||
        !readOptionalText(json, "comPort", profile.comPort) ||
        !readOptionalInt(json, "baudRate", profile.baudRate))
        return std::nullopt;

    if (const auto it = json.find("barcodeConfig"); it != json.end() && !it->is_null()) {
        auto config = ScaleConfig::fromJson(*it);
        if (!config) return std::nullopt;
        profile.barcodeConfig = std::move(*config);
    }

    if (const auto it = json.find("productCategoryIds"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) return std::nullopt;
        for (const Json& element : *it) {
            std::int64_t categoryId = 0;
            if (!integerValue(element, categoryId)) return std::nullopt;
            profile.productCategoryIds.push_back(categoryId);
        }
    }

    if (!readIndex(json, "protocol", 3, profile.protocol)) return std::nullopt;
    return profile;
}

Json ScaleProfile::toJson() const {
    using namespace hardware_json;
    Json json = Json::object();
    json["id"] = toStd(id);
    json["label"] = toStd(label);
    json["connectionMode"] = static_cast<int>(connectionMode);
    json["address"] = textOrNull(address);
    json["port"] = port ? Json(*port) : Json(nullptr);
    json["comPort"] = textOrNull(comPort);
    json["baudRate"] = baudRate ? Json(*baudRate) : Json(nullptr);
    json["barcodeConfig"] = barcodeConfig.toJson();
    json["productCategoryIds"] = productCategoryIds;
    json["protocol"] = static_cast<int>(protocol);
    return json;
}

}  // namespace kv
