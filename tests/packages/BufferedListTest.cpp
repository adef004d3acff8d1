// The buffered list: growth, the shared buffer, slots past Length, the tail moves, the two sorts, the
// approximate-array cache, both iterations, and the varying lists' array callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "packages/core/BufferedList.h"
#include "packages/core/Errors.h"
#include "packages/core/IComparer.h"
#include "packages/core/VaryingByteList.h"
#include "packages/core/VaryingColor32List.h"
#include "packages/core/VaryingColorList.h"
#include "packages/core/VaryingIntList.h"
#include "packages/core/VaryingUInt16List.h"
#include "packages/core/VaryingVector2List.h"
#include "packages/core/VaryingVector3List.h"
#include "packages/core/VaryingVector4List.h"

using zorv::BufferedList;

namespace {

// Reads through the indexer and stops at Length, so stale or spare slots in the buffer stay out of
// the result. A list without a buffer gives an empty vector, because its Length is 0 and the
// indexer is not reached.
std::vector<int> Items(const BufferedList<int>& l) {
    std::vector<int> out;
    for (int i = 0; i < l.Length; ++i) out.push_back(l[i]);
    return out;
}

// A vector knows its size, so the list gets a buffer of exactly that many slots. Of({1, 2, 3, 4})
// is therefore full, and the next item added to it has to grow the buffer.
BufferedList<int> Of(std::vector<int> items) { return BufferedList<int>(items); }

// ---------------------------------------------------------------- growth

TEST(BufferedList, GrowsToFourThenDoubles) {
    BufferedList<int> l;
    EXPECT_EQ(l.Buffer, nullptr);
    // Entry i is the capacity after i + 1 adds. Growth falls on the first, fifth and ninth add,
    // when the previous buffer is absent or full.
    const int expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        l.Add(i);
        EXPECT_EQ(l.Capacity(), expected[i]) << "after " << i + 1 << " adds";
        EXPECT_EQ(l.Length, i + 1);
    }
    EXPECT_EQ(Items(l), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(BufferedList, ACapacityOfZeroIsAnEmptyBufferAndANegativeOneIsNone) {
    // Zero and a negative number differ in what Buffer holds, an empty array against null, yet
    // both lists reach four slots on the first Add.
    BufferedList<int> zero(0), none(-1), six(6);
    ASSERT_NE(zero.Buffer, nullptr);
    EXPECT_EQ(zero.Capacity(), 0);
    EXPECT_EQ(none.Buffer, nullptr);
    EXPECT_EQ(six.Capacity(), 6);
    zero.Add(1);
    none.Add(1);
    EXPECT_EQ(zero.Capacity(), 4);
    EXPECT_EQ(none.Capacity(), 4);
}

TEST(BufferedList, MakeLargerThanJumpsToAPowerOfTwoAndNeverShrinks) {
    struct Case {
        int capacity;  // -1: no buffer
        int length;
        int target;
        int after;
    };
    // A target equal to the capacity counts as met, so {4, 0, 4} stays at 4 while {4, 0, 5} goes
    // to 8. From 4, a target of 1000 goes to 1024. A missing or zero-slot buffer becomes four
    // slots even for a target of 0 or -7.
    const Case cases[] = {{-1, 0, 3, 4}, {-1, 0, 0, 4}, {-1, 0, -7, 4}, {4, 0, 5, 8}, {4, 0, 4, 4},
                          {16, 0, 2, 16}, {4, 4, 8, 8}, {8, 0, 9, 16}, {4, 0, 1000, 1024}, {0, 0, 0, 4}};
    for (const Case& c : cases) {
        BufferedList<int> l(c.capacity);
        for (int i = 0; i < c.length; ++i) l.Add(i);
        l.MakeLargerThan(c.target);
        EXPECT_EQ(l.Capacity(), c.after) << c.capacity << " -> " << c.target;
        std::vector<int> kept(static_cast<size_t>(c.length));
        std::iota(kept.begin(), kept.end(), 0);
        EXPECT_EQ(Items(l), kept) << "items kept";
    }
}

TEST(BufferedList, GrowingReplacesTheBufferAndEarlierHoldersKeepTheOldOne) {
    BufferedList<int> l(4);
    for (int i = 0; i < 4; ++i) l.Add(i);
    // This shared pointer keeps the four-slot array alive after the list moves on. Code that holds
    // the result of ToArray must fetch it again after an Add that grows, or it goes on reading the
    // old items.
    auto old = l.ToArray();
    EXPECT_EQ(old, l.Buffer);  // the live buffer, not a copy
    l.Add(4);
    EXPECT_NE(l.Buffer, old);
    EXPECT_EQ(*old, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Items(l), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(BufferedList, AssigningBufferAndLengthAdoptsAnArray) {
    BufferedList<int> l;
    // The list takes the array as it is, with three slots and two items. Add(8) overwrites the
    // leftover 7 in slot 2, and Add(9) finds the buffer full and doubles it from 3 to 6. Add
    // doesn't round to a power of two as MakeLargerThan does.
    l.Buffer = std::make_shared<std::vector<int>>(std::vector<int>{5, 6, 7});
    l.Length = 2;
    EXPECT_EQ(Items(l), (std::vector<int>{5, 6}));
    l.Add(8);
    EXPECT_EQ(l.Capacity(), 3);
    l.Add(9);
    EXPECT_EQ(l.Capacity(), 6);
    EXPECT_EQ(Items(l), (std::vector<int>{5, 6, 8, 9}));
}

TEST(BufferedList, TheCollectionConstructorCopiesASizedRangeOnceAndAppendsAnyOther) {
    const std::vector<int> source{1, 2, 3, 4, 5};
    BufferedList<int> sized(source);
    EXPECT_EQ(sized.Capacity(), 5);
    EXPECT_EQ(Items(sized), source);

    // A filter view can't tell its size in advance, so its items are added one by one and the
    // usual growth applies: three odd numbers end in four slots. The view isn't const because a
    // filter view can't be iterated through a const object.
    auto odd = source | std::views::filter([](int v) { return v % 2 == 1; });
    BufferedList<int> walked(odd);
    EXPECT_EQ(walked.Capacity(), 4);
    EXPECT_EQ(Items(walked), (std::vector<int>{1, 3, 5}));
    // Five items through a filter end in eight slots, where the sized vector of five above got
    // exactly five.
    auto many = std::views::iota(0, 5) | std::views::filter([](int) { return true; });
    EXPECT_EQ(BufferedList<int>(many).Capacity(), 8);
}

// ---------------------------------------------------------------- slots

TEST(BufferedList, TheIndexerReachesEverySlotBelowTheCapacity) {
    BufferedList<int> l;
    l.Add(1);
    // The bound is the capacity, four after the first Add, and not Length. Writing a slot past
    // Length doesn't make it an item.
    l[3] = 9;  // past Length, inside the buffer
    EXPECT_EQ(l[3], 9);
    EXPECT_EQ(l.Length, 1);
    EXPECT_THROW(l[4], std::out_of_range);
    EXPECT_THROW(l[-1], std::out_of_range);
    BufferedList<int> none;
    EXPECT_THROW(none[0], zorv::NullReferenceException);
    // Last goes by Length, so it returns the 1 in slot 0 and not the 9 written to slot 3.
    EXPECT_EQ(l.Last(), 1);
    BufferedList<int> empty(4);
    EXPECT_THROW(empty.Last(), std::out_of_range);
}

TEST(BufferedList, InsertMovesTheTailUpOrAppendsPastTheEnd) {
    struct Case {
        int index;
        std::vector<int> items;
    };
    // Index 3 equals Length and index 10 lies beyond it. Both append, so a large index leaves no
    // gap and Length rises by one.
    const Case cases[] = {{0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {3, {1, 2, 3, 9}}, {10, {1, 2, 3, 9}}};
    for (const Case& c : cases) {
        auto l = Of({1, 2, 3});
        l.Insert(c.index, 9);
        EXPECT_EQ(Items(l), c.items) << c.index;
    }
    // The buffer is full here, so the insert has to grow it to eight slots as well as move all
    // four items up.
    auto full = Of({1, 2, 3, 4});
    full.Insert(0, 0);
    EXPECT_EQ(full.Capacity(), 8);
    EXPECT_EQ(Items(full), (std::vector<int>{0, 1, 2, 3, 4}));

    auto l = Of({1, 2, 3});
    // A negative index throws instead of being clamped to the front, and the list must be
    // unchanged afterwards.
    EXPECT_THROW(l.Insert(-1, 9), std::out_of_range);
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3}));  // nothing moved
}

TEST(BufferedList, AddRangeCopiesAllOrTheFirstItems) {
    BufferedList<int> l;
    l.Add(1);
    // One item plus four makes five, which no longer fits the four slots from the first Add, so
    // the capacity becomes 8.
    l.AddRange({2, 3, 4, 5});
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(l.Capacity(), 8);
    // The second argument is a count taken from the front of the source: 6 and 7 are copied and 8
    // is left out. A count above the source size throws, and Length keeps its value.
    l.AddRange({6, 7, 8}, 2);
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_THROW(l.AddRange({1}, 2), std::out_of_range);
    EXPECT_EQ(l.Length, 7);
}

TEST(BufferedList, RemovalsIgnoreOutOfRangePositionsAndResetWhatTheyVacate) {
    auto l = Of({1, 2, 3});
    // Positions -1 and 3, the latter equal to Length, do nothing. This differs from Insert, which
    // throws on a negative index.
    l.RemoveAt(-1);
    l.RemoveAt(3);
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3}));
    l.RemoveAt(0);
    EXPECT_EQ(Items(l), (std::vector<int>{2, 3}));
    // The slot is past Length but still readable. Resetting it matters for element types such as
    // shared pointers, where a leftover copy would keep its object alive.
    EXPECT_EQ(l[2], 0);  // the vacated slot
    EXPECT_TRUE(l.Remove(3));
    EXPECT_FALSE(l.Remove(3));
    EXPECT_EQ(Items(l), (std::vector<int>{2}));

    auto m = Of({1, 2, 3, 4, 5, 6});
    // The result is the number removed. The survivors move to the front in their old order, and
    // the three slots freed behind them are reset, which the raw buffer shows.
    EXPECT_EQ(m.RemoveAll([](const int& v) { return v % 2 == 0; }), 3);
    EXPECT_EQ(Items(m), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(*m.Buffer, (std::vector<int>{1, 3, 5, 0, 0, 0}));
    // An empty predicate removes nothing and returns 0, whereas Sort throws on an empty
    // comparison.
    EXPECT_EQ(m.RemoveAll(nullptr), 0);
    EXPECT_EQ(BufferedList<int>().RemoveAll([](const int&) { return true; }), 0);
}

