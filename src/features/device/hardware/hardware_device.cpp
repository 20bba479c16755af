#include "features/device/hardware/hardware_device.h"

#include <QHashFunctions>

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

QString HardwareDevice::toString() const {
    return QStringLiteral(
               "HardwareDevice(id: %1, name: %2, type: %3, connectionType: %4, address: %5, isDefault: %6)")
        .arg(id, name, kv::toString(type), kv::toString(connectionType),
             address.value_or(QStringLiteral("null")),
             isDefault ? QStringLiteral("true") : QStringLiteral("false"));
}

std::size_t qHash(const HardwareDevice& device, std::size_t seed) noexcept {
    return qHashMulti(seed, device.id, device.name, static_cast<int>(device.type),
                      static_cast<int>(device.connectionType), device.address.has_value(),
                      device.address.value_or(QString()), device.isDefault);
}

}  // namespace kv
