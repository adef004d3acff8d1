// Array utilities: the weighted walk and the shuffle on scripted draws, searches at their edges, maxima with
// NaN, compaction, the two copy regimes, text, and what a null array or an empty callable does.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ScriptedDraws.h"
#include "packages/core/ArrayUtilityZorv.h"
#include "packages/core/Errors.h"

using zorv::ArrayUtilityZorv;
using Pairs = std::vector<std::pair<int, int>>;

namespace {

// Element type for the selector forms: the int weight and the float score lead to different
// overloads, and a default Loot has an empty name, which is how the tests recognise a "nothing
// found" result.
struct Loot {
    std::string name;
    int weight = 0;
    float score = 0;
};

// Fixture for tests that script their random draws. Its name differs from the plain
// ArrayUtilityZorv suite because GoogleTest fails a suite that mixes TEST and TEST_F.
class ArrayUtilityZorvDraws : public test::ScriptedDraws {};

// ---------------------------------------------------------------- weighted picks

TEST_F(ArrayUtilityZorvDraws, WeightedIndexWalksTheDrawThroughTheWeights) {
    struct Case {
        std::vector<int> weights;
        int draw;
        int picked;
    };
    // The draw r is compared with each weight in turn and reduced by that weight when it is not
    // smaller. For {2, 3} and r = 2: 2 < 2 fails, r becomes 0, then 0 < 3 picks index 1. The
    // strict comparison is what keeps a weight of 0 from being picked.
    const Case cases[] = {
        {{0, 5, 0}, 0, 1}, {{0, 5, 0}, 4, 1},   // weight 0 is never picked
        {{2, 3}, 0, 0},    {{2, 3}, 1, 0},    {{2, 3}, 2, 1}, {{2, 3}, 4, 1},
        {{0, 0, 0}, 0, -1},                    // all 0: the total is 0 and nothing is picked
        {{}, 0, -1},
    };
    for (const Case& c : cases) {
        // Forgets the previous case's draws, so the bounds check below sees exactly one pair.
        rng.clearCalls();
        QueueInts({c.draw});
        EXPECT_EQ(ArrayUtilityZorv::RandomIndexByWeight(c.weights), c.picked) << testing::PrintToString(c.weights) << " r=" << c.draw;
        const int total = std::accumulate(c.weights.begin(), c.weights.end(), 0);
        // One draw happens even when the total is 0 or the array is empty, with bounds {0, 0}. An
        // early return without a draw would shift the random sequence for later callers.
        EXPECT_EQ(IntBounds(), (Pairs{{0, total}}));
    }
}

TEST_F(ArrayUtilityZorvDraws, ACallersTotalAboveTheTrueSumCanPickNothingAndBelowItStarvesTheLast) {
    // The true sum is 5. With a total of 10, draw 5 leaves 5 - 2 = 3, and 3 < 3 fails, so the walk
    // runs off the end and gives -1. With a total of 3, only draws 0 to 2 occur, so index 1 gets
    // one chance in three instead of three in five.
    const std::vector<int> weights{2, 3};
    struct Case {
        int elementsSum;
        int draw;
        int picked;
    };
    // Above: draws 5 to 9 pass every element. Below (3): index 1 only for the draw 2, never for 3 or 4.
    const Case cases[] = {{10, 4, 1}, {10, 5, -1}, {10, 9, -1}, {3, 1, 0}, {3, 2, 1}};
    for (const Case& c : cases) {
        rng.clearCalls();
        QueueInts({c.draw});
        EXPECT_EQ(ArrayUtilityZorv::RandomIndexByWeight(weights, c.elementsSum), c.picked) << c.elementsSum << "/" << c.draw;
        EXPECT_EQ(IntBounds(), (Pairs{{0, c.elementsSum}}));
    }
}

TEST_F(ArrayUtilityZorvDraws, TheSelectorFormsAskEachWeightForTheTotalTheTestAndTheSubtraction) {
    const std::vector<Loot> loot{{"a", 1}, {"b", 0}, {"c", 4}};
    // Records every selector call in order, because the number of calls is part of the tested
    // behaviour: a selector that is costly or changes its answer would notice a difference.
    std::vector<std::string> asked;
    auto weight = [&](const Loot& l) {
        asked.push_back(l.name);
        return l.weight;
    };
    QueueInts({2});
    EXPECT_EQ(ArrayUtilityZorv::RandomIndexByWeight(loot, weight), 2);
    EXPECT_EQ(IntBounds(), (Pairs{{0, 5}}));
    // The first a, b, c build the total of 5. Draw 2 is then tested against a (2 < 1 fails) and a
    // is asked again for the subtraction, leaving 1; b is likewise asked twice and takes off 0; c
    // passes with 1 < 4 and needs no subtraction.
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b", "c", "a", "a", "b", "b", "c"}));

    QueueInts({0});
    EXPECT_EQ(ArrayUtilityZorv::RandomElementByWeight(loot, weight).name, "a");
    const std::vector<Loot> none{{"x", 0}, {"y", 0}};
    EXPECT_EQ(ArrayUtilityZorv::RandomElementByWeight(none, weight).name, "");  // default for -1
}

TEST_F(ArrayUtilityZorvDraws, SumsAndWeightsWrapAt32Bits) {
    // Signed overflow is undefined in C++, so this result cannot rest on plain int addition. The
    // wrap is modulo 2^32: INT_MAX + 1 becomes INT_MIN, and INT_MAX + 2 below becomes INT_MIN + 1.
    EXPECT_EQ(ArrayUtilityZorv::Sum(std::vector<int>{INT_MAX, 1}), INT_MIN);
    const std::vector<Loot> loot{{"a", INT_MAX}, {"b", 2}};
    EXPECT_EQ(ArrayUtilityZorv::Sum(loot, [](const Loot& l) { return l.weight; }), INT_MIN + 1);
}

// ---------------------------------------------------------------- shuffle

TEST_F(ArrayUtilityZorvDraws, RandomizeSwapsInsideStartToLengthAndDefaultsToTheWholeArraysLength) {
    std::vector<int> a(10);
    std::iota(a.begin(), a.end(), 0);
    QueueInts({2, 4, 3, 3});  // swap 2 and 4, then 3 with itself; the rest draw the lower bound
    // The second argument is the number of swaps, and 0 stands for the array's length, here 10.
    // The last two bound the indices, with 5 excluded, so elements outside 2 to 4 must stay in
    // place.
    std::vector<int>& same = ArrayUtilityZorv::Randomize(a, 0, 2, 5);
    EXPECT_EQ(&same, &a);
    EXPECT_EQ(IntBounds(), Pairs(20, {2, 5}));  // ten swaps of two draws, all in [2, 5)
    // Only the first pair of draws has an effect. The unscripted draws swap index 2 with itself.
    EXPECT_EQ(a, (std::vector<int>{0, 1, 4, 3, 2, 5, 6, 7, 8, 9}));

    rng.clearCalls();
    // Three swaps take six draws, and the omitted range becomes the whole array, 0 to 10.
    ArrayUtilityZorv::Randomize(a, 3);
    EXPECT_EQ(IntBounds(), Pairs(6, {0, 10}));

    rng.clearCalls();
    // With no elements the default swap count is 0 as well, so the generator is left untouched.
    std::vector<int> empty;
    ArrayUtilityZorv::Randomize(empty);
    EXPECT_EQ(DrawCount(), 0u);
}

TEST_F(ArrayUtilityZorvDraws, RandomOfAnEmptyArrayDrawsThenFailsWhileRandomIndexGivesZero) {
    const std::vector<int> empty;
    // The 0 returned here is not a valid index into an empty array, so a caller must check for
    // emptiness itself; only a null array is reported as -1.
    EXPECT_EQ(ArrayUtilityZorv::RandomIndex(empty), 0);
    EXPECT_EQ(ArrayUtilityZorv::RandomIndex<int>(nullptr), -1);
    EXPECT_THROW(ArrayUtilityZorv::Random(empty), std::out_of_range);
    // Two draws from three earlier calls: RandomIndex on the empty array and Random, which draws
    // before its element access fails. The null array returns without drawing.
    EXPECT_EQ(IntBounds(), (Pairs{{0, 0}, {0, 0}}));

    QueueInts({2});
    EXPECT_EQ(ArrayUtilityZorv::Random(std::vector<int>{7, 8, 9}), 9);
}

// ---------------------------------------------------------------- searches

TEST(ArrayUtilityZorv, FindNextNeverTestsTheLastElement) {
    // A match at index i returns element i + 1. The last element has no successor, so at most two
    // of these three are ever tested.
    const std::vector<std::string> xyz{"x", "y", "z"};
    struct Case {
        std::string match;
        int start;
        std::string next;
    };
    // "z" is present but yields the default, just like a value that is absent. Start 1 skips the
    // "x" at index 0, and start 5, past the end, gives the default without an error.
    const Case cases[] = {{"x", 0, "y"}, {"y", 0, "z"}, {"z", 0, ""}, {"x", 1, ""}, {"y", 5, ""}};
    for (const Case& c : cases) {
        int tested = 0;
        auto pred = [&](const std::string& s) {
            ++tested;
            return s == c.match;
        };
        EXPECT_EQ(ArrayUtilityZorv::FindNext(xyz, pred, c.start), c.next) << c.match << " from " << c.start;
        EXPECT_LE(tested, 2);
    }
    // Unlike a start past the end, a negative start is an error.
    EXPECT_THROW(ArrayUtilityZorv::FindNext(xyz, [](const std::string&) { return true; }, -1), std::out_of_range);
}

TEST(ArrayUtilityZorv, SearchesFromAStartOrFromTheEnd) {
    const std::vector<int> a{4, 7, 4, 9};
    auto isFour = [](const int& v) { return v == 4; };
    EXPECT_EQ(ArrayUtilityZorv::Find(a, isFour, 1), 4);
    // The result is a position in the whole array, not an offset from the start: the 4 found from
    // index 1 is reported as 2.
    EXPECT_EQ(ArrayUtilityZorv::FindIndex(a, isFour, 1), 2);
    EXPECT_EQ(ArrayUtilityZorv::FindIndex(a, isFour, 3), -1);
    EXPECT_EQ(ArrayUtilityZorv::FindAll(a, isFour), (std::vector<int>{4, 4}));
    EXPECT_EQ(ArrayUtilityZorv::FindAll(a, isFour, 1), (std::vector<int>{4}));
    EXPECT_EQ(ArrayUtilityZorv::FirstOrDefault(a, [](const int& v) { return v > 8; }), 9);
    EXPECT_THROW(ArrayUtilityZorv::FindIndex(a, isFour, -1), std::out_of_range);

    // The last match, from the end; a match only at index 0 still counts.
    EXPECT_EQ(ArrayUtilityZorv::FindIndex(a, isFour), 0);
    EXPECT_EQ(ArrayUtilityZorv::LastOrDefault(std::vector<int>{5}, [](const int& v) { return v == 5; }), 5);
    const std::vector<std::string> words{"yes", "no", "no"};
    EXPECT_EQ(ArrayUtilityZorv::LastOrDefault(words, [](const std::string& s) { return s == "yes"; }), "yes");
    // No match gives the element type's default, which for strings cannot be told apart from a
    // matching empty string.
    EXPECT_EQ(ArrayUtilityZorv::LastOrDefault(words, [](const std::string& s) { return s.empty(); }), "");

    // A null array counts as empty here. The element type must be spelled out because nullptr
    // gives the compiler nothing to deduce it from.
    EXPECT_EQ(ArrayUtilityZorv::FirstOrDefault<int>(nullptr), 0);
    EXPECT_EQ(ArrayUtilityZorv::FirstOrDefault(std::vector<int>{}), 0);
    EXPECT_EQ(ArrayUtilityZorv::LastOrDefault(std::vector<int>{}), 0);
    EXPECT_EQ(ArrayUtilityZorv::LengthSafe<int>(nullptr), 0);
}

TEST(ArrayUtilityZorv, ContainsUsesTheElementsEqualityAndANullElementBeforeAMatchFails) {
    // Two separate objects with equal values, so comparing pointees and comparing pointers give
    // different answers.
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(1);
    const std::vector<std::shared_ptr<int>> objects{a, b};
    EXPECT_TRUE(ArrayUtilityZorv::Contains(objects, b));
    EXPECT_FALSE(ArrayUtilityZorv::Contains(objects, std::make_shared<int>(1)));  // object identity
    const std::vector<std::shared_ptr<int>> withNull{a, nullptr, b};
    // The match at index 0 ends the search before the null at index 1 is reached. Looking for b
    // has to pass that null, and the equality call on it fails.
    EXPECT_TRUE(ArrayUtilityZorv::Contains(withNull, a));
    EXPECT_THROW(ArrayUtilityZorv::Contains(withNull, b), zorv::NullReferenceException);
}

TEST(ArrayUtilityZorv, AnEmptyCallableFailsOnlyWhenItIsAboutToBeCalled) {
    const std::vector<int> empty, some{1};
    // A default-constructed std::function holds no target. Calling it directly would throw
    // std::bad_function_call, which would not satisfy the NullReferenceException checks below.
    const std::function<bool(const int&)> none;
    EXPECT_TRUE(ArrayUtilityZorv::All(empty, none));
    EXPECT_FALSE(ArrayUtilityZorv::Any(empty, none));
    EXPECT_EQ(ArrayUtilityZorv::Count(empty, none), 0);
    EXPECT_THROW(ArrayUtilityZorv::All(some, none), zorv::NullReferenceException);
    EXPECT_THROW(ArrayUtilityZorv::ForEach(some, std::function<void(const int&)>()), zorv::NullReferenceException);
    EXPECT_THROW(ArrayUtilityZorv::RandomIndexByWeight(some, std::function<int(const int&)>()),
                 zorv::NullReferenceException);
}

TEST(ArrayUtilityZorv, AllStopsAtTheFirstFailureAndAnyAtTheFirstMatch) {
    const std::vector<int> a{1, 2, 3, 4};
    int calls = 0;
    // The comma operator counts the call and then returns the test. 1 passes, 2 fails, and 3 and 4
    // are never looked at.
    EXPECT_FALSE(ArrayUtilityZorv::All(a, [&](const int& v) { return ++calls, v < 2; }));
    EXPECT_EQ(calls, 2);
    calls = 0;
    EXPECT_TRUE(ArrayUtilityZorv::Any(a, [&](const int& v) { return ++calls, v == 3; }));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ArrayUtilityZorv::Count(a, [](const int& v) { return v % 2 == 0; }), 2);
}

