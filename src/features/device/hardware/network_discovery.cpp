/*
 * Searches a /24 network for printers and scales by trying TCP connections, then puts a name to
 * what answers. A scan takes its prefix from the machine's own address, and sweep probes one batch
 * of hosts at a time, handing the growing list to the sink between batches. A printer probe goes
 * from port test to web page title to reverse name; a scale probe goes from port test to an
 * optional banner. Coroutines that use members after a wait hold a shared pointer to the discovery
 * object, which therefore must be owned by one.
 */
#include "features/device/hardware/network_discovery.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QObject>
#include <QRegularExpression>

#include <coroutine>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/i18n/app_translations.h"
#include "features/device/hardware/device_socket.h"
#include "features/device/hardware/scale_probe.h"

namespace kv {
namespace {

using std::chrono::milliseconds;

// Hosts 0 and 255 are left out: in a /24 they are the network and broadcast addresses.
constexpr int kFirstHost = 1;
constexpr int kLastHost = 254;
constexpr int kBatchSize = 50;
// A page is read up to this size; a printer's status page is far smaller.
constexpr qsizetype kPageLimit = 1024 * 1024;

// Tried in this order, so the root page is asked only when the status page gives no usable title.
const char* const kPagePaths[] = {"/cgi-bin/dynamic/printer/PrinterStatus.html", "/"};

// Awaits one resolver look-up. Copies share the look-up (the compiler may copy an awaiter); it is
// aborted when the last of them goes while it still runs.
class HostLookup {
public:
    explicit HostLookup(QString name) : lookup_(std::make_shared<Lookup>(std::move(name))) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { lookup_->start(handle); }
    QHostInfo await_resume() { return std::move(lookup_->result); }

private:
    struct Lookup : std::enable_shared_from_this<Lookup> {
        explicit Lookup(QString n) : name(std::move(n)) {}
        Lookup(const Lookup&) = delete;
        Lookup& operator=(const Lookup&) = delete;
        // A handle still set means the answer has not come; aborting keeps the resolver from
        // working for a coroutine that is gone.
        ~Lookup() {
            if (handle) QHostInfo::abortHostLookup(id);
        }
        void start(std::coroutine_handle<> h) {
            handle = h;
            // The callback is tied to context, a member, so it cannot run on a Lookup that has
            // been destroyed.
            id = QHostInfo::lookupHost(name, &context, [this](const QHostInfo& info) {
                result = info;
                // The coroutine may end the look-up and its context object while the answer is being
                // delivered to it: both live on until the event loop has finished that delivery.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [keep = shared_from_this()] {}, Qt::QueuedConnection);
                // The handle is cleared before resuming, because the resumed coroutine may drop
                // the last awaiter and the destructor must then find nothing to abort.
                std::exchange(handle, {}).resume();
            });
        }

        QString name;
        QObject context;
        int id = -1;
        QHostInfo result;
        std::coroutine_handle<> handle;
    };
    std::shared_ptr<Lookup> lookup_;
};

milliseconds remainingMs(const QDeadlineTimer& deadline) {
    return milliseconds(deadline.remainingTime());
}

// Sweeps hosts prefix1 to prefix254 in batches; `probe` gives a Task<std::optional<T>> per host.
template <class T, class Probe>
QCoro::Task<void> sweep(QString prefix, Probe probe, std::function<bool(const std::vector<T>&)> sink) {
    // The empty list goes out before any host is contacted, so a sink can refuse the scan at no
    // cost.
    if (!sink({})) co_return;
    std::vector<T> found;
    for (int first = kFirstHost; first <= kLastHost; first += kBatchSize) {
        // The last batch is short: batches start at 1, 51, 101, 151, 201 and 251, and the sixth
        // covers only 251 to 254.
        const int last = std::min(first + kBatchSize - 1, kLastHost);
        std::vector<QCoro::Task<std::optional<T>>> batch;
        batch.reserve(static_cast<std::size_t>(last - first + 1));
        // QCoro tasks start running when called, so filling the batch sets all its probes going
        // together; the loop below only collects their results.
        for (int host = first; host <= last; ++host) batch.push_back(probe(prefix + QString::number(host)));
        bool foundSome = false;
        for (auto& task : batch) {
            // Awaiting in host order keeps the list in that order whichever probe ends first.
            // Every task of the batch is awaited before the sink can stop the scan.
            if (std::optional<T> item = co_await std::move(task)) {
                found.push_back(std::move(*item));
                foundSome = true;
            }
        }
        if (foundSome && !sink(found)) co_return;
    }
    // Sent even when nothing was found or the last batch has just reported the same list; the
    // answer no longer matters.
    sink(found);
}

}  // namespace

std::optional<QString> SystemDiscoveryNetwork::localIpv4() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback() || ip.isLinkLocal())
                continue;
            return ip.toString();
        }
    }
    return std::nullopt;
}

