// Secret fields of queued writes, and changes to writes not sent yet.
#include <QFile>

#include "core/cache/local_json_cache.h"
#include "memory_secure_store.h"
#include "offline_queue_fixture.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Checks that secret fields of a queued write are kept in a secure store, stay out of the queue
// file, and rejoin the payload when the request is sent; it also covers amending and cancelling
// writes before they go. The store holds one JSON object keyed by entry id, which secrets reads
// back. Several tests play a restart by building a second service over the same file and store.
// That service gets the store before load, because loading also tidies the secrets.
class OfflineQueueSecretsTest : public test::OfflineQueueTest {
protected:
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();

    // The base SetUp has to run first, since it creates the queue that receives the store.
    void SetUp() override {
        test::OfflineQueueTest::SetUp();
        queue->setSecretStore(store);
    }
    int replay() { return test::await(queue->processQueue()); }
    // An absent store entry gives nullopt, which tests can tell apart from an entry holding an
    // empty object.
    std::optional<Json> secrets() {
        const auto text = store->read("offline_write_secrets");
        if (!text) return std::nullopt;
        return Json::parse(text->toStdString());
    }
};

TEST_F(OfflineQueueSecretsTest, SecretFieldsStayOutOfTheFileAndGoWithTheReplayedRequest) {
    const QueuedOp op =
        queue->enqueue("user", "create",
                       {.payload = Json{{"name", "Sam"}, {"email", "sam@shop.example"}, {"role", "cashier"}},
                        .secretFields = Json{{"password", "s3cret-pass"}, {"pin_code", "4321"}}});

    QFile file(queueFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched, not the parsed entries, so a secret would be noticed under
    // whatever field it was written.
    const QByteArray onDisk = file.readAll();
    EXPECT_FALSE(onDisk.contains("s3cret-pass"));
    EXPECT_FALSE(onDisk.contains("4321"));
    EXPECT_EQ(secrets(), (Json{{op.id.toStdString(), {{"password", "s3cret-pass"}, {"pin_code", "4321"}}}}));

    // A later run of the application replays it with the fields put back.
    auto reloaded = freshService();
    reloaded->setSecretStore(store);
    reloaded->load();
    EXPECT_EQ(test::await(reloaded->processQueue()), 1);
    const auto sent = server.requestsTo("POST", "/api/v1/users");
    ASSERT_EQ(sent.size(), 1u);
    // The secret fields sit at the top level of the body beside the payload's own, as if they had
    // been queued together.
    EXPECT_EQ(sent[0].json(), (Json{{"name", "Sam"},
                                    {"email", "sam@shop.example"},
                                    {"role", "cashier"},
                                    {"password", "s3cret-pass"},
                                    {"pin_code", "4321"}}));
    EXPECT_EQ(secrets(), std::nullopt) << "done writes leave nothing behind";
}

// A write stored without its secrets would later be sent incomplete, so enqueue throws and leaves
// the queue as it was, both when the store fails and when there is none.
TEST_F(OfflineQueueSecretsTest, SecretsThatCannotBeKeptQueueNothing) {
    store->failWrites.insert("offline_write_secrets");
    EXPECT_THROW(
        queue->enqueue("user", "update", {.remoteId = 3, .secretFields = Json{{"pin_code", "1111"}}}),
        SecureStoreError);
    EXPECT_EQ(queue->length(), 0u);

    auto withoutStore = freshService();
    EXPECT_THROW(withoutStore->enqueue("user", "create", {.secretFields = Json{{"password", "x"}}}),
                 SecureStoreError);
    EXPECT_EQ(withoutStore->length(), 0u);
}

TEST_F(OfflineQueueSecretsTest, AQueuedWriteCanBeAmendedOrCancelledUntilItIsSent) {
    const QueuedOp create = queue->enqueue(
        "user", "create",
        {.payload = Json{{"name", "Sam"}, {"role", "cashier"}}, .secretFields = Json{{"password", "first"}}});
    const QueuedOp other = queue->enqueue("unit", "create", {.payload = Json{{"name", "Box"}}});

    const Json amended{{"name", "Samira"}, {"email", "samira@shop.example"}, {"role", "cashier"}};
    // The payload is replaced as a whole, but secrets are merged: the password from enqueue stays
    // and pin_code is added.
    EXPECT_TRUE(queue->amend(create.id, amended, Json{{"pin_code", "2468"}}));
    EXPECT_EQ(queue->queue()[0].payload, amended);
    EXPECT_EQ(fileJson(), memoryJson());
    EXPECT_EQ(secrets(), (Json{{create.id.toStdString(), {{"password", "first"}, {"pin_code", "2468"}}}}))
        << "the fields given are set over those kept";

    EXPECT_TRUE(queue->cancel(other.id));
    // The entry is already gone, so a second cancel reports false and does not throw; amending an
    // unknown id does the same.
    EXPECT_FALSE(queue->cancel(other.id));
    EXPECT_FALSE(queue->amend("no-such-entry", Json::object()));
    ASSERT_EQ(queue->length(), 1u);

    // One write is sent, because the unit create was cancelled before the run.
    EXPECT_EQ(replay(), 1);
    EXPECT_EQ(server.requestsTo("POST", "/api/v1/users").at(0).json(), (Json{{"name", "Samira"},
                                                                             {"email", "samira@shop.example"},
                                                                             {"role", "cashier"},
                                                                             {"password", "first"},
                                                                             {"pin_code", "2468"}}));
    EXPECT_TRUE(server.requestsTo("POST", "/api/v1/catalog/units").empty());
    EXPECT_FALSE(queue->amend(create.id, Json::object())) << "already sent";
}

TEST_F(OfflineQueueSecretsTest, AWriteOnItsWayCanNeitherBeAmendedNorCancelled) {
    const QueuedOp op = queue->enqueue("unit", "create", {.payload = Json{{"name", "Box"}, {"code", "BX"}}});
    server.scriptOnce(
        "POST", "/api/v1/catalog/units",
        FakeReply{.status = 200, .body = R"({"success":true,"data":{"id":9}})", .delayMs = 200});
    auto run = queue->processQueue();
    // Waits until the server holds the request, so the calls below really meet a write in flight;
    // the delayed reply keeps it there.
    ASSERT_TRUE(test::spinUntil([&] { return !server.requests().empty(); }, 2000));
    // The request has left: both refuse, so the server's record and the queue never disagree.
    EXPECT_FALSE(queue->amend(op.id, Json{{"name", "Crate"}}));
    EXPECT_FALSE(queue->cancel(op.id));
    // The refused changes leave the running write undisturbed, and it finishes normally.
    EXPECT_EQ(test::await(std::move(run)), 1);
}

// Changes made while earlier writes are on their way count for the writes not sent yet.
TEST_F(OfflineQueueSecretsTest, ChangesDuringAReplayReachTheWritesStillWaiting) {
    queue->enqueue("unit", "update", {.remoteId = 3, .payload = Json{{"name", "Gram"}}});
    const QueuedOp amended =
        queue->enqueue("unit", "create", {.payload = Json{{"name", "Box"}, {"code", "BX"}}});
    const QueuedOp cancelled =
        queue->enqueue("unit", "create", {.payload = Json{{"name", "Bag"}, {"code", "BG"}}});
    // Only this first write is delayed, which opens a window in which the two creates are queued
    // but not yet sent.
    server.scriptOnce(
        "PUT", "/api/v1/catalog/units/3",
        FakeReply{.status = 200, .body = R"({"success":true,"data":{"id":3}})", .delayMs = 200});
    auto run = queue->processQueue();
    ASSERT_TRUE(test::spinUntil([&] { return !server.requests().empty(); }, 2000));
    // The run looks at an entry's current content when its turn comes. A write added during a run
    // waits for the next one, but a change to an entry already in line takes effect in this one.
    EXPECT_TRUE(queue->amend(amended.id, Json{{"name", "Crate"}, {"code", "CR"}}));
    EXPECT_TRUE(queue->cancel(cancelled.id));
    // The update and the amended create count; the cancelled create is skipped.
    EXPECT_EQ(test::await(std::move(run)), 2);

    const auto creates = server.requestsTo("POST", "/api/v1/catalog/units");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].json(), (Json{{"name", "Crate"}, {"code", "CR"}}));
    EXPECT_EQ(queue->length(), 0u);
}