TEST(BufferedList, SearchesStopAtLength) {
    auto l = Of({1, 0, 2});
    // Shortening Length by hand leaves the 2 in slot 2 of the buffer, and a search must not find
    // it there.
    l.Length = 2;
    EXPECT_EQ(l.IndexOf(2), -1);
    EXPECT_EQ(l.IndexOf(0), 1);
    EXPECT_TRUE(l.Contains(1));
    EXPECT_FALSE(BufferedList<int>().Contains(0));
    BufferedList<std::shared_ptr<int>> objects(3);
    objects.Add(std::make_shared<int>(1));
    objects.Add(nullptr);
    EXPECT_EQ(objects.IndexOf(nullptr), 1);  // the first slot that holds no object
}

TEST(BufferedList, ClearResetsTheWholeCapacityAndReleaseDropsTheBuffer) {
    auto l = Of({1, 2, 3, 4});
    // The values 3 and 4 now lie past Length. Clear must reset them too, not just the two
    // remaining items.
    l.Length = 2;
    // This second owner keeps the array alive, so it can still be read once Release has dropped
    // the list's own reference.
    auto buffer = l.Buffer;
    l.Clear();
    EXPECT_EQ(l.Buffer, buffer);
    EXPECT_EQ(l.Length, 0);
    EXPECT_EQ(*l.Buffer, (std::vector<int>{0, 0, 0, 0}));
    l.Release();
    EXPECT_EQ(l.Buffer, nullptr);
    EXPECT_EQ(l.Length, 0);
    EXPECT_EQ(*buffer, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_NO_THROW(l.Clear());

    zorv::VaryingColorList colours;
    colours.Add(engine::Color::white());
    colours.Clear();
    EXPECT_EQ(colours[0], engine::Color(0, 0, 0, 0));  // the all-zero default, not opaque black
    EXPECT_EQ(colours[3], engine::Color(0, 0, 0, 0));
}

TEST(BufferedList, TrimFitsTheBufferToTheItems) {
    auto l = Of({1, 2, 3, 4, 5});
    l.Length = 3;
    l.Trim();
    EXPECT_EQ(*l.Buffer, (std::vector<int>{1, 2, 3}));
    // Trimming a list with no items leaves no buffer at all, not one with zero slots.
    BufferedList<int> empty(8);
    empty.Trim();
    EXPECT_EQ(empty.Buffer, nullptr);
}

TEST(BufferedList, PopAndPush) {
    BufferedList<int> l;
    // Pop on an empty list returns the default value and neither throws nor allocates.
    EXPECT_EQ(l.Pop(), 0);
    EXPECT_EQ(l.Buffer, nullptr);
    for (int i = 1; i <= 4; ++i) l.Push(i);
    l.Push(5);
    EXPECT_EQ(l.Length, 5);
    EXPECT_EQ(l.Capacity(), 8);
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(l.Pop(), 5);
    EXPECT_EQ(l.Length, 4);
    EXPECT_EQ(l[4], 0);  // reset
}

// ---------------------------------------------------------------- sorting

struct Entry {
    int key;
    std::string tag;
    bool operator==(const Entry&) const = default;
};
struct ByKey : zorv::IComparer<Entry> {
    // The sign of the difference gives the order, which holds as long as the subtraction can't
    // overflow, as with the small keys used here. Tags are ignored, so entries with equal keys
    // compare as 0.
    int Compare(const Entry& x, const Entry& y) const override { return x.key - y.key; }
};

TEST(BufferedList, TheComparisonSortIsStableAndSortsOnlyTheItems) {
    BufferedList<Entry> l;
    // The fifth entry has the lowest key and would come first if the sort went past Length. With
    // Length 4, the keys 2a 1b 2c 1d become b d a c, equal keys keep their order, and "past" stays
    // in slot 4. The three spare slots add empty tags to the string.
    for (auto e : {Entry{2, "a"}, Entry{1, "b"}, Entry{2, "c"}, Entry{1, "d"}, Entry{0, "past"}}) l.Add(e);
    l.Length = 4;
    l.Sort([](const Entry& x, const Entry& y) { return x.key - y.key; });
    std::string order;
    for (int i = 0; i < l.Capacity(); ++i) order += l[i].tag;
    EXPECT_EQ(order, "bdacpast");
    EXPECT_THROW(l.Sort(std::function<int(const Entry&, const Entry&)>()), zorv::NullReferenceException);
    EXPECT_EQ(l[0].tag, "b");  // an empty comparison moves nothing
}

TEST(BufferedList, TheComparerSortUsesTheComparerOrTheNaturalOrder) {
    BufferedList<Entry> l;
    for (auto e : {Entry{3, "x"}, Entry{1, "y"}, Entry{2, "z"}}) l.Add(e);
    l.Sort(ByKey());
    EXPECT_EQ(l[0].key, 1);
    EXPECT_EQ(l[2].key, 3);
    auto n = Of({3, 1, 2});
    // Without a comparer, the elements are ordered by their own comparison. A list with no buffer
    // accepts the same call.
    n.Sort();
    EXPECT_EQ(Items(n), (std::vector<int>{1, 2, 3}));
    BufferedList<int> none;
    EXPECT_NO_THROW(none.Sort());
}

// ---------------------------------------------------------------- arrays out

TEST(BufferedList, ToArrayExactCopiesTheItems) {
    EXPECT_TRUE(BufferedList<int>().ToArrayExact().empty());
    EXPECT_TRUE(BufferedList<int>(4).ToArrayExact().empty());
    auto l = Of({1, 2, 3});
    auto exact = l.ToArrayExact();
    exact[0] = 9;
    EXPECT_EQ(l[0], 1);
}

TEST(BufferedList, ApproximateArraysAreCachedPowersOfTwoPerList) {
    BufferedList<int> l;
    EXPECT_EQ(l.ToApproximateArray(), nullptr);
    l.Add(7);
    // The array size is a power of two that holds Length: one or two items give 2, three or four
    // give 4, five give 8. Repeated calls for one size return the same array refilled, so an
    // earlier holder sees its contents change.
    auto two = l.ToApproximateArray();
    EXPECT_EQ(*two, (std::vector<int>{7, 0}));
    l.Add(8);
    EXPECT_EQ(l.ToApproximateArray(), two);
    l.Add(9);
    auto four = l.ToApproximateArray();
    EXPECT_EQ(*four, (std::vector<int>{7, 8, 9, 0}));
    l.Add(10);
    EXPECT_EQ(l.ToApproximateArray(), four);
    EXPECT_EQ(*four, (std::vector<int>{7, 8, 9, 10}));
    l.Add(11);
    EXPECT_EQ(l.ToApproximateArray()->size(), 8u);
    // Going back to three items refills the four-array and resets its last slot.
    l.Length = 3;
    EXPECT_EQ(l.ToApproximateArray(), four);
    EXPECT_EQ(*four, (std::vector<int>{7, 8, 9, 0}));
    EXPECT_NE(four, l.Buffer);
}

TEST(BufferedList, PastSixtyFiveThousandItemsTheBufferItselfIsTheApproximateArray) {
    BufferedList<uint8_t> l;
    // The capacity becomes 131072, the next power of two, so Length can be set on either side of
    // the limit without 65537 adds. At 65536 a separate array still comes back; one item more
    // returns the live buffer, and writes to it then reach the list.
    l.MakeLargerThan(65537);
    l.Length = 65536;
    auto cached = l.ToApproximateArray();
    EXPECT_EQ(cached->size(), 65536u);
    EXPECT_NE(cached, l.Buffer);
    l.Length = 65537;
    EXPECT_EQ(l.ToApproximateArray(), l.Buffer);
}

// ---------------------------------------------------------------- iteration

TEST(BufferedList, ItemIterationRereadsLengthAndCannotRestart) {
    auto l = Of({1, 2, 3});
    std::vector<int> seen;
    for (int& v : l) {
        seen.push_back(v);
        // The list has exactly three slots, so this Add replaces the buffer in the middle of the
        // loop. The value is read before that, because v may refer into the old array afterwards.
        if (v == 2) l.Add(4);  // appended during the walk: visited
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));

    // The enumerator starts before the first item, so MoveNext has to succeed before Current is
    // read.
    auto e = l.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 1);
    EXPECT_THROW(e.Reset(), zorv::NotSupportedException);

    BufferedList<int> none;
    EXPECT_FALSE(none.GetEnumerator().MoveNext());
    int count = 0;
    for ([[maybe_unused]] int v : none) ++count;
    EXPECT_EQ(count, 0);
}