QCoro::Task<QString> SystemDiscoveryNetwork::reverseName(QString ip) {
    const QHostInfo info = co_await HostLookup(ip);
    co_return info.error() == QHostInfo::NoError ? info.hostName() : QString();
}

std::optional<QString> printerTitle(const QString& page) {
    static const QRegularExpression title(QStringLiteral("<title>([^<]{3,60})</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = title.match(page);
    if (!match.hasMatch()) return std::nullopt;
    // The pattern counts surrounding blanks and the limit below does not: a match of 55 characters
    // with ten blanks around it passes at 45.
    const QString text = match.captured(1).trimmed();
    if (text.contains(QLatin1String("index"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("home"), Qt::CaseInsensitive) || text.size() >= 50) {
        return std::nullopt;
    }
    return text;
}

NetworkDiscovery::NetworkDiscovery(std::shared_ptr<DiscoveryNetwork> network, DiscoverySettings settings)
    : network_(std::move(network)), settings_(std::move(settings)) {}

std::optional<QString> NetworkDiscovery::networkPrefix() {
    const std::optional<QString> own = network_->localIpv4();
    if (!own) return std::nullopt;
    const QStringList parts = own->split(QLatin1Char('.'));
    if (parts.size() != 4) return std::nullopt;
    return parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[2] + QLatin1Char('.');
}

QCoro::Task<void> NetworkDiscovery::scanPrinters(PrinterListSink sink) {
    // Keeps the object alive while the scan is suspended, even if its owner lets go; each probe
    // takes its own reference too.
    auto self = shared_from_this();
    const auto prefix = networkPrefix();
    if (!prefix) {
        sink({});
        co_return;
    }
    // Named first: g++ 12 destroys a lambda made inside a co_await expression twice.
    auto probe = [self](QString host) { return self->probePrinter(std::move(host)); };
    co_await sweep<HardwareDevice>(*prefix, std::move(probe), std::move(sink));
}

QCoro::Task<void> NetworkDiscovery::scanScales(ScaleListSink sink, ScaleScanMode mode) {
    auto self = shared_from_this();
    const auto prefix = networkPrefix();
    if (!prefix) {
        sink({});
        co_return;
    }
    auto probe = [self, mode](QString host) { return self->probeScaleHost(std::move(host), mode); };
    co_await sweep<ScaleProfile>(*prefix, std::move(probe), std::move(sink));
}

QCoro::Task<std::optional<HardwareDevice>> NetworkDiscovery::probePrinter(QString host) {
    auto self = shared_from_this();
    // The port test comes first, so hosts that are not there cost no page request or name look-up.
    if (!co_await answersOnPrinterPort(host)) co_return std::nullopt;
    QString name;
    if (auto model = co_await fetchPrinterModel(host)) {
        name = *model;
    } else {
        name = co_await reverseDns(host);
    }
    //% "Network Printer @ %1"
    if (name == host) name = kv::tr("network_printer_named").arg(host);
    // The id is made from the address alone, so a host keeps it when its title or name changes:
    // a.b.c.20 becomes net_a_b_c_20.
    co_return HardwareDevice{
        .id = QStringLiteral("net_") + QString(host).replace(QLatin1Char('.'), QLatin1Char('_')),
        .name = name,
        .connectionType = ConnectionType::network,
        .address = host};
}

QCoro::Task<std::optional<ScaleProfile>> NetworkDiscovery::probeScaleHost(QString host, ScaleScanMode mode) {
    auto self = shared_from_this();
    // Ports are tried one after another, and the first open one decides, so a host is listed once
    // at most. With the default settings a host that never answers takes 4 × 800 ms = 3.2 s, which
    // is also about the time of a batch of such hosts, as they run side by side.
    for (const quint16 port : settings_.scalePorts) {
        if (!co_await tcpProbe(host, port)) continue;
        if (mode == ScaleScanMode::connectOnly) co_return foundScale(host, port, std::nullopt);
        // tcpProbe has closed its connection by now; the banner is read separately, under its own
        // time limits.
        co_return foundScale(host, port,
                             co_await readScaleBanner(host, port, settings_.bannerConnect,
                                                      settings_.bannerSilence, settings_.bannerWhole));
    }
    co_return std::nullopt;
}

// Unlike a scan, this does not test the port first: the caller has already chosen it.
QCoro::Task<ScaleProfile> NetworkDiscovery::probeScale(QString host, quint16 port) {
    auto self = shared_from_this();
    co_return foundScale(host, port,
                         co_await readScaleBanner(host, port, settings_.bannerConnect,
                                                  settings_.bannerSilence, settings_.bannerWhole));
}

// Members are read only before the first wait, so no reference to the object is held here; reading
// one after the wait would need it.
QCoro::Task<bool> NetworkDiscovery::tcpProbe(QString host, quint16 port) {
    DeviceSocket socket;
    const bool open = co_await socket.tryConnectTo(host, port, settings_.probeConnect);
    socket.close();
    co_return open;
}

QCoro::Task<bool> NetworkDiscovery::answersOnPrinterPort(QString address) {
    auto self = shared_from_this();
    for (const quint16 port : settings_.printerPorts) {
        if (co_await tcpProbe(address, port)) co_return true;
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> NetworkDiscovery::fetchPrinterModel(QString ip) {
    auto self = shared_from_this();
    for (const char* path : kPagePaths) {
        // A page without a usable title counts the same as a page that could not be fetched: the
        // next path is tried.
        if (auto title = co_await pageTitle(ip, QString::fromLatin1(path))) co_return title;
    }
    co_return std::nullopt;
}

// One page over plain HTTP/1.0, so the reply is never chunked and ends when the printer closes the
// connection (or its Content-Length is reached). The status code is not looked at.
QCoro::Task<std::optional<QString>> NetworkDiscovery::pageTitle(QString ip, QString path) {
    auto self = shared_from_this();
    DeviceSocket socket;
    if (!co_await socket.tryConnectTo(ip, settings_.webPort, settings_.webConnect)) co_return std::nullopt;
    const QByteArray request = "GET " + path.toLatin1() + " HTTP/1.0\r\nHost: " + ip.toLatin1() +
                               "\r\nAccept: text/html,text/plain\r\nConnection: close\r\n\r\n";
    QByteArray reply;
    // Stays negative until the blank line that ends the headers has arrived.
    qsizetype headEnd = -1;
    try {
        co_await socket.writeAll(request, settings_.webHead);
        // One deadline covers the whole head, however many pieces it comes in: if the first piece
        // takes 500 of 800 ms, the next read may wait only 300.
        QDeadlineTimer headDeadline(settings_.webHead);
        while (headEnd < 0) {
            if (headDeadline.hasExpired()) co_return std::nullopt;
            const auto chunk = co_await socket.readChunk(remainingMs(headDeadline), kPageLimit);
            if (chunk.status != DeviceSocket::Chunk::Status::data) co_return std::nullopt;
            reply += chunk.bytes;
            // The whole reply is searched again each time, since the four separator bytes may be
            // split between two chunks.
            headEnd = reply.indexOf("\r\n\r\n");
        }
    } catch (const DeviceIoError&) {
        co_return std::nullopt;
    }
    // Steps over the separator to the first body byte: found at 120, the body starts at 124, and a
    // reply of 300 bytes already holds 176 of it.
    headEnd += 4;
    static const QRegularExpression lengthHeader(
        QStringLiteral("^content-length:\\s*(\\d+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const auto lengthMatch = lengthHeader.match(QString::fromLatin1(reply.left(headEnd)));
    // Without the header the length is -1, and the body then runs until the connection closes.
    const qsizetype expected = lengthMatch.hasMatch() ? lengthMatch.captured(1).toLongLong() : -1;

    QDeadlineTimer bodyDeadline(settings_.webBody);
    // May not run at all, when the body came along with the head.
    while (reply.size() - headEnd < kPageLimit && (expected < 0 || reply.size() - headEnd < expected)) {
        if (bodyDeadline.hasExpired()) co_return std::nullopt;
        const auto chunk = co_await socket.readChunk(remainingMs(bodyDeadline), kPageLimit);
        // A close is a normal end, even short of the announced length; silence gives up the page.
        if (chunk.status == DeviceSocket::Chunk::Status::closed) break;
        if (chunk.status == DeviceSocket::Chunk::Status::silent) co_return std::nullopt;
        reply += chunk.bytes;
    }
    socket.close();
    // Decoded only once complete, so a UTF-8 character split between chunks stays whole.
    co_return printerTitle(QString::fromUtf8(reply.mid(headEnd)));
}

QCoro::Task<QString> NetworkDiscovery::reverseDns(QString ip) {
    auto self = shared_from_this();
    const QString name = co_await network_->reverseName(ip);
    // An address must be caught before the cut at the first dot, which would leave only its first
    // number. A real name such as till.shop.lan becomes till.
    if (name.isEmpty() || name == ip) co_return ip;
    const QString first = name.section(QLatin1Char('.'), 0, 0);
    co_return first.isEmpty() ? ip : first;
}

}  // namespace kv
