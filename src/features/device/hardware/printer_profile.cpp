#include "features/device/hardware/printer_profile.h"

#include <array>

#include "features/device/hardware/json_fields.h"

namespace kv {
namespace {

constexpr std::array kModes{PrinterConnectionMode::installed, PrinterConnectionMode::networkDirect,
                            PrinterConnectionMode::printServer, PrinterConnectionMode::bluetooth};

const char* nameOf(PrinterConnectionMode mode) {
    switch (mode) {
        case PrinterConnectionMode::installed:
            return "installed";
        case PrinterConnectionMode::networkDirect:
            return "networkDirect";
        case PrinterConnectionMode::printServer:
            return "printServer";
        case PrinterConnectionMode::bluetooth:
            return "bluetooth";
    }
    return "installed";
}

PrinterConnectionMode modeFromJson(const Json& value) {
    if (!value.is_string()) return PrinterConnectionMode::installed;
    const auto& text = value.get_ref<const std::string&>();
    for (const auto mode : kModes) {
        if (text == nameOf(mode)) return mode;
    }
    return PrinterConnectionMode::installed;
}

bool hasText(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

}  // namespace

QString modeName(PrinterConnectionMode mode) {
    return QString::fromLatin1(nameOf(mode));
}

bool PrinterProfile::isConfigured() const {
    return connectionMode == PrinterConnectionMode::installed ? hasText(printerId) : hasText(address);
}

std::optional<QString> PrinterProfile::effectivePrinterId() const {
    switch (connectionMode) {
        case PrinterConnectionMode::installed:
            return printerId;
        case PrinterConnectionMode::networkDirect:
            if (!address) return std::nullopt;
            if (address->contains(QLatin1Char(':'))) return address;
            return *address + QLatin1Char(':') + QString::number(port.value_or(kDefaultRawPort));
        case PrinterConnectionMode::printServer:
        case PrinterConnectionMode::bluetooth:
            return address;
    }
    return std::nullopt;
}

Json PrinterProfile::toJson() const {
    Json json = Json::object();
    json["id"] = toStd(id);
    json["label"] = toStd(label);
    json["printerId"] = hardware_json::textOrNull(printerId);
    json["format"] = toStd(receiptFormatName(format));
    json["connectionMode"] = nameOf(connectionMode);
    json["address"] = hardware_json::textOrNull(address);
    json["port"] = port ? Json(*port) : Json(nullptr);
    return json;
}

std::optional<PrinterProfile> PrinterProfile::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id");
    const auto label = json.find("label");
    if (id == json.end() || !id->is_string() || label == json.end() || !label->is_string())
        return std::nullopt;

    PrinterProfile profile;
    profile.id = toQ(id->get<std::string>());
    profile.label = toQ(label->get<std::string>());
    if (!hardware_json::readOptionalText(json, "printerId", profile.printerId)) return std::nullopt;
    if (!hardware_json::readOptionalText(json, "address", profile.address)) return std::nullopt;
    profile.format = receiptFormatFromJson(json.value("format", Json()));
    profile.connectionMode = modeFromJson(json.value("connectionMode", Json()));
    if (!hardware_json::readOptionalInt(json, "port", profile.port)) return std::nullopt;
    return profile;
}

std::vector<PrinterProfile> PrinterProfile::defaults() {
    return {
        PrinterProfile{.id = QString::fromLatin1(kReceiptId), .label = QStringLiteral("Receipt Printer")},
        PrinterProfile{.id = QString::fromLatin1(kDocumentId),
                       .label = QStringLiteral("Document Printer"),
                       .format = ReceiptFormat::a4},
    };
}

}  // namespace kv
