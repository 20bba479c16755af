#pragma once

#include <QNetworkInterface>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/connectivity_monitor.h"

namespace kv {

// One network interface as the monitor sees it.
struct InterfaceState {
    QString name;
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    QNetworkInterface::InterfaceFlags flags;
};

// Connectivity from the interface list of the system, polled: the system's own change notices need
// a network manager that a bare terminal or a container does not run, while the list is always there.
// An interface counts when it is up and running and is not the loopback.
class NetworkInterfaceMonitor final : public ConnectivityMonitor {
    Q_OBJECT
public:
    using Source = std::function<QList<InterfaceState>()>;

    static constexpr std::chrono::milliseconds kDefaultInterval{2000};

    // Polls `source` (the system's interfaces by default) every `interval` from now on.
    explicit NetworkInterfaceMonitor(std::chrono::milliseconds interval = kDefaultInterval,
                                     Source source = systemInterfaces(), QObject* parent = nullptr);

    ConnectivityKinds checkConnectivity() override;

    // Takes a reading and reports it when it differs from the last one.
    void poll();

    // The kinds of the interfaces that count, each once and in a fixed order; {None} when none counts.
    static ConnectivityKinds kindsOf(const QList<InterfaceState>& interfaces);

    static Source systemInterfaces();

private:
    ConnectivityKinds read();

    Source source_;
    QTimer timer_;
    std::optional<ConnectivityKinds> last_;
};

}  // namespace kv
