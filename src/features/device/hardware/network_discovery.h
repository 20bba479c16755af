#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorofwd.h>

#include "features/device/hardware/hardware_device.h"
#include "features/device/hardware/scale_profile.h"

namespace kv {

// What discovery needs of the machine: its own IPv4 address and reverse name look-ups.
class DiscoveryNetwork {
public:
    virtual ~DiscoveryNetwork() = default;

    // The first IPv4 address of the machine's interfaces that is neither loopback nor link-local.
    virtual std::optional<QString> localIpv4() = 0;

    // The name the resolver gives for `ip`; empty when it has none or fails.
    virtual QCoro::Task<QString> reverseName(QString ip) = 0;
};

// The machine's interfaces and its resolver.
class SystemDiscoveryNetwork final : public DiscoveryNetwork {
public:
    std::optional<QString> localIpv4() override;
    QCoro::Task<QString> reverseName(QString ip) override;
};

// Ports and time limits of discovery. The defaults are the terminal's; tests stay on loopback by
// giving their own.
struct DiscoverySettings {
    using ms = std::chrono::milliseconds;

    std::vector<quint16> printerPorts{9100, 631, 80};      // tried in this order
    std::vector<quint16> scalePorts{8000, 4001, 23, 502};  // tried in this order
    quint16 webPort = 80;                                  // where a printer's web pages are asked for
    ms probeConnect{800};                                  // a TCP probe
    ms webConnect{600}, webHead{800}, webBody{600};        // one web page
    ms bannerConnect{600}, bannerSilence{600};             // a scale's banner...
    ms bannerWhole{2000};                                  // ...however the scale trickles it
};

// Receives the lists of a scan, each holding everything found so far, in host order. The first list
// is empty. Returning false stops the scan at that point.
using PrinterListSink = std::function<bool(const std::vector<HardwareDevice>&)>;
using ScaleListSink = std::function<bool(const std::vector<ScaleProfile>&)>;

// How a scale scan treats the hosts it finds.
enum class ScaleScanMode {
    connectOnly,  // a host with a scale port open is listed from its address; it is sent nothing
    askBanner,    // the host is also sent CR, and its answer names the scale and its protocol
};

// Finding printers and scales on the machine's /24 network: hosts 1 to 254, probed 50 at a time,
// each on its ports in order until one accepts a TCP connection. A list is reported after each batch
// that found something, and once more at the end. Without an own IPv4 address, one empty list.
class NetworkDiscovery : public std::enable_shared_from_this<NetworkDiscovery> {
public:
    NetworkDiscovery(std::shared_ptr<DiscoveryNetwork> network, DiscoverySettings settings);

    // Every host that accepts a connection on a printer port, named by its web page title, else its
    // reverse name (first label), else "Network Printer @ <ip>".
    QCoro::Task<void> scanPrinters(PrinterListSink sink);

    // Every host that accepts a connection on a scale port (the first such port), as a proposed
    // profile (see foundScale). Only `askBanner` sends the host anything.
    QCoro::Task<void> scanScales(ScaleListSink sink, ScaleScanMode mode);

    // The proposed profile of the scale at host and port, named from its banner (sends CR).
    QCoro::Task<ScaleProfile> probeScale(QString host, quint16 port);

    // Whether a TCP connection to host and port opens within the probe time; it is closed at once
    // without sending anything.
    QCoro::Task<bool> tcpProbe(QString host, quint16 port);

    // Whether `address` accepts a connection on one of the printer ports.
    QCoro::Task<bool> answersOnPrinterPort(QString address);

    // The title of the printer's status page or home page, when it names the printer: 3 to 49
    // characters, without "index" or "home". Nothing otherwise.
    QCoro::Task<std::optional<QString>> fetchPrinterModel(QString ip);

    // The first label of the reverse name of `ip`, or `ip` itself when there is none.
    QCoro::Task<QString> reverseDns(QString ip);

    const DiscoverySettings& settings() const { return settings_; }

private:
    QCoro::Task<std::optional<HardwareDevice>> probePrinter(QString host);
    QCoro::Task<std::optional<ScaleProfile>> probeScaleHost(QString host, ScaleScanMode mode);
    QCoro::Task<std::optional<QString>> pageTitle(QString ip, QString path);
    // "a.b.c." for the own address a.b.c.d; nothing without a usable own address.
    std::optional<QString> networkPrefix();

    std::shared_ptr<DiscoveryNetwork> network_;
    DiscoverySettings settings_;
};

// The title a printer's web page gives, under the rules of fetchPrinterModel; nothing when the page
// has no usable title.
std::optional<QString> printerTitle(const QString& page);

}  // namespace kv
