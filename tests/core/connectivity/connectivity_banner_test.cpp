/*
 * Follows the bar that appears above a wrapped screen when the connection is lost and when it
 * returns. A hand-driven monitor feeds the connectivity service, the service publishes to the
 * banner, and the banner changes its look and calls the reconnect action. Animation and timers run
 * on a fake clock, so time moves only when a test advances it. The service must be registered, and
 * for an offline start already initialised, before the banner is made. The last test checks the
 * layout from the pixels of the drawn bar.
 */
#include <QImage>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/ui/connectivity_banner.h"
#include "fake_clock.h"
#include "fake_connectivity_monitor.h"
#include "locator_test.h"

using namespace kv;
using namespace std::chrono_literals;
using Kind = ConnectivityKind;
using Look = ConnectivityBar::Look;

namespace {

// The monitor is declared before the service because the service is built from it. The counter
// records how often a banner asked for a reconnect.
class ConnectivityBannerTest : public test::LocatorTest {
protected:
    std::shared_ptr<test::FakeConnectivityMonitor> monitor =
        std::make_shared<test::FakeConnectivityMonitor>();
    std::shared_ptr<ConnectivityService> service = std::make_shared<ConnectivityService>(monitor);
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    int reconnects = 0;

    // The banner is not handed a service, so the one under test has to be in the locator before a
    // banner is made.
    void SetUp() override {
        LocatorTest::SetUp();
        sl().registerSingleton<ConnectivityService>(service);
    }

    // The default label is created anew on each call, and the banner becomes its parent. Resizing
    // and showing come first because the tests read visibility and geometry.
    std::unique_ptr<ConnectivityBanner> makeBanner(QWidget* child = new QLabel("selling screen")) {
        auto banner = std::make_unique<ConnectivityBanner>(
            child, [this] { ++reconnects; }, clock);
        banner->resize(800, 400);
        banner->show();
        return banner;
    }

    // The reading has to be set before initialize(), which takes it as the starting state.
    void startOffline() {
        monitor->current = {Kind::None};
        service->initialize();
    }

