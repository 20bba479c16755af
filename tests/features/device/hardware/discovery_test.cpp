// Discovery on loopback: the /24 sweeps run over a 127.x.y.0/24 network of their own, with fake
// printers and scales listening on some of its addresses. Nothing leaves the machine.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include <qcoro/qcorotask.h>

#include "fake_device.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "memory_secure_store.h"
#include "platform/bluetooth/bluetooth_devices.h"
#include "platform/bluetooth/bluez_devices.h"
#include "private_bus.h"
#include "test_env.h"

using namespace kv;
using test::closedPort;
using test::FakeDevice;

namespace kv {
// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the same
// namespace as HardwareDevice. With it, a failed comparison prints the device's text form instead
// of its raw bytes.
void PrintTo(const HardwareDevice& device, std::ostream* os) {
    *os << device.toString().toStdString();
}
}  // namespace kv

namespace {

using namespace std::chrono_literals;

// Stands in for the machine's own address and its resolver. Tests keep a shared pointer to it, so
// they can change `own` and `names` even after the object under test has been built.
class LoopbackNetwork final : public DiscoveryNetwork {
public:
    std::optional<QString> localIpv4() override { return own; }
    QCoro::Task<QString> reverseName(QString ip) override {
        ++lookups;
        // An address without an entry gives an empty string rather than an error. The name lookup
        // under test has to turn that into a fallback.
        co_return names.contains(ip) ? names.at(ip) : QString();
    }

    // Without a value this means that the machine has no IPv4 address. The fixture fills it in
    // before each test.
    std::optional<QString> own;
    std::map<QString, QString> names;
    int lookups = 0;
};

// Answers with the list as it stands at the moment of the call, so a test can unpair a device
// between two calls on the same service.
class KnownBluetooth final : public BluetoothDevices {
public:
    // A copy: QCoro 0.8 moves from an lvalue given to co_return.
    QCoro::Task<std::vector<BluetoothDevice>> knownDevices() override { co_return std::vector(devices); }
    std::vector<BluetoothDevice> devices;
};

// A /24 of loopback addresses that other tests running at the same time are unlikely to use.
QString freshNetwork() {
    // The upper bound of bounded() is exclusive: the second part of the address is 16 to 249, the
    // third 1 to 249. The text ends in a dot so that a host number can be appended, as in
    // "127.20.5." + "77".
    const auto b = QRandomGenerator::global()->bounded(16, 250);
    const auto c = QRandomGenerator::global()->bounded(1, 250);
    return QStringLiteral("127.%1.%2.").arg(b).arg(c);
}

// Keeps the order of the devices, so comparing the result also checks the order in which they were
// reported.
std::vector<QString> names(const std::vector<HardwareDevice>& devices) {
    std::vector<QString> result;
    for (const auto& d : devices) result.push_back(d.name);
    return result;
}

// Gives no Content-Length, so a client can tell the end of the body only by the connection
// closing. The title is inserted as it is, without escaping.
QByteArray page(const QByteArray& title) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html><head><title>" + title +
           "</title></head><body>status</body></html>";
}

// GoogleTest builds a new fixture for each test, so each one gets its own prefix, ports and fakes.
// Tests write their devices' ports into `settings` before they build a service or a
// NetworkDiscovery from it; the network and Bluetooth fakes are shared pointers and may be changed
// later.
class DiscoveryTest : public ::testing::Test {
protected:
    DiscoveryTest() {
        // Every probed port starts out as one where nothing listens, so a sweep finds only what a
        // test adds by overwriting an entry.
        settings.printerPorts = {closedPort(), closedPort(), closedPort()};
        settings.scalePorts = {closedPort(), closedPort(), closedPort(), closedPort()};
        settings.webPort = closedPort();
        // A device that accepts a connection and then stays silent costs the full wait. Loopback
        // answers quickly, so limits well under a second keep the tests short.
        settings.probeConnect = 500ms;
        settings.webConnect = 300ms;
        settings.webHead = 300ms;
        settings.webBody = 300ms;
        settings.bannerConnect = 300ms;
        settings.bannerSilence = 150ms;
        // The sweeps derive their /24 from this address, so host 77 itself only has to lie in the
        // same network as the fake devices.
        network->own = prefix + "77";
    }

