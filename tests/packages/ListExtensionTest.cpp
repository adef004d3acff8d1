// List queries and edits: searches and fallbacks at their edges, walks over a list that a callback changes,
// removal from the end, the parallel stable sort, conversions, text, and the sums, maxima and means.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "packages/core/Errors.h"
#include "packages/core/FastString.h"
#include "packages/core/IComparer.h"
#include "packages/core/ListExtension.h"

using zorv::ListExtension;
using Strings = std::vector<std::string>;

namespace {

// The numeric members have three different types so that sums and maxima can be checked for each
// converter result. The defaults matter as well: an empty name is how the tests recognise a
// default element returned for a miss.
struct Enemy {
    std::string name;
    int hp = 0;
    int64_t xp = 0;
    float speed = 0;
};

// The values are picked for their edges: bat and rat tie on hp and on speed, and the orc's xp does
// not fit in 32 bits. Many expectations below depend on these positions and totals, so a changed
// row affects several tests.
const std::vector<Enemy> kPack{{"orc", 30, 5'000'000'000, 1.5f}, {"bat", 5, 10, 4.0f}, {"troll", 80, 7, 0.5f},
                               {"rat", 5, 1, 4.0f}};

// The name is captured by copy, so the predicate stays valid after the argument, often a
// temporary, is gone.
auto Named(const std::string& n) {
    return [n](const Enemy& e) { return e.name == n; };
}

// ---------------------------------------------------------------- searches

TEST(ListExtension, SearchesAndTheirMisses) {
    auto weak = [](const Enemy& e) { return e.hp < 10; };
    auto none = [](const Enemy& e) { return e.hp > 999; };
    // With no elements the predicate is not consulted: All holds and Any fails, whatever it would
    // have answered.
    EXPECT_TRUE(ListExtension::All(std::vector<int>{}, [](const int&) { return false; }));
    EXPECT_FALSE(ListExtension::Any(std::vector<int>{}, [](const int&) { return true; }));
    EXPECT_TRUE(ListExtension::Any(kPack, weak));
    EXPECT_FALSE(ListExtension::All(kPack, weak));
    EXPECT_EQ(ListExtension::Count(kPack, weak), 2);

    EXPECT_EQ(ListExtension::Find(kPack, weak).name, "bat");
    // The third argument is the position to start from: 2 skips the bat at 1 and reaches the rat
    // at 3. A start equal to the count, 4, is allowed and simply finds nothing, while a negative
    // start throws.
    EXPECT_EQ(ListExtension::Find(kPack, weak, 2).name, "rat");
    EXPECT_EQ(ListExtension::Find(kPack, weak, 4).name, "");
    EXPECT_TRUE(ListExtension::Contains(kPack, weak, 3));
    EXPECT_FALSE(ListExtension::Contains(kPack, weak, 4));
    EXPECT_THROW(ListExtension::Contains(kPack, weak, -1), std::out_of_range);
    EXPECT_EQ(ListExtension::FindOr(kPack, none, Enemy{"fallback"}).name, "fallback");
    EXPECT_EQ(ListExtension::First(kPack, weak).name, "bat");
    // First differs from Find in that a miss is an error, and the exact message is part of what is
    // checked.
    try {
        ListExtension::First(kPack, none);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No element!");
    }

    Enemy found{"stale"};
    EXPECT_FALSE(ListExtension::TryGetValue(kPack, none, found));
    EXPECT_EQ(found.name, "");  // set to the default first
    EXPECT_TRUE(ListExtension::TryGetValue(kPack, Named("troll"), found));
    EXPECT_EQ(found.hp, 80);

    EXPECT_EQ(ListExtension::FindIndexOr(kPack, Named("rat")), 3);
    EXPECT_EQ(ListExtension::FindIndexOr(kPack, none), 0);  // a miss reads as position 0 by default
    // A fallback of -1 is needed wherever a miss must be told apart from a match at position 0.
    EXPECT_EQ(ListExtension::FindIndexOr(kPack, none, -1), -1);
    EXPECT_EQ(ListExtension::FindAllIndex(kPack, weak), (std::vector<int>{1, 3}));
}

TEST(ListExtension, TheNonAllocatingSearchHandsTheInvokerToEveryCall) {
    struct Threshold {
        int hp;
    };
    // The state travels as an argument, so the predicate need not capture it. Comparing addresses
    // shows that each call receives the caller's object and not a copy; there are three calls
    // because the troll at position 2 is the first above 50.
    const Threshold limit{50};
    std::vector<const Threshold*> seen;
    auto above = [&](const Threshold& t, const Enemy& e) {
        seen.push_back(&t);
        return e.hp > t.hp;
    };
    EXPECT_EQ((ListExtension::FindIndexNonAlloc<Enemy, Threshold>(kPack, above, limit)), 2);
    EXPECT_EQ(seen, (std::vector<const Threshold*>(3, &limit)));
    // This call records addresses of a temporary, so the recorded pointers must not be read after
    // it.
    EXPECT_FALSE((ListExtension::ExistsNonAlloc<Enemy, Threshold>(kPack, above, Threshold{100})));
}

TEST(ListExtension, AWalkOverAShrinkingListIsTheIndexErrorAndAppendedElementsAreNotVisited) {
    std::vector<int> shrinking{1, 2, 3, 4};
    // The count is taken once, before the walk. Two callbacks shrink the list from four to two,
    // and the access to position 2 then fails; a walk that read the size again at each step would
    // end quietly instead.
    EXPECT_THROW(ListExtension::Count(shrinking, [&](const int&) { return shrinking.pop_back(), false; }),
                 std::out_of_range);
    std::vector<int> again{1, 2, 3};
    // Erasing from the front has the same effect: after two calls one element is left, and
    // position 2 no longer exists.
    EXPECT_THROW(ListExtension::InvokeAll(again, [](const int&) { return true; }, [&](const int&) { again.erase(again.begin()); }),
                 std::out_of_range);

    // Each visit appends an element, so a walk that followed the current size would never finish.
    std::vector<int> growing{1, 2, 3};
    int visited = 0;
    EXPECT_EQ(ListExtension::Count(growing, [&](const int& v) {
                  ++visited;
                  growing.push_back(v + 10);  // may move the list: the callback holds its own copy
                  return v > 0;
              }),
              3);
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(growing.size(), 6u);
}

TEST(ListExtension, AnEmptyCallableFailsWhenFirstAboutToBeCalled) {
    // The callable is tested only when an element needs it, so an empty list hides an empty
    // callable. The error is the library's own null reference error, not std::bad_function_call.
    const std::function<bool(const int&)> none;
    EXPECT_TRUE(ListExtension::All(std::vector<int>{}, none));
    EXPECT_THROW(ListExtension::Any(std::vector<int>{1}, none), zorv::NullReferenceException);
    EXPECT_THROW(ListExtension::Select(std::vector<int>{1}, std::function<int(const int&)>()), zorv::NullReferenceException);
    EXPECT_TRUE(ListExtension::Select(std::vector<int>{}, std::function<int(const int&)>()).empty());
}

// ---------------------------------------------------------------- last elements

TEST(ListExtension, LastElementsAndFallbacks) {
    const std::vector<int> a{1, 2, 3, 4};
    auto even = [](const int& v) { return v % 2 == 0; };
    EXPECT_EQ(ListExtension::LastOrDefault(a), 4);
    EXPECT_EQ(ListExtension::LastOrDefault(std::vector<int>{}), 0);
    // No element matches, so the answer is the default 0, which itself satisfies the predicate:
    // the result alone does not prove a match.
    EXPECT_EQ(ListExtension::LastOrDefault(std::vector<int>{1, 3, 5}, even), 0);
    // The only match sits at the front, so the backward search has to reach position 0.
    EXPECT_EQ(ListExtension::LastOrDefault(std::vector<int>{2, 3, 5}, even), 2);
    EXPECT_EQ(ListExtension::LastOr(std::vector<int>{}, 7), 7);
    EXPECT_EQ(ListExtension::LastOr(a, 7), 4);
    // The predicate names what to skip: 4 is even and passed over, and 3 is the last one left.
    EXPECT_EQ(ListExtension::LastExcept(a, even), 3);
    EXPECT_EQ(ListExtension::LastExcept(a, [](const int&) { return true; }), 0);
    EXPECT_EQ(ListExtension::LastExcept(std::vector<int>{}, even), 0);
}

// ---------------------------------------------------------------- changes

TEST(ListExtension, RemoveLastAndWithoutLast) {
    const Strings abcde{"a", "b", "c", "d", "e"};
    struct Case {
        int count;
        Strings left;
    };
    // A count beyond the size empties the list instead of failing: 9 on five elements gives the
    // same result as 5.
    const Case cases[] = {{0, abcde}, {1, {"a", "b", "c", "d"}}, {2, {"a", "b", "c"}}, {5, {}}, {9, {}}};
    for (const Case& c : cases) {
        Strings list = abcde;
        ListExtension::RemoveLast(list, c.count);
        EXPECT_EQ(list, c.left) << c.count;
        // WithoutLast builds a new list and leaves its source alone, so the same constant serves
        // each case.
        EXPECT_EQ(ListExtension::WithoutLast(abcde, c.count), c.left) << c.count;
    }
    Strings list = abcde;
    ListExtension::RemoveLast(list);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(ListExtension::WithoutLast(abcde).size(), 4u);
    // A negative count is refused before anything is removed, which the size check after it
    // confirms.
    EXPECT_THROW(ListExtension::RemoveLast(list, -1), std::invalid_argument);
    EXPECT_THROW(ListExtension::WithoutLast(abcde, -1), std::invalid_argument);
    EXPECT_EQ(list.size(), 4u);
}

TEST(ListExtension, TryAddSwapAndInvokes) {
    std::vector<int> a{1, 2};
    EXPECT_FALSE(ListExtension::TryAdd(a, 2));
    EXPECT_TRUE(ListExtension::TryAdd(a, 3));
    // The predicate is asked about the elements already present, not about the new value. Here 3
    // is above 2, so 9 is refused; no element is above 5 in the next call, so 9 goes in although
    // it is above 5 itself.
    EXPECT_FALSE(ListExtension::TryAdd(a, 9, [](const int& v) { return v > 2; }));
    EXPECT_TRUE(ListExtension::TryAdd(a, 9, [](const int& v) { return v > 5; }));
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 9}));
    ListExtension::Swap(a, 0, 3);
    EXPECT_EQ(a, (std::vector<int>{9, 2, 3, 1}));
    EXPECT_THROW(ListExtension::Swap(a, 0, 4), std::out_of_range);

    std::vector<int> invoked;
    int asked = 0;
    // The predicate counts its own calls, so the number of passes over the list can be checked as
    // well as the result.
    auto odd = [&](const int& v) { return ++asked, v % 2 == 1; };
    ListExtension::InvokeAll(a, odd, [&](const int& v) { invoked.push_back(v); });
    EXPECT_EQ(invoked, (std::vector<int>{9, 3, 1}));
    asked = 0;
    invoked.clear();
    // The calls and the removal are separate passes that each ask the predicate, 4 + 4 = 8 times.
    // It has to answer the same both times, or an element could be invoked and kept, or removed
    // without being invoked.
    ListExtension::InvokeAndRemoveAll(a, odd, [&](const int& v) { invoked.push_back(v); });
    EXPECT_EQ(invoked, (std::vector<int>{9, 3, 1}));
    EXPECT_EQ(a, (std::vector<int>{2}));
    EXPECT_EQ(asked, 8);  // once for the calls, once more for the removal
}