    // A hidden bar counts as 0 high, whatever height it last had.
    static int barHeight(const ConnectivityBanner& b) { return b.bar()->isVisible() ? b.bar()->height() : 0; }
};

TEST_F(ConnectivityBannerTest, StartedOnlineShowsNoBarAndDoesNotReconnect) {
    service->initialize();
    auto banner = makeBanner();
    // Ten seconds is longer than the green bar's three seconds and the folding together, so a
    // wrongly started timer would have run by now.
    clock->advance(10s);
    EXPECT_FALSE(banner->offline());
    EXPECT_FALSE(banner->backOnline());
    EXPECT_FALSE(banner->bar()->isVisible());
    EXPECT_EQ(reconnects, 0);
}

TEST_F(ConnectivityBannerTest, StartedOfflineShowsTheAmberBarFromTheFirstFrame) {
    startOffline();
    auto banner = makeBanner();
    EXPECT_TRUE(banner->offline());
    ASSERT_TRUE(banner->bar()->isVisible());
    EXPECT_EQ(banner->bar()->height(), banner->bar()->naturalHeight()) << "no growing into it";
    EXPECT_EQ(banner->bar()->look(), Look::Offline);
    EXPECT_EQ(banner->bar()->text(), QStringLiteral(u"Working offline \u2014 data may be outdated"));
    EXPECT_EQ(banner->bar()->color(), QColor(0xF5, 0x9E, 0x0B));
    EXPECT_EQ(reconnects, 0);
}

TEST_F(ConnectivityBannerTest, TheWrappedScreenFillsWhatTheBarLeaves) {
    startOffline();
    auto* child = new QLabel("selling screen");
    auto banner = makeBanner(child);
    EXPECT_EQ(child->parentWidget(), banner.get());
    EXPECT_EQ(child->geometry().top(), banner->bar()->height());
    // QRect::bottom() is the last row inside the rectangle, so in a banner 400 high it is 399.
    EXPECT_EQ(child->geometry().bottom(), banner->height() - 1);
    EXPECT_EQ(banner->bar()->width(), banner->width());
}

// Walks one full cycle: the bar grows over 300 ms, turns green on return, stays for 3 s and folds
// away in another 300 ms.
TEST_F(ConnectivityBannerTest, LostAndRegainedConnection) {
    service->initialize();
    auto banner = makeBanner();
    const int full = banner->bar()->naturalHeight();

    monitor->change({Kind::None});
    EXPECT_EQ(banner->bar()->look(), Look::Offline);
    // After 100 of the 300 ms the height must lie strictly between hidden and full.
    clock->advance(100ms);
    const int part = barHeight(*banner);
    EXPECT_GT(part, 0);
    EXPECT_LT(part, full) << "the bar grows over 300 ms";
    clock->advance(200ms);
    EXPECT_EQ(barHeight(*banner), full);
    EXPECT_EQ(reconnects, 0);

    monitor->change({Kind::Ethernet});
    EXPECT_EQ(reconnects, 1) << "the sync is asked for at the moment the connection returns";
    EXPECT_TRUE(banner->backOnline());
    EXPECT_EQ(banner->bar()->look(), Look::BackOnline);
    EXPECT_EQ(banner->bar()->text(), QStringLiteral(u"Back online \u2014 syncing\u2026"));
    EXPECT_EQ(banner->bar()->color(), QColor(0x10, 0xB9, 0x81));
    EXPECT_EQ(barHeight(*banner), full);

    monitor->change({Kind::Ethernet, Kind::Wifi});  // still online: nothing new
    // Stops one millisecond short of the three seconds, so the next step of 1 ms hits the limit
    // exactly.
    clock->advance(2999ms);
    EXPECT_TRUE(banner->backOnline());
    EXPECT_EQ(barHeight(*banner), full);
    clock->advance(1ms);
    EXPECT_FALSE(banner->backOnline());
    EXPECT_EQ(banner->bar()->look(), Look::BackOnline) << "it keeps its look while it folds away";
    clock->advance(300ms);
    EXPECT_EQ(barHeight(*banner), 0);
    EXPECT_FALSE(banner->bar()->isVisible());
    EXPECT_EQ(reconnects, 1);
    // With the bar gone nothing may be left scheduled on the clock.
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST_F(ConnectivityBannerTest, LostAgainWithinThreeSecondsKeepsTheAmberBar) {
    startOffline();
    auto banner = makeBanner();
    monitor->change({Kind::Wifi});
    clock->advance(1s);
    monitor->change({Kind::None});
    EXPECT_TRUE(banner->offline());
    EXPECT_FALSE(banner->backOnline());
    EXPECT_EQ(banner->bar()->look(), Look::Offline);
    // The green bar's timer was due 3 s after the return, 2 s from here, so this step runs well
    // past it.
    clock->advance(10s);
    EXPECT_EQ(banner->bar()->look(), Look::Offline) << "the earlier timer does nothing";
    EXPECT_EQ(barHeight(*banner), banner->bar()->naturalHeight());
    EXPECT_EQ(reconnects, 1);
}

TEST_F(ConnectivityBannerTest, EveryReturnRunsTheReconnectActionAndRestartsTheThreeSeconds) {
    startOffline();
    auto banner = makeBanner();
    monitor->change({Kind::Wifi});
    clock->advance(2s);
    // Emitted on the stream directly, because the service publishes only when its flag changes and
    // would not report a second online state.
    service->statusStream().emit(true);  // a second online event while the green bar shows
    EXPECT_EQ(reconnects, 2);
    // This is 4 s after the first return but 2 s after the second, so a timer that was not
    // restarted would already have ended the green bar.
    clock->advance(2s);
    EXPECT_TRUE(banner->backOnline()) << "three seconds counted from the last return";
    clock->advance(1s);
    EXPECT_FALSE(banner->backOnline());
}

TEST_F(ConnectivityBannerTest, ABannerThatLeftTheScreenHearsNothing) {
    service->initialize();
    auto banner = makeBanner();
    monitor->change({Kind::None});
    monitor->change({Kind::Wifi});
    EXPECT_EQ(reconnects, 1);
    // The banner is destroyed while its green bar is still counting down, so there is a timer to
    // cancel.
    banner.reset();
    EXPECT_EQ(clock->pendingTimers(), 0u) << "its timers went with it";
    EXPECT_EQ(service->statusStream().listenerCount(), 0u);
    // A banner still listening would raise the count to 2 on this second return.
    monitor->change({Kind::None});
    monitor->change({Kind::Wifi});
    clock->advance(5s);
    EXPECT_EQ(reconnects, 1);
}

// Columns of the bar image that hold white ink (icon or text).
std::vector<bool> inkedColumns(const QImage& image) {
    // A column counts as inked as soon as one of its pixels is close to white.
    std::vector<bool> inked(image.width(), false);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // The amber background (0xF5, 0x9E, 0x0B) fails all three limits, so only the white
            // drawing passes.
            if (c.red() > 0xF5 && c.green() > 0xF0 && c.blue() > 0xE0) inked[x] = true;
        }
    }
    return inked;
}

// Where the widest blank stretch inside the inked row lies: the gap between icon and text.
std::pair<int, int> inkAndWidestGap(const QImage& image, int* gapStart) {
    // Finds the first and last inked columns, then the longest run of blank ones between them.
    const auto inked = inkedColumns(image);
    int first = -1, last = -1;
    for (int x = 0; x < int(inked.size()); ++x) {
        if (!inked[x]) continue;
        if (first < 0) first = x;
        last = x;
    }
    int best = 0, run = 0;
    for (int x = first; x <= last; ++x) {
        // The run grows on blank columns and restarts at ink. With blanks at 20 to 27, x is 27 and
        // run is 8 at the end, so the start is 27 - 8 + 1 = 20. Of two equally wide gaps the first
        // is kept.
        run = inked[x] ? 0 : run + 1;
        if (run > best) {
            best = run;
            *gapStart = x - run + 1;
        }
    }
    return {first, last};
}

TEST_F(ConnectivityBannerTest, TheIconLeadsTheRowInBothDirections) {
    startOffline();
    // The service stays offline throughout, and each pass builds a new banner, so one direction
    // cannot affect the other.
    for (auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto banner = makeBanner();
        banner->setLayoutDirection(direction);
        const QImage image = banner->bar()->grab().toImage();
        int gap = -1;
        const auto [first, last] = inkAndWidestGap(image, &gap);
        ASSERT_GE(first, 0);
        const int centre = (first + last) / 2;
        EXPECT_NEAR(centre, image.width() / 2, 2) << "the row is centred";
        // Left to right, the widest gap starts just after the icon, near the first ink. Right to
        // left it starts after the text, so it lies far from the first ink and near the last.
        if (direction == Qt::LeftToRight) {
            EXPECT_LT(gap - first, 20) << "icon on the left, then the text";
        } else {
            EXPECT_LT(last - gap, 30) << "icon on the right, text before it";
            EXPECT_GT(gap - first, 100);
        }
    }
}

}  // namespace
