#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "core/util/changed_list.h"
#include "core/util/shared_list.h"
#include "test_env.h"

using namespace kv;

namespace {

// Notes the thread a list's records were freed on: every record holds the one probe, which goes
// with the last of them.
struct FreedOn {
    std::atomic<QThread*>* thread;
    ~FreedOn() { thread->store(QThread::currentThread()); }
};

struct Row {
    int n = 0;
    std::shared_ptr<FreedOn> probe;
    bool operator==(const Row& other) const { return n == other.n; }
};

std::vector<Row> rows(std::size_t count, std::atomic<QThread*>& freedOn) {
    const auto probe = std::make_shared<FreedOn>(&freedOn);  // made in place: no copy goes first
    std::vector<Row> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back({static_cast<int>(i), probe});
    return out;
}

}  // namespace

// A list of 100,000 documents takes the window's thread longer than a frame to free or to copy:
// a long list is freed aside when its last holder lets it go, and a change of it is made on a copy
// off the caller's thread; a short one is freed and changed at once.
TEST(SharedListTest, ALongListIsFreedAsideAndChangedOnACopyOffTheCallersThread) {
    std::atomic<QThread*> shortFreed{nullptr}, longFreed{nullptr};
    { const SharedList<Row> list(rows(10, shortFreed)); }
    EXPECT_EQ(shortFreed.load(), QThread::currentThread());

    auto list = std::make_unique<SharedList<Row>>(rows(kFreedAsideFrom, longFreed));
    SharedList<Row> copy = *list;
    list.reset();
    EXPECT_EQ(longFreed.load(), nullptr) << "a copy still holds it";

    std::atomic<QThread*> changedOn{nullptr};
    {
        const SharedList<Row> changed = test::await(changedList(copy, [&changedOn](std::vector<Row>& all) {
            changedOn.store(QThread::currentThread());
            all.erase(all.begin());
            all.push_back({-1, nullptr});
        }));
        EXPECT_NE(changedOn.load(), QThread::currentThread());
        ASSERT_EQ(changed.size(), kFreedAsideFrom);
        EXPECT_EQ(changed.front().n, 1);
        EXPECT_EQ(changed.back().n, -1);
        EXPECT_EQ(copy.front().n, 0) << "the list it was made from is as it was";
    }

    const SharedList<Row> small = test::await(
        changedList(SharedList<Row>(std::vector<Row>{{1, nullptr}}), [&changedOn](std::vector<Row>& all) {
            changedOn.store(QThread::currentThread());
            all.push_back({2, nullptr});
        }));
    EXPECT_EQ(changedOn.load(), QThread::currentThread());
    EXPECT_EQ(small, (std::vector<Row>{{1, nullptr}, {2, nullptr}}));

    copy = SharedList<Row>();
    ASSERT_TRUE(test::spinUntil([&] { return longFreed.load() != nullptr; }));
    EXPECT_NE(longFreed.load(), QThread::currentThread());
}
