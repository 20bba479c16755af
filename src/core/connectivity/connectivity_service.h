#pragma once

#include <QObject>

#include <memory>

#include "core/state/broadcast.h"
#include "platform/connectivity_monitor.h"

namespace kv {

// The one online flag of the application: online while any network interface other than the
// loopback is up. That is all it knows; it does not tell whether the server answers.
//
// The flag starts true, takes the monitor's first reading in initialize() and follows the monitor's
// changes from then on. Every change of the flag is published on statusStream() (a listener gets
// the changes after it subscribed, never the current value: it reads isOnline() for that) and then
// signalled through changed(). Readings that leave the flag as it is publish nothing.
class ConnectivityService : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityService(std::shared_ptr<ConnectivityMonitor> monitor, QObject* parent = nullptr);

    // Takes the first reading and starts watching the monitor for the rest of the process. Runs once;
    // later calls do nothing. A first reading that fails leaves the flag as it is (online), so the
    // terminal keeps trying the server, and watching starts all the same.
    void initialize();

    bool isOnline() const { return online_; }
    Broadcast<bool>& statusStream() { return status_; }

Q_SIGNALS:
    void changed();

private:
    void updateStatus(const ConnectivityKinds& kinds);

    std::shared_ptr<ConnectivityMonitor> monitor_;
    bool online_ = true;
    bool initialized_ = false;
    Broadcast<bool> status_;
};

}  // namespace kv
