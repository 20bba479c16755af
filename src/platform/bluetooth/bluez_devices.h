#pragma once

#include <QString>

#include <chrono>

#include "platform/bluetooth/bluetooth_devices.h"

namespace kv {

// The devices BlueZ knows, read over D-Bus from its object manager (org.bluez at "/"): every object
// with the org.bluez.Device1 interface. A device is a printer when BlueZ gives it the "printer" icon
// or its class of device is an imaging device with the printer bit.
class BluezDevices final : public BluetoothDevices {
public:
    // `busAddress`: the D-Bus bus to ask; empty asks the system bus.
    explicit BluezDevices(QString busAddress = {},
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    ~BluezDevices() override;

    QCoro::Task<std::vector<BluetoothDevice>> knownDevices() override;

private:
    QString busAddress_;
    QString connectionName_;
    std::chrono::milliseconds timeout_;
};

}  // namespace kv
