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
