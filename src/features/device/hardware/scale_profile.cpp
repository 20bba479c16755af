#include "features/device/hardware/scale_profile.h"

#include <limits>

#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"

namespace kv {
namespace {

bool hasGivenText(const std::optional<QString>& text) {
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
            return hasGivenText(address);
        case ScaleConnectionMode::serialCom:
            return hasGivenText(comPort);
        case ScaleConnectionMode::embeddedBarcode:
            return true;
    }
    return true;
}

QString ScaleProfile::connectionLabel() const {
    switch (connectionMode) {
        case ScaleConnectionMode::embeddedBarcode:
            //% "Embedded Barcode"
            return kv::tr("scale_connection_embedded");
        case ScaleConnectionMode::serialCom:
            //% "Serial %1@%2"
            return kv::tr("scale_connection_serial")
                .arg(comPort.value_or(QString()))
                .arg(baudRate.value_or(kDefaultBaudRate));
        case ScaleConnectionMode::networkTcp:
            //% "Network TCP %1:%2"
            return kv::tr("scale_connection_network")
                .arg(address.value_or(QString()))
                .arg(port.value_or(kDefaultPort));
    }
    return {};
}

ScaleProfile ScaleProfile::defaultProfile() {
    ScaleProfile profile;
    profile.id = QStringLiteral("default");
    //% "Default Scale"
    profile.label = kv::tr("default_scale_name");
    return profile;
}

std::optional<ScaleProfile> ScaleProfile::fromJson(const Json& object) {
    try {
        const json::Fields f(object, QStringLiteral("The scale profile"), ErrorKind::Cache);
        const auto optionalInt = [&f](const char* key) -> std::optional<int> {
            const auto value =
                f.optionalInteger(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            if (!value) return std::nullopt;
            return static_cast<int>(*value);
        };
        ScaleProfile profile;
        profile.id = f.text("id");
        profile.label = f.text("label");
        if (auto mode = f.optionalInteger("connectionMode", 0, 2))
            profile.connectionMode = static_cast<ScaleConnectionMode>(*mode);
        profile.address = f.optionalText("address");
        profile.port = optionalInt("port");
        profile.comPort = f.optionalText("comPort");
        profile.baudRate = optionalInt("baudRate");
        if (f.hasValue("barcodeConfig")) {
            auto config = ScaleConfig::fromJson(f.raw("barcodeConfig"));
            if (!config) return std::nullopt;
            profile.barcodeConfig = std::move(*config);
        }
        for (const Json& element : f.list("productCategoryIds")) {
            const auto categoryId = json::asInteger(element);
            if (!categoryId) return std::nullopt;
            profile.productCategoryIds.push_back(*categoryId);
        }
        if (auto protocol = f.optionalInteger("protocol", 0, 2))
            profile.protocol = static_cast<ScaleProtocol>(*protocol);
        return profile;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

Json ScaleProfile::toJson() const {
    Json out = Json::object();
    out["id"] = toStd(id);
    out["label"] = toStd(label);
    out["connectionMode"] = static_cast<int>(connectionMode);
    out["address"] = json::textOrNull(address);
    out["port"] = json::valueOrNull(port);
    out["comPort"] = json::textOrNull(comPort);
    out["baudRate"] = json::valueOrNull(baudRate);
    out["barcodeConfig"] = barcodeConfig.toJson();
    out["productCategoryIds"] = productCategoryIds;
    out["protocol"] = static_cast<int>(protocol);
    return out;
}

}  // namespace kv
