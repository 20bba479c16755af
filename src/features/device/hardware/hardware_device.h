#pragma once

#include <QString>

#include <optional>

#include "core/util/record_fields.h"

namespace kv {

enum class DeviceType { printer };

// How a device was found: installed on this machine (whatever its port), answering on the local
// network, or known over Bluetooth. Never stored or compared by position.
enum class ConnectionType { usb, network, bluetooth };

// "DeviceType.printer"; "ConnectionType.usb", "ConnectionType.network", "ConnectionType.bluetooth".
QString toString(DeviceType type);
QString toString(ConnectionType type);

// A printer the hardware service found. Lives only in memory.
struct HardwareDevice {
    // The installed printer's name; "net_" and the IPv4 address with "_" for "."; "bt_" and the
    // Bluetooth address without colons.
    QString id;
    QString name;  // shown to the user
    DeviceType type = DeviceType::printer;
    ConnectionType connectionType = ConnectionType::usb;
    // The installed printer's port, the IPv4 address, or the Bluetooth address with colons.
    std::optional<QString> address;
    bool isDefault = false;  // the system's default printer; never a network or Bluetooth find

    KV_RECORD(HardwareDevice, id, name, type, connectionType, address, isDefault)
};

}  // namespace kv
