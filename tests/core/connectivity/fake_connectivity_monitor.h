#pragma once

#include <stdexcept>

#include "platform/connectivity_monitor.h"

namespace kv::test {

// A connectivity monitor driven by hand: `current` is what a reading gives, change() reports a new
// reading as the platform would.
class FakeConnectivityMonitor final : public ConnectivityMonitor {
public:
    ConnectivityKinds current{ConnectivityKind::Wifi};
    bool failReading = false;
    int readings = 0;

    ConnectivityKinds checkConnectivity() override {
        ++readings;
        if (failReading) throw std::runtime_error("no network service");
        return current;
    }

    void change(ConnectivityKinds kinds) {
        current = kinds;
        Q_EMIT connectivityChanged(kinds);
    }
};

}  // namespace kv::test
