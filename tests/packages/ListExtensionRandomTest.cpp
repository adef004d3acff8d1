// The random list picks on scripted draws: the bounds every draw asks for, the weighted walk, the pick among
// the highest priorities, and the pick that avoids an excluded kind, including when nothing can be picked.
#include <gtest/gtest.h>

#include <list>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedDraws.h"
#include "packages/core/ListExtension.h"

using zorv::ListExtension;
using Pairs = std::vector<std::pair<int, int>>;

namespace {

// Each test queues the numbers that the random source will hand out, makes its picks, then
// compares the recorded bounds in call order. The upper bound is exclusive, so a list of three
// asks for {0, 3}.
class ListExtensionRandom : public test::ScriptedDraws {};

TEST_F(ListExtensionRandom, UniformPicksAndTheirBounds) {
    const std::vector<std::string> empty;
    // An empty or null list is answered before any number is drawn, with the default element or
    // -1. The null calls spell out the template argument because nullptr gives nothing to deduce
    // it from.
    EXPECT_EQ(ListExtension::Random(empty), "");
    EXPECT_EQ(ListExtension::Random<std::vector<std::string>>(nullptr), "");
    EXPECT_EQ(ListExtension::RandomIndex(empty), -1);
    EXPECT_EQ(ListExtension::RandomIndex<int>(nullptr), -1);
    EXPECT_EQ(DrawCount(), 0u);

    const std::vector<std::string> abc{"a", "b", "c"};
    // The first draw, 2, picks "c". The second call starts at 1, which raises its lower bound, and
    // the drawn 1 is the position itself, not an offset from the start.
    QueueInts({2, 1});
    EXPECT_EQ(ListExtension::Random(abc), "c");
    EXPECT_EQ(ListExtension::RandomIndex(abc, 1), 1);
    EXPECT_EQ(IntBounds(), (Pairs{{0, 3}, {1, 3}}));
}

TEST_F(ListExtensionRandom, RandomizeWithTheDefaultsChangesNothingAndOtherwiseSwapsInsideTheRange) {
    std::vector<int> a{0, 1, 2, 3, 4};
    ListExtension::Randomize(a);
    EXPECT_EQ(a, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(DrawCount(), 0u);

    // Each swap takes two draws, both from {1, 5}. Swapping positions 1 and 4 gives {0, 4, 2, 3,
    // 1}, then 2 and 3 gives {0, 4, 3, 2, 1}; position 0 lies before the start and stays.
    QueueInts({1, 4, 2, 3});
    ListExtension::Randomize(a, 2, 1);
    EXPECT_EQ(a, (std::vector<int>{0, 4, 3, 2, 1}));
    EXPECT_EQ(IntBounds(), Pairs(4, {1, 5}));

    rng.clearCalls();
    EXPECT_THROW(ListExtension::Randomize(a, 1, 5), std::out_of_range);  // a start at the count has no position
}

TEST_F(ListExtensionRandom, WeightsZeroThreeOnePickByWhereTheDrawFalls) {
    const std::vector<int> weights{0, 3, 1};
    struct Case {
        int draw;
        int position;
    };
    // The walk takes the first weight greater than the remaining draw and otherwise subtracts that
    // weight. Draw 3 passes weight 0, drops to 0 after weight 3, and lands on position 2. The
    // comparison is strict, so a zero weight cannot be picked.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        rng.clearCalls();
        QueueInts({c.draw});
        EXPECT_EQ(ListExtension::RandomIndexByWeight(weights), c.position) << c.draw;
        EXPECT_EQ(IntBounds(), (Pairs{{0, 4}}));
    }
    QueueInts({3});
    EXPECT_EQ(ListExtension::RandomElementByWeight(std::vector<std::string>{"never", "often", "rare"},
                                                   [](const std::string& s) { return s == "never" ? 0 : s == "often" ? 3 : 1; }),
              "rare");
}

TEST_F(ListExtensionRandom, AllZeroWeightsPickNothing) {
    const std::vector<std::string> items{"a", "b"};
    auto zero = [](const std::string&) { return 0; };
    EXPECT_EQ(ListExtension::RandomIndexByWeight(std::vector<int>{0, 0}), -1);
    EXPECT_EQ(ListExtension::RandomIndexByWeight(items, zero), -1);
    EXPECT_EQ(ListExtension::RandomElementByWeight(items, zero), "");
    // A total of zero still costs one draw per call, with bounds {0, 0}. No weight exceeds the
    // result, so the walk runs off the end and reports a miss.
    EXPECT_EQ(IntBounds(), Pairs(3, {0, 0}));
}

TEST_F(ListExtensionRandom, AWeightIsAskedForTheTotalTheTestAndTheSubtraction) {
    const std::list<std::string> sequence{"a", "b", "c"};  // walked by its iterators
    std::string asked;
    auto weight = [&](const std::string& s) {
        asked += s;
        return 2;
    };
    // With weights of 2, the draw goes 5, 3, 1 and stops at "c", as 1 is below 2.
    QueueInts({5});
    EXPECT_EQ(ListExtension::RandomIndexByWeight(sequence, weight), 2);
    // The first literal is the pass that sums the total. In the second, "a" and "b" are each asked
    // for the test and the subtraction, while "c" passes its test and is not subtracted. A weight
    // function that changes its answer between calls would therefore skew the pick.
    EXPECT_EQ(asked, "abc" "aabbc");
    EXPECT_EQ(IntBounds(), (Pairs{{0, 6}}));
}

TEST_F(ListExtensionRandom, RandomByMaxPriorityPicksAmongTheHighest) {
    struct Quest {
        std::string name;
        int priority;
    };
    const std::vector<Quest> quests{{"a", 2}, {"b", 5}, {"c", 5}, {"d", 1}};
    auto priority = [](const Quest& q) { return q.priority; };
    // The draw indexes the tied elements, not the whole list: 0 means "b" and 1 means "c".
    QueueInts({0, 1});
    EXPECT_EQ(ListExtension::RandomByMaxPriority(quests, priority).name, "b");
    EXPECT_EQ(ListExtension::RandomByMaxPriority(quests, priority).name, "c");
    EXPECT_EQ(IntBounds(), (Pairs{{0, 2}, {0, 2}}));  // two elements share the top

    rng.clearCalls();
    EXPECT_EQ(ListExtension::RandomByMaxPriority(std::vector<Quest>{}, priority).name, "");
    EXPECT_EQ(DrawCount(), 0u);
    // With priorities all below zero, a running maximum that started at 0 would match no element.
    const std::vector<Quest> negative{{"low", -4}, {"lower", -9}};
    EXPECT_EQ(ListExtension::RandomByMaxPriority(negative, priority).name, "low");
}

TEST_F(ListExtensionRandom, RandomExceptDrawsUntilTheElementFailsThePredicate) {
    const std::vector<int> a{10, 11, 12};
    auto notEleven = [](const int& v) { return v != 11; };
    // The predicate marks what to avoid. Draws 0, 2, 0 give 10, 12, 10, which are all rejected,
    // and a position may come up again; draw 1 gives 11 and ends the loop.
    QueueInts({0, 2, 0, 1});
    EXPECT_EQ(ListExtension::RandomExcept(a, notEleven), 11);
    EXPECT_EQ(IntBounds(), Pairs(4, {0, 3}));
}

TEST_F(ListExtensionRandom, RandomExceptWithNothingToFindEndsAtOnceWithTheDefault) {
    const std::vector<std::string> all{"x", "x", "x"};
    int asked = 0;
    // Drawing until something passes would never end on this list, so the whole list is checked
    // for a candidate first.
    EXPECT_EQ(ListExtension::RandomExcept(all, [&](const std::string&) { return ++asked, true; }), "");
    EXPECT_EQ(DrawCount(), 0u);  // one pass, no draw
    EXPECT_EQ(asked, 3);

    // An empty list is an error here, whereas Random answers it with the default element.
    EXPECT_THROW(ListExtension::RandomExcept(std::vector<int>{}, [](const int&) { return false; }), std::out_of_range);
}

}  // namespace