struct IntOrder : zorv::IComparer<int> {
    // Comparing avoids the overflow that x - y would risk for keys far apart, such as INT_MIN and
    // 1.
    int Compare(const int& x, const int& y) const override { return x < y ? -1 : (x > y ? 1 : 0); }
};
// The comparer fails on its third call, partway through a sort of five keys. The counter is
// mutable because Compare is const, and the subtraction is fine for the small keys used here.
struct ThrowingOrder : zorv::IComparer<int> {
    mutable int calls = 0;
    int Compare(const int& x, const int& y) const override {
        if (++calls == 3) throw std::runtime_error("comparer broke");
        return x - y;
    }
};

TEST(ListExtension, SortOrdersTheKeysStablyAndMovesTheValuesAlong) {
    struct Case {
        std::vector<int> keys;
        Strings values;
        std::vector<int> sortedKeys;
        Strings sortedValues;
    };
    const Case cases[] = {
        {{3, 1, 2}, {"c", "a", "b"}, {1, 2, 3}, {"a", "b", "c"}},
        {{2, 1, 2, 1}, {"x", "y", "z", "w"}, {1, 1, 2, 2}, {"y", "w", "x", "z"}},  // equal keys keep their order
        {{2, 1}, {"b", "a", "tail"}, {1, 2}, {"a", "b", "tail"}},                  // values past the keys stay
        {{5}, {"only"}, {5}, {"only"}},
    };
    for (const Case& c : cases) {
        auto keys = c.keys;
        auto values = c.values;
        // Sort rearranges both lists in place, so it works on copies of the constant case data.
        ListExtension::Sort(keys, values, IntOrder());
        EXPECT_EQ(keys, c.sortedKeys);
        EXPECT_EQ(values, c.sortedValues);
    }
}

