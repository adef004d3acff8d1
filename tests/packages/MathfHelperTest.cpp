// Math and sequence functions: rounding to decimals, modulo at the int edges, wrapping powers, integer against
// 64-bit interpolation, the table lerp, the easing curves, the progression formulas and the looping index.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "packages/core/LoopingIndex.h"
#include "packages/core/MathfArithmeticProgression.h"
#include "packages/core/MathfHelper.h"

using zorv::Helpers::MathfHelper;

namespace {

// Feeds rows of inputs and expected results through static number helpers, and then drives a small
// ring index as an object. A failing row streams its inputs, so it can be told from its
// neighbours. Many rows sit where C++ gives no answer of its own: signed overflow, a remainder by
// zero or a shift by 32 is undefined, yet the helpers must return the fixed values listed here.
// The ring index is the part that carries state, so the order of its calls matters: what it
// reports depends on the Set, Next and Previous calls before it.
TEST(MathfHelper, RoundToPrecisionTiesToEvenAndRoundsOtherwiseByAddingAHalf) {
    struct Case {
        float a;
        int precision;
        float rounded;
    };
    // A tie is judged after scaling: 0.375 at two decimals becomes 37.5 and goes to the even 38,
    // while 0.125 becomes 12.5 and goes to the even 12. These inputs are exact in binary, so they
    // are true ties.
    const Case cases[] = {
        {2.5f, 0, 2},      {3.5f, 0, 4},      {-2.5f, 0, -2},    {-3.5f, 0, -4},   {0.375f, 2, 0.38f},
        {0.125f, 2, 0.12f}, {1.25f, 1, 1.2f}, {2.4f, 0, 2},      {2.6f, 0, 3},     {-2.6f, 0, -3},
        {7.5f, -3, 8},                          // a precision of 0 or less rounds to whole numbers
        {0.49999997f, 0, 1},                    // the half is added in float, where this sum reaches 1
        {-0.49999997f, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathfHelper::RoundToPrecision(c.a, c.precision), c.rounded) << c.a << " to " << c.precision;
    // NaN compares unequal even to itself, so these two results cannot be rows of the table above.
    EXPECT_TRUE(std::isnan(MathfHelper::RoundToPrecision(std::numeric_limits<float>::quiet_NaN(), 2)));
    EXPECT_TRUE(std::isnan(MathfHelper::RoundToPrecision(1.5f, 1'000'000'000)));  // the scale overflows at once
}

// Both arguments are rounded first, so this is no distance check: 1.004 becomes 1.00 and matches,
// 1.006 becomes 1.01 and does not. In the last case values a whole unit apart still match.
TEST(MathfHelper, ApproximatelyScaleComparesTheRoundedValues) {
    EXPECT_TRUE(MathfHelper::ApproximatelyScale(1.004f, 1.0f, 2));
    EXPECT_FALSE(MathfHelper::ApproximatelyScale(1.006f, 1.0f, 2));
    EXPECT_TRUE(MathfHelper::ApproximatelyScale(-2.5f, -1.5f, 0));  // both go to -2
}

TEST(MathfHelper, BetweenExcludesTheUpperBoundOnlyForIntegers) {
    // The same numbers give opposite answers by argument type, so changing a caller from int to
    // float also changes whether the upper bound counts.
    EXPECT_FALSE(MathfHelper::Between(5, 0, 5));
    EXPECT_TRUE(MathfHelper::Between(5.0f, 0.0f, 5.0f));
    EXPECT_TRUE(MathfHelper::Between(0, 0, 5));
    EXPECT_FALSE(MathfHelper::Between(-0.1f, 0.0f, 5.0f));
}

TEST(MathfHelper, ModuloAtTheEdgesOfInt) {
    struct Case {
        int k, n, result;
    };
    // The C++ remainder takes the sign of k, so a negative one is shifted by n: -1 % 5 is -1, plus
    // 5 gives 4, and INT_MIN % 5 is -3, which gives 2. With n = -5 the shift goes down instead: -7
    // % -5 is -2, and -2 - 5 is -7. The rows with n = 0 return k, and INT_MIN with -1 must give 0
    // although the plain operator is undefined there.
    const Case cases[] = {
        {-1, 5, 4},  {7, 5, 2},  {5, 5, 0},          {7, 0, 7},       {INT_MIN, 0, INT_MIN},
        {INT_MIN, -1, 0},        {5, -1, 0},          {INT_MIN, 5, 2}, {INT_MAX, 5, 2},
        {-7, -5, -7},            // a negative remainder gets n added, whatever the sign of n
        {-1, INT_MIN, INT_MAX},  // and that addition wraps
    };
    for (const Case& c : cases) EXPECT_EQ(MathfHelper::Modulo(c.k, c.n), c.result) << c.k << " mod " << c.n;
}

TEST(MathfHelper, PowersWrapAt32Bits) {
    struct Case {
        int base, exponent, result;
    };
    // The result is the low 32 bits read as signed: 7^13 is 96889010407, which leaves 2399729895
    // modulo 2^32 and reads as -1895237401. A negative exponent gives 1 like an exponent of 0, not
    // a fraction.
    const Case cases[] = {{2, 10, 1024}, {3, 0, 1}, {5, -2, 1}, {2, 31, INT_MIN}, {2, 32, 0},
                          {7, 13, -1895237401}, {3, 40, 689956897}, {-1, INT_MAX, -1}, {0, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(MathfHelper::Pow(c.base, c.exponent), c.result) << c.base << "^" << c.exponent;
    struct Shift {
        int exponent, result;
    };
    // The exponent behaves as a shift count cut to its low five bits: 32 acts as 0, 33 as 1 and -1
    // as 31. So Pow2N(32) is 1 where Pow(2, 32) is 0, and the two cannot replace each other.
    for (const Shift s : {Shift{0, 1}, Shift{4, 16}, Shift{31, INT_MIN}, Shift{32, 1}, Shift{33, 2}, Shift{-1, INT_MIN}})
        EXPECT_EQ(MathfHelper::Pow2N(s.exponent), s.result) << s.exponent;
}

TEST(MathfHelper, IntegerLerpRoundsHalfToEvenWhileTheSixtyFourBitOneTruncates) {
    struct Case {
        int from, to;
        float t;
        int asInt;
        int64_t asLong;
    };
    const Case cases[] = {
        {0, 5, 0.5f, 2, 2},     // 2.5: even for int, truncated for 64-bit
        {0, 5, 0.58f, 3, 2},    // 2.9
        {0, 5, 0.7f, 4, 3},     // 3.5 goes to 4
        {0, -5, 0.5f, -2, -2},  // -2.5
        {0, -5, 0.58f, -3, -2},
        {10, 20, 1.5f, 25, 25},  // not clamped
        {10, 20, -1.0f, 0, 0},
    };
    // Each row goes through both overloads with the same numbers, so the widening to int64_t alone
    // picks the other rounding: 2.9 gives 3 as int and 2 as 64-bit.
    for (const Case& c : cases) {
        EXPECT_EQ(MathfHelper::LerpUnClamped(c.from, c.to, c.t), c.asInt) << c.from << ".." << c.to << " at " << c.t;
        EXPECT_EQ(MathfHelper::LerpUnClamped(int64_t{c.from}, int64_t{c.to}, c.t), c.asLong) << c.t;
    }
    // Overload choice is fixed at compile time, since a call that slid to another overload could
    // still compare equal after conversion.
    static_assert(std::is_same_v<decltype(MathfHelper::Lerp(0, 5, 0.5f)), int>);
    static_assert(std::is_same_v<decltype(MathfHelper::Lerp(int64_t{0}, int64_t{5}, 0.5f)), int64_t>);
    EXPECT_EQ(MathfHelper::Lerp(10, 20, 1.5f), 20);
    EXPECT_EQ(MathfHelper::Lerp(int64_t{10}, int64_t{20}, -1.0f), 10);
    // INT_MAX - INT_MIN wraps to -1, and INT_MIN plus -1 wraps again to INT_MAX, so the two wraps
    // cancel.
    EXPECT_EQ(MathfHelper::Lerp(INT_MIN, INT_MAX, 1.0f), INT_MAX);  // the span wraps, the result is the end
    EXPECT_EQ(MathfHelper::LerpWithoutClamp(0, 10, 1.5f), 15.0f);
}

TEST(MathfHelper, TheTableLerpInterpolatesBetweenNeighbours) {
    const std::vector<float> table{0, 10, 20};
    struct Case {
        float t, value;
    };
    // The position is t times the last index: 0.75 * 2 is 1.5, halfway between 10 and 20, hence
    // 15. Values of t outside 0 to 1 are held at the end entries.
    for (const Case c : {Case{0.75f, 15}, Case{0, 0}, Case{1, 20}, Case{0.5f, 10}, Case{-3, 0}, Case{7, 20}})
        EXPECT_EQ(MathfHelper::Lerp(table, c.t), c.value) << c.t;
    EXPECT_EQ(MathfHelper::Lerp(std::vector<float>{5, 7}, 0.5f), 6.0f);
    // Interpolating takes two neighbours, so a table of one entry is refused just like an empty
    // one.
    EXPECT_THROW(MathfHelper::Lerp(std::vector<float>{5}, 0.5f), std::out_of_range);
    EXPECT_THROW(MathfHelper::Lerp(std::vector<float>{}, 0.5f), std::out_of_range);
}

TEST(MathfHelper, EasingCurves) {
    // The result itself is not capped: with t inside the range it can still pass the end, here
    // 1.125. Only a t beyond the range is pulled back, as the next cases show.
    EXPECT_EQ(MathfHelper::Herp(0.75f, 1), 1.125f);
    EXPECT_EQ(MathfHelper::Herp(0, 10, 0.5f, 0), 7.5f);
    EXPECT_EQ(MathfHelper::Herp(2, 5), 1.0f);  // clamped to the end
    EXPECT_EQ(MathfHelper::Herp(-1, 5), 0.0f);
    EXPECT_EQ(MathfHelper::Berp(0, 1, 0), 0.0f);
    EXPECT_EQ(MathfHelper::Berp(0, 1, 1), 1.0f);
    EXPECT_NEAR(MathfHelper::Berp(0, 1, 0.5f), 1.01817f, 1e-4f);  // overshoots
    // The same curve over a span of 10 starting at 10: 10 + 10 * 1.01817 is 20.1817. The tolerance
    // grows with the span.
    EXPECT_NEAR(MathfHelper::Berp(10, 20, 0.5f), 20.1817f, 1e-3f);
}

TEST(MathfHelper, RestClampAddReportsTheSpill) {
    struct Case {
        float value, add;
        float after, rest;
        bool spilled;
    };
    // The spill is a positive amount at either bound: 5 + 7 is 12, so 10 stays and 2 is left over,
    // while 5 - 8 is -3, so 0 stays and 3 is left over. Landing exactly on a bound, as 0 + 10
    // does, is no spill.
    const Case cases[] = {{5, 3, 8, -1, false}, {5, 7, 10, 2, true}, {5, -8, 0, 3, true}, {0, 10, 10, -1, false}};
    for (const Case& c : cases) {
        float value = c.value, rest = -1;
        EXPECT_EQ(MathfHelper::RestClampAdd(0, 10, value, rest, c.add), c.spilled) << c.value << "+" << c.add;
        EXPECT_EQ(value, c.after);
        EXPECT_EQ(rest, c.rest);  // left as it was when nothing spilled
    }
}

TEST(MathfHelper, ClampsPercentagesAndTheLongMaximum) {
    EXPECT_EQ(MathfHelper::MinMax(5, 0, 3), 3);
    EXPECT_EQ(MathfHelper::MinMax(2, 0, 3), 2);
    EXPECT_EQ(MathfHelper::MinMax(-1, 0, 3), 0);
    EXPECT_EQ(MathfHelper::MinMax(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(MathfHelper::MinMax(-1.0f, 0.0f, 3.0f), 0.0f);
    // A percentage is a fraction of the range and is not clamped, so 15 in 0 to 10 gives 1.5.
    EXPECT_EQ(MathfHelper::Percentage(15.0f, 0.0f, 10.0f), 1.5f);
    EXPECT_EQ(MathfHelper::Percentage(int64_t{5'000'000'000}, int64_t{0}, int64_t{10'000'000'000}), 0.5f);
    // An empty list gives 0, but 0 is not a floor: a list of negatives still gives its own
    // largest, -3.
    EXPECT_EQ(MathfHelper::Max(std::vector<int64_t>{}), 0);
    EXPECT_EQ(MathfHelper::Max(std::vector<int64_t>{-5, -3, -9}), -3);
}

// ---------------------------------------------------------------- progressions

TEST(MathfArithmeticProgression, SumAndRate) {
    using zorv::MathfArithmeticProgression;
    // Count times the mean of the ends: 4 * (1 + 4) / 2.
    EXPECT_EQ(MathfArithmeticProgression::Sum(1, 4, 4), 10.0f);
    EXPECT_FLOAT_EQ(MathfArithmeticProgression::CalculateRate(4, 1, 10), 1.0f);  // 1, 2, 3, 4
    // A single term has no step, so the rate divides by n - 1 = 0.
    EXPECT_FALSE(std::isfinite(MathfArithmeticProgression::CalculateRate(1, 1, 10)));
}

TEST(MathfArithmeticProgression, ApproximateNFromSumEndsEvenWhenTheSumIsOutOfReach) {
    using zorv::MathfArithmeticProgression;
    struct Case {
        float a1, an, sum;
        int startN, n;
    };
    // The answer is one less than the first count, from startN upwards, whose sum reaches the
    // target. With terms of 1 and a target of 4, four terms reach it exactly, so the answer is 3.
    // Where no count can reach it, the answer is startN - 1, the same as when the start already
    // does.
    const Case cases[] = {
        {1, 1, 3.5f, 0, 3},     // 4 terms reach 4 >= 3.5
        {1, 1, 4, 0, 3},
        {1, 1, 3.5f, 10, 9},    // the start already reaches it
        {1, 1, 0, 5, 4},        // nothing to reach
        {1, -1, 5, 2, 1},       // a mean of 0 never reaches a positive sum
        {-1, -3, 5, 2, 1},
        {1, 1, std::numeric_limits<float>::quiet_NaN(), 2, 1},
        {1, 1, 1, INT_MIN, 0},  // counting up from the lowest start
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathfArithmeticProgression::ApproximateNFromSum(c.a1, c.an, c.sum, c.startN), c.n)
            << c.a1 << "," << c.an << " sum " << c.sum << " from " << c.startN;

    // A count near a billion comes out at once and is the last one still short of the sum.
    const float m = 1e-6f;
    const int n = MathfArithmeticProgression::ApproximateNFromSum(m, m, 1000, 0);
    // Near a billion, neighbouring floats are 64 apart, so the count is checked by what its sum
    // does rather than against one expected number.
    EXPECT_LT(m * static_cast<float>(n), 1000.0f);
    EXPECT_GE(m * static_cast<float>(n + 1), 1000.0f);
    EXPECT_GT(n, 900'000'000);
    // This needs about 1e18 terms, more than an int can hold.
    EXPECT_THROW(MathfArithmeticProgression::ApproximateNFromSum(1e-12f, 1e-12f, 1e6f, 0), std::overflow_error);
}

// ---------------------------------------------------------------- looping index

TEST(LoopingIndex, StepsAroundTheRing) {
    zorv::LoopingIndex i(5);
    EXPECT_EQ(i.ToString(), "[0, (5)]");
    i.Set(3);
    // From 3 in a ring of 5: 3 + 4 is 7, less 5 is 2; backwards, 3 - 4 is -1, plus 5 is 4. A
    // negative step through an operator turns the direction round.
    EXPECT_EQ(i.NextIndex(4), 2);
    EXPECT_EQ(i.PreviousIndex(4), 4);
    EXPECT_EQ(i + (-4), 4);
    EXPECT_EQ(i - (-4), 2);
    EXPECT_EQ(i + 1, 4);
    EXPECT_EQ(i - 3, 0);
    EXPECT_EQ(i + 0, 3);
    EXPECT_EQ(i.NextIndex(12), 10);  // one wrap per step: a long step leaves the ring

    zorv::LoopingIndex j(5);
    j.Previous();
    EXPECT_EQ(static_cast<int>(j), 4);
    EXPECT_EQ(j.currentUnclampedIndex(), -1);
    j.Next(3);
    // The unclamped index keeps running, -1 + 3 = 2, rather than starting again from the wrapped
    // 4.
    EXPECT_EQ(static_cast<int>(j), 2);
    EXPECT_EQ(j.currentUnclampedIndex(), 2);

    zorv::LoopingIndex k(5);
    k.Set(7);
    EXPECT_EQ(static_cast<int>(k), 2);
    EXPECT_EQ(k.currentUnclampedIndex(), 7);
    const zorv::LoopingIndex after = k.next();
    EXPECT_EQ(static_cast<int>(after), 3);
    // The new index starts from the wrapped 2, not from 7, so its unclamped value is 3 and not 8.
    EXPECT_EQ(after.currentUnclampedIndex(), 3);
    EXPECT_EQ(after.Capacity, 5);
    k.Set(0);
    EXPECT_EQ(static_cast<int>(k.previous()), 4);
    // Asking again gives 4 again, so previous() leaves k where it was, unlike Previous().
    EXPECT_EQ(k.previous().ToString(), "[4, (5)]");
    EXPECT_EQ(k + INT_MIN, k.PreviousIndex(INT_MIN));  // no overflow negating the step
}

}  // namespace