// ---------------------------------------------------------------- maxima

TEST(ArrayUtilityZorv, MaximaKeepTheFirstGreatestAndIgnoreNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The -1 for an empty or null array is also a possible real maximum, so the result alone does
    // not reveal emptiness. The {-5, -3} case shows that -1 is not the starting value of the
    // comparison, since the answer is -3.
    EXPECT_EQ(ArrayUtilityZorv::Max(std::vector<int>{}), -1);
    EXPECT_EQ(ArrayUtilityZorv::Max(static_cast<const std::vector<int>*>(nullptr)), -1);
    EXPECT_EQ(ArrayUtilityZorv::Max(std::vector<int>{-5, -3}), -3);
    EXPECT_EQ(ArrayUtilityZorv::Max(std::vector<float>{}), -1.0f);
    EXPECT_EQ(ArrayUtilityZorv::Max(std::vector<float>{1, nan, 3}), 3.0f);
    // The first element is the starting best, and every comparison with NaN is false. A later NaN
    // therefore never wins, but a leading NaN is never replaced, and MaxIndex stays at 0 for the
    // same reason.
    EXPECT_TRUE(std::isnan(ArrayUtilityZorv::Max(std::vector<float>{nan, 5})));
    EXPECT_EQ(ArrayUtilityZorv::MaxIndex(std::vector<float>{3, 7, 7}), 1);
    EXPECT_EQ(ArrayUtilityZorv::MaxIndex(std::vector<float>{nan, 7}), 0);
    EXPECT_EQ(ArrayUtilityZorv::MaxIndex(std::vector<float>{}), -1);
}