TEST(BufferedList, UntypedIterationWalksTheWholeCapacity) {
    BufferedList<int> l;
    for (int i = 1; i <= 3; ++i) l.Add(i);
    std::vector<int> untyped;
    // After three adds the capacity is four, so the untyped walk also yields the unused default
    // slot, which the typed loop below leaves out.
    for (int v : l.Untyped()) untyped.push_back(v);
    EXPECT_EQ(untyped, (std::vector<int>{1, 2, 3, 0}));
    int items = 0;
    for ([[maybe_unused]] int v : l) ++items;
    EXPECT_EQ(items, 3);
    EXPECT_EQ(BufferedList<int>().Untyped().begin(), BufferedList<int>().Untyped().end());
}

// ---------------------------------------------------------------- varying lists

TEST(VaryingList, AsArrayOfLengthPassesTheLiveBufferAndTrimBufferACopy) {
    zorv::VaryingIntList l;
    for (int i = 0; i < 5; ++i) l.Add(i);
    l.Length = 3;
    int calls = 0;
    std::shared_ptr<std::vector<int>> got;
    auto action = [&](std::shared_ptr<std::vector<int>> a) {
        ++calls;
        got = std::move(a);
    };
    // A requested length of 0 skips the callback. A length of 1 calls it, but with the whole
    // eight-slot buffer, so the number doesn't cut the array. An empty callback is ignored.
    l.AsArrayOfLength(0, action);
    EXPECT_EQ(calls, 0);
    l.AsArrayOfLength(1, action);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, l.Buffer);
    EXPECT_EQ(got->size(), 8u);
    l.AsArrayOfLength(1, nullptr);

    // The copy holds just the three items, and the list keeps its own buffer and Length.
    l.TrimBuffer(action);
    EXPECT_EQ(*got, (std::vector<int>{0, 1, 2}));
    EXPECT_NE(got, l.Buffer);
    EXPECT_EQ(l.Length, 3);

    zorv::VaryingVector3List none;
    // Starts as a real array, so finding null later proves that the callback ran and was handed
    // the missing buffer.
    std::shared_ptr<std::vector<engine::Vector3>> absent = std::make_shared<std::vector<engine::Vector3>>();
    none.AsArrayOfLength(2, [&](std::shared_ptr<std::vector<engine::Vector3>> a) { absent = std::move(a); });
    EXPECT_EQ(absent, nullptr);
}

TEST(VaryingList, TheEightElementTypesStartWithoutABuffer) {
    zorv::VaryingIntList ints;
    zorv::VaryingUInt16List shorts;
    zorv::VaryingByteList bytes;
    zorv::VaryingVector2List v2;
    zorv::VaryingVector3List v3;
    zorv::VaryingVector4List v4;
    zorv::VaryingColorList colours;
    zorv::VaryingColor32List colours32;
    EXPECT_EQ(ints.Buffer, nullptr);
    EXPECT_EQ(shorts.Buffer, nullptr);
    EXPECT_EQ(bytes.Buffer, nullptr);
    EXPECT_EQ(v2.Buffer, nullptr);
    EXPECT_EQ(v4.Buffer, nullptr);
    EXPECT_EQ(colours.Buffer, nullptr);
    v3.Add(engine::Vector3(1, 2, 3));
    colours32.Add(engine::Color32(1, 2, 3, 4));
    EXPECT_EQ(v3[0], engine::Vector3(1, 2, 3));
    // Slot 1 was never added. It lies inside the four slots made by the first Add and must read as
    // all zeros, alpha included.
    EXPECT_EQ(colours32[1], engine::Color32(0, 0, 0, 0));
}

}  // namespace
