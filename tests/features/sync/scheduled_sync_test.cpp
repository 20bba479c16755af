// The background scheduler running the sync feature's steps: the pull decides between a full and
// a delta pull, and the selling screen's own sync shares the run lock.
#include <chrono>

#include <gtest/gtest.h>

#include "../../core/connectivity/fake_connectivity_monitor.h"
#include "core/sync/sync_scheduler.h"
#include "fake_clock.h"
#include "features/sync/data/pos_sync_steps.h"
#include "features/sync/data/sync_bookmarks.h"
#include "features/sync/presentation/sync_bloc.h"
#include "memory_secure_store.h"
#include "scripted_sync_repository.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;
using Kind = ConnectivityKind;

namespace {

// Flattens a message to text so a whole run can be compared as a list of strings. The last line
// relies on the two checks above it: `std::get` throws if the message holds some other
// alternative.
QString messageText(const SyncMessage& m) {
    if (std::holds_alternative<SyncStarted>(m)) return "started";
    if (std::holds_alternative<SyncCompleted>(m)) return "completed";
    return "failed: " + std::get<SyncFailed>(m).message;
}

// Runs the real scheduler and the real PosSyncSteps over a scripted repository. Members are
// initialised in the order they are declared, so the clock, connectivity, store and repository
// must stay above the scheduler that is built from them.
class ScheduledSyncTest : public ::testing::Test {
protected:
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<test::FakeConnectivityMonitor> monitor =
        std::make_shared<test::FakeConnectivityMonitor>();
    std::shared_ptr<ConnectivityService> connectivity = std::make_shared<ConnectivityService>(monitor);
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::shared_ptr<test::ScriptedSyncRepository> repo = std::make_shared<test::ScriptedSyncRepository>();
    std::shared_ptr<SyncScheduler> scheduler = std::make_shared<SyncScheduler>(
        std::make_shared<PosSyncSteps>(repo, store, clock), connectivity,
        [this]() -> QCoro::Task<> {
            // The replay writes into the repository's own call list, so one vector shows its place
            // among the pushes and pulls.
            repo->calls.push_back("replay");
            co_return;
        },
        clock);

    std::vector<QString> messages;
    Subscription sub = scheduler->messageStream().listen(
        [this](const SyncMessage& m) { messages.push_back(messageText(m)); });

    void startOnline() {
        connectivity->initialize();
        scheduler->start();
    }

    // Runs a trigger to its end (or to the point where it waits on a gate).
    void trigger() {
        // The task is dropped, not awaited. A QCoro task starts at once and keeps running without
        // its handle, so with both gates open the tests can check results straight after this
        // call.
        auto run = scheduler->triggerSync();
        (void)run;
    }
};

}  // namespace

TEST_F(ScheduledSyncTest, SellingScreenSyncWaitsForTheScheduledRunAndTheOtherWayRound) {
    startOnline();
    int reloads = 0;
    auto bloc = std::make_shared<SyncBloc>(repo, [&] { ++reloads; });
    std::vector<SyncState> states;
    auto watch = bloc->listen([&](const SyncState& s) { states.push_back(s); });

    // A scheduled run is waiting on the server when the cashier asks for a sync.
    repo->pullGate.close();
    // The timer's run gets through its push and stops in the pull, which is recorded before it
    // waits on the gate.
    clock->advance(600s);
    bloc->add(SyncEventStarted{});
    // Gives the event loop time to let a wrongly unblocked sync show up as a second "push".
    test::spin(20);
    EXPECT_EQ(repo->calls, (std::vector<std::string>{"push", "pull"}))
        << "the screen's sync waits for the run";
    EXPECT_EQ(bloc->state(), SyncState::loading());

    repo->pullGate.release();
    ASSERT_TRUE(test::spinUntil([&] { return bloc->state() == SyncState::success(); }));
    // "replay" comes before the second "push" because the scheduled run keeps the lock until its
    // replay is done. This bloc was given no replay of its own, so its run adds only two calls.
    EXPECT_EQ(repo->calls, (std::vector<std::string>{"push", "pull", "replay", "push", "pull"}));
    EXPECT_EQ(reloads, 1);

    // The screen's sync is waiting on the server when the timer fires.
    repo->calls.clear();
    // Cleared so that the wait for two messages below counts only the timer's run.
    messages.clear();
    repo->pushGate.close();
    bloc->add(SyncEventStarted{});
    test::spin(20);
    clock->advance(600s);
    // The single "push" is the screen's; the timer's run has not reached the repository.
    EXPECT_EQ(repo->calls, (std::vector<std::string>{"push"}));
    repo->pushGate.release();
    ASSERT_TRUE(test::spinUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(repo->calls, (std::vector<std::string>{"push", "pull", "push", "pull", "replay"}));
    EXPECT_EQ(messages, (std::vector<QString>{"started", "completed"}));
}

TEST_F(ScheduledSyncTest, CatalogueOlderThanADayGetsAFullPull) {
    const QDateTime now = clock->now();
    // Gives delta pulls a time to send as `since`; a full pull must leave it out even though one
    // is known.
    repo->lastDelta = now.addSecs(-600);
    struct Case {
        const char* name;
        std::optional<QString> lastFull;
        bool full;
    };
    // The limit is exclusive: at 86,400 seconds the pull is still a delta, at 86,401 it is full.
    // An unreadable time counts as never pulled.
    const std::vector<Case> cases = {
        {"never pulled", std::nullopt, true},
        {"unreadable", "last tuesday", true},
        {"an hour old", SyncBookmarks::format(now.addSecs(-3600)), false},
        {"exactly a day old", SyncBookmarks::format(now.addSecs(-86'400)), false},
        {"a day and a second old", SyncBookmarks::format(now.addSecs(-86'401)), true},
    };
    connectivity->initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        repo->pulls.clear();
        if (c.lastFull) {
            store->entries[SyncBookmarks::kLastFullKey] = *c.lastFull;
        } else {
            // A missing key, not an empty value, stands for a terminal that never pulled.
            store->entries.erase(SyncBookmarks::kLastFullKey);
        }
        trigger();
        ASSERT_EQ(repo->pulls.size(), 1u);
        EXPECT_EQ(repo->pulls[0].full, c.full);
        EXPECT_EQ(repo->pulls[0].since, c.full ? std::nullopt : repo->lastDelta);
    }
}

TEST_F(ScheduledSyncTest, AStoreThatCannotBeReadFailsThePullButTheSalesStillGoUp) {
    connectivity->initialize();
    store->failReads.insert(SyncBookmarks::kLastFullKey);

    trigger();

    // No "pull" is recorded: the failed read ends that step before it reaches the repository,
    // while the push and the replay still run.
    EXPECT_EQ(repo->calls, (std::vector<std::string>{"push", "replay"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "started");
    EXPECT_TRUE(messages[1].startsWith("failed: ")) << messages[1].toStdString();
    EXPECT_FALSE(messages[1].contains("Exception:")) << messages[1].toStdString();
    EXPECT_FALSE(scheduler->isBusy());
}