TEST(ArrayUtilityZorv, SelectorMaximaPickTheirFormByResultType) {
    // b and c tie on both weight and score, so the checks below also show that the earlier of two
    // equals is kept.
    const std::vector<Loot> loot{{"a", 2, 0.5f}, {"b", 5, 2.5f}, {"c", 5, 2.5f}};
    auto byWeight = [](const Loot& l) { return l.weight; };
    auto byScore = [](const Loot& l) { return l.score; };
    // Checked at compile time: the selector's return type alone decides between the int and float
    // forms, and with it whether an empty array yields -1 or -1.0f.
    static_assert(std::is_same_v<decltype(ArrayUtilityZorv::Max(loot, byWeight)), int>);
    static_assert(std::is_same_v<decltype(ArrayUtilityZorv::Max(loot, byScore)), float>);
    EXPECT_EQ(ArrayUtilityZorv::Max(loot, byWeight), 5);
    EXPECT_EQ(ArrayUtilityZorv::Max(loot, byScore), 2.5f);
    EXPECT_EQ(ArrayUtilityZorv::Max<Loot>(nullptr, byWeight), -1);
    EXPECT_EQ(ArrayUtilityZorv::Max(std::vector<Loot>{}, byScore), -1.0f);
    EXPECT_EQ(ArrayUtilityZorv::MaxValue(loot, byScore).name, "b");
    EXPECT_EQ(ArrayUtilityZorv::MaxIndex(loot, byScore), 1);
    EXPECT_EQ(ArrayUtilityZorv::MaxIndex<Loot>(nullptr, byScore), -1);
}