    std::unique_ptr<HardwareService> makeService() {
        return std::make_unique<HardwareServiceImpl>(
            store, HardwareParts{.network = network, .bluetooth = bluetooth, .discovery = settings});
    }

    // A device listening on host `host` of the test's network, on `port` (0: any).
    std::unique_ptr<FakeDevice> deviceAt(int host, quint16 port) {
        // With port 0 the system picks a free port, which the test then reads back through port().
        auto device = std::make_unique<FakeDevice>(QHostAddress(prefix + QString::number(host)), port);
        // This has to be EXPECT, not ASSERT: the fatal form returns without a value and so does
        // not compile in a function that returns something.
        EXPECT_TRUE(device->listening())
            << "cannot listen on " << (prefix + QString::number(host)).toStdString();
        return device;
    }

    // Collects every list that the sweep hands to its listener. The listener's return value
    // decides whether the sweep goes on: with stopAfter 2, the first call returns true (1 < 2) and
    // the second false. The default of 1000 is far more than the lists expected here, so it lets a
    // sweep run to its end.
    std::vector<std::vector<HardwareDevice>> scanPrinters(HardwareService& service, int stopAfter = 1000) {
        std::vector<std::vector<HardwareDevice>> lists;
        test::await(service.scanNetworkPrinters([&](const std::vector<HardwareDevice>& list) {
            lists.push_back(list);
            return static_cast<int>(lists.size()) < stopAfter;
        }));
        return lists;
    }

    // The listener never asks to stop, so the result holds every list of a complete sweep in the
    // order reported.
    std::vector<std::vector<ScaleProfile>> scanScales(HardwareService& service, ScaleScanMode mode) {
        std::vector<std::vector<ScaleProfile>> lists;
        test::await(service.scanNetworkScales(
            [&](const std::vector<ScaleProfile>& list) {
                lists.push_back(list);
                return true;
            },
            mode));
        return lists;
    }

    // Declared first because members are initialised in this order. The constructor body then
    // builds the machine's own address from it.
    const QString prefix = freshNetwork();
    DiscoverySettings settings;
    std::shared_ptr<LoopbackNetwork> network = std::make_shared<LoopbackNetwork>();
    std::shared_ptr<KnownBluetooth> bluetooth = std::make_shared<KnownBluetooth>();
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
};

// ---- Printers on the network ----

TEST_F(DiscoveryTest, PrinterSweepReportsAfterEachBatchThatFoundOneAndAtTheEnd) {
    // A printer port applies to every host of the sweep, so the second printer has to listen on
    // the port that the system chose for the first. The two hosts lie far enough apart to be found
    // in different batches.
    auto first = deviceAt(20, 0);
    const quint16 raw = first->port();
    auto second = deviceAt(120, raw);
    settings.printerPorts[0] = raw;
    auto web = deviceAt(20, 0);
    // An HTTP request without a body ends at the empty line. The fake needs this mark to know when
    // a request is complete and can be answered.
    web->setRequestEnd("\r\n\r\n");
    web->on("GET / ", {page("EPSON TM-T88VI"), true});
    // Answers the status page that is asked for first, so the name has to come from the second
    // request, for "/".
    web->otherwise({"HTTP/1.0 404 Not Found\r\n\r\nno such page", true});
    settings.webPort = web->port();
    // Host 120 serves no web page, so its name comes from the reverse lookup, cut at the first
    // dot: "printer-120.shop.lan" becomes "printer-120".
    network->names[prefix + "120"] = "printer-120.shop.lan";
    auto service = makeService();

    const auto lists = scanPrinters(*service);

    // The four lists are the empty one at the start, one after the batch with host 20, one after
    // the batch with host 120, and the closing one. Each list repeats what was found before, so
    // the last equals the third.
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_EQ(names(lists[1]), (std::vector<QString>{"EPSON TM-T88VI"}));
    EXPECT_EQ(names(lists[2]), (std::vector<QString>{"EPSON TM-T88VI", "printer-120"}));
    EXPECT_EQ(lists[3], lists[2]);
    const HardwareDevice expected{.id = "net_" + QString(prefix).replace('.', '_') + "20",
                                  .name = "EPSON TM-T88VI",
                                  .connectionType = ConnectionType::network,
                                  .address = prefix + "20"};
    EXPECT_EQ(lists[1][0], expected);
    // The printer ports are only connected to; the web page is asked for twice.
    EXPECT_TRUE(first->received().isEmpty());
    EXPECT_TRUE(second->received().isEmpty());
    ASSERT_EQ(web->requests().size(), 2u);
    // The order of the requests matters: the printer status page is tried before the root page.
    EXPECT_TRUE(
        web->requests()[0].startsWith("GET /cgi-bin/dynamic/printer/PrinterStatus.html HTTP/1.0\r\n"));
    EXPECT_TRUE(web->requests()[0].contains("\r\nAccept: text/html,text/plain\r\n"));
    EXPECT_TRUE(web->requests()[1].startsWith("GET / HTTP/1.0\r\n"));
}

