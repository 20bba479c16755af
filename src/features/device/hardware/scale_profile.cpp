/*
 * Names and describes scale profiles, decides whether one has what its connection mode needs, and
 * builds or reads them. The connection mode selects which optional fields matter, and the others
 * are ignored even when set. Reading gives nothing instead of throwing when the record is
 * unusable, which lets a list reader leave out one element.
 */
#include "features/device/hardware/scale_profile.h"

#include "core/i18n/app_translations.h"

namespace kv {
namespace {

bool hasGivenText(const std::optional<QString>& text) {
    // A present but empty text counts as unset, the same rule networkScaleEndpoint applies to the
    // address.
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
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new mode is not handled.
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
            // The port is not examined here: a profile with an address and port 0 counts as
            // configured, yet networkScaleEndpoint refuses it.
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
        // The stored port is shown without a range check, and 8000 stands in only when it is
        // absent.
        case ScaleConnectionMode::networkTcp:
            //% "Network TCP %1:%2"
            return kv::tr("scale_connection_network")
                .arg(address.value_or(QString()))
                .arg(port.value_or(kDefaultPort));
    }
    return {};
}

ScaleProfile ScaleProfile::defaultProfile() {
    // Fields not set below keep their record defaults; the embedded barcode mode among them makes
    // the profile configured without an address or a port name.
    ScaleProfile profile;
    profile.id = QStringLiteral("default");
    //% "Default Scale"
    profile.label = kv::tr("default_scale_name");
    return profile;
}

std::optional<ScaleProfile> ScaleProfile::fromJson(const Json& object) {
    try {
        return records::read<ScaleProfile>(object, ErrorKind::Cache);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace kv
