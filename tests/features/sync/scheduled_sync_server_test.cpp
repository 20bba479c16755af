#include <gtest/gtest.h>

#include "../../core/connectivity/fake_connectivity_monitor.h"
#include "core/di/service_locator.h"
#include "core/offline/offline_queue_service.h"
#include "core/sync/sync_scheduler.h"
#include "features/catalog/data/remote/catalog_queue_routes.h"
#include "features/sync/data/pos_sync_steps.h"
#include "sync_test_support.h"

using namespace kv;
using namespace kv::fake;

namespace {

// The scheduler over the real pull and push, against the fake back office.
class SyncSchedulerServerTest : public test::SyncFixture {
protected:
    std::shared_ptr<test::FakeConnectivityMonitor> monitor =
        std::make_shared<test::FakeConnectivityMonitor>();
    std::shared_ptr<ConnectivityService> connectivity = std::make_shared<ConnectivityService>(monitor);
    int replays = 0;
    std::shared_ptr<SyncScheduler> scheduler;
    std::vector<SyncMessage> messages;
    Subscription sub;

    void SetUp() override {
        sl().reset();
        SyncFixture::SetUp();
        makeScheduler();
        connectivity->initialize();
    }

    // The scheduler over the fixture's repository (made again when a test changes the client).
    void makeScheduler() {
        scheduler = std::make_shared<SyncScheduler>(
            std::make_shared<PosSyncSteps>(repo, store, clock), connectivity,
            [this]() -> QCoro::Task<> {
                ++replays;
                co_return;
            },
            clock);
        sub = scheduler->messageStream().listen([this](const SyncMessage& m) { messages.push_back(m); });
        scheduler->start();
    }

    void TearDown() override { sl().reset(); }

    // Lets the periodic timer fire and waits for the run it starts to end.
    SyncMessage nextScheduledRun() {
        messages.clear();
        clock->advance(SyncScheduler::kInterval);
        EXPECT_TRUE(test::spinUntil([&] { return messages.size() == 2; }));
        return messages.back();
    }
};

}  // namespace

TEST_F(SyncSchedulerServerTest, SaleReachesTheServerEvenWhenACatalogueRecordIsMalformed) {
    (*server.shop().find("products", 305))["tax_rate"] = "20";
    sell("m-1");

    const SyncMessage outcome = nextScheduledRun();

    ASSERT_TRUE(std::holds_alternative<SyncFailed>(outcome));
    EXPECT_TRUE(std::get<SyncFailed>(outcome).message.contains("tax_rate"))
        << std::get<SyncFailed>(outcome).message.toStdString();
    EXPECT_EQ(serverOrders(), (std::vector<std::string>{"m-1"}));
    EXPECT_EQ(order("m-1").status, Order::kSynced);
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(count("products"), 0) << "the catalogue is not half written";
}

TEST_F(SyncSchedulerServerTest, SaleMadeWhileTheServerWasDownGoesUpOnTheFirstRunAfterItReturns) {
    ASSERT_TRUE(std::holds_alternative<SyncCompleted>(nextScheduledRun()));

    server.script("GET", SyncRepositoryImpl::kPullPath, FakeReply::dropped());
    server.script("POST", SyncRepositoryImpl::kPushPath, FakeReply::dropped());
    sell("d-1");
    const SyncMessage down = nextScheduledRun();
    ASSERT_TRUE(std::holds_alternative<SyncFailed>(down));
    EXPECT_EQ(std::get<SyncFailed>(down).message, "Unable to reach server. Working offline.");
    EXPECT_EQ(order("d-1").status, Order::kPending);
    EXPECT_EQ(replays, 1) << "no replay while the server cannot be reached";

    server.clearScripts();
    EXPECT_TRUE(std::holds_alternative<SyncCompleted>(nextScheduledRun()));
    EXPECT_EQ(order("d-1").status, Order::kSynced);
    EXPECT_EQ(serverOrders(), (std::vector<std::string>{"d-1"}));
    EXPECT_EQ(replays, 2);
}