// The listener returns false on the second list, which reports host 20. The printer at host 120
// must then not appear, and there is no closing list either.
TEST_F(DiscoveryTest, AListenerStoppingTheSweepGetsNoMoreLists) {
    auto first = deviceAt(20, 0);
    auto second = deviceAt(120, first->port());
    // The last of the printer ports is used here, which shows that a host is not given up after
    // the first ports fail.
    settings.printerPorts[2] = first->port();
    auto service = makeService();

    const auto lists = scanPrinters(*service, 2);

    ASSERT_EQ(lists.size(), 2u);
    // Neither a web page nor a reverse name exists for this host, so the label is made from its
    // address.
    EXPECT_EQ(names(lists[1]), (std::vector<QString>{"Network Printer @ " + prefix + "20"}));
}

// Batches that find nothing report nothing. What remains is the list at the start and the one at
// the end.
TEST_F(DiscoveryTest, ANetworkWithoutPrintersGivesTwoEmptyLists) {
    auto service = makeService();
    const auto lists = scanPrinters(*service);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_TRUE(lists[1].empty());
}

// No address, and an address with only three parts, are treated alike: there is no /24 to sweep,
// so one empty list is all the listener gets. This holds for printers and for scales.
TEST_F(DiscoveryTest, WithoutAnOwnAddressOneEmptyList) {
    for (const std::optional<QString>& own : {std::optional<QString>(), std::optional<QString>("10.0.1")}) {
        network->own = own;
        auto service = makeService();
        const auto lists = scanPrinters(*service);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_TRUE(lists[0].empty());
        const auto scales = scanScales(*service, ScaleScanMode::connectOnly);
        ASSERT_EQ(scales.size(), 1u);
        EXPECT_TRUE(scales[0].empty());
    }
}

TEST(SystemDiscoveryNetworkTest, OwnAddressIsNeverLoopbackAndNamesComeFromTheResolver) {
    SystemDiscoveryNetwork system;
    // A machine without a network may have no address to offer. That is a valid result, so the
    // checks apply only when there is one.
    if (const auto own = system.localIpv4()) {
        const QHostAddress address(*own);
        EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
        EXPECT_FALSE(address.isLoopback());
        EXPECT_FALSE(address.isLinkLocal());
    }
    // The loopback address resolves on the machine itself (the hosts file), never on the network.
    const QString name = test::await(system.reverseName("127.0.0.1"));
    EXPECT_TRUE(name.isEmpty() || name == "127.0.0.1" || name.startsWith("localhost")) << name.toStdString();
}

