// A write this terminal cannot keep on its own disk is told as what it is, never as the network's:
// each of its stores, written on a disk that is full for real (a small tmpfs, filled), fails with an
// error of kind Storage that the user reads as "could not save it: its disk is full", and that a list
// never reads as offline. So does a create the server could not be reached for, when the offline
// queue cannot keep it.
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/cache/local_json_cache.h"
#include "core/collections/load_problem.h"
#include "core/database/connection.h"
#include "core/database/database_error.h"
#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/network/http_client.h"
#include "core/offline/offline_collection.h"
#include "core/offline/offline_queue_service.h"
#include "fake_clock.h"
#include "full_disk.h"
#include "platform/app_paths.h"
#include "platform/private_file.h"
#include "platform/sodium_file_store.h"
#include "test_env.h"

using namespace kv;

namespace {

const QString kDiskFull =
    QStringLiteral("This terminal could not save it: its disk is full. Free some space and try again.");

class StorageFailureTest : public ::testing::Test {
protected:
    test::TempHome home;
    QString folder = AppPaths::appSupportDir();
    std::unique_ptr<test::FullDisk> disk;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    // A server that cannot be reached: nothing listens on port 1.
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(HttpClientOptions{QStringLiteral("http://127.0.0.1:1/"), 2000, 2000});

    void SetUp() override {
        disk = std::make_unique<test::FullDisk>(folder);
        if (!disk->mounted()) GTEST_SKIP() << disk->why().toStdString();
    }

    // The error `write` throws once the disk is full, after `before` ran with room left.
    static std::exception_ptr failureOf(const std::function<void()>& write) {
        try {
            write();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Told as this terminal's full disk: the kind, the words, the list's reading of them.
    static void expectToldAsAFullDisk(std::exception_ptr thrown) {
        ASSERT_TRUE(thrown) << "the write did not fail";
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            EXPECT_EQ(errorKind(e), ErrorKind::Storage) << e.what();
            EXPECT_FALSE(isNetworkException(e));
            EXPECT_TRUE(isOutOfSpace(e)) << e.what();
            EXPECT_EQ(friendlyErrorMessage(e), kDiskFull) << e.what();
            EXPECT_EQ(loadProblemOf(e), (LoadProblem{LoadProblemKind::error, kDiskFull}));
            // A list that reads only the text does not take it for offline either.
            EXPECT_EQ(classifyLoadMessage(friendlyErrorMessage(e)), LoadProblemKind::error);
            const StorageFailure failure = StorageFailure::of(e);
            EXPECT_EQ(failure.kind(), ErrorKind::Storage);
            EXPECT_EQ(userMessage(failure), kDiskFull);
        }
    }
};

struct StoreCase {
    const char* name;
    std::function<void()> before;  // with room left
    std::function<void()> write;   // on the full disk
};

}  // namespace

TEST_F(StorageFailureTest, EveryStoreOfTheTerminalToldAsAFullDisk) {
    auto queue = std::make_shared<OfflineQueueService>(client, clock);
    auto store = std::make_shared<SodiumFileStore>(QDir(folder).filePath("store.kvs"),
                                                   QDir(folder).filePath("store.key"));
    const Json units = Json::array({Json{{"id", 1}, {"name", "kg"}}});
    const std::vector<StoreCase> cases = {
        {"a list kept here", [&] { LocalJsonCache::write("units_list", units); },
         [&] {
             LocalJsonCache::write("units_list", Json::array({units[0], Json{{"id", 2}, {"name", "g"}}}));
         }},
        {"a change of one record of a list", [&] { LocalJsonCache::write("units_list", units); },
         [&] {
             LocalJsonCache::putRecord("units_list", Json{{"id", 3}, {"name", "piece"}});
         }},
        {"the offline queue", [&] { queue->load(); },
         [&] { queue->enqueue("unit", "delete", QueuedOpTarget{.remoteId = 4}); }},
        {"the encrypted store", [&] { store->write("cached_terminal", "{}"); },
         [&] { store->write("sync_last_delta_at", "2026-01-15T10:00:00.000Z"); }},
        {"a private file", [] {},
         [&] { PrivateFile::write(QDir(folder).filePath("receipt.txt"), "a receipt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        disk->empty();
        c.before();
        ASSERT_TRUE(disk->fill());
        expectToldAsAFullDisk(failureOf(c.write));
    }
    EXPECT_EQ(queue->length(), 0u) << "nothing is queued that the file does not hold";
}

// Offline, a create goes to the queue: a queue that cannot keep it fails the create as this
// terminal's disk, not as the network the create could not reach.
TEST_F(StorageFailureTest, ACreateTheQueueCannotKeepIsToldAsAFullDiskNotAsOffline) {
    auto queue = std::make_shared<OfflineQueueService>(client, clock);
    queue->load();
    const auto notes = std::make_shared<CollectionCore>(
        CollectionDescription{.entity = "note",
                              .path = "/api/v1/test/notes",
                              .recordWord = "note",
                              .recordsWord = "notes",
                              .listFile = "notes_list"},
        CollectionCore::Collaborators{.client = client, .queue = queue, .clock = clock, .copy = {}},
        [](const Json&) {});
    ASSERT_TRUE(disk->fill());

    std::exception_ptr thrown;
    try {
        test::await(notes->createRow(Json{{"title", "Call the supplier"}}, {}));
    } catch (...) {
        thrown = std::current_exception();
    }
    expectToldAsAFullDisk(thrown);
    EXPECT_EQ(queue->length(), 0u);
}

// The database says a full disk in its own terms: its error tells it, for those that word it.
TEST_F(StorageFailureTest, TheDatabaseOnAFullDiskSaysSo) {
    db::SqliteConnection connection(QDir(folder).filePath("pos.sqlite"), nullptr);
    connection.executeScript(R"(CREATE TABLE "notes" ("id" INTEGER PRIMARY KEY, "text" TEXT NOT NULL))");
    ASSERT_TRUE(disk->fill());
    try {
        const db::SqlValue args[] = {std::string(64 * 1024, 'n')};
        connection.execute(R"(INSERT INTO "notes" ("text") VALUES (?))", args);
        FAIL() << "the row was written on a full disk";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.isDiskFull()) << e.what() << " (" << e.sqliteCode() << ")";
    }
    const db::DatabaseError locked("database is locked", 5);
    EXPECT_FALSE(locked.isDiskFull());
}