TEST(ArrayUtilityZorv, OneElementNeedsNoSelectorAndMaxIndexAsksAgainForTheBest) {
    const std::vector<Loot> one{{"only", 1, 1}};
    int calls = 0;
    // Shared by both functions, so calls adds up across them until it is reset.
    auto counted = [&](const Loot& l) { return ++calls, l.score; };
    EXPECT_EQ(ArrayUtilityZorv::MaxValue(one, counted).name, "only");
    EXPECT_EQ(ArrayUtilityZorv::MaxIndex(one, counted), 0);
    // With a single element there is nothing to compare, so a selector with side effects does not
    // run at all.
    EXPECT_EQ(calls, 0);

    const std::vector<Loot> three{{"a", 0, 1}, {"b", 0, 3}, {"c", 0, 2}};
    EXPECT_EQ(ArrayUtilityZorv::MaxIndex(three, counted), 1);
    // b is compared with a (3 against 1) and becomes the best, then c with b (2 against 3). For n
    // elements, from two up, that makes 2(n - 1) calls.
    EXPECT_EQ(calls, 4);  // two steps, each the element under test and the best so far
    calls = 0;
    EXPECT_EQ(ArrayUtilityZorv::MaxValue(three, counted).name, "b");
    // MaxValue remembers the best score, so it asks once per element.
    EXPECT_EQ(calls, 3);
}