// The tag is matched in either case and spaces around the title are dropped. A rejected title does
// not end the search: after "ab", which is too short, the Brother title is still found. Of the
// long titles, 49 characters pass while 55 and 61 do not. Generic page names and titles with
// markup inside are rejected as well.
TEST(PrinterTitleTest, OnlyTitlesThatNameAPrinter) {
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"<TITLE>  Lexmark MS610dn  </TITLE>", QString("Lexmark MS610dn")},
        {"<title>ab</title>", std::nullopt},
        {"<title>ab</title><title>Brother HL-L2350</title>", QString("Brother HL-L2350")},
        {"<title>" + QString(55, 'x') + "</title>", std::nullopt},
        {"<title>" + QString(49, 'x') + "</title>", QString(49, 'x')},
        {"<title>" + QString(61, 'x') + "</title>", std::nullopt},
        {"<title>Index of /</title>", std::nullopt},
        {"<title>HOME - Printer</title>", std::nullopt},
        {"<title>Printer <b>X</b></title>", std::nullopt},
        {"no title here", std::nullopt},
    };
    for (const auto& [html, title] : cases) EXPECT_EQ(printerTitle(html), title) << html.toStdString();
}

// Walks through the fallbacks in order: the first page has a title that names no printer, so the
// second page is read; then no page answers; then the reverse name is used, and last the address.
TEST_F(DiscoveryTest, PrinterNameFallsBackFromPageTitleToReverseNameToAddress) {
    auto web = deviceAt(40, 0);
    web->setRequestEnd("\r\n\r\n");
    settings.webPort = web->port();
    const QString ip = prefix + "40";
    auto discovery = std::make_shared<NetworkDiscovery>(network, settings);

    web->on("GET /cgi-bin", {page("Home"), true});
    web->on("GET / ", {page("HP LaserJet M404"), true});
    EXPECT_EQ(test::await(discovery->fetchPrinterModel(ip)), "HP LaserJet M404");

    FakeDevice silentWeb(QHostAddress(ip), 0);  // takes connections, never answers
    settings.webPort = silentWeb.port();
    // A new object is built because the web port in the settings has changed. The name lookups
    // below need no such step, since the network fake is shared.
    discovery = std::make_shared<NetworkDiscovery>(network, settings);
    EXPECT_EQ(test::await(discovery->fetchPrinterModel(ip)), std::nullopt);

    network->names[ip] = "till-printer.back.office.lan";
    EXPECT_EQ(test::await(discovery->reverseDns(ip)), "till-printer");
    // A resolver may return the address itself as the name. It has to stay whole: cutting it at
    // the first dot would leave only "127".
    network->names[ip] = ip;
    EXPECT_EQ(test::await(discovery->reverseDns(ip)), ip);
    network->names.erase(ip);
    EXPECT_EQ(test::await(discovery->reverseDns(ip)), ip);
}

