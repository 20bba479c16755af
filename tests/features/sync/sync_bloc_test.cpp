#include <gtest/gtest.h>

#include <algorithm>

#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_routes.h"
#include "features/sync/presentation/sync_bloc.h"
#include "sync_test_support.h"

using namespace kv;
using namespace kv::fake;

namespace kv {
void PrintTo(const SyncState& s, std::ostream* os) {
    *os << s.toString().toStdString();
}
}  // namespace kv

namespace {

QCoro::Task<> replay(std::shared_ptr<OfflineQueueService> queue) {
    auto sending = queue->processQueue();
    co_await sending;
}

class SyncBlocTest : public test::SyncFixture {
protected:
    int reloads = 0;
    std::shared_ptr<SyncBloc> bloc;
    std::vector<SyncState> states;
    Subscription watch;

    void SetUp() override {
        SyncFixture::SetUp();
        bloc = std::make_shared<SyncBloc>(repo, [this] { ++reloads; });
        watch = bloc->listen([this](const SyncState& s) { states.push_back(s); });
    }

    void runToEnd() {
        bloc->add(SyncEventStarted{});
        ASSERT_TRUE(test::spinUntil([&] {
            return bloc->state().kind == SyncState::Kind::Success ||
                   bloc->state().kind == SyncState::Kind::Failure;
        }));
    }

    // The paths asked for, in order.
    std::vector<QString> paths() const {
        std::vector<QString> out;
        for (const auto& r : server.requests()) out.push_back(r.path);
        return out;
    }
};

}  // namespace

TEST_F(SyncBlocTest, PushesThenPullsThenReloadsTheSettings) {
    sell("b-1");
    runToEnd();

    EXPECT_EQ(states, (std::vector<SyncState>{SyncState::loading(), SyncState::success()}));
    EXPECT_EQ(paths(), (std::vector<QString>{SyncRepositoryImpl::kPushPath, SyncRepositoryImpl::kPullPath}));
    EXPECT_EQ(order("b-1").status, Order::kSynced);
    EXPECT_GT(count("products"), 0);
    EXPECT_EQ(reloads, 1);

    states.clear();
    runToEnd();
    EXPECT_EQ(states, (std::vector<SyncState>{SyncState::loading(), SyncState::success()}))
        << "every request goes through loading again";
    EXPECT_TRUE(pulls().back().query.hasQueryItem("since"));
}

// A pull that takes its time shows how far it has come: loading states whose share grows, before
// the success.
TEST_F(SyncBlocTest, ALongPullShowsItsProgress) {
    const Json data{{"categories", Json::array()},
                    {"products", Json::array({Json{{"id", 1}, {"sku", "A"}}, Json{{"id", 2}, {"sku", "B"}},
                                              Json{{"id", 3}, {"sku", "C"}}})},
                    {"settings", Json::object()}};
    // About 150 bytes, one every 5 ms: some 0.75 s.
    server.scriptOnce("GET", SyncRepositoryImpl::kPullPath, FakeReply::trickled(FakeReply::ok(data), 5));
    runToEnd();

    ASSERT_EQ(bloc->state(), SyncState::success());
    std::vector<double> shares;
    for (const auto& s : states) {
        if (const auto share = s.pulledShare()) shares.push_back(*share);
    }
    ASSERT_GE(shares.size(), 2u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_GT(shares.front(), 0.0);
    EXPECT_LT(shares.back(), 1.0);
    EXPECT_EQ(count("products"), 3);
}

TEST_F(SyncBlocTest, FailureEndsTheRunWithTheMessageAndNoReload) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString message;
        std::vector<QString> paths;
    };
    const std::vector<Case> cases = {
        {"no terminal record", [&] { setTerminal(nullptr); }, "Terminal not authorized", {}},
        // The pull goes on its own after a failed push; the run reports the push's failure.
        {"push refused",
         [&] { server.requireCredentials("another-token", "1"); },
         "Auth Failed during Order Sync",
         {SyncRepositoryImpl::kPushPath, SyncRepositoryImpl::kPullPath}},
        {"pull refused",
         [&] {
             server.script("GET", SyncRepositoryImpl::kPullPath, FakeReply::error(403, "Terminal disabled"));
         },
         "Terminal disabled",
         {SyncRepositoryImpl::kPushPath, SyncRepositoryImpl::kPullPath}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sell(QString::fromLatin1(c.name));
        server.clearRequests();
        states.clear();
        reloads = 0;
        c.setUp();

        runToEnd();

        EXPECT_EQ(states, (std::vector<SyncState>{SyncState::loading(), SyncState::failure(c.message)}));
        EXPECT_EQ(paths(), c.paths);
        EXPECT_EQ(reloads, 0);
        setTerminal(server.shop().terminal);
        server.requireCredentials({}, {});
        server.clearScripts();
        for (const auto& left : orders->getPendingOrders()) orders->markAsSynced(*left.id, "done");
    }
}

