#pragma once

#include <QString>

#include <vector>

#include <qcoro/qcorofwd.h>

namespace kv {

// A Bluetooth device this machine knows.
struct BluetoothDevice {
    QString address;  // "00:11:22:AA:BB:CC"
    QString name;     // the name the user knows it by; empty when it has none
    bool paired = false;
    bool isPrinter = false;

    bool operator==(const BluetoothDevice&) const = default;
};

// The Bluetooth devices known to the machine's Bluetooth service.
class BluetoothDevices {
public:
    virtual ~BluetoothDevices() = default;

    // Every known device; an empty list when there is no Bluetooth service or it does not answer.
    // Never fails.
    virtual QCoro::Task<std::vector<BluetoothDevice>> knownDevices() = 0;
};

}  // namespace kv
