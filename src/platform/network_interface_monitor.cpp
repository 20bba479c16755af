#include "platform/network_interface_monitor.h"

#include <algorithm>

namespace kv {
namespace {

ConnectivityKind kindOf(QNetworkInterface::InterfaceType type) {
    switch (type) {
        case QNetworkInterface::Wifi:
            return ConnectivityKind::Wifi;
        case QNetworkInterface::Ethernet:
            return ConnectivityKind::Ethernet;
        // Cellular modems show up as point-to-point links (or, on some phones, as Phonet); WiMAX is
        // a mobile broadband link too.
        case QNetworkInterface::Ppp:
        case QNetworkInterface::Phonet:
        case QNetworkInterface::Ieee80216:
            return ConnectivityKind::Mobile;
        // Tunnel devices (tun, WireGuard, IP-in-IP) are what VPN clients create.
        case QNetworkInterface::Virtual:
            return ConnectivityKind::Vpn;
        default:
            return ConnectivityKind::Other;
    }
}

bool counts(const InterfaceState& i) {
    const auto up = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    return (i.flags & up) == up && !i.flags.testFlag(QNetworkInterface::IsLoopBack) &&
           i.type != QNetworkInterface::Loopback;
}

}  // namespace

NetworkInterfaceMonitor::NetworkInterfaceMonitor(std::chrono::milliseconds interval, Source source,
                                                 QObject* parent)
    : ConnectivityMonitor(parent), source_(std::move(source)) {
    connect(&timer_, &QTimer::timeout, this, &NetworkInterfaceMonitor::poll);
    timer_.start(interval);
}

ConnectivityKinds NetworkInterfaceMonitor::kindsOf(const QList<InterfaceState>& interfaces) {
    ConnectivityKinds kinds;
    for (const auto& i : interfaces) {
        if (!counts(i)) continue;
        const auto kind = kindOf(i.type);
        if (!kinds.contains(kind)) kinds.append(kind);
    }
    if (kinds.isEmpty()) return {ConnectivityKind::None};
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

NetworkInterfaceMonitor::Source NetworkInterfaceMonitor::systemInterfaces() {
    return [] {
        QList<InterfaceState> result;
        for (const auto& i : QNetworkInterface::allInterfaces()) {
            result.append({i.name(), i.type(), i.flags()});
        }
        return result;
    };
}

ConnectivityKinds NetworkInterfaceMonitor::read() {
    auto kinds = kindsOf(source_());
    last_ = kinds;
    return kinds;
}

ConnectivityKinds NetworkInterfaceMonitor::checkConnectivity() {
    return read();
}

void NetworkInterfaceMonitor::poll() {
    const auto before = last_;
    const auto now = read();
    if (now != before) Q_EMIT connectivityChanged(now);
}

}  // namespace kv
