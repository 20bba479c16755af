#include <QSignalSpy>

#include <gtest/gtest.h>

#include "platform/network_interface_monitor.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;
using Kind = ConnectivityKind;
using NI = QNetworkInterface;

namespace {

const NI::InterfaceFlags kUp = NI::IsUp | NI::IsRunning;

InterfaceState loopback() {
    return {"lo", NI::Loopback, NI::IsUp | NI::IsRunning | NI::IsLoopBack};
}

TEST(NetworkInterfaceMonitorTest, KindsOfTheInterfacesThatCount) {
    struct Case {
        const char* what;
        QList<InterfaceState> interfaces;
        ConnectivityKinds kinds;
    };
    const Case cases[] = {
        {"nothing at all", {}, {Kind::None}},
        {"loopback only", {loopback()}, {Kind::None}},
        {"loopback flag on another type", {{"lo0", NI::Unknown, kUp | NI::IsLoopBack}}, {Kind::None}},
        {"cable plugged in", {loopback(), {"eth0", NI::Ethernet, kUp}}, {Kind::Ethernet}},
        {"up without carrier", {{"eth0", NI::Ethernet, NI::IsUp}}, {Kind::None}},
        {"running but down", {{"eth0", NI::Ethernet, NI::IsRunning}}, {Kind::None}},
        {"wifi", {{"wlan0", NI::Wifi, kUp | NI::CanBroadcast}}, {Kind::Wifi}},
        {"cellular modem", {{"ppp0", NI::Ppp, kUp | NI::IsPointToPoint}}, {Kind::Mobile}},
        {"phone link", {{"phonet0", NI::Phonet, kUp}}, {Kind::Mobile}},
        {"wimax", {{"wmx0", NI::Ieee80216, kUp}}, {Kind::Mobile}},
        {"vpn tunnel", {{"tun0", NI::Virtual, kUp | NI::IsPointToPoint}}, {Kind::Vpn}},
        {"unknown link", {{"x0", NI::Unknown, kUp}}, {Kind::Other}},
        {"firewire", {{"fw0", NI::Ieee1394, kUp}}, {Kind::Other}},
        {"each kind once, in a fixed order",
         {{"tun0", NI::Virtual, kUp},
          {"eth1", NI::Ethernet, kUp},
          {"wlan0", NI::Wifi, kUp},
          {"eth0", NI::Ethernet, kUp},
          {"eth2", NI::Ethernet, NI::IsUp}},
         {Kind::Wifi, Kind::Ethernet, Kind::Vpn}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkInterfaceMonitor::kindsOf(c.interfaces), c.kinds) << c.what;
    }
}

TEST(NetworkInterfaceMonitorTest, ReportsOnlyReadingsThatDiffer) {
    QList<InterfaceState> now{loopback(), {"eth0", NI::Ethernet, kUp}};
    NetworkInterfaceMonitor monitor(1h, [&] { return now; });
    QSignalSpy spy(&monitor, &ConnectivityMonitor::connectivityChanged);

    EXPECT_EQ(monitor.checkConnectivity(), ConnectivityKinds{Kind::Ethernet});
    monitor.poll();
    EXPECT_EQ(spy.count(), 0) << "same as the reading just taken";

    now = {loopback()};
    monitor.poll();
    monitor.poll();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ConnectivityKinds>(), ConnectivityKinds{Kind::None});

    now = {{"wlan0", NI::Wifi, kUp}, {"eth0", NI::Ethernet, kUp}};
    monitor.poll();
    now = {{"eth0", NI::Ethernet, kUp}, {"wlan0", NI::Wifi, kUp}};  // same networks, other order
    monitor.poll();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<ConnectivityKinds>(), (ConnectivityKinds{Kind::Wifi, Kind::Ethernet}));
}

TEST(NetworkInterfaceMonitorTest, PollsOnItsOwnAtTheGivenInterval) {
    QList<InterfaceState> now{loopback()};
    int reads = 0;
    NetworkInterfaceMonitor monitor(20ms, [&] {
        ++reads;
        return now;
    });
    QSignalSpy spy(&monitor, &ConnectivityMonitor::connectivityChanged);
    EXPECT_EQ(monitor.checkConnectivity(), ConnectivityKinds{Kind::None});
    now = {loopback(), {"eth0", NI::Ethernet, kUp}};
    ASSERT_TRUE(test::spinUntil([&] { return spy.count() == 1; }, 3000));
    EXPECT_EQ(spy.at(0).at(0).value<ConnectivityKinds>(), ConnectivityKinds{Kind::Ethernet});
    ASSERT_TRUE(test::spinUntil([&] { return reads >= 4; }, 3000)) << "it keeps polling";
    EXPECT_EQ(spy.count(), 1);
}

TEST(NetworkInterfaceMonitorTest, SystemInterfacesAgreeWithQtsOwnList) {
    // Whatever this machine has, the system source reports Qt's interfaces as they are, loopback
    // included, and the reading never mixes None with a real kind.
    const auto interfaces = NetworkInterfaceMonitor::systemInterfaces()();
    EXPECT_EQ(interfaces.size(), NI::allInterfaces().size());
    const auto kinds = NetworkInterfaceMonitor::kindsOf(interfaces);
    ASSERT_FALSE(kinds.isEmpty());
    EXPECT_TRUE(kinds == ConnectivityKinds{Kind::None} || !kinds.contains(Kind::None));
}

}  // namespace
