/*
 * Checks the seeded random facade against known PCG32 outputs, then the ranges, the uniformity and
 * the number of draws each kind of request uses. Nearly all tests seed the facade with InitState,
 * draw, and often seed again to replay the sequence. The last three install a ScriptedRandom,
 * which takes the place of the built-in generator until the source is cleared. Because the
 * facade's state is global, the fixture resets it around each test.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using namespace engine;

namespace {

// The facade is process-wide: every test starts and ends on the built-in generator at seed 0.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Reset(); }
    // Sources passed to SetSource are locals of the test body and are gone by the time this runs,
    // so Reset must drop the pointer without calling through it.
    void TearDown() override { Random::Reset(); }
};

// Mixes the three kinds of request, so that comparing two results also catches a kind that uses a
// different number of draws. The ints lie in -50..49 and convert to float exactly.
std::vector<float> mixedDraws(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(Random::Range(-50, 50)));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::value());
    }
    return out;
}

}  // namespace

TEST_F(RandomTest, GeneratorMatchesReferencePcg32) {
    // Reference outputs of PCG32 (XSH-RR) seeded the same way, computed independently.
    RandomGenerator g0(0);
    EXPECT_EQ(g0.NextUInt(), 3894649422u);
    EXPECT_EQ(g0.NextUInt(), 2055130073u);
    EXPECT_EQ(g0.NextUInt(), 2315086854u);
    RandomGenerator g42(42);
    EXPECT_EQ(g42.NextUInt(), 3270867926u);
    EXPECT_EQ(g42.NextUInt(), 1795671209u);
    EXPECT_EQ(g42.NextUInt(), 1924641435u);
    EXPECT_EQ(g42.NextUInt(), 1143034755u);
}

// Both mappings scale the raw 32-bit output. With seed 42 the first output 3270867926 divided by
// 2^32 is about 0.76156, which gives value() directly and 7 for Range(0, 10). Taking a remainder
// by 10 would give 6 instead.
TEST_F(RandomTest, DrawsAreMappedFromTheSameSequence) {
    Random::InitState(42);
    EXPECT_EQ(Random::value(), 0.7615582942962646f);
    EXPECT_EQ(Random::value(), 0.41808727383613586f);
    Random::InitState(42);
    const int expected[] = {7, 4, 4, 2, 9};
    for (const int e : expected) EXPECT_EQ(Random::Range(0, 10), e);
}

TEST_F(RandomTest, SameSeedSameSequence) {
    Random::InitState(1234);
    const std::vector<float> a = mixedDraws(50);
    Random::InitState(1234);
    const std::vector<float> b = mixedDraws(50);
    EXPECT_EQ(a, b);
    // A neighbouring seed has to lead to a different sequence, which also rules out a seed that is
    // ignored.
    Random::InitState(1235);
    EXPECT_NE(mixedDraws(50), a);
}

TEST_F(RandomTest, ResetIsSeedZero) {
    Random::InitState(99);
    // Moves the generator away from its starting state, so that a Reset without effect would show.
    mixedDraws(3);
    Random::Reset();
    const std::vector<float> a = mixedDraws(10);
    Random::InitState(0);
    EXPECT_EQ(mixedDraws(10), a);
}

TEST_F(RandomTest, IntRangeExcludesHi) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Comparing the whole set proves that 0, 1 and 2 all came up, not merely that nothing else
    // did.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(5, 6), 5);
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
    }
    // The widest span neither overflows nor leaves the range.
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

// Each bucket expects 10,000 hits and may be off by 1,000. The standard deviation is about 95, so
// only a real bias fails, and the fixed seed makes the result repeatable.
TEST_F(RandomTest, IntRangeIsRoughlyUniform) {
    Random::InitState(2024);
    int counts[10] = {};
    const int n = 100000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 10)];
    for (const int c : counts) EXPECT_NEAR(c, n / 10, n / 100) << c;
}

// An empty range must use up a draw like any other, or the results after it would shift depending
// on the bounds. The test replays seed 3, discards one value and expects the following one to
// match.
TEST_F(RandomTest, EmptyOrReversedBoundsGiveLoAndStillConsumeOneDraw) {
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {{5, 5}, {9, 2}, {INT_MAX, INT_MIN}};
    for (const Case& c : cases) {
        Random::InitState(3);
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo);
        const float next = Random::value();
        Random::InitState(3);
        Random::value();
        EXPECT_EQ(Random::value(), next) << c.lo << ", " << c.hi;  // exactly one draw was used
    }
    Random::InitState(3);
    EXPECT_EQ(Random::Range(0.1f, 0.1f), 0.1f);
    EXPECT_EQ(Random::Range(2.0f, -2.0f), 2.0f);
    const float next = Random::value();
    // Two float ranges were requested above, so two values are skipped before comparing.
    Random::InitState(3);
    Random::value();
    Random::value();
    EXPECT_EQ(Random::value(), next);
}

TEST_F(RandomTest, FloatDrawsStayInsideInclusiveBounds) {
    Random::InitState(11);
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(-2.5f, 7.5f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.5f);
        // The span of 6.8e38 is about twice the largest float, so a plain hi - lo in float would
        // be infinite and spoil the result.
        const float huge = Random::Range(-3.4e38f, 3.4e38f);  // span overflows float
        ASSERT_TRUE(std::isfinite(huge));
    }
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST_F(RandomTest, GeometricDraws) {
    Random::InitState(5);
    Vector3 mean;
    for (int i = 0; i < 5000; ++i) {
        const Vector3 in = Random::insideUnitSphere();
        ASSERT_LE(in.magnitude(), 1.0f + 1e-6f);
        const Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        // Summing the surface points shows any lean: evenly spread directions cancel out, while
        // points crowded at a pole would leave a mean clearly longer than 0.05.
        mean += on;
        const Vector2 c = Random::insideUnitCircle();
        ASSERT_LE(c.magnitude(), 1.0f + 1e-6f);
        const Quaternion q = Random::rotation();
        // The dot product of a quaternion with itself is its squared length, which is 1 for a
        // valid rotation.
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    mean /= 5000.0f;
    EXPECT_LT(mean.magnitude(), 0.05f);
}

// Ints and floats wait in separate queues, and the float queue serves both the float Range and
// value(). An empty queue falls back to the lower bound.
TEST_F(RandomTest, ScriptedRandomReturnsQueuedValuesAndRecordsBounds) {
    ScriptedRandom s;
    s.QueueInt(4);
    s.QueueFloat(0.25f);
    s.QueueFloat(0.75f);
    Random::SetSource(&s);
    EXPECT_EQ(Random::Range(0, 10), 4);
    EXPECT_EQ(Random::Range(1.0f, 2.0f), 0.25f);  // returned as queued, even outside the bounds
    EXPECT_EQ(Random::value(), 0.75f);
    // Queues empty: lo, lo, 0.
    EXPECT_EQ(Random::Range(3, 8), 3);
    EXPECT_EQ(Random::Range(-1.5f, 2.0f), -1.5f);
    EXPECT_EQ(Random::value(), 0.0f);
    // Bounds are recorded as requested, reversed ones included.
    EXPECT_EQ(Random::Range(9, 2), 9);

    using K = ScriptedRandom::Call;
    const std::vector<ScriptedRandom::Call>& calls = s.calls();
    ASSERT_EQ(calls.size(), 7u);
    // value() is recorded with the bounds 0 and 1, and requests answered from an empty queue are
    // recorded like the others.
    const ScriptedRandom::Call expected[] = {{K::Int, 0, 10},   {K::Float, 1, 2},   {K::Value, 0, 1}, {K::Int, 3, 8},
                                             {K::Float, -1.5, 2}, {K::Value, 0, 1}, {K::Int, 9, 2}};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, expected[i].kind) << i;
        EXPECT_EQ(calls[i].lo, expected[i].lo) << i;
        EXPECT_EQ(calls[i].hi, expected[i].hi) << i;
    }
}

// The totals add up over the calls: 3 draws for the sphere, 2 for the circle, 2 for the surface
// point and 3 for the rotation make 10. A change in any of these shifts every later result of a
// seeded sequence.
TEST_F(RandomTest, GeometricDrawsGoThroughTheInstalledSource) {
    ScriptedRandom s;
    Random::SetSource(&s);
    Random::insideUnitSphere();
    EXPECT_EQ(s.calls().size(), 3u);
    Random::insideUnitCircle();
    EXPECT_EQ(s.calls().size(), 5u);
    Random::onUnitSphere();
    EXPECT_EQ(s.calls().size(), 7u);
    Random::rotation();
    EXPECT_EQ(s.calls().size(), 10u);
    for (const auto& c : s.calls()) EXPECT_EQ(c.kind, ScriptedRandom::Call::Value);
    // value() 0 for every draw: the bottom of the sphere, radius 0.
    EXPECT_EQ(Random::insideUnitSphere(), Vector3::zero());
}

TEST_F(RandomTest, ClearingTheSourceResumesTheBuiltInSequence) {
    Random::InitState(77);
    const float first = Random::value();
    ScriptedRandom s;
    Random::SetSource(&s);
    Random::value();
    Random::Range(0, 5);
    Random::InitState(77);  // reseeds the built-in one even while the double is installed
    // Only the two draws are recorded; seeding does not reach the double.
    EXPECT_EQ(s.calls().size(), 2u);
    Random::SetSource(nullptr);
    // Had the double's draws also advanced the built-in generator, or the reseed been lost, this
    // would not be the first value of seed 77.
    EXPECT_EQ(Random::value(), first);
    const float second = Random::value();

    Random::InitState(77);
    Random::value();
    EXPECT_EQ(Random::value(), second);
}
