/*
 * Checks how the connectivity service turns the monitor's lists of network kinds into one online
 * flag. The service assumes it is online until initialize() takes a first reading and begins to
 * watch the monitor; from then on it publishes only when the flag flips, first on its stream and
 * then by signal. The tests set or change the fake monitor's reading and compare the list of
 * published values.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "core/connectivity/connectivity_service.h"
#include "fake_connectivity_monitor.h"

using namespace kv;
using Kind = ConnectivityKind;

namespace {

// The listener is added before any test calls initialize(), so a change caused by the first
// reading is recorded too. The subscription is declared last and so ends before the list it writes
// to.
class ConnectivityServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<test::FakeConnectivityMonitor> monitor =
        std::make_shared<test::FakeConnectivityMonitor>();
    ConnectivityService service{monitor};
    std::vector<bool> published;
    Subscription sub = service.statusStream().listen([this](bool v) { published.push_back(v); });
};

TEST_F(ConnectivityServiceTest, IsOnlineBeforeTheFirstReading) {
    monitor->current = {Kind::None};
    EXPECT_TRUE(service.isOnline());
    // Building the service takes no reading, which is why the flag can still differ from the
    // monitor's state.
    EXPECT_EQ(monitor->readings, 0);
}

TEST_F(ConnectivityServiceTest, FirstReadingDecidesTheFlag) {
    struct Case {
        ConnectivityKinds reading;
        bool online;
    };
    const Case cases[] = {
        {{Kind::None}, false}, {{}, false},  // an empty reading is no network either
        {{Kind::Wifi}, true},  {{Kind::Vpn}, true},
        {{Kind::Other}, true}, {{Kind::Ethernet, Kind::Mobile}, true},
    };
    for (const auto& c : cases) {
        // A new monitor and service for each case, because only a service's first reading is being
        // tested.
        auto m = std::make_shared<test::FakeConnectivityMonitor>();
        m->current = c.reading;
        ConnectivityService s(m);
        std::vector<bool> seen;
        auto listening = s.statusStream().listen([&](bool v) { seen.push_back(v); });
        s.initialize();
        EXPECT_EQ(s.isOnline(), c.online) << "reading of " << c.reading.size() << " kinds";
        // Only a first reading that turns the flag off is a change worth publishing.
        EXPECT_EQ(seen, c.online ? std::vector<bool>{} : std::vector<bool>{false});
    }
}

TEST_F(ConnectivityServiceTest, PublishesChangesOfTheFlagOnlyAndSignalsAfterTheStream) {
    QSignalSpy changed(&service, &ConnectivityService::changed);
    // Stays -1 until the signal arrives; then it holds how many values the stream had already
    // delivered.
    int streamAtSignal = -1;
    QObject::connect(&service, &ConnectivityService::changed,
                     [&] { streamAtSignal = int(published.size()); });
    service.initialize();
    EXPECT_TRUE(published.empty());

    monitor->change({Kind::Wifi, Kind::Ethernet});
    monitor->change({Kind::Ethernet});  // switching networks without a gap
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(changed.count(), 0);

    monitor->change({Kind::None});
    EXPECT_EQ(streamAtSignal, 1) << "the stream hears of a change before the signal goes out";
    monitor->change({Kind::None});
    // An empty list means offline just as None does, so neither of these two repeats is published.
    monitor->change({});
    monitor->change({Kind::Mobile});
    monitor->change({Kind::Vpn});
    // Going offline and coming back are the only two flips in the whole sequence, and the signal
    // count matches them.
    EXPECT_EQ(published, (std::vector<bool>{false, true}));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(service.isOnline());
}

TEST_F(ConnectivityServiceTest, ChangesBeforeInitializeAreNotWatched) {
    // The fake reports this change, but nothing is connected to it until initialize().
    monitor->change({Kind::None});
    EXPECT_TRUE(service.isOnline());
    EXPECT_TRUE(published.empty());
}

TEST_F(ConnectivityServiceTest, ListenersGetOnlyLaterChanges) {
    monitor->current = {Kind::None};
    service.initialize();
    std::vector<bool> late;
    auto lateSub = service.statusStream().listen([&](bool v) { late.push_back(v); });
    EXPECT_TRUE(late.empty()) << "a new listener is not told the current flag";
    monitor->change({Kind::Wifi});
    EXPECT_EQ(late, std::vector<bool>{true});
    // The early listener has the false from the first reading as well, which the late one missed.
    EXPECT_EQ(published, (std::vector<bool>{false, true}));
}

TEST_F(ConnectivityServiceTest, InitializeTwiceReadsAndWatchesOnce) {
    service.initialize();
    service.initialize();
    EXPECT_EQ(monitor->readings, 1);
    monitor->change({Kind::None});
    EXPECT_EQ(published, std::vector<bool>{false}) << "one subscription to the monitor, not two";
}

TEST_F(ConnectivityServiceTest, FailedFirstReadingStaysOnlineAndStillWatches) {
    // The fake now throws on a reading. initialize() has to absorb that, keep the online
    // assumption and still connect to later changes.
    monitor->failReading = true;
    EXPECT_NO_THROW(service.initialize());
    EXPECT_TRUE(service.isOnline());
    EXPECT_TRUE(published.empty());
    monitor->change({Kind::None});
    EXPECT_FALSE(service.isOnline());
    EXPECT_EQ(published, std::vector<bool>{false});
}

}  // namespace
