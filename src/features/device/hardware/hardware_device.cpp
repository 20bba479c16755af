/*
 * Gives the two device enums their fixed texts: the DeviceType is ignored, as there is only one,
 * and a ConnectionType outside its three values gives a null QString.
 */
#include "features/device/hardware/hardware_device.h"

namespace kv {

QString toString(DeviceType) {
    return QStringLiteral("DeviceType.printer");
}

QString toString(ConnectionType type) {
    switch (type) {
        case ConnectionType::usb:
            return QStringLiteral("ConnectionType.usb");
        case ConnectionType::network:
            return QStringLiteral("ConnectionType.network");
        case ConnectionType::bluetooth:
            return QStringLiteral("ConnectionType.bluetooth");
    }
    return {};
}

}  // namespace kv
