// Enqueueing, the queue file and loading it back.
#include "offline_queue_fixture.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

using OfflineQueueFileTest = test::OfflineQueueTest;

}  // namespace

// Both enqueues run without moving the clock, so the ids share their millisecond part and differ
// by the number after the underscore alone.
TEST_F(OfflineQueueFileTest, EntriesOfOneMillisecondGetDistinctIdsAndTheFileUsesCamelCaseKeys) {
    const qint64 ms = clock->now().toMSecsSinceEpoch();

    const QueuedOp first = queue->enqueue("unit", "delete", {.remoteId = 7});
    const QueuedOp second = queue->enqueue("product", "update",
                                           {.remoteId = 101,
                                            .payload = Json{{"price", 12.5}, {"category_id", nullptr}},
                                            .imagePath = "/pics/tea.png"});

    EXPECT_EQ(first.id, QString("%1_0").arg(ms));
    EXPECT_EQ(second.id, QString("%1_1").arg(ms));
    // The file's time is local, with milliseconds and no zone suffix, so the expected text is
    // built from the same clock in that form.
    const QString createdAt = clock->now().toLocalTime().toString("yyyy-MM-ddTHH:mm:ss.zzz");
    const auto file = fileJson();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 2u);
    // Comparing the dumped text rather than the values also pins the order of the keys. Unset
    // optional fields are written as null and an unset payload as an empty object.
    EXPECT_EQ((*file)[0].dump(), Json({{"id", first.id},
                                       {"entity", "unit"},
                                       {"operation", "delete"},
                                       {"remoteId", 7},
                                       {"remoteStringId", nullptr},
                                       {"payload", Json::object()},
                                       {"imagePath", nullptr},
                                       {"createdAt", createdAt},
                                       {"retryCount", 0}})
                                     .dump());
    // A null inside the payload stays in the file as null; it is not dropped like a missing key.
    EXPECT_EQ((*file)[1]["payload"].dump(), R"({"price":12.5,"category_id":null})");
    EXPECT_EQ((*file)[1]["imagePath"], "/pics/tea.png");

    clock->advance(5ms);
    // The number goes on counting when the time changes: with ms = 1000 the three ids would be
    // 1000_0, 1000_1 and 1005_2.
    EXPECT_EQ(queue->enqueue("user", "create").id, QString("%1_2").arg(ms + 5));
}

TEST_F(OfflineQueueFileTest, EveryEnqueueIsWrittenAndPublishedAndALoadReadsItBack) {
    std::vector<std::size_t> published;
    auto sub = queue->changes().listen([&](std::size_t n) { published.push_back(n); });

    queue->enqueue("quote", "create",
                   {.payload = Json{{"customer_id", 3}, {"items", Json::array({{{"qty", 2}}})}}});
    clock->advance(1ms);
    queue->enqueue("purchase_order", "approve", {.remoteStringId = "PO-2026-001"});

    EXPECT_EQ(published, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(fileJson(), memoryJson());

    // The new service starts with no entries of its own, so what it holds after load can come only
    // from the file.
    auto loaded = freshService();
    std::vector<std::size_t> loadedPublished;
    auto sub2 = loaded->changes().listen([&](std::size_t n) { loadedPublished.push_back(n); });
    loaded->load();
    EXPECT_EQ(loaded->queue(), queue->queue());
    // Loading publishes once with the final length, 2, and not once for each entry read, unlike
    // the enqueues above, which gave 1 and then 2.
    EXPECT_EQ(loadedPublished, (std::vector<std::size_t>{2}));
}

TEST_F(OfflineQueueFileTest, NoFileGivesAnEmptyQueueAndPublishesNothing) {
    int published = 0;
    auto sub = queue->changes().listen([&](std::size_t) { ++published; });
    queue->load();
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(QFile::exists(queueFile()));
}

TEST_F(OfflineQueueFileTest, AHalfBrokenFileKeepsItsGoodEntriesAndTheOriginalIsKeptAside) {
    queue->enqueue("unit", "update", {.remoteId = 2, .payload = Json{{"name", "Kg"}}});
    queue->enqueue("user", "delete", {.remoteId = 5});
    Json list = *fileJson();
    Json broken = list[0];
    broken.erase("createdAt");
    list.insert(list.begin() + 1, broken);
    list.push_back(42);
    // The list is now good, broken, good, 42: a bad element between good ones shows that reading
    // goes on after it, and 42 is not even an object.
    const QByteArray original = QByteArray::fromStdString(list.dump());
    writeQueueFile(original);

    auto loaded = freshService();
    loaded->load();

    ASSERT_EQ(loaded->length(), 2u);
    EXPECT_EQ(loaded->queue(), queue->queue());
    // The good entries are on disk again, the original file with the broken ones is kept aside.
    ASSERT_TRUE(fileJson());
    EXPECT_EQ(fileJson()->size(), 2u);
    ASSERT_EQ(setAsideFiles().size(), 1);
    EXPECT_EQ(contentOf(setAsideFiles()[0]), original);

    // A second start finds a clean file and sets nothing more aside.
    freshService()->load();
    EXPECT_EQ(setAsideFiles().size(), 1);
}

TEST_F(OfflineQueueFileTest, AnUnreadableFileIsSetAsideNotOverwritten) {
    // Broken text, an object and a string whose text is []: the file's root has to be an array.
    const QByteArray contents[] = {"not json at all", R"({"id": "1_0"})", "", "\"[]\""};
    for (const QByteArray& content : contents) {
        // Each content gets a home of its own, so the count of set-aside files below starts from
        // none in each round.
        test::TempHome fresh;
        writeQueueFile(content);

        auto loaded = freshService();
        loaded->load();
        EXPECT_EQ(loaded->length(), 0u) << content.toStdString();
        EXPECT_FALSE(QFile::exists(queueFile())) << content.toStdString();
        ASSERT_EQ(setAsideFiles().size(), 1) << content.toStdString();
        EXPECT_EQ(contentOf(setAsideFiles()[0]), content);

        // Later writes start a new file and leave the set-aside one alone.
        loaded->enqueue("unit", "delete", {.remoteId = 3});
        EXPECT_EQ(fileJson()->size(), 1u);
        EXPECT_EQ(contentOf(setAsideFiles()[0]), content);
    }
}

// A name built from the second alone would be the same for both loads, and one of the two contents
// would be lost.
TEST_F(OfflineQueueFileTest, FilesSetAsideInTheSameSecondKeepDistinctNames) {
    writeQueueFile("broken once");
    freshService()->load();
    writeQueueFile("broken twice");
    freshService()->load();

    const QStringList aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 2);
    QStringList contents{QString(contentOf(aside[0])), QString(contentOf(aside[1]))};
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"broken once", "broken twice"}));
}