TEST_F(SyncBlocTest, ARunGoesOnToItsEndWhenTheScreenLetsGoOfTheMachine) {
    sell("b-9");
    const std::weak_ptr<SyncBloc> weak = bloc;
    bloc->add(SyncEventStarted{});
    bloc->add(SyncEventStarted{});  // waits for the first
    watch.cancel();
    bloc.reset();  // the selling screen closes while the push is on its way
    EXPECT_FALSE(weak.expired());

    ASSERT_TRUE(test::spinUntil([&] { return weak.expired(); }));
    EXPECT_EQ(order("b-9").status, Order::kSynced);
    EXPECT_EQ(reloads, 2) << "both runs went to their end";
}

TEST_F(SyncBlocTest, ASecondRequestRunsOnceTheFirstHasEnded) {
    sell("b-10");
    bloc->add(SyncEventStarted{});
    bloc->add(SyncEventStarted{});
    ASSERT_TRUE(test::spinUntil([&] { return reloads == 2; }));
    EXPECT_EQ(states, (std::vector<SyncState>{SyncState::loading(), SyncState::success(),
                                              SyncState::loading(), SyncState::success()}));
    // The second run has no sale left to push.
    EXPECT_EQ(paths(), (std::vector<QString>{SyncRepositoryImpl::kPushPath, SyncRepositoryImpl::kPullPath,
                                             SyncRepositoryImpl::kPullPath}));
}

// Each step on its own: a push the server cannot take (its connection drops) does not keep the
// catalogue from coming down, and a pull that fails does not keep the sales from going up.
TEST_F(SyncBlocTest, ThePushAndThePullRunEachOnTheirOwn) {
    sell("e-1");
    server.script("POST", SyncRepositoryImpl::kPushPath, FakeReply::dropped());
    runToEnd();
    EXPECT_EQ(states.back(), SyncState::failure("Unable to reach server. Working offline."));
    EXPECT_EQ(pulls().size(), 1u);
    EXPECT_GT(count("products"), 0) << "the catalogue came down all the same";
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(order("e-1").status, Order::kPending);

    server.clearScripts();
    server.script("GET", SyncRepositoryImpl::kPullPath, FakeReply::error(500, "Catalogue unavailable"));
    states.clear();
    runToEnd();
    EXPECT_EQ(states.back(), SyncState::failure("Catalogue unavailable"));
    EXPECT_EQ(order("e-1").status, Order::kSynced);
    EXPECT_EQ(reloads, 1);
}

namespace {

// A catalogue a hostile or broken back office might send: a product whose description holds
// 200,000 nested lists (390 KB).
FakeReply hostileCatalogue() {
    std::string reply =
        R"({"success":true,"data":{"categories":[],"products":[{"id":1,"sku":"EVIL","description":)";
    reply += std::string(200'000, '[') + std::string(200'000, ']');
    reply += R"(}],"customers":[],"settings":{}}})";
    return FakeReply{.body = QByteArray::fromStdString(reply)};
}

}  // namespace

// The crash loop: a catalogue the terminal cannot hold makes every sync fail, never crash, and the
// sales still reach the back office, before and after a restart; the old catalogue stays until the
// back office sends one that reads.
TEST_F(SyncBlocTest, AHostileCatalogueNeverStopsTheSalesAndKeepsTheOldCatalogue) {
    runToEnd();
    ASSERT_EQ(bloc->state(), SyncState::success());
    const Json before = catalogue();
    ASSERT_FALSE(before["products"].empty());

    server.script("GET", SyncRepositoryImpl::kPullPath, hostileCatalogue());
    sell("h-1");
    states.clear();
    runToEnd();
    EXPECT_EQ(states.back(),
              SyncState::failure(R"(Invalid catalogue product 1: "description" is nested too deeply)"));
    EXPECT_EQ(order("h-1").status, Order::kSynced);
    EXPECT_EQ(catalogue(), before);

    // A restart: every object made again over the same files, the back office unchanged.
    sell("h-2");
    watch.cancel();
    bloc.reset();
    repo.reset();
    orders.reset();
    db.reset();
    db = std::make_shared<PosDatabase>(QDir(home.path()).filePath("pos.sqlite"));
    orders = std::make_shared<OrderRepositoryImpl>(db);
    repo = std::make_shared<SyncRepositoryImpl>(db, device, orders, client, store, clock);
    bloc = std::make_shared<SyncBloc>(repo, [this] { ++reloads; });
    watch = bloc->listen([this](const SyncState& s) { states.push_back(s); });
    states.clear();
    runToEnd();
    EXPECT_EQ(states.back().kind, SyncState::Kind::Failure);
    EXPECT_EQ(order("h-2").status, Order::kSynced);
    EXPECT_EQ(serverOrders(), (std::vector<std::string>{"h-1", "h-2"}));
    EXPECT_EQ(catalogue(), before);

    server.clearScripts();
    runToEnd();
    EXPECT_EQ(bloc->state(), SyncState::success());
}

namespace {

// The balance of a customer as this terminal has it.
double balanceOf(PosDatabase& db, std::int64_t customerId) {
    const auto rows = db.customSelect("SELECT balance FROM customers WHERE id = ?", {customerId});
    return rows.empty() ? -1 : std::get<double>(rows.at(0)["balance"]);
}

}  // namespace

// What a customer owes after a sale on account is the back office's balance plus what this
// terminal sold them that the back office has not acknowledged yet: a pull never erases it, and once
// the back office has the sale (and counts it in its balance) it is not counted twice.
TEST_F(SyncBlocTest, ACreditSaleSurvivesEveryPullUntilTheBackOfficeCountsIt) {
    runToEnd();
    auto& customers = server.shop().collection("customers");
    const double owedBefore = customers[1]["balance"].get<double>();  // Nadia El Fassi, customer 2
    const double customer3Before = customers[2]["balance"].get<double>();
    ASSERT_EQ(balanceOf(*db, 2), owedBefore);
    // Changed on the back office after the last pull, so that a delta pull brings both customers.
    const auto touchCustomers = [&] {
        clock->advance(std::chrono::seconds(1));
        customers[1]["updated_at"] = SyncBookmarks::format(clock->now()).toStdString();
        customers[2]["updated_at"] = customers[1]["updated_at"];
    };

    sell("k-1", 10.25, 2, 10.25);
    sell("k-2", 3.5, 3, -3.5);  // a refund settled on customer 3's account
    ASSERT_EQ(balanceOf(*db, 2), owedBefore + 10.25);

    // The back office cannot take the sales yet, and still shows the old balances, in delta and
    // full pulls alike.
    server.script("POST", SyncRepositoryImpl::kPushPath, FakeReply::error(503, "Maintenance"));
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "delta");
        touchCustomers();
        if (full) store->entries.erase(QString::fromLatin1(SyncBookmarks::kLastDeltaKey));
        runToEnd();
        EXPECT_DOUBLE_EQ(balanceOf(*db, 2), owedBefore + 10.25) << "the customer still owes the sale";
        EXPECT_DOUBLE_EQ(balanceOf(*db, 3), customer3Before - 3.5);
    }

    // The back office takes them and counts them in its balances (the pushed sales name their
    // customer): nothing is counted twice.
    server.clearScripts();
    touchCustomers();
    runToEnd();
    ASSERT_EQ(bloc->state(), SyncState::success());
    EXPECT_EQ(order("k-1").status, Order::kSynced);
    EXPECT_DOUBLE_EQ(balanceOf(*db, 2), owedBefore + 10.25);
    EXPECT_DOUBLE_EQ(balanceOf(*db, 3), customer3Before - 3.5);
    store->entries.erase(QString::fromLatin1(SyncBookmarks::kLastDeltaKey));
    runToEnd();
    EXPECT_DOUBLE_EQ(balanceOf(*db, 2), owedBefore + 10.25) << "after a full pull as well";
}

