// When the offline queue is sent: as soon as the back office answers again (with the network up all
// along), at start, on a timer that backs off while writes wait, and never twice at once.
#include "core/offline/queue_replayer.h"
#include "back_office_fixture.h"
#include "offline_queue_fixture.h"

using namespace kv;
using namespace kv::fake;
using namespace std::chrono_literals;

namespace {

class QueueReplayerTest : public test::BackOfficeFixture {
protected:
    std::shared_ptr<QueueReplayer> replayer;

    void SetUp() override {
        BackOfficeFixture::SetUp();
        if (HasFatalFailure()) return;
        test::addTestRoutes(*queue);
    }

    void startReplayer() {
        replayer = std::make_shared<QueueReplayer>(queue, client, clock);
        replayer->start();
    }

    QueuedOp queueBox() {
        clock->advance(1ms);
        return queue->enqueue("unit", "create", {.payload = Json{{"name", "Box"}, {"code", "box"}}});
    }

    std::size_t unitPosts() const { return server.requestsTo("POST", "/api/v1/catalog/units").size(); }

    // Lets the timer's next try fire and waits until it has been made.
    void nextTry() {
        const auto due = replayer->nextTry();
        ASSERT_TRUE(due) << "no try is planned";
        const int before = queue->length() > 0 ? queue->queue().front().retryCount : -1;
        clock->advance(*due);
        ASSERT_TRUE(test::spinUntil(
            [&] { return queue->length() == 0 || queue->queue().front().retryCount != before; }));
        test::spin(20);
    }
};

}  // namespace

TEST_F(QueueReplayerTest, AWriteQueuedWhileTheBackOfficeWasDownGoesAsSoonAsItAnswersAgain) {
    startReplayer();
    goOffline();
    queueBox();
    comeBack();
    test::spin(100);
    EXPECT_EQ(unitPosts(), 0u) << "nothing tells it yet that the back office is back";

    // Any call of the terminal that the back office answers (a list, a pull, a refresh).
    test::await(client->get("/api/v1/catalog/units"));

    ASSERT_TRUE(test::spinUntil([&] { return queue->length() == 0; }));
    EXPECT_EQ(unitPosts(), 1u);
    EXPECT_FALSE(replayer->nextTry()) << "nothing waits, no timer";

    // Later answers send nothing more.
    test::await(client->get("/api/v1/catalog/units"));
    test::spin(50);
    EXPECT_EQ(unitPosts(), 1u);
}

TEST_F(QueueReplayerTest, WhileWritesWaitATimerTriesAgainBackingOffUntilTheyAreSent) {
    startReplayer();
    goOffline();
    queueBox();

    std::vector<std::chrono::milliseconds> delays;
    for (int i = 0; i < 6; ++i) {
        delays.push_back(replayer->nextTry().value_or(0ms));
        nextTry();
    }
    EXPECT_EQ(delays, (std::vector<std::chrono::milliseconds>{5s, 10s, 20s, 40s, 60s, 60s}));
    EXPECT_EQ(queue->queue().front().retryCount, 6);

    comeBack();
    nextTry();
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(unitPosts(), 1u);
    EXPECT_FALSE(replayer->nextTry());
}

TEST_F(QueueReplayerTest, WritesLeftFromTheLastRunAreSentAtStart) {
    queueBox();  // queued by a run that ended before it could send it
    auto restarted = std::make_shared<OfflineQueueService>(client, clock);
    test::addTestRoutes(*restarted);
    restarted->load();
    ASSERT_EQ(restarted->length(), 1u);
    queue = restarted;

    startReplayer();

    ASSERT_TRUE(test::spinUntil([&] { return queue->length() == 0; }));
    EXPECT_EQ(unitPosts(), 1u);
}

TEST_F(QueueReplayerTest, AWriteTheServerRefusesWaitsForTheUserNotForTheTimer) {
    startReplayer();
    goOffline();
    clock->advance(1ms);
    const QueuedOp nameless = queue->enqueue("unit", "create", {.payload = Json{{"code", "box"}}});
    comeBack();
    test::await(client->get("/api/v1/catalog/units"));
    ASSERT_TRUE(test::spinUntil([&] { return !queue->parked().empty(); }));
    test::spin(20);

    const QueuedOp parked = queue->parked().front();
    EXPECT_EQ(parked.parkedDetails, (std::vector<QString>{"The name field is required."}))
        << "the server's messages about the fields are kept with its words";
    EXPECT_FALSE(replayer->nextTry());
    EXPECT_EQ(queue->waitingCount(), 0u);

    // Corrected, it goes at once when asked.
    ASSERT_TRUE(queue->amend(nameless.id, Json{{"name", "Box"}, {"code", "box"}}));
    replayer->replaySoon();
    ASSERT_TRUE(test::spinUntil([&] { return queue->length() == 0; }));
    EXPECT_EQ(count("units"), 7u);
}

TEST_F(QueueReplayerTest, TwoReplaysAskedAtOnceSendEachWriteOnce) {
    queueBox();
    FakeReply slow = FakeReply::ok(Json{{"id", 77}, {"name", "Box"}, {"code", "box"}});
    slow.delayMs = 200;
    server.scriptOnce("POST", "/api/v1/catalog/units", slow);

    // The scheduled sync's replay and the replayer's, side by side.
    auto first = queue->processQueue();
    auto second = queue->processQueue();
    const int sent = test::await(std::move(first)) + test::await(std::move(second));

    EXPECT_EQ(sent, 1);
    EXPECT_EQ(unitPosts(), 1u);
    EXPECT_EQ(queue->length(), 0u);
}
