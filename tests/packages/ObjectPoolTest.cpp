// Object pools: counts, last-in first-out reuse, Clear with elements handed out, the static list pools that
// empty what comes back, disposable handles that give back once, and the best-fit buffered-list pool.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "packages/core/BufferedListPool.h"
#include "packages/core/BufferedListPool2.h"
#include "packages/core/DisposableList.h"
#include "packages/core/DisposableListPool.h"
#include "packages/core/Errors.h"
#include "packages/core/ListPool.h"
#include "packages/core/ObjectPool.h"

namespace {

// Drives the pools through their ownership cycle: Get hands out an owning pointer or handle, and
// Release or the handle's end moves the element back. Since ownership moves, the tests keep raw
// pointers to tell whether a later Get returned the same element or a new one. ObjectPool is
// tested as a local object, while the list pools hold static state per element type, so their
// tests share a fixture that resets it. The best-fit pool also keeps its lists sorted by capacity,
// and its tests read that order directly.
struct Bullet {
    int id = 0;
    bool live = false;
};

TEST(ObjectPool, CountsCreationsAndReusesTheLastOneGivenBack) {
    std::vector<std::string> calls;
    // The callbacks log their order and flip the flag, so the test sees both that they ran and on
    // which element.
    zorv::ObjectPool<Bullet> pool([&](Bullet& b) { calls.push_back("get"), b.live = true; },
                                  [&](Bullet& b) { calls.push_back("release"), b.live = false; });
    auto first = pool.Get();
    EXPECT_TRUE(first->live);
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    EXPECT_EQ(pool.countInactive(), 0);

    Bullet* raw = first.get();
    pool.Release(std::move(first));
    // The pointer may still be read because the pool now owns the element and keeps it alive.
    EXPECT_FALSE(raw->live);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.countInactive(), 1);
    auto again = pool.Get();
    EXPECT_EQ(again.get(), raw);  // reused, not created
    EXPECT_EQ(pool.countAll(), 1);

    auto b = pool.Get();
    Bullet* a = again.get();
    Bullet* bRaw = b.get();
    pool.Release(std::move(again));
    pool.Release(std::move(b));
    // The returned owner is a temporary, so the element is destroyed at the end of this statement.
    // From here on bRaw must not be dereferenced, only compared.
    EXPECT_EQ(pool.Get().get(), bRaw);  // the last one given back comes out first
    EXPECT_EQ(pool.Get().get(), a);
    // The get callback runs on each Get, for a reused element as well as a new one.
    EXPECT_EQ(calls, (std::vector<std::string>{"get", "release", "get", "get", "release", "release", "get", "get"}));
}

TEST(ObjectPool, ClearForgetsTheCountSoElementsGivenBackLaterGoNegative) {
    zorv::ObjectPool<Bullet> pool(nullptr, nullptr);
    auto a = pool.Get(), b = pool.Get(), c = pool.Get();
    pool.Release(std::move(c));
    pool.Clear();
    EXPECT_EQ(pool.countAll(), 0);
    EXPECT_EQ(pool.countInactive(), 0);
    pool.Release(std::move(a));
    pool.Release(std::move(b));
    EXPECT_EQ(pool.countInactive(), 2);
    // The active count is the total less the idle ones. Clear set the total to 0 and Release does
    // not raise it, so two late returns give 0 - 2 = -2.
    EXPECT_EQ(pool.countActive(), -2);
}

TEST(ObjectPool, ACreateFunctionMakesTheElementsAndAMissingElementIsIgnored) {
    int made = 0;
    zorv::ObjectPool<Bullet> pool([&] { return std::make_unique<Bullet>(Bullet{++made, false}); }, nullptr, nullptr);
    // The element dies with the temporary instead of going back, so the next Get has to create
    // number 2.
    EXPECT_EQ(pool.Get()->id, 1);
    EXPECT_EQ(pool.Get()->id, 2);
    pool.Release(nullptr);
    EXPECT_EQ(pool.countInactive(), 0);

    // An empty create function is accepted by the constructor and fails only when an element is
    // needed.
    zorv::ObjectPool<Bullet> noCreate(zorv::ObjectPool<Bullet>::CreateFunction(), nullptr, nullptr);
    EXPECT_THROW(noCreate.Get(), zorv::NullReferenceException);
}

