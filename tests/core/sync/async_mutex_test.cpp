// The lock both sync paths share.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/sync/async_mutex.h"
#include "gate.h"
#include "test_env.h"

using namespace kv;

namespace {

// Notes its id once it has the lock and keeps the lock until the gate opens; the guard lets go
// when the coroutine ends. The gate and the list are held by reference and must outlive the run.
QCoro::Task<> holdLock(AsyncMutex& mutex, std::vector<int>& order, int id, test::Gate& gate) {
    auto guard = co_await mutex.lock();
    order.push_back(id);
    co_await gate.wait();
}

QCoro::Task<> failWhileHolding(AsyncMutex& mutex, test::Gate& gate) {
    auto guard = co_await mutex.lock();
    co_await gate.wait();
    // Unwinding destroys the guard, which is what frees the lock for the next waiter.
    throw std::runtime_error("failed while holding the lock");
}

}  // namespace

TEST(AsyncMutexTest, WaitersGetTheLockInTurnAndNobodySlipsInBetween) {
    AsyncMutex mutex;
    std::vector<int> order;
    test::Gate first, others;
    // The gates are closed before the runs start, because a run goes on at once until it has to
    // wait.
    others.close();
    first.close();
    auto a = holdLock(mutex, order, 1, first);
    auto b = holdLock(mutex, order, 2, others);
    auto c = holdLock(mutex, order, 3, others);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(mutex.waiting(), 2u);

    first.release();
    // Released, but handed to the next waiter: a newcomer must queue behind it.
    EXPECT_TRUE(mutex.isLocked());
    // Arrives between the release and the turn of 2; if the lock were free for a moment, 4 could
    // take it ahead of 2 and 3.
    auto d = holdLock(mutex, order, 4, others);
    ASSERT_TRUE(test::spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    others.release();
    ASSERT_TRUE(test::spinUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    others.release();
    ASSERT_TRUE(test::spinUntil([&] { return !mutex.isLocked(); }));
}

TEST(AsyncMutexTest, TheLockMayGoWithItsOwnerWhileItIsHeldAndAwaited) {
    // A repository holds the lock; the repository goes while one run holds it and two wait, and
    // nobody awaits the runs any more.
    struct Owner {
        AsyncMutex runLock;
    };
    auto owner = std::make_unique<Owner>();
    std::vector<int> order;
    test::Gate first, others;
    first.close();
    others.close();
    {
        // The tasks go at the end of this block while their coroutines are suspended; the runs
        // have to carry on without them.
        auto a = holdLock(owner->runLock, order, 1, first);
        auto b = holdLock(owner->runLock, order, 2, others);
        auto c = holdLock(owner->runLock, order, 3, others);
    }
    // Destroys the mutex with one holder and two waiters, who must still get their turns.
    owner.reset();

    first.release();
    ASSERT_TRUE(test::spinUntil([&] { return order.size() == 2; }));
    others.release();
    ASSERT_TRUE(test::spinUntil([&] { return order.size() == 3; }));
    others.release();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(AsyncMutexTest, AHolderThatFailsLetsTheNextOneIn) {
    AsyncMutex mutex;
    std::vector<int> order;
    test::Gate failing, after;
    failing.close();
    auto broken = failWhileHolding(mutex, failing);
    auto next = holdLock(mutex, order, 2, after);
    failing.release();
    // The error stays in the task until it is awaited here.
    EXPECT_THROW(test::await(std::move(broken)), std::runtime_error);
    ASSERT_TRUE(test::spinUntil([&] { return !mutex.isLocked(); }));
    EXPECT_EQ(order, (std::vector<int>{2}));
}