// ---------------------------------------------------------------- edits

TEST(ArrayUtilityZorv, RemoveAllCompactsInOrderAndLeavesAnUnchangedArrayAlone) {
    std::vector<int> a{1, 2, 3, 4, 5};
    // The buffer address is kept to show that when nothing matches, the array is not reallocated
    // or replaced.
    const int* data = a.data();
    ArrayUtilityZorv::RemoveAll(a, [](const int& v) { return v > 9; });
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(a.data(), data);

    ArrayUtilityZorv::RemoveAll(a, [](const int& v) { return v % 2 == 0; });
    EXPECT_EQ(a, (std::vector<int>{1, 3, 5}));
    ArrayUtilityZorv::RemoveAll(a, [](const int&) { return true; });
    EXPECT_TRUE(a.empty());

    // Vacated slots are reset before the array shrinks: nothing removed is kept alive by the array.
    auto kept = std::make_shared<int>(1), dropped = std::make_shared<int>(2);
    // The dropped object comes first so that the survivor has to move from slot 1 to slot 0,
    // leaving a vacated slot behind it.
    std::vector<std::shared_ptr<int>> objects{dropped, kept};
    ArrayUtilityZorv::RemoveAll(objects, [&](const std::shared_ptr<int>& p) { return p == dropped; });
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], kept);
    // Only the local variable still owns the object.
    EXPECT_EQ(dropped.use_count(), 1);
}