TEST_F(OfflineQueueSecretsTest, LoadingDropsTheSecretsOfWritesNoLongerQueued) {
    // Seeds a secret under an id that no queued write has, as a leftover from an earlier write
    // would look.
    store->write("offline_write_secrets", R"({"123_0": {"password": "old"}})");
    const QueuedOp kept =
        queue->enqueue("user", "update", {.remoteId = 4, .secretFields = Json{{"password", "new"}}});
    auto reloaded = freshService();
    reloaded->setSecretStore(store);
    reloaded->load();
    // Only the id found in the reloaded queue keeps its secret; 123_0 is dropped.
    EXPECT_EQ(secrets(), (Json{{kept.id.toStdString(), {{"password", "new"}}}}));
}

// An unreadable file also yields no entries, yet it must not be taken for an empty queue: dropping
// the secrets then would leave a repaired file with writes that lack their fields.
TEST_F(OfflineQueueSecretsTest, AQueueFileSetAsideKeepsItsSecretsForWhoeverRepairsIt) {
    const QueuedOp kept = queue->enqueue(
        "user", "create", {.payload = Json{{"name", "Sara"}}, .secretFields = Json{{"pin_code", "7777"}}});
    QFile file(LocalJsonCache::file("offline_write_queue"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ not a list");
    // Closing flushes the broken text to disk before a service loads it.
    file.close();

    for (int start = 0; start < 2; ++start) {  // the start that sets the file aside, and the next one
        auto reloaded = freshService();
        reloaded->setSecretStore(store);
        reloaded->load();
    }
    // The secret outlasts both starts, so the second one does not clean up what the first one
    // spared.
    EXPECT_EQ(secrets(), (Json{{kept.id.toStdString(), {{"pin_code", "7777"}}}}));
}

}  // namespace