// ---------------------------------------------------------------- static list pools

class StaticPools : public testing::Test {
protected:
    // Static pools outlive a test, so without a reset the counts checked below would depend on
    // which tests ran before in the same process.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // A test that uses another pool or element type has to add it here, because each instantiation
    // has its own statics.
    static void Reset() {
        zorv::ListPool<int>::ResetStatics();
        zorv::DisposableListPool<int>::ResetStatics();
        zorv::BufferedListPool<int>::ResetStatics();
        zorv::BufferedListPool2<int>::ResetStatics();
    }
};

TEST_F(StaticPools, AListGivenBackComesOutEmptyWithItsStorage) {
    auto list = zorv::ListPool<int>::Get();
    list->assign({1, 2, 3});
    const auto* storage = list->data();
    zorv::ListPool<int>::Release(std::move(list));
    zorv::ListPool<int>::Release(nullptr);
    auto again = zorv::ListPool<int>::Get();
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 3u);
    // Clearing a vector keeps its allocation, so the same address shows that the storage was
    // reused and not just allocated again at a similar size.
    EXPECT_EQ(again->data(), storage);
    // Still one in total: the second Get reused the list, and the null release added nothing.
    EXPECT_EQ(zorv::ListPool<int>::s_ListPool().countAll(), 1);
    // One pool per element type.
    EXPECT_EQ(zorv::ListPool<std::string>::s_ListPool().countInactive(), 0);
}

TEST_F(StaticPools, ADisposableListGivesItselfBackOnce) {
    using Pool = zorv::DisposableListPool<int>;
    {
        auto list = Pool::Get();
        list->push_back(4);
        EXPECT_EQ(Pool::ActiveCount(), 1);
        list.Dispose();
        EXPECT_TRUE(list.IsDisposed());
        list.Dispose();  // once only
        EXPECT_EQ(Pool::InactiveCount(), 1);
        EXPECT_THROW(list.List(), zorv::NullReferenceException);
    }
    // The handle's destructor has run after two Dispose calls, and the list is still in the pool
    // once. A second entry would hand one list to two users.
    EXPECT_EQ(Pool::InactiveCount(), 1);
    {
        auto list = Pool::Get();
        EXPECT_TRUE(list->empty());  // emptied on the way back
        auto moved = std::move(list);
        // A moved-from handle counts as disposed, so only the handle that took the list over gives
        // it back.
        EXPECT_TRUE(list.IsDisposed());
        EXPECT_EQ(Pool::ActiveCount(), 1);
    }  // the handle's end gives it back
    EXPECT_EQ(Pool::ActiveCount(), 0);
    EXPECT_EQ(Pool::InactiveCount(), 1);
    EXPECT_EQ(Pool::Count(), 1);
    Pool::Clear();
    EXPECT_EQ(Pool::Count(), 0);
}

TEST_F(StaticPools, ABufferedListGivenBackIsClearedAndKeepsItsBuffer) {
    using Pool = zorv::BufferedListPool<int>;
    auto list = Pool::Get(10);
    // The capacity may exceed the request, here 16 for 10, and Length stays 0: in this pool the
    // argument reserves room and adds no items.
    EXPECT_EQ(list->Capacity(), 16);
    EXPECT_EQ(list->Length, 0);
    list->Add(5);
    auto buffer = list->Buffer;
    Pool::Release(std::move(list));
    Pool::Release(nullptr);
    auto again = Pool::Get();
    EXPECT_EQ(again->Buffer, buffer);
    EXPECT_EQ(again->Length, 0);
    // Reads the raw buffer past Length to show that the stored 5 was wiped, not merely hidden by
    // the shorter length.
    EXPECT_EQ((*again->Buffer)[0], 0);
}

// ---------------------------------------------------------------- best fit

std::vector<int> PooledCapacities() {
    // Lists the capacities in pool order without taking anything out, so a test can check the
    // sorting between steps.
    std::vector<int> out;
    const auto& pool = zorv::BufferedListPool2<int>::s_BufferedListPool();
    for (int i = 0; i < pool.Length; ++i) out.push_back(pool[i]->Capacity());
    return out;
}