// The reply is not marked to close the connection, unlike those built with page(). Only the
// Content-Length, 26 for this body, tells the reader that the page is complete.
TEST_F(DiscoveryTest, PageReadUpToItsContentLengthEvenWhenTheConnectionStaysOpen) {
    auto web = deviceAt(41, 0);
    web->setRequestEnd("\r\n\r\n");
    const QByteArray body = "<title>Zebra ZD421</title>";
    web->on("GET /cgi-bin",
            {"HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body});
    settings.webPort = web->port();
    auto discovery = std::make_shared<NetworkDiscovery>(network, settings);
    EXPECT_EQ(test::await(discovery->fetchPrinterModel(prefix + "41")), "Zebra ZD421");
}

// ---- Scales on the network ----

TEST_F(DiscoveryTest, ScaleSweepOnlyConnectsUnlessAskedToProbe) {
    // Host 30 listens on the second scale port only, host 31 on the first and the third. This
    // shows both that later ports are tried and that the search on a host stops at the first open
    // one.
    auto scale = deviceAt(30, 0);
    settings.scalePorts[1] = scale->port();
    auto both = deviceAt(31, 0);
    auto bothLater = deviceAt(31, 0);
    settings.scalePorts[0] = both->port();
    settings.scalePorts[2] = bothLater->port();
    for (FakeDevice* d : {scale.get(), both.get(), bothLater.get()}) {
        d->setRequestEnd("\r");
        d->on("\r", {"<Scale model=\"X\"/>\r\n"});
    }
    auto service = makeService();

    const auto lists = scanScales(*service, ScaleScanMode::connectOnly);

    // Hosts 30 and 31 fall into the same batch, so there is one list for the two between the empty
    // list at the start and the closing one.
    ASSERT_EQ(lists.size(), 3u);
    ASSERT_EQ(lists[1].size(), 2u);
    EXPECT_EQ(lists[1][0].label, "Scale @ " + prefix + "30:" + QString::number(scale->port()));
    EXPECT_EQ(lists[1][0].protocol, ScaleProtocol::casAscii);
    EXPECT_EQ(lists[1][1].port, both->port());  // the first scale port that opens
    EXPECT_TRUE(scale->received().isEmpty());
    EXPECT_TRUE(both->received().isEmpty());
    // The first port had already answered for host 31, so its third port was never tried.
    EXPECT_EQ(bothLater->connectionCount(), 0);

    const auto probed = scanScales(*service, ScaleScanMode::askBanner);
    ASSERT_EQ(probed.size(), 3u);
    EXPECT_EQ(probed[2][0].label, "<Scale model=\"X\"/> (" + prefix + "30)");
    // A banner written as a tag changes the protocol from casAscii, which a scale gets without a
    // banner, to xmlGeneric.
    EXPECT_EQ(probed[2][0].protocol, ScaleProtocol::xmlGeneric);
    // One carriage return in total, over both sweeps: the connect-only sweep sent nothing and the
    // probing one asked once.
    EXPECT_EQ(scale->received(), QByteArray("\r"));
}

// A probe sends one carriage return and makes the label from the answer. A scale that stays silent
// is still returned, labelled with its address and port.
TEST_F(DiscoveryTest, ProbingOneScaleAsksForItsBanner) {
    auto talkative = deviceAt(50, 0);
    talkative->setRequestEnd("\r");
    talkative->on("\r", {"CAS ER-JR \x01\r\n"});
    auto silent = deviceAt(51, 0);
    auto service = makeService();

    const ScaleProfile cas = test::await(service->probeScale(prefix + "50", talkative->port()));
    // The control character goes, the space before it stays.
    EXPECT_EQ(cas.label, "CAS ER-JR  (" + prefix + "50)");
    EXPECT_EQ(cas.protocol, ScaleProtocol::casAscii);
    EXPECT_EQ(cas.id,
              "disc_" + QString(prefix).replace('.', '_') + "50_" + QString::number(talkative->port()));

    const ScaleProfile quiet = test::await(service->probeScale(prefix + "51", silent->port()));
    EXPECT_EQ(quiet.label, "Scale @ " + prefix + "51:" + QString::number(silent->port()));
    EXPECT_EQ(silent->received(), QByteArray("\r"));
}

// ---- Reachability and Bluetooth ----

TEST_F(DiscoveryTest, NetworkPrinterAnswersWhileItsPortIsOpen) {
    auto printer = deviceAt(60, 0);
    // The device record carries no port. Connecting tries the configured printer ports, and one
    // that opens is enough.
    settings.printerPorts[1] = printer->port();
    auto service = makeService();
    HardwareDevice device{
        .id = "net", .name = "P", .connectionType = ConnectionType::network, .address = prefix + "60"};

    EXPECT_TRUE(test::await(service->connect(device)));
    // Destroying the fake closes its listening socket, so the same device no longer answers.
    printer.reset();
    EXPECT_FALSE(test::await(service->connect(device)));
    device.address = "";
    EXPECT_FALSE(test::await(service->connect(device)));
}

// Two of the four devices qualify: the headset fails on its last flag, the other on not being
// paired. The address is put in upper case, the id is that address without colons, and a printer
// without a name gets a general one.
TEST_F(DiscoveryTest, BluetoothScanListsPairedPrinters) {
    bluetooth->devices = {
        {"00:11:22:aa:bb:cc", "TM-P20", true, true},
        {"00:11:22:AA:BB:CD", "", true, true},
        {"00:11:22:AA:BB:CE", "Headset", true, false},
        {"00:11:22:AA:BB:CF", "Not paired", false, true},
    };
    auto service = makeService();

    std::vector<std::vector<HardwareDevice>> lists;
    test::await(service->scanBluetoothDevices([&](const auto& list) {
        lists.push_back(list);
        return true;
    }));

    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_EQ(lists[1], (std::vector<HardwareDevice>{
                            {.id = "bt_001122AABBCC",
                             .name = "TM-P20",
                             .connectionType = ConnectionType::bluetooth,
                             .address = "00:11:22:AA:BB:CC"},
                            {.id = "bt_001122AABBCD",
                             .name = "Bluetooth Printer",
                             .connectionType = ConnectionType::bluetooth,
                             .address = "00:11:22:AA:BB:CD"},
                        }));

    EXPECT_TRUE(test::await(service->connect(lists[1][0])));
    // The service asks for the known devices again on each connect, so it notices the unpairing
    // without a new scan.
    bluetooth->devices[0].paired = false;
    EXPECT_FALSE(test::await(service->connect(lists[1][0])));
}

// The bus address points to a socket that does not exist. The scan must still finish normally,
// with its opening and closing lists both empty, and connecting must give false instead of
// throwing.
TEST_F(DiscoveryTest, WithoutBlueZTheBluetoothScanFindsNothing) {
    HardwareServiceImpl service(store, HardwareParts{.bluetooth = std::make_shared<BluezDevices>(
                                                         "unix:path=/nonexistent/kortiva-test-bus", 500ms)});
    std::vector<std::vector<HardwareDevice>> lists;
    test::await(service.scanBluetoothDevices([&](const auto& list) {
        lists.push_back(list);
        return true;
    }));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_TRUE(lists[1].empty());
    EXPECT_FALSE(test::await(service.connect(
        {.id = "bt_001122AABBCC", .name = "TM-P20", .connectionType = ConnectionType::bluetooth})));
}

// A Bluetooth printer answers while the machine knows it, paired, under the name it was found by;
// without BlueZ (no bus at all, or a bus where BlueZ does not run) it simply does not answer.
TEST_F(DiscoveryTest, BluetoothReachabilityByPairedName) {
    // Declared before the cases so that it is destroyed after them: one of them holds the address
    // of this bus.
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    const auto known = [](std::vector<BluetoothDevice> devices) {
        auto fake = std::make_shared<KnownBluetooth>();
        fake->devices = std::move(devices);
        return std::shared_ptr<BluetoothDevices>(fake);
    };
    struct Case {
        const char* name;
        std::shared_ptr<BluetoothDevices> bluetooth;
        bool answers;
    };
    // The name has to match as a whole. "TM-P20 Kitchen" has the same address and begins with the
    // name looked for, yet it does not count as the same printer.
    const Case cases[] = {
        {"no bus", std::make_shared<BluezDevices>("unix:path=/nonexistent/kortiva-test-bus", 500ms), false},
        {"a bus without BlueZ", std::make_shared<BluezDevices>(bus.address(), 2000ms), false},
        {"paired under its name", known({{"00:11:22:AA:BB:CC", "TM-P20", true, true}}), true},
        {"known but no longer paired", known({{"00:11:22:AA:BB:CC", "TM-P20", false, true}}), false},
        {"paired under another name", known({{"00:11:22:AA:BB:CC", "TM-P20 Kitchen", true, true}}), false},
        {"nothing known", known({}), false},
    };
    const HardwareDevice found{.id = "bt_001122AABBCC",
                               .name = "TM-P20",
                               .connectionType = ConnectionType::bluetooth,
                               .address = "00:11:22:AA:BB:CC"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source of Bluetooth devices is handed over when the service is built, so each case
        // needs a service of its own.
        HardwareServiceImpl service(store, HardwareParts{.bluetooth = c.bluetooth});
        EXPECT_EQ(test::await(service.connect(found)), c.answers);
    }
}

}  // namespace