TEST(ListExtension, SortWithTooFewValuesOrAThrowingComparerLosesNothing) {
    std::vector<int> keys{3, 2, 1};
    Strings values{"c", "b"};
    // Three keys need at least three values. The shortage is reported with the keys still in their
    // original order.
    EXPECT_THROW(ListExtension::Sort(keys, values, IntOrder()), std::out_of_range);
    EXPECT_EQ(keys, (std::vector<int>{3, 2, 1}));

    std::vector<int> many{5, 4, 3, 2, 1};
    std::vector<int> tags{50, 40, 30, 20, 10};
    EXPECT_THROW(ListExtension::Sort(many, tags, ThrowingOrder()), std::runtime_error);
    // The order after a failed sort is left open. Sorting copies of both lists shows only that
    // each element is still there exactly once, with none lost or doubled by an interrupted move.
    std::vector<int> sortedKeys = many, sortedTags = tags;
    std::sort(sortedKeys.begin(), sortedKeys.end());
    std::sort(sortedTags.begin(), sortedTags.end());
    EXPECT_EQ(sortedKeys, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(sortedTags, (std::vector<int>{10, 20, 30, 40, 50}));
}

// ---------------------------------------------------------------- new collections and text

TEST(ListExtension, SelectionsAndDistinctValues) {
    auto names = ListExtension::Select(kPack, [](const Enemy& e) { return e.name; });
    EXPECT_EQ(names, (Strings{"orc", "bat", "troll", "rat"}));

    const Strings xyx{"x1", "y", "x2"};
    auto first = [](const std::string& s) { return s.substr(0, 1); };
    // Both forms compare the converted value, but the first returns it and the second returns the
    // element that produced it first. "x1" and "x2" both convert to "x", so "x2" is dropped.
    EXPECT_EQ(ListExtension::SelectDistinct(xyx, first), (Strings{"x", "y"}));
    EXPECT_EQ(ListExtension::SelectDistinctValues(xyx, first), (Strings{"x1", "y"}));
    // Results keep the order of first appearance: the bat's 5 comes before 80, and the rat's 5
    // adds nothing.
    EXPECT_EQ(ListExtension::SelectDistinct(kPack, [](const Enemy& e) { return e.hp; }), (std::vector<int>{30, 5, 80}));

    auto a = std::make_shared<int>(1);
    const std::vector<int> keys{0, 1, 2};
    // Only key 1 yields a pointer, so keys 0 and 2 must leave no gap in the result.
    auto lookup = [&](const int& k) { return k == 1 ? a : nullptr; };
    const auto present = ListExtension::SelectNotNull(keys, lookup);
    EXPECT_EQ(present, (std::vector<std::shared_ptr<int>>{a}));
    std::vector<std::shared_ptr<int>> buffer{a, a, a};
    // This form fills the caller's list and returns a reference to that same list, not a copy.
    auto& filled = ListExtension::SelectNotNull(keys, lookup, buffer);
    EXPECT_EQ(&filled, &buffer);
    EXPECT_EQ(buffer.size(), 1u);  // emptied first
    // A plain int has no null state, so the converted 0 is kept.
    EXPECT_EQ(ListExtension::SelectNotNull(keys, [](const int& k) { return k * 2; }), (std::vector<int>{0, 2, 4}));

    EXPECT_EQ(ListExtension::ToArray(keys), keys);
}

TEST(ListExtension, ToDictionaryRejectsADuplicateOrMissingKey) {
    const auto byName = ListExtension::ToDictionary(kPack, [](const Enemy& e) { return e.name; });
    EXPECT_EQ(byName.size(), 4u);
    EXPECT_EQ(byName.at("troll").hp, 80);
    // Bat and rat share hp 5. The second one is refused instead of replacing the first.
    EXPECT_THROW(ListExtension::ToDictionary(kPack, [](const Enemy& e) { return e.hp; }), std::invalid_argument);
    const std::vector<int> ids{1, 2};
    // Id 1 gets a real pointer as its key and id 2 an empty one, so the error comes from the null
    // key and not from a duplicate.
    EXPECT_THROW(ListExtension::ToDictionary(ids, [](const int& i) { return i == 2 ? std::shared_ptr<int>() : std::make_shared<int>(i); }),
                 zorv::ArgumentNullException);
}

TEST(ListExtension, ToStringFullJoinsWithoutBrackets) {
    const std::vector<int> none;
    const std::vector<int> three{1, 2, 3};
    EXPECT_EQ(ListExtension::ToStringFull(three), "1, 2, 3");
    EXPECT_EQ(ListExtension::ToStringFull(three, "-"), "1-2-3");
    // Brackets appear only for an empty list, which keeps it distinct from a null list and from a
    // list whose single element has empty text.
    EXPECT_EQ(ListExtension::ToStringFull(none), "[]");
    EXPECT_EQ(ListExtension::ToStringFull<int>(nullptr), "null");
    const std::vector<std::shared_ptr<std::string>> holes{std::make_shared<std::string>("a"), nullptr,
                                                          std::make_shared<std::string>("b")};
    EXPECT_EQ(ListExtension::ToStringFull(holes), "a, , b");  // a missing element adds empty text
}

// ---------------------------------------------------------------- numbers

TEST(ListExtension, TheFourSumsByConverterResult) {
    // The result type follows the converter's return type. The xp sum needs this: 5,000,000,018 is
    // beyond INT_MAX and would not survive an int total.
    static_assert(std::is_same_v<decltype(ListExtension::Sum(kPack, [](const Enemy& e) { return e.hp; })), int>);
    static_assert(std::is_same_v<decltype(ListExtension::Sum(kPack, [](const Enemy& e) { return e.xp; })), int64_t>);
    EXPECT_EQ(ListExtension::Sum(kPack, [](const Enemy& e) { return e.hp; }), 120);
    EXPECT_EQ(ListExtension::Sum(kPack, [](const Enemy& e) { return e.xp; }), 5'000'000'018);
    EXPECT_FLOAT_EQ(ListExtension::Sum(kPack, [](const Enemy& e) { return e.speed; }), 10.0f);
    EXPECT_EQ(ListExtension::Sum(kPack, [](const Enemy& e) { return zorv::TimeSpan(e.hp); }), zorv::TimeSpan(120));
    EXPECT_EQ(ListExtension::Sum(std::vector<Enemy>{}, [](const Enemy& e) { return e.hp; }), 0);
    EXPECT_EQ(ListExtension::Sum(std::vector<int>{1, 2, 3}), 6);

    // Integers wrap; a duration that passes its range is the overflow error.
    EXPECT_EQ(ListExtension::Sum(std::vector<int>{INT_MAX, 1}), INT_MIN);
    EXPECT_EQ(ListExtension::Sum(std::vector<int>{INT_MAX, 1}, [](const int& v) { return v; }), INT_MIN);
    EXPECT_EQ(ListExtension::Sum(std::vector<int64_t>{INT64_MAX, 1}, [](const int64_t& v) { return v; }), INT64_MIN);
    // The same two numbers wrap as int64_t in the line above but throw once they are added as
    // durations.
    EXPECT_THROW(ListExtension::Sum(std::vector<int64_t>{INT64_MAX, 1}, [](const int64_t& v) { return zorv::TimeSpan(v); }),
                 std::overflow_error);
}

TEST(ListExtension, MaximaAndAverage) {
    const std::vector<Enemy> empty;
    auto hp = [](const Enemy& e) { return e.hp; };
    auto speed = [](const Enemy& e) { return e.speed; };
    // Nothing to compare gives -1, not 0, for an empty list and a null one alike.
    EXPECT_EQ(ListExtension::Max(empty, hp), -1);
    EXPECT_EQ(ListExtension::Max<Enemy>(nullptr, speed), -1.0f);
    EXPECT_EQ(ListExtension::Max(kPack, hp), 80);
    EXPECT_EQ(ListExtension::Max(kPack, [](const Enemy& e) { return e.xp; }), 5'000'000'000);
    // The -1 is not used as a starting maximum, or it would beat the lone -7. A real maximum may
    // therefore also be -1, and callers that care must check for emptiness themselves.
    EXPECT_EQ(ListExtension::Max(std::vector<Enemy>{{"lone", -7}}, hp), -7);

    EXPECT_EQ(ListExtension::MaxValue(kPack, speed).name, "bat");  // bat and rat tie: the first wins
    EXPECT_EQ(ListExtension::MaxValue(empty, speed).name, "");
    EXPECT_EQ(ListExtension::MaxValue<Enemy>(nullptr, hp).name, "");
    int calls = 0;
    // A single element wins without a comparison, so the converter is not called at all.
    EXPECT_EQ(ListExtension::MaxValue(std::vector<Enemy>{{"lone"}}, [&](const Enemy& e) { return ++calls, e.hp; }).name, "lone");
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(ListExtension::Average(empty, speed), -1.0f);
    EXPECT_EQ(ListExtension::Average<Enemy>(nullptr, speed), -1.0f);
    EXPECT_EQ(ListExtension::Average(std::vector<Enemy>{{"lone", 0, 0, 2.5f}}, speed), 2.5f);
    // The speeds add up to 1.5 + 4 + 0.5 + 4 = 10, and 10 / 4 is 2.5.
    EXPECT_FLOAT_EQ(ListExtension::Average(kPack, speed), 2.5f);
}

}  // namespace