// A server that sends a byte every 100 ms never stalls long enough for the transfer time-out: the
// request's deadline ends the pull, the run ends and lets the next one happen.
TEST_F(SyncSchedulerServerTest, ATricklingPullEndsAtItsDeadlineAndTheNextRunHappens) {
    HttpClientOptions options{server.baseUrl(), 5000, 5000};
    options.requestDeadlineMs = 800;
    options.bulkRequestDeadlineMs = 800;
    client = std::make_shared<HttpClient>(options);
    repo = std::make_shared<SyncRepositoryImpl>(db, device, orders, client, store, clock);
    makeScheduler();
    // A reply of some 3,000 bytes: more than five minutes at this pace.
    const Json padded{{"categories", Json::array()},
                      {"products", Json::array()},
                      {"settings", Json{{"pad", std::string(3000, 'x')}}}};
    server.script("GET", SyncRepositoryImpl::kPullPath, FakeReply::trickled(FakeReply::ok(padded), 100));
    sell("t-1");

    const SyncMessage stuck = nextScheduledRun();
    ASSERT_TRUE(std::holds_alternative<SyncFailed>(stuck));
    EXPECT_EQ(std::get<SyncFailed>(stuck).message, "Unable to reach server. Working offline.");
    EXPECT_FALSE(scheduler->isBusy());
    EXPECT_EQ(order("t-1").status, Order::kSynced) << "the sale still went up in that run";

    server.clearScripts();
    EXPECT_TRUE(std::holds_alternative<SyncCompleted>(nextScheduledRun()));
    EXPECT_EQ(pulls().size(), 2u);
    EXPECT_GT(count("products"), 0);
}

TEST_F(SyncSchedulerServerTest, StaleCatalogueIsReplacedWholeSoServerDeletionsReachTheTerminal) {
    ASSERT_TRUE(std::holds_alternative<SyncCompleted>(nextScheduledRun()));
    auto& products = server.shop().collection("products");
    products.erase(products.begin());
    const auto remaining = static_cast<std::int64_t>(products.size());

    // Delta runs for the rest of the day: the deleted product stays.
    ASSERT_TRUE(std::holds_alternative<SyncCompleted>(nextScheduledRun()));
    EXPECT_EQ(count("products"), remaining + 1);
    EXPECT_TRUE(pulls().back().query.hasQueryItem("since"));

    // The last full pull is now more than a day old.
    store->entries[SyncBookmarks::kLastFullKey] =
        SyncBookmarks::format(clock->now().addSecs(-PosSyncSteps::kStaleAfterSeconds - 1));
    ASSERT_TRUE(std::holds_alternative<SyncCompleted>(nextScheduledRun()));
    EXPECT_FALSE(pulls().back().query.hasQueryItem("since"));
    EXPECT_EQ(count("products"), remaining);
}

TEST_F(SyncSchedulerServerTest, RunReplaysTheApplicationsOfflineQueue) {
    // The scheduler as the registry builds it: the queue is the one in the service locator.
    auto queue = std::make_shared<OfflineQueueService>(client, clock);
    addCatalogQueueRoutes(*queue);
    queue->enqueue("category", "create", {.payload = Json{{"name", Json{{"en", "Spices"}}}}});
    sl().reset();
    sl().registerSingleton<OfflineQueueService>(queue);
    auto registered =
        std::make_shared<SyncScheduler>(std::make_shared<PosSyncSteps>(repo, store), connectivity);
    std::vector<SyncMessage> outcome;
    auto watch = registered->messageStream().listen([&](const SyncMessage& m) { outcome.push_back(m); });

    test::await(registered->triggerSync());

    ASSERT_EQ(outcome.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<SyncCompleted>(outcome[1]));
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(server.requestsTo("POST", "/api/v1/catalog/categories").size(), 1u);

    // Without a queue in the locator the run still completes.
    sl().reset();
    outcome.clear();
    test::await(registered->triggerSync());
    ASSERT_EQ(outcome.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<SyncCompleted>(outcome[1]));
}