std::unique_ptr<zorv::BufferedList<int>> WithCapacity(int capacity, int tag = 0) {
    auto l = std::make_unique<zorv::BufferedList<int>>(capacity);
    // The tag marks the first slot so a test can see it wiped on release. A capacity of 0 has no
    // slot to write.
    if (capacity > 0) (*l)[0] = tag;
    return l;
}

TEST_F(StaticPools, BestFitHandsOutTheSmallestThatFitsAndGrowsOnlyTheLargest) {
    using Pool = zorv::BufferedListPool2<int>;
    // Released out of order on purpose: the pool has to sort them on insertion for the search by
    // capacity to work.
    Pool::Release(WithCapacity(8, 1));
    Pool::Release(WithCapacity(4));
    Pool::Release(WithCapacity(16));
    EXPECT_EQ(PooledCapacities(), (std::vector<int>{4, 8, 16}));
    const auto& pooled = Pool::s_BufferedListPool();
    EXPECT_EQ(pooled[1]->Length, 8);  // a pooled list counts its whole capacity as items, all reset
    EXPECT_EQ((*pooled[1])[0], 0);

    // Of 4, 8 and 16, the 8 is the first that holds 5. Length is set to the 5 asked for, not to
    // the capacity, unlike in the simpler pool above.
    auto five = Pool::Get(5);
    EXPECT_EQ(five->Capacity(), 8);
    EXPECT_EQ(five->Length, 5);
    EXPECT_EQ(PooledCapacities(), (std::vector<int>{4, 16}));
    auto two = Pool::Get(2);
    EXPECT_EQ(two->Capacity(), 4);
    EXPECT_EQ(two->Length, 2);
    // Only the 16 is left and it is too small, so it is taken out and grown to 32, which leaves
    // the pool empty.
    auto big = Pool::Get(32);
    EXPECT_EQ(big->Capacity(), 32);
    EXPECT_EQ(big->Length, 32);
    EXPECT_TRUE(PooledCapacities().empty());

    // With nothing pooled a new list is made, with capacity 4 for a length of 3.
    auto fresh = Pool::Get(3);
    EXPECT_EQ(fresh->Capacity(), 4);
    EXPECT_EQ(fresh->Length, 3);
    EXPECT_THROW(Pool::Get(-1), std::invalid_argument);
}

TEST_F(StaticPools, AListOfAnEqualCapacityGoesAfterTheOnesAlreadyPooled) {
    using Pool = zorv::BufferedListPool2<int>;
    for (int c : {4, 8, 16}) Pool::Release(WithCapacity(c));
    auto second8 = WithCapacity(8);
    // Capacities alone cannot tell the two lists of 8 apart, so the address shows which of them
    // sits at index 2.
    const auto* marker = second8.get();
    Pool::Release(std::move(second8));
    EXPECT_EQ(PooledCapacities(), (std::vector<int>{4, 8, 8, 16}));
    EXPECT_EQ(Pool::s_BufferedListPool()[2].get(), marker);
    Pool::Release(WithCapacity(32));
    Pool::Release(std::make_unique<zorv::BufferedList<int>>());  // no buffer: not pooled
    Pool::Release(nullptr);
    EXPECT_EQ(PooledCapacities(), (std::vector<int>{4, 8, 8, 16, 32}));

    // Without a size the largest list is handed out, with Length 0.
    auto largest = Pool::Get();
    EXPECT_EQ(largest->Capacity(), 32);
    EXPECT_EQ(largest->Length, 0);
    auto mid = Pool::Get(6);  // between the smallest and the largest
    EXPECT_EQ(mid->Capacity(), 8);
    // One of the two lists of 8 went out for the 6, and the other stays pooled.
    EXPECT_EQ(PooledCapacities(), (std::vector<int>{4, 8, 16}));
    Pool::ResetStatics();
    // After the reset, a Get without a size yields a list that has no buffer yet, so Buffer has to
    // be checked before it is used.
    EXPECT_EQ(Pool::Get()->Buffer, nullptr);
}

}  // namespace
