#include <gtest/gtest.h>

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

TEST_F(SyncBlocTest, FailureEndsTheRunWithTheMessageAndNoReload) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString message;
        std::vector<QString> paths;
    };
    const std::vector<Case> cases = {
        {"no terminal record", [&] { setTerminal(nullptr); }, "Terminal not authorized", {}},
        {"push refused",
         [&] { server.requireCredentials("another-token", "1"); },
         "Auth Failed during Order Sync",
         {SyncRepositoryImpl::kPushPath}},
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

TEST(SyncBlocTextTest, EventsAndStatesHaveFixedTextForms) {
    EXPECT_EQ(SyncEventStarted{}.toString(), "SyncEvent.started()");
    EXPECT_EQ(SyncState::initial().toString(), "SyncState.initial()");
    EXPECT_EQ(SyncState::loading().toString(), "SyncState.loading()");
    EXPECT_EQ(SyncState::success().toString(), "SyncState.success()");
    EXPECT_EQ(SyncState::failure("No network").toString(), "SyncState.failure(message: No network)");
    EXPECT_NE(SyncState::failure("a"), SyncState::failure("b"));
}
