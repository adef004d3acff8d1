// Random number utilities on scripted draws (the bounds each draw asks for) and on the seeded generator (runs
// of the shuffle bag, the weighted alternation), including the calls that could never finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "ScriptedDraws.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "packages/core/AntiRepeatRandom.h"
#include "packages/core/Errors.h"
#include "packages/core/RandomExtension.h"
#include "packages/core/WeightRandom.h"

using zorv::RandomExtension;
using Pairs = std::vector<std::pair<int, int>>;
using Call = engine::ScriptedRandom::Call;
using DrawList = std::vector<std::tuple<Call::Kind, double, double>>;

namespace {

// The fixture lets a test queue the results of coming draws and then read back which kind of draw
// was asked for and with which bounds. Checking the bounds as well as the result catches a range
// that is off by one even when the scripted value happens to fit.
class RandomExtensionDraws : public test::ScriptedDraws {
protected:
    // Every draw as (kind, lo, hi).
    DrawList Draws() const {
        DrawList out;
        for (const auto& c : rng.calls()) out.emplace_back(c.kind, c.lo, c.hi);
        return out;
    }
};

TEST_F(RandomExtensionDraws, PercentageCoinAndSign) {
    struct Case {
        float percentage, draw;
        bool hit;
    };
    // A hit needs the draw to be strictly below the percentage: 49.99 hits at 50, but 50 does not.
    // This is why a percentage of 0 misses even on a draw of 0.
    const Case cases[] = {{0, 0, false}, {100, 100, false}, {100, 99.9f, true}, {50, 49.99f, true}, {50, 50, false}};
    for (const Case& c : cases) {
        // The recorded calls pile up across draws, so without clearing them the second case would
        // be compared with two entries instead of one.
        rng.clearCalls();
        QueueFloats({c.draw});
        EXPECT_EQ(RandomExtension::Percentage(c.percentage), c.hit) << c.percentage << "/" << c.draw;
        EXPECT_EQ(Draws(), (DrawList{{Call::Float, 0, 100}}));
    }
    // Boolean takes the first two values and Sign the last two. A draw of exactly 0.5 falls on the
    // false or -1 side in both, so the value has to exceed 0.5 to give true or 1.
    QueueFloats({0.5f, 0.51f, 0.5f, 0.51f});
    EXPECT_FALSE(RandomExtension::Boolean());
    EXPECT_TRUE(RandomExtension::Boolean());
    EXPECT_EQ(RandomExtension::Sign(), -1);
    EXPECT_EQ(RandomExtension::Sign(), 1);
}

TEST_F(RandomExtensionDraws, UnionChoosesAnIntervalByACoinOfAHundredThenDrawsInIt) {
    struct Case {
        float min, minceil, maxfloor, max;
        std::vector<int> ints;
        DrawList draws;
    };
    // The lower interval is min to minceil and the upper one maxfloor to max; an interval whose
    // start lies above its end is not usable. With one usable interval no coin is drawn. With
    // both, an integer from 0 up to 100 decides: 49 picks the lower interval, 50 the upper.
    const Case cases[] = {
        {5, 1, 2, 3, {}, {{Call::Float, 2, 3}}},  // only the upper interval is usable
        {0, 1, 4, 3, {}, {{Call::Float, 0, 1}}},
        {5, 1, 4, 3, {}, {}},                     // neither: 0 without a draw
        {0, 1, 2, 3, {49}, {{Call::Int, 0, 100}, {Call::Float, 0, 1}}},
        {0, 1, 2, 3, {50}, {{Call::Int, 0, 100}, {Call::Float, 2, 3}}},
    };
    for (const Case& c : cases) {
        rng.clearCalls();
        for (int v : c.ints) rng.QueueInt(v);
        const float r = RandomExtension::Union(c.min, c.minceil, c.maxfloor, c.max);
        EXPECT_EQ(Draws(), c.draws) << c.min << " " << c.minceil << " " << c.maxfloor << " " << c.max;
        // The returned value is compared only where nothing was drawn, because the float draws
        // here have no scripted result; for those the bounds are the check.
        if (c.draws.empty()) {
            EXPECT_EQ(r, 0.0f);
        }
    }
}

TEST_F(RandomExtensionDraws, ExcludeDrawsBelowOrAboveTheExcludedNumber) {
    struct Case {
        int min, max, excluded;
        std::vector<float> coin;
        DrawList draws;
    };
    // Integer draws leave out their upper bound. An excluded number at the low end moves the start
    // up by one, and one at the high end (9 in 0..10) becomes the new upper bound. In the middle a
    // value draw chooses the side: 0.6 goes below, to [0, 4), and 0.5 goes above, to [5, 10).
    const Case cases[] = {
        {0, 1, 0, {}, {{Call::Int, 1, 1}}},  // [1, 1): the lower bound, 1
        {0, 10, 0, {}, {{Call::Int, 1, 10}}},
        {0, 10, 9, {}, {{Call::Int, 0, 9}}},
        {0, 10, 4, {0.6f}, {{Call::Value, 0, 1}, {Call::Int, 0, 4}}},
        {0, 10, 4, {0.5f}, {{Call::Value, 0, 1}, {Call::Int, 5, 10}}},
    };
    for (const Case& c : cases) {
        rng.clearCalls();
        for (float v : c.coin) rng.QueueFloat(v);
        RandomExtension::Exclude(c.min, c.max, c.excluded);
        EXPECT_EQ(Draws(), c.draws) << c.min << ".." << c.max << " without " << c.excluded;
    }
    EXPECT_EQ(RandomExtension::Exclude(0, 1, 0), 1);
}

TEST_F(RandomExtensionDraws, ExcludeAListDrawsAgainUntilFreeAndRefusesAListThatLeavesNothing) {
    // 1 and 3 are on the list and are thrown away, and 2 is the first free value. Each retry asks
    // for the full range again, so the bounds are recorded three times.
    QueueInts({1, 3, 2});
    EXPECT_EQ(RandomExtension::Exclude(0, 5, std::vector<int>{1, 3}), 2);
    EXPECT_EQ(IntBounds(), Pairs(3, {0, 5}));

    struct Case {
        int min, max;
        std::vector<int> excluded;
    };
    // Order, repeats and outsiders in the list do not matter: {0, 0, 1, 7} covers 0..2 because 0
    // and 1 are both there. Equal or reversed bounds are also refused once the lower argument
    // itself is listed.
    const Case covering[] = {{0, 3, {2, 0, 1}}, {0, 2, {0, 0, 1, 7}}, {5, 5, {5}}, {5, 2, {5}}, {-1, 0, {-1}}};
    for (const Case& c : covering) {
        rng.clearCalls();
        EXPECT_THROW(RandomExtension::Exclude(c.min, c.max, c.excluded), std::invalid_argument) << c.min << ".." << c.max;
        // The refusal has to come before the first draw, since drawing again until a free value
        // turns up would never end here.
        EXPECT_EQ(DrawCount(), 0u);
    }
    rng.clearCalls();
    // The list has three entries and the range three values, so comparing the two counts would
    // wrongly refuse it. What matters is which values inside the range are covered.
    QueueInts({0, 1, 2});
    EXPECT_EQ(RandomExtension::Exclude(0, 3, std::vector<int>{0, 1, 5}), 2);  // 5 is outside: 2 is left
    EXPECT_EQ(DrawCount(), 3u);
    EXPECT_EQ(RandomExtension::Exclude(5, 5, std::vector<int>{}), 5);
}

TEST_F(RandomExtensionDraws, RangeFormsPassTheirBounds) {
    RandomExtension::Range(3, 7);
    RandomExtension::Range(0.5f, 2.5f);
    RandomExtension::Range(engine::Vector2(1, 4));
    EXPECT_EQ(Draws(), (DrawList{{Call::Int, 3, 7}, {Call::Float, 0.5, 2.5}, {Call::Float, 1, 4}}));
}

// ---------------------------------------------------------------- shuffle bag

TEST_F(RandomExtensionDraws, AntiRepeatDrawsFromTheUnusedPartOfTheBag) {
    // The arguments are the number of values and the first value, so the bag holds 10, 11 and 12.
    zorv::AntiRepeatRandom bag(3, 10);
    // Traced with used values swapped to the front: index 2 gives 12 and leaves 12, 11, 10; index
    // 2 gives 10 and leaves 12, 10, 11; index 2 gives 11. The fourth scripted value is for the run
    // that follows.
    QueueInts({2, 2, 2, 0});
    std::vector<int> run{bag.Next(), bag.Next(), bag.Next()};
    EXPECT_EQ(run, (std::vector<int>{12, 10, 11}));
    EXPECT_EQ(IntBounds(), (Pairs{{0, 3}, {1, 3}, {2, 3}}));
    bag.Next();
    EXPECT_EQ(IntBounds().back(), (std::pair<int, int>{0, 3}));  // a new run starts
}

TEST(AntiRepeatRandom, EveryRunOfTheSeededGeneratorHandsOutEachValueOnce) {
    // The generator is shared static state, so it is reset before seeding and again at the end to
    // keep this seed out of other tests.
    engine::Random::Reset();
    engine::Random::InitState(1234);
    zorv::AntiRepeatRandom bag(3, 10);
    for (int runs = 0; runs < 50; ++runs) {
        // Braced initialisation evaluates its elements from left to right, so the three calls
        // happen in a defined order. Sorting then removes the random order and leaves only the
        // question of whether each value came once.
        std::vector<int> run{bag.Next(), bag.Next(), bag.Next()};
        std::sort(run.begin(), run.end());
        ASSERT_EQ(run, (std::vector<int>{10, 11, 12})) << "run " << runs;
    }
    engine::Random::Reset();
}

TEST(AntiRepeatRandom, AnEmptyBagFailsOnNextAndANegativeCountAtCreation) {
    // Creating a bag of zero values is allowed and the error waits until Next, whereas a negative
    // count is already refused by the constructor.
    zorv::AntiRepeatRandom empty(0, 5);
    EXPECT_THROW(empty.Next(), std::out_of_range);
    EXPECT_THROW(zorv::AntiRepeatRandom(-1, 0), std::overflow_error);
}

// ---------------------------------------------------------------- weighted picker

TEST_F(RandomExtensionDraws, WeightRandomAlternatesWhenTheSkipRejectsARepeat) {
    // Each index is entered as many times as its weight, so 0 never appears, 1 appears twice and 2
    // once. These three entries explain the draw bounds of 0 and 3.
    const int weights[] = {0, 2, 1};
    zorv::WeightRandom picker(weights);  // entries 1, 1, 2
    // Returning true rejects the candidate and makes the picker draw again.
    auto noRepeat = [](int candidate, int last) { return candidate == last; };
    QueueInts({0, 1, 2, 2, 0});
    EXPECT_EQ(picker.Next(noRepeat), 1);
    EXPECT_EQ(picker.Next(noRepeat), 2);  // draws 1 (a repeat of 1), then 2
    EXPECT_EQ(picker.Next(noRepeat), 1);  // draws 2 (a repeat of 2), then 0
    EXPECT_EQ(IntBounds(), Pairs(5, {0, 3}));
}

TEST(WeightRandom, TheSeededGeneratorAlternatesAfterTheFirstPick) {
    engine::Random::Reset();
    engine::Random::InitState(99);
    zorv::WeightRandom picker(std::vector<int>{0, 2, 1});
    int previous = picker.Next([](int c, int l) { return c == l; });
    for (int i = 0; i < 50; ++i) {
        const int next = picker.Next([](int c, int l) { return c == l; });
        // With just two values of non-zero weight, refusing a repeat leaves one choice on every
        // pick after the first, so strict alternation holds for any seed.
        ASSERT_NE(next, previous);
        ASSERT_TRUE(next == 1 || next == 2);
        previous = next;
    }
    engine::Random::Reset();
}

TEST_F(RandomExtensionDraws, ASkipThatRejectsEveryValueIsTheArgumentErrorBeforeAnyDraw) {
    // The entries are 0, 0, 0, 2, 2, yet the skip is asked about 0 and 2 once each. The -1 it
    // receives as the last value means nothing has been picked yet.
    zorv::WeightRandom picker(std::vector<int>{3, 0, 2});
    std::vector<std::pair<int, int>> asked;
    auto never = [&](int candidate, int last) {
        asked.emplace_back(candidate, last);
        return true;
    };
    EXPECT_THROW(picker.Next(never), std::invalid_argument);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, -1}, {2, -1}}));  // once per distinct value
    EXPECT_EQ(DrawCount(), 0u);

    zorv::WeightRandom one(std::vector<int>{0, 1});
    EXPECT_EQ(one.Next(never), 1);  // a single entry: no draw, no question
    EXPECT_EQ(one.Next(nullptr), 1);
    EXPECT_EQ(DrawCount(), 0u);

    // The whole expression is under test, construction and Next together, so it does not pin down
    // which of them raises the error for a negative weight.
    EXPECT_THROW(zorv::WeightRandom(std::vector<int>{0, -2}).Next(never), std::out_of_range);
    // Two entries, even of different values, mean the skip is needed, so a null one fails here
    // although the single-entry picker above accepts it.
    EXPECT_THROW(zorv::WeightRandom(std::vector<int>{1, 1}).Next(nullptr), zorv::NullReferenceException);
}

}  // namespace
