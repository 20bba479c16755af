#include "features/device/hardware/printer_profile.h"

#include <array>

#include <limits>

#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"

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
    Json out = Json::object();
    out["id"] = toStd(id);
    out["label"] = toStd(label);
    out["printerId"] = json::textOrNull(printerId);
    out["format"] = toStd(receiptFormatName(format));
    out["connectionMode"] = nameOf(connectionMode);
    out["address"] = json::textOrNull(address);
    out["port"] = json::valueOrNull(port);
    return out;
}

std::optional<PrinterProfile> PrinterProfile::fromJson(const Json& object) {
    try {
        const json::Fields f(object, QStringLiteral("The printer profile"), ErrorKind::Cache);
        PrinterProfile profile;
        profile.id = f.text("id");
        profile.label = f.text("label");
        profile.printerId = f.optionalText("printerId");
        profile.address = f.optionalText("address");
        profile.format = receiptFormatFromJson(f.raw("format"));
        profile.connectionMode = modeFromJson(f.raw("connectionMode"));
        if (auto port =
                f.optionalInteger("port", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            profile.port = static_cast<int>(*port);
        return profile;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::vector<PrinterProfile> PrinterProfile::defaults() {
    return {
        //% "Receipt Printer"
        PrinterProfile{.id = QString::fromLatin1(kReceiptId), .label = kv::tr("default_receipt_printer")},
        PrinterProfile{.id = QString::fromLatin1(kDocumentId),
                       //% "Document Printer"
                       .label = kv::tr("default_document_printer"),
                       .format = ReceiptFormat::a4},
    };
}

}  // namespace kv