TEST(ArrayUtilityZorv, AddCopiesIntoANewArrayAndCreateNewWithDefaultSharesOneObject) {
    const std::vector<int> a{1, 2};
    EXPECT_EQ(ArrayUtilityZorv::Add(a, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a.size(), 2u);
    auto shared = std::make_shared<int>(4);
    auto filled = ArrayUtilityZorv::CreateNewWithDefault(3, shared);
    EXPECT_EQ(filled[2], shared);
    // One reference is the local variable and three are the slots: the object itself is never
    // cloned, so a change through one slot shows in all of them.
    EXPECT_EQ(shared.use_count(), 4);
    // A negative length is an error, while 0 is a valid length and gives an empty array.
    EXPECT_THROW(ArrayUtilityZorv::CreateNewWithDefault(-1, 0), std::overflow_error);
    EXPECT_TRUE(ArrayUtilityZorv::CreateNewWithDefault(0, 0).empty());
}

TEST(ArrayUtilityZorv, SwapChecksBothIndices) {
    std::vector<int> a{1, 2, 3};
    ArrayUtilityZorv::Swap(a, 0, 2);
    EXPECT_EQ(a, (std::vector<int>{3, 2, 1}));
    EXPECT_THROW(ArrayUtilityZorv::Swap(a, 0, 3), std::out_of_range);
    EXPECT_THROW(ArrayUtilityZorv::Swap(a, -1, 0), std::out_of_range);
    // The failed calls changed nothing, even though index 0 was valid in both.
    EXPECT_EQ(a, (std::vector<int>{3, 2, 1}));
}

// ---------------------------------------------------------------- copies

TEST(ArrayUtilityZorv, CopyOfUpTo35GoesElementByElementAndStopsAtTheOverrun) {
    // The -1 fill marks slots that have not been written. The source holds 100 + i, so a value
    // also tells which index it came from.
    std::vector<int> src(40), dst(20, -1);
    std::iota(src.begin(), src.end(), 100);
    // Thirty elements fit the source from index 5 but not the 20 slots of dst, so the write to
    // index 20 fails. This path gives no all-or-nothing guarantee: after the error dst is already
    // overwritten.
    EXPECT_THROW(ArrayUtilityZorv::Copy(src, 5, dst, 0, 30), std::out_of_range);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(dst[i], 105 + i) << i;  // the first 20 were copied before the error

    // Inside one array an element-by-element copy forward reads what it already wrote.
    std::vector<int> one{1, 2, 3, 4, 5};
    // one[1] takes 1 from one[0], then one[2] reads that new 1, and so on, so the first value
    // spreads to the right. Code that shifts a short range right inside one array cannot rely on
    // this function.
    ArrayUtilityZorv::Copy(one, 0, one, 1, 3);
    EXPECT_EQ(one, (std::vector<int>{1, 1, 1, 1, 5}));
}

TEST(ArrayUtilityZorv, CopyFrom36ChecksBothRangesFirstAndMovesOverlaps) {
    // Length 36 is the smallest that takes the other path, and the destination is one slot too
    // short.
    std::vector<int> src(36), shortDst(35, -1);
    std::iota(src.begin(), src.end(), 0);
    EXPECT_THROW(ArrayUtilityZorv::Copy(src, shortDst, 36), std::out_of_range);
    EXPECT_EQ(shortDst, std::vector<int>(35, -1));  // nothing copied
    EXPECT_THROW(ArrayUtilityZorv::Copy(src, -1, src, 0, 36), std::out_of_range);

    std::vector<int> big(40);
    std::iota(big.begin(), big.end(), 0);
    // Moving right by two overlaps. An element-by-element pass would spread 0 and 1 along the
    // array, while here the original values arrive intact.
    ArrayUtilityZorv::Copy(big, 0, big, 2, 36);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(big[i + 2], i) << i;
    // Refilled because the previous copy changed the array. The next copy moves left and ends
    // exactly at the source's last element, 3 + 37 = 40.
    std::iota(big.begin(), big.end(), 0);
    ArrayUtilityZorv::Copy(big, 3, big, 0, 37);
    for (int i = 0; i < 37; ++i) EXPECT_EQ(big[i], i + 3) << i;
}

TEST(ArrayUtilityZorv, CopyOfNothingLooksAtNeitherArray) {
    EXPECT_NO_THROW(ArrayUtilityZorv::Copy<int>(nullptr, nullptr, 0));
    // A zero or negative length returns before the arrays or start indices are examined, so a
    // negative length is silently accepted, not reported.
    EXPECT_NO_THROW(ArrayUtilityZorv::Copy<int>(nullptr, 3, nullptr, 4, -2));
    std::vector<int> dst(2);
    EXPECT_THROW(ArrayUtilityZorv::Copy<int>(nullptr, &dst, 1), zorv::NullReferenceException);
    const std::vector<int> src{7, 8};
    ArrayUtilityZorv::Copy(src, dst, 2);
    EXPECT_EQ(dst, src);
}

// ---------------------------------------------------------------- conversions

TEST(ArrayUtilityZorv, ToStringFullHasNoBracketsExceptForTheEmptyArray) {
    struct Case {
        // A pointer, so that a null array can sit in the same table as real ones.
        const std::vector<int>* array;
        std::string separator;
        std::string text;
    };
    const std::vector<int> empty, one{7}, three{1, 2, 3};
    const Case cases[] = {{nullptr, ", ", "null"}, {&empty, ", ", "[]"}, {&one, ", ", "7"},
                          {&three, ", ", "1, 2, 3"}, {&three, "|", "1|2|3"}};
    for (const Case& c : cases) EXPECT_EQ(ArrayUtilityZorv::ToStringFull(c.array, c.separator), c.text);
    // The separator defaults to ", ". A whole float prints without a decimal part, and bools are
    // capitalised, unlike the "true" and "false" of C++ streams.
    EXPECT_EQ(ArrayUtilityZorv::ToStringFull(std::vector<float>{0.5f, 2}), "0.5, 2");
    EXPECT_EQ(ArrayUtilityZorv::ToStringFull(std::vector<bool>{true, false}), "True, False");
    // A null array becomes the text "null", but a null element is an error.
    EXPECT_THROW(ArrayUtilityZorv::ToStringFull(std::vector<std::shared_ptr<int>>{nullptr}), zorv::NullReferenceException);
}

TEST(ArrayUtilityZorv, ToListSizesItsListToTheArray) {
    const std::vector<int> a{1, 2, 3};
    const std::vector<int> list = ArrayUtilityZorv::ToList(a);
    EXPECT_EQ(list, a);
    // The standard promises only a capacity of at least the size, so this exact match depends on
    // the standard library allocating just what was requested.
    EXPECT_EQ(list.capacity(), 3u);
}

TEST(ArrayUtilityZorv, ACallbackThatEmptiesTheArrayEndsTheWalkWithTheIndexError) {
    std::vector<int> a{1, 2, 3};
    // The first call empties the array, and the walk still goes on to index 1, where the checked
    // access fails. A loop that read the length again at each step would end quietly instead. The
    // callback ignores its argument, which refers to a destroyed element once clear() has run.
    EXPECT_THROW(ArrayUtilityZorv::ForEach(a, [&](const int&) { a.clear(); }), std::out_of_range);
}

}  // namespace
