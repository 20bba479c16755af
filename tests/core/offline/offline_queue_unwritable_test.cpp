// A queue file that cannot be written (here: a folder stands where the new file would go, so the
// rename of every complete new file fails): the queue never pretends to hold what its file does
// not, and a replay stops sending.
#include "offline_queue_fixture.h"
#include "platform/private_file.h"

using namespace kv;
using namespace kv::fake;
using namespace std::chrono_literals;

namespace {

class OfflineQueueUnwritableTest : public test::OfflineQueueTest {
protected:
    // From here on, no queue file can be written; the current one is kept aside.
    void blockTheFile() {
        ASSERT_TRUE(QFile::rename(queueFile(), queueFile() + ".kept"));
        ASSERT_TRUE(QDir().mkpath(queueFile()));
    }
    void unblockTheFile() {
        ASSERT_TRUE(QDir(queueFile()).removeRecursively());
        ASSERT_TRUE(QFile::rename(queueFile() + ".kept", queueFile()));
    }
};

}  // namespace

TEST_F(OfflineQueueUnwritableTest, WritesTheFileCannotKeepAreNotQueuedAndTheCallerIsTold) {
    const QueuedOp kept =
        queue->enqueue("unit", "update", {.remoteId = 5, .payload = Json{{"name", "Crate"}}});
    const QueuedOp created = queue->enqueue("unit", "create", {.payload = Json{{"name", "Box"}}});
    const Json before = memoryJson();
    blockTheFile();
    std::vector<std::size_t> published;
    auto sub = queue->changes().listen([&](std::size_t n) { published.push_back(n); });

    EXPECT_THROW(queue->enqueue("unit", "delete", {.remoteId = 9}), FileWriteError);
    EXPECT_THROW(queue->amend(created.id, Json{{"name", "Big box"}}), FileWriteError);
    EXPECT_THROW(queue->cancel(kept.id), FileWriteError);

    EXPECT_EQ(memoryJson(), before);  // in memory exactly what the file holds
    EXPECT_TRUE(published.empty());
    unblockTheFile();
    auto restarted = freshService();
    restarted->load();
    ASSERT_EQ(restarted->length(), 2u);
    EXPECT_EQ(restarted->queue()[1].payload, (Json{{"name", "Box"}}));
}

TEST_F(OfflineQueueUnwritableTest, AReplayStopsAtTheFirstOutcomeTheFileCannotRecord) {
    queue->enqueue("unit", "delete", {.remoteId = 1});
    queue->enqueue("unit", "delete", {.remoteId = 2});
    blockTheFile();

    try {
        test::await(queue->processQueue());
        ADD_FAILURE() << "the replay reported no failure";
    } catch (const QueueFileError& e) {
        EXPECT_EQ(e.completed(), 1);
        EXPECT_TRUE(e.message().contains("could not be saved")) << e.message().toStdString();
    }

    // The first went, the second waits for a file that can say what happened.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/api/v1/catalog/units/1");
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].remoteId, 2);

    unblockTheFile();
    EXPECT_EQ(test::await(queue->processQueue()), 1);
    EXPECT_EQ(fileJson(), Json::array());
}

TEST_F(OfflineQueueUnwritableTest, WritesWhoseFileIsWrittenOffThisThreadKeepTheirOrderAndNeedTheFile) {
    // Two writes given one after the other, before either file write is done: the file ends with both,
    // in the order given.
    auto first = queue->enqueueWritten("unit", "update", {.remoteId = 5, .payload = Json{{"name", "Crate"}}});
    auto second = queue->enqueueWritten("unit", "update", {.remoteId = 5, .payload = Json{{"name", "Box"}}});
    EXPECT_EQ(test::await(std::move(first)).payload, (Json{{"name", "Crate"}}));
    test::await(std::move(second));
    auto restarted = freshService();
    restarted->load();
    ASSERT_EQ(restarted->length(), 2u);
    EXPECT_EQ(restarted->queue()[0].payload, (Json{{"name", "Crate"}}));
    EXPECT_EQ(restarted->queue()[1].payload, (Json{{"name", "Box"}}));

    // A write the file cannot hold is not queued, and the caller is told.
    const Json before = memoryJson();
    blockTheFile();
    std::vector<std::size_t> published;
    auto sub = queue->changes().listen([&](std::size_t n) { published.push_back(n); });
    EXPECT_THROW(test::await(queue->enqueueWritten("unit", "delete", {.remoteId = 9})), FileWriteError);
    EXPECT_EQ(memoryJson(), before);
    EXPECT_TRUE(published.empty());
    unblockTheFile();
    EXPECT_EQ(fileJson()->size(), 2u);
}

TEST_F(OfflineQueueUnwritableTest, AReplayLeavesAWriteWhoseFileWriteIsOnItsWay) {
    // The replay starts before the file write that queues the delete is done; that write then fails.
    // The delete was never queued, so it must not have reached the server either. (No file yet: a
    // folder in its place is enough.)
    ASSERT_TRUE(QDir().mkpath(queueFile()));
    auto refused = queue->enqueueWritten("unit", "delete", {.remoteId = 9});
    EXPECT_EQ(test::await(queue->processQueue()), 0);
    EXPECT_THROW(test::await(std::move(refused)), FileWriteError);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(queue->length(), 0u);

    // Once its file write is done, the next replay sends it.
    ASSERT_TRUE(QDir(queueFile()).removeRecursively());
    auto queued = queue->enqueueWritten("unit", "delete", {.remoteId = 9});
    EXPECT_EQ(test::await(queue->processQueue()), 0);
    test::await(std::move(queued));
    EXPECT_EQ(test::await(queue->processQueue()), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/api/v1/catalog/units/9");
}