// The rail's sync is the user's way of saying "the back office is back": the writes queued while it
// was down go with it, after the sales and the catalogue, and a run that could not reach it sends
// nothing.
TEST_F(SyncBlocTest, TheRailsSyncAlsoSendsTheWritesQueuedWhileTheBackOfficeWasDown) {
    auto queue = std::make_shared<OfflineQueueService>(client, clock);
    addCrudRoutes(*queue, "unit", {.collection = "/api/v1/catalog/units"});
    queue->enqueue("unit", "create", {.payload = Json{{"name", "Crate"}, {"code", "crate"}}});
    watch.cancel();
    bloc = std::make_shared<SyncBloc>(
        repo, [this] { ++reloads; },
        SyncBloc::OfflineWrites{
            .replay = [queue] { return replay(queue); },
            .queue = queue,
        });
    watch = bloc->listen([this](const SyncState& s) { states.push_back(s); });

    server.script("POST", SyncRepositoryImpl::kPushPath, FakeReply::dropped());
    server.script("GET", SyncRepositoryImpl::kPullPath, FakeReply::dropped());
    sell("q-1");
    runToEnd();
    EXPECT_EQ(queue->length(), 1u) << "the back office could not be reached: nothing more was tried";
    EXPECT_TRUE(server.requestsTo("POST", "/api/v1/catalog/units").empty());

    server.clearScripts();
    states.clear();
    runToEnd();
    EXPECT_EQ(states, (std::vector<SyncState>{SyncState::loading(), SyncState::success()}));
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(server.requestsTo("POST", "/api/v1/catalog/units").size(), 1u);
    EXPECT_EQ(paths().back(), "/api/v1/catalog/units") << "after the sales and the catalogue";
}

TEST(SyncBlocTextTest, EventsAndStatesHaveFixedTextForms) {
    EXPECT_EQ(SyncEventStarted{}.toString(), "SyncEvent.started()");
    EXPECT_EQ(SyncState::initial().toString(), "SyncState.initial()");
    EXPECT_EQ(SyncState::loading().toString(), "SyncState.loading()");
    EXPECT_EQ(SyncState::success().toString(), "SyncState.success()");
    EXPECT_EQ(SyncState::failure("No network").toString(), "SyncState.failure(message: No network)");
    EXPECT_NE(SyncState::failure("a"), SyncState::failure("b"));
}
