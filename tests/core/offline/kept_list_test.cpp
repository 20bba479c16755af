#include <gtest/gtest.h>

#include "back_office_fixture.h"
#include "core/offline/kept_list.h"

using namespace kv;

namespace {

// A record that counts the copies made of it: a list of thousands of records reaches its caller
// moved, from a reply and from the kept file alike, never copied on the way.
struct CountedRecord {
    static inline int copies = 0;
    Json value;

    explicit CountedRecord(Json v) : value(std::move(v)) {}
    CountedRecord(const CountedRecord& other) : value(other.value) { ++copies; }
    CountedRecord(CountedRecord&&) noexcept = default;
    CountedRecord& operator=(const CountedRecord& other) {
        value = other.value;
        ++copies;
        return *this;
    }
    CountedRecord& operator=(CountedRecord&&) noexcept = default;
};

class KeptListTest : public test::BackOfficeFixture {
protected:
    static KeptListSource<CountedRecord> quotes() {
        return {.path = QStringLiteral("/api/v1/quotes"),
                .file = QStringLiteral("kept_list_test"),
                .read = [](const QByteArray& bytes, bool fromReply) {
                    const Json document = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
                    const Json& list = document.is_object() ? document.at("data") : document;
                    KeptListRead<CountedRecord> read;
                    for (const Json& element : list) read.records.emplace_back(element);
                    if (fromReply) read.fileText = [list] { return QByteArray::fromStdString(list.dump()); };
                    return read;
                }};
    }
};

}  // namespace

TEST_F(KeptListTest, TheRecordsReachTheCallerMovedFromTheReplyAndFromTheKeptFile) {
    CountedRecord::copies = 0;
    const KeptList<CountedRecord> fetched = test::await(fetchKeptList(client, quotes()));
    ASSERT_FALSE(fetched.records.empty());
    EXPECT_FALSE(fetched.fromFile);

    goOffline();
    LocalJsonCache::settle(QStringLiteral("kept_list_test"));
    const KeptList<CountedRecord> kept = test::await(fetchKeptList(client, quotes()));
    EXPECT_TRUE(kept.fromFile);
    ASSERT_EQ(kept.records.size(), fetched.records.size());
    EXPECT_EQ(kept.records.front().value, fetched.records.front().value);
    EXPECT_EQ(CountedRecord::copies, 0);
}

// A long list is heard while its pages come only while a copy of what was read is cheap (the first
// few pages, each time they doubled); past that, once, whole, at the end. Its file still keeps
// every page.
TEST_F(KeptListTest, ALongListIsHeardWhileItsCopiesAreCheapThenOnceWhole) {
    Json& kept = server.shop().collection("quotes");
    const Json model = kept.front();
    kept = Json::array();
    for (int id = 1; id <= 40; ++id) {
        Json quote = model;
        quote["id"] = id;
        kept.push_back(std::move(quote));
    }
    KeptListSource<CountedRecord> source = quotes();
    source.pageSize = 2;
    std::vector<std::size_t> heard;
    source.progress = [&heard](std::shared_ptr<const std::vector<CountedRecord>> soFar) {
        heard.push_back(soFar->size());
    };
    const KeptList<CountedRecord> fetched = test::await(fetchKeptList(client, source));
    ASSERT_EQ(fetched.records.size(), 40u);
    EXPECT_EQ(fetched.records.back().value["id"], 40);
    EXPECT_EQ(heard, (std::vector<std::size_t>{2, 4, 8, 16}))
        << "heard up to " << kKeptListPagesHeard << " pages of 2";
    EXPECT_EQ(server.requestsTo("GET", "/api/v1/quotes").size(), 20u);

    goOffline();
    LocalJsonCache::settle(QStringLiteral("kept_list_test"));
    EXPECT_EQ(test::await(fetchKeptList(client, quotes())).records.size(), 40u)
        << "the file keeps every page";
}
