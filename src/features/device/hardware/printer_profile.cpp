/*
 * Converts printer connection modes to and from their stored names, reads stored profiles and
 * works out what to call a profile's printer when printing. Writing and reading a mode share one
 * set of names, so the two directions agree. A profile that fails to read comes back as nothing,
 * while an unknown mode falls back to installed.
 */
#include "features/device/hardware/printer_profile.h"

#include <array>

#include "core/i18n/app_translations.h"

namespace kv {
namespace {

// A mode left out here would still be written by name but read back as installed.
constexpr std::array kModes{PrinterConnectionMode::installed, PrinterConnectionMode::networkDirect,
                            PrinterConnectionMode::printServer, PrinterConnectionMode::bluetooth};

// These spellings are stored, so changing one makes profiles saved with it read as installed.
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

bool hasText(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

}  // namespace

QString modeName(PrinterConnectionMode mode) {
    return QString::fromLatin1(nameOf(mode));
}

PrinterConnectionMode connectionModeFromJson(const Json& value) {
    if (!value.is_string()) return PrinterConnectionMode::installed;
    const auto& text = value.get_ref<const std::string&>();
    for (const auto mode : kModes) {
        // The match is exact, case included.
        if (text == nameOf(mode)) return mode;
    }
    return PrinterConnectionMode::installed;
}

bool PrinterProfile::isConfigured() const {
    // The port plays no part, since it has a default.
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

std::optional<PrinterProfile> PrinterProfile::fromJson(const Json& object) {
    try {
        return records::read<PrinterProfile>(object, ErrorKind::Cache);
    } catch (const Exception&) {
        // Only kv::Exception ends here; other exception types propagate.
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
