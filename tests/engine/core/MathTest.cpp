/*
 * Checks the engine's math types against values worked out by hand, against each other and against
 * GLM. The helpers at the top return assertion results, so a failed comparison prints both sides.
 * They also ignore differences without meaning, such as the overall sign of a quaternion or a full
 * turn in an angle. Results that should be exact are compared with EXPECT_EQ, while a tolerance is
 * given where float rounding can show. Degenerate input is expected to give a neutral value
 * instead of NaN, and where a log line is part of that reaction, a LogCapture is opened before the
 * call.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Both sin and cos of 45 degrees. It shows up as the half-angle terms of a 90 degree rotation and
// as the components of a unit diagonal.
constexpr float kHalfSqrt2 = 0.70710678f;

// std::to_string prints six decimals, so vectors that differ by less than that look identical in a
// failure message.
std::string str(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
std::string str(const Quaternion& q) {
    return "(" + std::to_string(q.x) + ", " + std::to_string(q.y) + ", " + std::to_string(q.z) + ", " +
           std::to_string(q.w) + ")";
}

::testing::AssertionResult near3(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    // Tests each axis on its own rather than the distance between the points. A NaN component
    // makes its comparison false, so it is reported as a failure.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << str(a) << " vs " << str(b);
}

// Component-wise, allowing the sign flip (q and -q are the same rotation).
::testing::AssertionResult sameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-5f) {
    // s is 1 or -1 and applies to all four components at once. A quaternion with only some of its
    // signs flipped is a different rotation and does not match.
    auto close = [&](float s) {
        return std::fabs(a.x - s * b.x) <= tol && std::fabs(a.y - s * b.y) <= tol &&
               std::fabs(a.z - s * b.z) <= tol && std::fabs(a.w - s * b.w) <= tol;
    };
    if (close(1.0f) || close(-1.0f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << str(a) << " vs " << str(b);
}

// Degrees equal modulo 360.
::testing::AssertionResult sameAngle(float a, float b, float tol) {
    // Goes through the shortest turn, so 359.9995 and 0 are only 0.0005 apart although their plain
    // difference is almost 360.
    if (std::fabs(math::DeltaAngle(a, b)) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

::testing::AssertionResult inDegreeRange(const Vector3& e) {
    // The range test below is written as a negated "inside", so NaN, which fails every comparison,
    // is reported as out of range too.
    for (int i = 0; i < 3; ++i)
        if (!(e[i] >= 0.0f && e[i] < 360.0f)) return ::testing::AssertionFailure() << "component " << i << " of " << str(e);
    return ::testing::AssertionSuccess();
}

}  // namespace

// ===============================================================================================================
// Scalars

TEST(MathScalarTest, RoundHalvesToEvenAndSaturates) {
    struct Case {
        float in;
        int expected;
    };
    // Ties go to the even neighbour: 12.5 gives 12 and 13.5 gives 14, while values a hair off 2.5
    // go to the nearer side. 2147483520 is the largest float below 2^31 and still converts
    // exactly. Beyond the int range a plain C++ cast is undefined, so the results clamp to the
    // limits, and NaN becomes 0.
    const Case cases[] = {
        {12.5f, 12},           {13.5f, 14},         {-2.5f, -2},          {-3.5f, -4},
        {0.5f, 0},             {1.5f, 2},           {2.4999998f, 2},      {2.5000002f, 3},
        {-0.4f, 0},            {7.0f, 7},           {16777215.0f, 16777215},
        {2147483520.0f, 2147483520},                {2147483648.0f, INT_MAX},
        {-2147483648.0f, INT_MIN},                  {3e9f, INT_MAX},      {-3e9f, INT_MIN},
        {kInf, INT_MAX},       {-kInf, INT_MIN},    {kNaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(math::RoundToInt(c.in), c.expected);
    }
    EXPECT_EQ(math::Round(12.5f), 12.0f);
    EXPECT_EQ(math::Round(13.5f), 14.0f);
    EXPECT_EQ(math::Round(-2.5f), -2.0f);
}

TEST(MathScalarTest, FloatToIntConversionsSaturate) {
    struct Case {
        float in;
        int trunc, floor, ceil;
    };
    // -1.5 tells the three apart: truncation goes toward zero to -1, floor goes down to -2, ceil
    // goes up to -1. The last row is exactly INT_MIN, which is in range and has to come through
    // unchanged. Past the range all three clamp alike.
    const Case cases[] = {
        {1.5f, 1, 1, 2},
        {-1.5f, -1, -2, -1},
        {-0.0f, 0, 0, 0},
        {3.0f, 3, 3, 3},
        {1e10f, INT_MAX, INT_MAX, INT_MAX},
        {-1e10f, INT_MIN, INT_MIN, INT_MIN},
        {kNaN, 0, 0, 0},
        {kInf, INT_MAX, INT_MAX, INT_MAX},
        {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(math::TruncToInt(c.in), c.trunc);
        EXPECT_EQ(math::FloorToInt(c.in), c.floor);
        EXPECT_EQ(math::CeilToInt(c.in), c.ceil);
    }
}

TEST(MathScalarTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(math::Sign(0.0f), 1.0f);
    EXPECT_EQ(math::Sign(-0.0f), 1.0f);
    EXPECT_EQ(math::Sign(3.0f), 1.0f);
    // Even a value very close to zero keeps its sign, because no tolerance is applied here.
    EXPECT_EQ(math::Sign(-1e-30f), -1.0f);
    // The positive counterpart of INT_MIN does not fit in an int and negating it would overflow,
    // so the result saturates one lower.
    EXPECT_EQ(math::Abs(INT_MIN), INT_MAX);
    EXPECT_EQ(math::Abs(-4), 4);
}

TEST(MathScalarTest, EpsilonIsTheSmallestSubnormal) {
    EXPECT_GT(math::Epsilon, 0.0f);
    // Half of it lies midway between 0 and Epsilon, and the tie rounds to 0, so no smaller
    // positive float exists.
    EXPECT_EQ(math::Epsilon / 2.0f, 0.0f);
    EXPECT_EQ(math::Epsilon, std::nextafter(0.0f, 1.0f));
    EXPECT_NEAR(static_cast<double>(math::Epsilon), 1.4e-45, 0.01e-45);
}

TEST(MathScalarTest, Approximately) {
    struct Case {
        float a, b;
        bool expected;
    };
    // At a size of 1e6 a gap of 0.5 passes and a gap of 2 fails, so the limit there lies between
    // 5e-7 and 2e-6 of the value. The row with two negative numbers checks that the tolerance uses
    // magnitudes and does not go negative.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0000001f, true},   // one ulp
        {1.0f, 1.00001f, false},
        {0.0f, math::Epsilon, true},
        {0.0f, 1e-40f, false},      // the floor is 8 subnormal steps, not 1e-6
        {1e6f, 1e6f + 0.5f, true},  // relative tolerance grows with magnitude
        {1e6f, 1e6f + 2.0f, false},
        {-1.0f, 1.0f, false},
        {-5.0f, -5.000001f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " ~ " + std::to_string(c.b));
        EXPECT_EQ(math::Approximately(c.a, c.b), c.expected);
        // Swapping the arguments must not change the answer, so the tolerance can't be taken from
        // the first one alone.
        EXPECT_EQ(math::Approximately(c.b, c.a), c.expected);
    }
}

TEST(MathScalarTest, ClampLerpAndInverseLerp) {
    EXPECT_EQ(math::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(math::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(math::Clamp(7, 1, 4), 4);
    EXPECT_EQ(math::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(math::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(math::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(math::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(math::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // The unclamped form runs on past the end: 2 + (4 - 2) * 2 = 6, where the clamped one above
    // stops at 4.
    EXPECT_EQ(math::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(math::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(math::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(math::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_EQ(math::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);  // no division by zero
}

TEST(MathScalarTest, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // maxDelta is a plain distance, and the direction comes from the target: 10 toward 0 by 4
    // gives 6. Once the remaining gap is no larger than the step, the target itself is returned,
    // so repeated calls end exactly on it.
    const Case cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, 10.0f, 30.0f, 10.0f}, {10.0f, 0.0f, 4.0f, 6.0f},
        {5.0f, 5.0f, 1.0f, 5.0f},  {0.0f, 1.0f, 1.0f, 1.0f},    {0.0f, -2.0f, 0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
        EXPECT_EQ(math::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(MathScalarTest, DeltaAngleIsShortestAndInHalfOpenRange) {
    struct Case {
        float current, target, expected;
    };
    // The range is -180 exclusive to 180 inclusive, so a half turn is reported as +180 from either
    // side. From 10 to 350 the raw difference is 340, and taking off a full turn gives -20.
    const Case cases[] = {
        {0.0f, 90.0f, 90.0f},    {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
        {180.0f, 0.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {720.0f, 0.0f, 0.0f},
        {-90.0f, 90.0f, 180.0f}, {0.0f, 179.0f, 179.0f},  {0.0f, 181.0f, -179.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
        EXPECT_FLOAT_EQ(math::DeltaAngle(c.current, c.target), c.expected);
    }
    // Sweep, including values a rounding hair either side of multiples of 360.
    for (float t = -1000.0f; t <= 1000.0f; t += 7.25f) {
        // The neighbouring floats on both sides are tried as well, since rounding right at a wrap
        // point could push a result just outside the range.
        for (const float target : {t, std::nextafter(t, -kInf), std::nextafter(t, kInf)}) {
            const float d = math::DeltaAngle(13.0f, target);
            EXPECT_GT(d, -180.0f) << target;
            EXPECT_LE(d, 180.0f) << target;
        }
    }
    EXPECT_NEAR(math::DeltaAngle(0.0f, -1e-7f), 0.0f, 1e-6f);  // wraps to 360 in float, then folds to 0
}

TEST(MathScalarTest, RepeatPingPongAndAngles) {
    EXPECT_FLOAT_EQ(math::Repeat(7.0f, 3.0f), 1.0f);
    // Unlike std::fmod, which would give -1, the result is moved into the range from 0 up to the
    // length.
    EXPECT_FLOAT_EQ(math::Repeat(-1.0f, 3.0f), 2.0f);
    // A length of zero gives 0 rather than the NaN a remainder by zero would produce.
    EXPECT_EQ(math::Repeat(5.0f, 0.0f), 0.0f);
    // The exact answer lies just under 360, but the nearest float to it is 360 itself. The upper
    // bound checked here therefore includes 360, and callers can't rely on the result being
    // strictly below the length.
    const float r = math::Repeat(-1e-7f, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LE(r, 360.0f);
    // One full cycle is twice the length. At 3 the value has passed the top at 2 and come back to
    // 1, and at 5 it is 1 into the next cycle and rising.
    EXPECT_FLOAT_EQ(math::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(math::PingPong(1.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(math::PingPong(5.0f, 2.0f), 1.0f);
    // The short way from 350 to 10 is +20, so a step of 5 gives 355. When the step covers the
    // whole gap, the target is returned as given, so the next line gets 10 and not 370.
    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    // Half of the +20 turn is added to 350, and the sum is not wrapped back to 0.
    EXPECT_FLOAT_EQ(math::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(math::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f);  // t clamped
}

TEST(MathScalarTest, SmoothStep) {
    EXPECT_FLOAT_EQ(math::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(math::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_EQ(math::SmoothStep(2.0f, 10.0f, -1.0f), 2.0f);
    EXPECT_EQ(math::SmoothStep(2.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathScalarTest, SmoothDampMatchesReferenceSteps) {
    // Values from an independent float32 evaluation of the same spring.
    const float dt = 1.0f / 60.0f;
    // SmoothDamp reads and updates v, so each motion needs its own velocity variable that lives
    // from call to call. Sharing or resetting it in the middle of a motion changes the path.
    float v = 0.0f, x = 0.0f;
    const float expectedX[] = {0.05592060089111328f, 0.21041297912597656f, 0.4421539306640625f};
    const float expectedV[] = {6.629386901855469f, 11.866168022155762f, 15.929746627807617f};
    for (int i = 0; i < 3; ++i) {
        x = math::SmoothDamp(x, 10.0f, v, 0.3f, math::Infinity, dt);
        EXPECT_FLOAT_EQ(x, expectedX[i]) << i;
        EXPECT_FLOAT_EQ(v, expectedV[i]) << i;
    }
    // A new motion starts from rest. The speed limit of 2 over a smoothing time of 0.3 lets the
    // spring see a gap of only 0.6 instead of 10, so position and velocity are 0.06 of the first
    // step above: 0.0559 * 0.06 = 0.00336.
    v = 0.0f;
    EXPECT_FLOAT_EQ(math::SmoothDamp(0.0f, 10.0f, v, 0.3f, 2.0f, dt), 0.0033552050590515137f);
    EXPECT_FLOAT_EQ(v, 0.397763192653656f);
}

TEST(MathScalarTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, dt;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.3f, 1.0f / 60.0f},
        {10.0f, -4.0f, 0.1f, 1.0f / 30.0f},
        {0.0f, 1.0f, 0.05f, 0.5f},    // huge step relative to the smoothing time
        {0.0f, 1.0f, 0.0f, 1.0f / 60.0f},  // smoothTime floors at 1e-4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        float x = c.from, v = 0.0f;
        // Multiplying by the direction lets one pair of checks serve rising and falling motion.
        // From 10 to -4 it is -1, so the first assertion fails as soon as x drops below -4.
        const float dir = math::Sign(c.to - c.from);
        float previous = x;
        // 600 steps are 10 seconds at 60 steps per second. The checks sit inside the loop because
        // a brief overshoot would be invisible in the final value.
        for (int i = 0; i < 600; ++i) {
            x = math::SmoothDamp(x, c.to, v, c.smoothTime, c.dt);
            ASSERT_LE((x - c.to) * dir, 0.0f) << "overshot at step " << i;
            ASSERT_GE((x - previous) * dir, 0.0f) << "went backwards at step " << i;
            previous = x;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
}

TEST(MathScalarTest, SmoothDampStopsOnTargetInsteadOfOvershooting) {
    float v = 100.0f;  // fast enough to fly past in one step
    EXPECT_EQ(math::SmoothDamp(0.0f, 1.0f, v, 0.3f, 0.1f), 1.0f);
    // The velocity has to be cleared along with the stop, otherwise the next call would carry the
    // value past the target.
    EXPECT_EQ(v, 0.0f);
    v = -100.0f;
    EXPECT_EQ(math::SmoothDamp(0.0f, -1.0f, v, 0.3f, 0.1f), -1.0f);
    EXPECT_EQ(v, 0.0f);
}

TEST(MathScalarTest, SmoothDampRespectsMaxSpeed) {
    float x = 0.0f, v = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) x = math::SmoothDamp(x, 100.0f, v, 0.2f, 5.0f, dt);
    // The value starts from rest and needs time to speed up, so it stays somewhat below 5. The
    // lower bound shows that the limit does not hold it back much further.
    EXPECT_GT(x, 3.0f);
    EXPECT_LT(x, 5.1f);  // about one second at 5 units per second
}

TEST(MathScalarTest, SmoothDampZeroDeltaTimeChangesNothing) {
    float v = 2.5f;
    // A paused frame must leave both halves of the state alone: the returned position and the
    // velocity passed by reference.
    EXPECT_EQ(math::SmoothDamp(3.0f, 10.0f, v, 0.3f, math::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(v, 2.5f);
    // In this shorter form the speed limit is left out, so the fifth argument is the time step.
    // With all six arguments, the fifth is the limit.
    EXPECT_EQ(math::SmoothDamp(3.0f, 10.0f, v, 0.3f, 0.0f), 3.0f);
    EXPECT_EQ(v, 2.5f);
    EXPECT_EQ(math::SmoothDampAngle(3.0f, 10.0f, v, 0.3f, 0.0f), 3.0f);
    EXPECT_EQ(v, 2.5f);
    EXPECT_EQ(math::SmoothDamp(3.0f, 10.0f, v, 0.3f, -1.0f / 60.0f), 3.0f);  // negative dt: also a no-op
    EXPECT_EQ(v, 2.5f);

    // The vector forms follow the same rule, and no component of the position or the velocity may
    // change.
    Vector3 v3{1, 2, 3};
    EXPECT_EQ(Vector3::SmoothDamp({1, 1, 1}, {5, 5, 5}, v3, 0.3f, math::Infinity, 0.0f), Vector3(1, 1, 1));
    EXPECT_EQ(v3, Vector3(1, 2, 3));
    Vector2 v2{4, 5};
    EXPECT_EQ(Vector2::SmoothDamp({1, 1}, {5, 5}, v2, 0.3f, 0.0f), Vector2(1, 1));
    EXPECT_EQ(v2, Vector2(4, 5));
}

TEST(MathScalarTest, SmoothDampAngleTakesTheShortWay) {
    float x = 350.0f, v = 0.0f;
    for (int i = 0; i < 600; ++i) {
        x = math::SmoothDampAngle(x, 10.0f, v, 0.2f, 1.0f / 60.0f);
        ASSERT_GE(x, 350.0f);  // climbs through 360 instead of unwinding down to 10
        ASSERT_LE(x, 370.0f);
    }
    // x settles near 370 because the result is not wrapped, so it is compared as an angle and not
    // as a plain number.
    EXPECT_TRUE(sameAngle(x, 10.0f, 1e-2f));
}

// ===============================================================================================================
// Vectors

TEST(MathVectorTest, NormalizeAndMagnitude) {
    EXPECT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
    EXPECT_EQ(Vector3(3, 4, 0).sqrMagnitude(), 25.0f);
    EXPECT_TRUE(near3(Vector3(3, 4, 0).normalized(), {0.6f, 0.8f, 0}));
    // Dividing by so small a length would blow noise up into a full-size direction. The next line,
    // at 2e-5, is just above the limit and still gives a unit vector.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());  // below 1e-5 counts as no direction
    EXPECT_TRUE(near3(Vector3(2e-5f, 0, 0).normalized(), Vector3::right()));
    Vector3 v{0, 0, -7};
    // Normalize changes the vector in place, while normalized() returns the result.
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
    EXPECT_EQ(Vector2(0, 3).normalized(), Vector2::up());
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
    // The fourth component counts toward the length as well.
    EXPECT_EQ(Vector4(0, 0, 0, 2).normalized(), Vector4(0, 0, 0, 1));
}

TEST(MathVectorTest, OperatorsAndIndexing) {
    const Vector3 a{1, 2, 3}, b{4, 5, 6};
    EXPECT_EQ(a + b, Vector3(5, 7, 9));
    EXPECT_EQ(b - a, Vector3(3, 3, 3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vector3(2, 2.5f, 3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_NE(a, b);
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0000005f));  // exact, not approximate
    // Leaving out the third argument sets z to 0.
    EXPECT_EQ(Vector3(1, 2), Vector3(1, 2, 0));
    Vector3 c = a;
    c[2] = 9;
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c.z, 9.0f);
    EXPECT_EQ(Vector2(7, 8)[1], 8.0f);
    EXPECT_EQ(Vector4(1, 2, 3, 4)[3], 4.0f);
}

TEST(MathVectorTest, BadIndexLogsAndDoesNotCorruptTheVector) {
    LogCapture log;
    Vector3 v{1, 2, 3};
    // The index operator has to return something assignable even for a bad index. The 42 must land
    // outside x, y and z.
    v[3] = 42.0f;
    EXPECT_EQ(v, Vector3(1, 2, 3));
    // The read comes after the stray write above and still has to give 0, so that write must not
    // leak into later out-of-range reads.
    EXPECT_EQ(Vector2(1, 2)[-1], 0.0f);
    EXPECT_TRUE(log.contains("Vector3 index 3 is out of range (expected 0..2)"));
    EXPECT_TRUE(log.contains("Vector2 index -1 is out of range (expected 0..1)"));
}

TEST(MathVectorTest, CrossIsLeftHandedWithYUpZForward) {
    // The three products form a cycle: up x forward = right, forward x right = up, right x up =
    // forward. Swapping the two operands of any of them negates the result.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    // 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12.
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(MathVectorTest, AngleAndSignedAngle) {
    struct Case {
        Vector3 a, b;
        float angle;
    };
    // Lengths must not matter, so a vector and five times that vector are 0 apart. The lower rows
    // probe the numeric limits, where a division by a tiny length or an acos argument slightly
    // above 1 would give NaN.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::right(), Vector3::left(), 180.0f},
        {Vector3::right(), Vector3::right() * 5.0f, 0.0f},
        {{1, 1, 0}, Vector3::right(), 45.0f},
        {Vector3::zero(), Vector3::up(), 0.0f},  // no direction: 0, not NaN
        {{1e-20f, 0, 0}, Vector3::up(), 0.0f},  // |a||b| below 1e-15
        {{1e-9f, 0, 0}, Vector3::up(), 90.0f},  // tiny but still a direction
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.0f},  // float dot rounds to exactly 1: no NaN from acos
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.a) + " / " + str(c.b));
        EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.angle, 1e-3f);
    }
    // Yaw +90 turns forward into right, so the turn forward -> right is positive about up.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    // The sign depends on the axis: seen about down, the same turn to the left counts as positive.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::down()), 90.0f);
    EXPECT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::forward(), Vector3::up()), 0.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f);
    // In 2D no axis is passed. Counterclockwise, from right to up, is positive.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
}

TEST(MathVectorTest, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), Vector3(3, 0, 0));
    // The target is 5 away and the step is 10, so the target is returned instead of a point beyond
    // it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10.0f), Vector3(3, 4, 0));
    // The step limits the length of the move, not each axis: 2.5 is half of the distance 5, so
    // both components are halved.
    EXPECT_TRUE(near3(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), {1.5f, 2.0f, 0}));
    // With no distance left there is no direction to divide by, and the point has to stay where it
    // is.
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 1.0f), Vector3(1, 1, 1));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 2}, 5.0f), Vector2(0, 2));
    Vector3 p{0, 0, 0};
    const Vector3 target{1, 2, 2};
    // The target is 3 away, so four steps of 0.7 reach 2.8 and the fifth lands. The remaining
    // calls check that the point then stays there, exactly equal to the target.
    for (int i = 0; i < 10; ++i) {
        p = Vector3::MoveTowards(p, target, 0.7f);
        EXPECT_LE(Vector3::Distance(p, Vector3::zero()), 3.0f + 1e-6f);
    }
    EXPECT_EQ(p, target);
}

TEST(MathVectorTest, ClampProjectReflect) {
    EXPECT_TRUE(near3(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2.0f, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10.0f), Vector3(3, 4, 0));
    // The length of the second vector cancels out: dot 8 over squared length 4 is 2, times (0, 2,
    // 0) gives (0, 4, 0).
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    // A zero vector has no direction to project on, so the result is zero instead of 0 / 0.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), Vector3(3, 0, 5));
    // Only the part along the normal changes sign, and the part along the surface is kept.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up()), Vector2(1, 1));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
    EXPECT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), Vector3(5, 10, 15));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(15, 30, 45));
}

TEST(MathVectorTest, SlerpTurnsDirectionAndLerpsLength) {
    // Direction and length are blended separately: halfway it points at 45 degrees with length (2
    // + 4) / 2 = 3. A plain Lerp would give (1, 0, 2), with a length of about 2.24.
    const Vector3 half = Vector3::Slerp(Vector3::right() * 2.0f, Vector3::forward() * 4.0f, 0.5f);
    EXPECT_NEAR(half.magnitude(), 3.0f, 1e-5f);
    EXPECT_TRUE(near3(half.normalized(), {kHalfSqrt2, 0, kHalfSqrt2}));
    EXPECT_TRUE(near3(Vector3::Slerp(Vector3::right(), Vector3::up(), 2.0f), Vector3::up()));  // clamped
    // At t = 2 the quarter turn is carried on to a half turn, past up and round to left.
    EXPECT_TRUE(near3(Vector3::SlerpUnclamped(Vector3::right(), Vector3::up(), 2.0f), Vector3::left()));
    // Opposite directions: still a unit-length turn through some perpendicular.
    const Vector3 across = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    EXPECT_NEAR(across.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(across, Vector3::right()), 0.0f, 1e-5f);
    // A zero end just lerps.
    EXPECT_TRUE(near3(Vector3::Slerp(Vector3::zero(), {0, 0, 4}, 0.25f), {0, 0, 1}));
}

TEST(MathVectorTest, RotateTowardsLimitsAngleAndLength) {
    // The third argument is the largest turn in radians and the fourth the largest change in
    // length. PI / 4 is half of the 90 degrees between the two vectors.
    EXPECT_TRUE(near3(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), math::PI / 4.0f, 0.0f),
                      {kHalfSqrt2, 0, kHalfSqrt2}));
    // 10 radians is more than the turn needs, so the direction arrives at right without going past
    // it. The length may change by only 1, from 1 to 2 out of the wanted 3.
    EXPECT_TRUE(near3(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3.0f, 10.0f, 1.0f),
                      Vector3::right() * 2.0f));
    // Here both limits are generous, so the length shrinks from 2 to exactly 1 and no further.
    EXPECT_TRUE(near3(Vector3::RotateTowards(Vector3::forward() * 2.0f, Vector3::right(), 10.0f, 5.0f),
                      Vector3::right()));
    // Antiparallel still turns by exactly the step.
    const Vector3 r = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), math::PI / 2.0f, 0.0f);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::forward()), 90.0f, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 1.0f, 1e-5f);
}

TEST(MathVectorTest, VectorSmoothDampConvergesWithoutOvershoot) {
    const Vector3 target{3, -4, 12};
    Vector3 p = Vector3::zero(), v = Vector3::zero();
    const float total = Vector3::Distance(p, target);
    for (int i = 0; i < 600; ++i) {
        p = Vector3::SmoothDamp(p, target, v, 0.25f, 1.0f / 60.0f);
        // The dot product turns positive once p crosses the plane through the target at right
        // angles to the path, so this is the overshoot test in three dimensions.
        ASSERT_LE(Vector3::Dot(target - Vector3::zero(), p - target), 0.0f) << i;
        ASSERT_LE(Vector3::Distance(Vector3::zero(), p), total + 1e-4f) << i;
    }
    EXPECT_TRUE(near3(p, target, 1e-3f));

    // Max speed clamps the change by length, not per axis.
    Vector2 q = Vector2::zero(), qv = Vector2::zero();
    // Limiting each axis separately would give both the same speed and a ratio of 1. Keeping 4 / 3
    // shows that the whole vector is scaled, so the motion stays on a straight line to the target.
    for (int i = 0; i < 60; ++i) q = Vector2::SmoothDamp(q, {300, 400}, qv, 0.2f, 5.0f, 1.0f / 60.0f);
    EXPECT_LT(q.magnitude(), 5.1f);
    EXPECT_NEAR(q.y / q.x, 4.0f / 3.0f, 1e-4f);

    // A step that would fly past the target stops exactly on it with zero velocity.
    Vector3 w{100, 0, 0};
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), {1, 0, 0}, w, 0.3f, 0.1f), Vector3(1, 0, 0));
    EXPECT_EQ(w, Vector3::zero());
}

TEST(MathVectorTest, Conversions) {
    // These conversions are implicit, so passing one vector type where another is expected
    // compiles. Going up fills the new components with 0 and going down drops the extra ones
    // without notice.
    const Vector3 a = Vector2(1, 2);
    EXPECT_EQ(a, Vector3(1, 2, 0));
    const Vector2 b = Vector3(1, 2, 3);
    EXPECT_EQ(b, Vector2(1, 2));
    // w becomes 0, which a matrix treats as a direction without translation. To transform a point
    // through Vector4, w = 1 has to be given explicitly.
    const Vector4 c = Vector3(1, 2, 3);
    EXPECT_EQ(c, Vector4(1, 2, 3, 0));
    const Vector3 d = Vector4(1, 2, 3, 4);
    EXPECT_EQ(d, Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::fromGlm(Vector3(1, 2, 3).toGlm()), Vector3(1, 2, 3));
    EXPECT_EQ(Vector2::fromGlm(glm::vec2(5, 6)), Vector2(5, 6));
    EXPECT_EQ(Vector4::fromGlm(Vector4(1, 2, 3, 4).toGlm()), Vector4(1, 2, 3, 4));
}

// ===============================================================================================================
// Quaternion

TEST(MathQuaternionTest, EulerMatchesHandComputedQuaternions) {
    struct Case {
        Vector3 euler;
        Quaternion expected;
    };
    const float h = kHalfSqrt2;
    // Components are listed x, y, z, w and use half the angle. A turn of 90 degrees therefore has
    // sin 45 and cos 45, and a turn of 180 degrees has a w of 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0, 1}},
        {{0, 90, 0}, {0, h, 0, h}},
        {{90, 0, 0}, {h, 0, 0, h}},
        {{0, 0, 90}, {0, 0, h, h}},
        {{0, 180, 0}, {0, 1, 0, 0}},
        // Rx(-90) * Rz(90)
        {{-90, 0, 90}, {-0.5f, 0.5f, 0.5f, 0.5f}},
        // Ry(-90) * Rz(180)
        {{0, -90, 180}, {-h, 0, h, 0}},
        // Ry(90) * Rx(90)
        {{90, 90, 0}, {0.5f, 0.5f, -0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.euler));
        EXPECT_TRUE(sameRotation(Quaternion::Euler(c.euler), c.expected));
    }
}

TEST(MathQuaternionTest, EulerAppliesZThenXThenY) {
    const Vector3 triples[] = {{10, 20, 30}, {-45, 170, -120}, {80, 5, 60}, {30, -60, 90}};
    for (const Vector3& e : triples) {
        SCOPED_TRACE(str(e));
        // In a product the rightmost factor acts on the vector first, so z is applied before x and
        // x before y.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(sameRotation(Quaternion::Euler(e), composed));
        EXPECT_TRUE(sameRotation(Quaternion::Euler(e.x, e.y, e.z), composed));
    }
}

TEST(MathQuaternionTest, RotationDirections) {
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw +90: forward -> right
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // pitch +90 looks down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.euler) + " * " + str(c.input));
        // Multiplying a quaternion by a vector rotates the vector. These rows pin the sign of each
        // axis, which the comparisons between quaternions alone could not show.
        EXPECT_TRUE(near3(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(MathQuaternionTest, EulerAnglesOfHandComputedQuaternions) {
    struct Case {
        Quaternion q;
        Vector3 expected;
    };
    const float h = kHalfSqrt2;
    const Case cases[] = {
        {{0, 0, 0, 1}, {0, 0, 0}},
        {{0, h, 0, h}, {0, 90, 0}},
        {{0, -h, 0, h}, {0, 270, 0}},
        {{0, 0, -h, h}, {0, 0, 270}},
        {{0, 1, 0, 0}, {0, 180, 0}},
        // Gimbal lock at x = -90: only y + z is defined; it is reported in y.
        {{-0.5f, 0.5f, 0.5f, 0.5f}, {270, 90, 0}},
        // Ry(-90) * Rz(180): x comes back in [-90, 90], so not the equivalent (180, 90, 0).
        {{-h, 0, h, 0}, {0, 270, 180}},
        // Gimbal lock at x = +90: only y - z is defined.
        {{0.5f, 0.5f, -0.5f, 0.5f}, {90, 90, 0}},
        {{-0.5f, -0.5f, -0.5f, 0.5f}, {270, 270, 0}},  // Euler(-90, 0, -90)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.q));
        const Vector3 e = c.q.eulerAngles();
        // Angles are reported from 0 up to but not including 360, which is why a pitch of -90
        // appears as 270 in the table.
        EXPECT_TRUE(inDegreeRange(e));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameAngle(e[i], c.expected[i], 1e-3f)) << "axis " << i;
        // Rebuilding the rotation checks the three angles together, including the cases where only
        // their sum or difference is defined.
        EXPECT_TRUE(sameRotation(Quaternion::Euler(e), c.q, 1e-5f));
    }
}

TEST(MathQuaternionTest, EulerRoundTrips) {
    struct Case {
        Vector3 euler;
        float tolerance;
    };
    // The tolerance widens as the pitch nears 90 degrees, where the angles are harder to recover
    // from rounded components. Inputs outside one turn are compared modulo 360, so 720.5 has to
    // come back as 0.5.
    const Case cases[] = {
        {{10, 20, 30}, 1e-3f},     {{-45, 170, -120}, 1e-3f}, {{80, 359, 1}, 1e-3f},  {{0, -90, 180}, 1e-3f},
        {{-30, 0, 0}, 1e-3f},      {{0, 0, -0.5f}, 1e-3f},    {{45, 45, 45}, 1e-3f},  {{89, 10, 20}, 1e-2f},
        {{-89.9f, 45, 30}, 5e-2f}, {{5, 720.5f, -360}, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.euler));
        const Vector3 e = Quaternion::Euler(c.euler).eulerAngles();
        EXPECT_TRUE(inDegreeRange(e));
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameAngle(e[i], c.euler[i], c.tolerance)) << "axis " << i;
    }
}

TEST(MathQuaternionTest, EulerAnglesAlwaysRebuildTheSameRotation) {
    // Includes pitches outside [-90, 90] and right at / next to gimbal lock, where the angles differ
    // from the input but must still describe the same orientation.
    const float pitches[] = {-180, -135, -90.0001f, -90, -89.999f, -60, 0, 33, 89.999f, 90, 90.0001f, 120, 270};
    const float yaws[] = {-170, -90, 0, 45, 180, 300};
    const float rolls[] = {-90, 0, 15, 180};
    for (const float x : pitches)
        for (const float y : yaws)
            for (const float z : rolls) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                ASSERT_TRUE(inDegreeRange(e)) << x << ", " << y << ", " << z;
                const Quaternion back = Quaternion::Euler(e);
                // All 13 * 6 * 4 = 312 combinations are compared as rotations and not angle by
                // angle, because several sets of angles can describe the same orientation.
                ASSERT_LT(Quaternion::Angle(q, back), 2e-2f) << x << ", " << y << ", " << z << " -> " << str(e);
            }
}

TEST(MathQuaternionTest, LookRotation) {
    EXPECT_TRUE(sameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)));
    // The == operator looks at the signed dot product, so this line also demands that both
    // quaternions have the same overall sign, which sameRotation ignores.
    EXPECT_TRUE(Quaternion::LookRotation({1, 0, 0}) == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(sameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(sameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
    // Looking equally far down and forward is a pitch of +45, in line with positive pitch looking
    // down.
    EXPECT_TRUE(sameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)));
    // Custom up rolls the frame.
    EXPECT_TRUE(near3(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(),
                      Vector3::right()));

    const Vector3 dirs[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, 0.2f, -1}, {5, -5, 0.1f}};
    for (const Vector3& d : dirs) {
        SCOPED_TRACE(str(d));
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(near3(q * Vector3::forward(), d.normalized()));
        // These two checks together fix the roll, which the forward direction alone leaves open.
        EXPECT_GE((q * Vector3::up()).y, 0.0f);                           // stays upright
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);               // no roll
    }
}

TEST(MathQuaternionTest, LookRotationDegenerateInput) {
    LogCapture log;
    EXPECT_TRUE(sameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    EXPECT_TRUE(log.containsExact(LogLevel::Warning, "Look rotation viewing vector is zero"));
    // Emptied here so that the check at the end speaks only for the calls with a parallel or zero
    // up vector.
    log.clear();
    // Up parallel to forward: still a finite rotation that looks the right way, and no warning.
    const Quaternion q = Quaternion::LookRotation(Vector3::up(), Vector3::up());
    EXPECT_TRUE(near3(q * Vector3::forward(), Vector3::up()));
    // A zero up vector gets the same treatment: forward is still honoured, and some roll is picked
    // without a warning.
    EXPECT_TRUE(near3(Quaternion::LookRotation({0, 3, 0}, Vector3::zero()) * Vector3::forward(), Vector3::up()));
    EXPECT_TRUE(log.lines().empty());
}

TEST(MathQuaternionTest, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // The list mixes vectors of different lengths, a pair that already points the same way, exact
    // opposites and one pair just short of opposite. Near a half turn the cross product of the two
    // almost vanishes and gives a poor axis.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()}, {{1, 2, 3}, {-3, 0.5f, 2}}, {Vector3::up(), {0, 5, 0}},
        {Vector3::forward(), Vector3::back()},  {Vector3::up(), Vector3::down()}, {{1, 1, 0}, {-1, -1, 0}},
        {{1, 0, 0}, {-1, 1e-4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.from) + " -> " + str(c.to));
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // The dot product with itself is the squared length, so this checks that the result is a
        // unit quaternion.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(near3(q * c.from.normalized(), c.to.normalized(), 1e-4f));
    }
    // Turning around on the ground is a yaw, not a somersault.
    EXPECT_TRUE(near3(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(), Vector3::up()));
    // A zero vector has no direction, so no rotation is applied.
    EXPECT_TRUE(sameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
}

TEST(MathQuaternionTest, AngleAxisAndToAngleAxis) {
    EXPECT_TRUE(sameRotation(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0)));
    // The axis is normalized inside, so its length does not affect the angle. The zero axis on the
    // next line can't be normalized and gives the identity.
    EXPECT_TRUE(sameRotation(Quaternion::AngleAxis(90, {0, 7, 0}), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(sameRotation(Quaternion::AngleAxis(90, Vector3::zero()), Quaternion::identity()));
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(75, {1, 2, 2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-4f);
    // (1, 2, 2) has length 3, and the axis comes back at unit length.
    EXPECT_TRUE(near3(axis, Vector3(1, 2, 2) / 3.0f));
    // With no rotation any axis would do. The fixed answer is angle 0 about right, which keeps the
    // output a usable unit vector.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
}

TEST(MathQuaternionTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
    // The shorter way between headings 10 and 350 passes through 0 and is 20 degrees, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(q, q), 0.0f, 1e-5f);
    // Negating all four components leaves the rotation unchanged, so the angle has to be 0 and not
    // 360.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-4f);
    // Small angles stay accurate (acos of a dot would be off by several hundredths of a degree here).
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::up())), 0.01f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(0.05f, {1, 1, 0})), 0.05f, 1e-4f);
}

TEST(MathQuaternionTest, InverseAndComposition) {
    const Quaternion a = Quaternion::Euler(30, 60, 90), b = Quaternion::Euler(-10, 5, 200);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(sameRotation(a * Quaternion::Inverse(a), Quaternion::identity()));
    EXPECT_TRUE(near3(Quaternion::Inverse(a) * (a * v), v));
    // Applying the product equals applying b first and then a.
    EXPECT_TRUE(near3((a * b) * v, a * (b * v)));
    // The inverse divides by the squared length: 2 / 4 = 0.5. Flipping the signs of x, y and z
    // alone would be right only for unit quaternions.
    EXPECT_TRUE(sameRotation(Quaternion::Inverse({0, 0, 0, 2}), {0, 0, 0, 0.5f}));
    // A zero quaternion has no inverse, so the identity stands in instead of a division by zero.
    EXPECT_TRUE(sameRotation(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::identity()));
    EXPECT_TRUE(sameRotation(Quaternion{0, 0, 0, 0}.normalized(), Quaternion::identity()));
    // The length is 5, from 3 and 4, so the result is 0.6 and 0.8.
    EXPECT_TRUE(sameRotation(Quaternion{0, 3, 0, 4}.normalized(), {0, 0.6f, 0, 0.8f}));
}

TEST(MathQuaternionTest, SlerpLerpAndRotateTowards) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(sameRotation(Quaternion::Slerp(Quaternion::identity(), yaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(sameRotation(Quaternion::Slerp(Quaternion::identity(), yaw90, 1.5f), yaw90));  // clamped
    // Without the clamp, t = 2 doubles the 90 degree turn.
    EXPECT_TRUE(sameRotation(Quaternion::SlerpUnclamped(Quaternion::identity(), yaw90, 2.0f),
                             Quaternion::Euler(0, 180, 0)));
    // Shortest arc even when the second quaternion has the other sign.
    const Quaternion negYaw90{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    EXPECT_TRUE(sameRotation(Quaternion::Slerp(Quaternion::identity(), negYaw90, 0.5f), Quaternion::Euler(0, 45, 0)));
    const Quaternion l = Quaternion::Lerp(Quaternion::identity(), yaw90, 0.5f);
    // A straight blend cuts across the arc and comes out at a length of about 0.92 here, so Lerp
    // has to normalize its result.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-6f);
    EXPECT_TRUE(sameRotation(l, Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(sameRotation(Quaternion::Lerp(Quaternion::identity(), negYaw90, 0.5f), Quaternion::Euler(0, 45, 0)));

    EXPECT_TRUE(sameRotation(Quaternion::RotateTowards(Quaternion::identity(), yaw90, 30.0f), Quaternion::Euler(0, 30, 0)));
    // 100 degrees is more than the 90 between them, so the target is handed back, and the
    // components below can be compared exactly.
    const Quaternion done = Quaternion::RotateTowards(Quaternion::identity(), yaw90, 100.0f);
    EXPECT_EQ(done.x, yaw90.x);
    EXPECT_EQ(done.y, yaw90.y);
    EXPECT_EQ(done.w, yaw90.w);
}

TEST(MathQuaternionTest, EqualityIsApproximate) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == q);
    EXPECT_TRUE(q == q * Quaternion::Euler(0, 0.1f, 0));   // dot = cos(0.05 deg) > 1 - 1e-6
    // The dot product uses half the angle between the rotations, so the 1e-6 margin makes turns of
    // up to roughly 0.16 degrees count as equal.
    EXPECT_TRUE(q != q * Quaternion::Euler(0, 0.5f, 0));   // dot = cos(0.25 deg) < 1 - 1e-6
    EXPECT_TRUE(q != (Quaternion{-q.x, -q.y, -q.z, -q.w}));  // the test is on the signed dot
}

TEST(MathQuaternionTest, GlmInterop) {
    const Quaternion ours = Quaternion::AngleAxis(40, {1, 2, 3});
    // GLM expects radians and an axis that is already unit length, while AngleAxis takes degrees
    // and any length of axis.
    const glm::quat theirs = glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 2, 3)));
    EXPECT_TRUE(sameRotation(Quaternion::fromGlm(theirs), ours));
    // Rotating a vector on both sides also confirms that toGlm keeps the component order, since a
    // swap of w and x would give a different vector.
    const glm::vec3 rotated = ours.toGlm() * glm::vec3(4, 5, 6);
    EXPECT_TRUE(near3(Vector3::fromGlm(rotated), ours * Vector3(4, 5, 6), 1e-4f));
}

// ===============================================================================================================
// Matrix4x4

TEST(MathMatrixTest, RowColumnIndexingAgainstGlmLayout) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Indices are row first and column second, so the translation sits in column 3.
    EXPECT_EQ(t.m(0, 3), 1.0f);
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_EQ(t(3, 0), 0.0f);
    const glm::mat4 g = t.toGlm();
    EXPECT_EQ(g[3][0], 1.0f);  // GLM: [column][row]
    EXPECT_EQ(g[3][2], 3.0f);
    EXPECT_EQ(Matrix4x4::fromGlm(g), t);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
    Matrix4x4 s;
    s.SetRow(1, {5, 6, 7, 8});
    EXPECT_EQ(s(1, 2), 7.0f);
    // The column is written after the row and replaces the 5 at (1, 0) with 2, while the 6 at (1,
    // 1) stays.
    s.SetColumn(0, {1, 2, 3, 4});
    EXPECT_EQ(s(1, 0), 2.0f);
    EXPECT_EQ(s(1, 1), 6.0f);
}

TEST(MathMatrixTest, BadIndexLogsAndDoesNotCorrupt) {
    LogCapture log;
    Matrix4x4 m = Matrix4x4::identity();
    // As with the vectors, a bad index still yields a target for the write, and no element of the
    // matrix may change.
    m(4, 0) = 9.0f;
    EXPECT_TRUE(m.isIdentity());
    EXPECT_TRUE(log.contains("Matrix4x4 index"));
}

TEST(MathMatrixTest, TransformsMatchQuaternionAndVectorMath) {
    const Vector3 pos{1, -2, 3}, scale{2, 3, 0.5f};
    const Quaternion rot = Quaternion::Euler(20, 70, -30);
    const Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 3}, {-5, 0.5f, 8}};
    for (const Vector3& p : points) {
        SCOPED_TRACE(str(p));
        // Spells out the order inside TRS: scale first, then rotate, then move.
        EXPECT_TRUE(near3(trs.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p), 1e-4f));
        EXPECT_TRUE(near3(trs.MultiplyPoint(p), trs.MultiplyPoint3x4(p), 1e-4f));
        // MultiplyVector leaves out the translation, so it suits directions and offsets but not
        // positions.
        EXPECT_TRUE(near3(trs.MultiplyVector(p), rot * Vector3::Scale(scale, p), 1e-4f));
        EXPECT_TRUE(near3(Matrix4x4::Rotate(rot).MultiplyVector(p), rot * p, 1e-4f));
    }
    const Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(composed(r, c), trs(r, c), 1e-5f) << r << "," << c;
    const Vector4 h = trs * Vector4(1, 2, 3, 1);
    EXPECT_TRUE(near3(h, trs.MultiplyPoint3x4({1, 2, 3}), 1e-4f));
    // The bottom row of such a matrix is (0, 0, 0, 1), so w comes through as exactly 1.
    EXPECT_EQ(h.w, 1.0f);
}

TEST(MathMatrixTest, ProductOrderInverseTranspose) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
    const Matrix4x4 b = Matrix4x4::TRS({-4, 0, 2}, Quaternion::Euler(-50, 5, 0), {3, 3, 3});
    const Vector3 p{0.5f, -1, 2};
    // The right-hand matrix acts on the point first, the same convention as for quaternions.
    EXPECT_TRUE(near3((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
    // a has unequal scale factors, so its inverse can't be had by transposing the rotation part
    // alone.
    const Matrix4x4 id = a * a.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
    EXPECT_TRUE(near3(a.inverse().MultiplyPoint(a.MultiplyPoint(p)), p, 1e-4f));
    // A scale of 0 flattens the y axis, which can't be undone. The all-zero matrix signals that,
    // so callers can test for it.
    EXPECT_EQ(Matrix4x4::Scale({2, 0, 1}).inverse(), Matrix4x4::zero());  // singular
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
    const Matrix4x4 t = a.transpose();
    // Transposing only moves elements, so they are compared exactly.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), a(c, r));
}

TEST(MathMatrixTest, MultiplyPointDividesByW) {
    Matrix4x4 m = Matrix4x4::identity();
    // Setting the corner element makes w = 2 for every point, so the full multiplication halves
    // the result. MultiplyPoint3x4 ignores the bottom row and is only right for matrices without
    // perspective.
    m(3, 3) = 2.0f;
    EXPECT_EQ(m.MultiplyPoint({2, 4, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(m.MultiplyPoint3x4({2, 4, 6}), Vector3(2, 4, 6));
    m(3, 3) = 0.0f;
    EXPECT_EQ(m.MultiplyPoint({2, 4, 6}), Vector3(2, 4, 6));  // w == 0: no divide, no inf
}

TEST(MathMatrixTest, Projections) {
    // At a 90 degree vertical field of view the half height equals the distance, so 1 away the
    // view reaches y = 1 and, with an aspect ratio of 2, x = 2. The camera looks along -z, and
    // depth maps to -1 at the near plane and 1 at the far plane.
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 100.0f);
    EXPECT_TRUE(near3(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}));
    EXPECT_TRUE(near3(p.MultiplyPoint({0, 0, -100}), {0, 0, 1}, 1e-4f));
    EXPECT_TRUE(near3(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}));  // frustum corner on the near plane
    // The bounds come as left, right, bottom, top, near and far. Near and far are distances, so
    // they correspond to z = -0.5 and z = -10.5.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
    EXPECT_TRUE(near3(o.MultiplyPoint({4, -2, -0.5f}), {1, -1, -1}));
    EXPECT_TRUE(near3(o.MultiplyPoint({0, 0, -10.5f}), {0, 0, 1}));

    LogCapture log;
    // Each of these three would divide by zero: an aspect ratio of 0, near equal to far, and left
    // equal to right. Each returns the identity and logs once, which gives the count of 3.
    EXPECT_TRUE(Matrix4x4::Perspective(60.0f, 0.0f, 0.1f, 100.0f).isIdentity());
    EXPECT_TRUE(Matrix4x4::Perspective(60.0f, 1.0f, 5.0f, 5.0f).isIdentity());
    EXPECT_TRUE(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1).isIdentity());
    EXPECT_EQ(log.count("degenerate"), 3u);
}

// ===============================================================================================================
// Colors, rects, bounds, masks

TEST(MathShapesTest, Colors) {
    EXPECT_EQ(Color(), Color::black());
    EXPECT_EQ(Color::grey(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ(Color::white().a, 1.0f);
    EXPECT_EQ(Color::yellow(), Color(1, 1, 0, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    // Addition includes alpha and does not clamp, so two opaque colors give an alpha of 2.
    // Clamping happens only on conversion to Color32.
    EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
    EXPECT_EQ(Color::white() * Color(0.5f, 0.25f, 1, 0), Color(0.5f, 0.25f, 1, 0));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(MathShapesTest, Color32Conversions) {
    struct Case {
        Color in;
        Color32 expected;
    };
    // Channels are scaled by 255: 0.2 gives 51. The last row shows NaN becoming 0 instead of
    // reaching an undefined cast to a byte.
    const Case cases[] = {
        {Color::white(), {255, 255, 255, 255}},
        {Color(0.5f, 0.2f, 0, 1), {128, 51, 0, 255}},  // 127.5 rounds to even
        {Color(2, -1, 1, 0), {255, 0, 255, 0}},       // clamped
        {Color(kNaN, 0, 0, 1), {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        const Color32 got = c.in;
        EXPECT_EQ(got, c.expected) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back, Color(1, 0, 0.2f, 1));
    // Alpha comes to 127.5 and rounds to 128, the same tie rule as in the conversion above.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {200, 100, 50, 255}, 0.5f), Color32(100, 50, 25, 128));
}

TEST(MathShapesTest, RectContainsAndOverlaps) {
    const Rect r{1, 2, 4, 3};
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 5.0f);
    EXPECT_EQ(r.center(), Vector2(3, 3.5f));
    EXPECT_EQ(r.size(), Vector2(4, 3));
    EXPECT_EQ(r.position(), Vector2(1, 2));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);

    struct PointCase {
        Vector2 p;
        bool inside;
    };
    // The left and lower edges belong to the rectangle and the far ones don't, so a point on the
    // border shared by two neighbours falls into just one of them.
    const PointCase points[] = {
        {{1, 2}, true}, {{3, 3}, true}, {{5, 3}, false}, {{3, 5}, false}, {{0.99f, 3}, false}, {{4.99f, 4.99f}, true},
    };
    for (const PointCase& c : points) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
        // A rectangle with negative size covers the same area from the opposite corner. The points
        // on the border must agree too, so the edges have to be sorted before the comparison.
        EXPECT_EQ(Rect(5, 5, -4, -3).Contains(c.p), Rect(1, 2, 4, 3).Contains(c.p)) << "flipped";
    }

    struct OverlapCase {
        Rect other;
        bool overlaps;
    };
    // Rectangles that only touch do not overlap: {5, 2, 1, 1} begins exactly at xMax. The last one
    // reaches from -3 to 1.5 and so passes the left edge at 1.
    const OverlapCase others[] = {
        {{4, 4, 2, 2}, true}, {{5, 2, 1, 1}, false}, {{0, 0, 10, 10}, true}, {{2, 5, 1, 1}, false}, {{-3, 2, 4.5f, 1}, true},
    };
    for (const OverlapCase& c : others) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other.x << "," << c.other.y;
    }

    Rect e = r;
    // Moving xMin keeps the right edge at 5, so the width grows from 4 to 5. Assigning x alone
    // would shift the whole rectangle.
    e.setXMin(0);
    EXPECT_EQ(e, Rect(0, 2, 5, 3));
    const RectOffset pad{1, 2, 3, 4};
    EXPECT_EQ(pad.horizontal(), 3);
    // The four numbers are left, right, top and bottom. Add moves x by 1 and y by 3 and grows the
    // size by the sums: 4 + 3 = 7 and 3 + 7 = 10.
    EXPECT_EQ(pad.Add(r), Rect(0, -1, 7, 10));
    EXPECT_EQ(pad.Remove(pad.Add(r)), r);
}

TEST(MathShapesTest, Bounds) {
    // The constructor takes the center and the full size, while the stored extents are half of
    // that.
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));

    struct PointCase {
        Vector3 p;
        bool inside;
        Vector3 closest;
    };
    // For a point inside, the closest point is the point itself. Outside, each axis is clamped on
    // its own, so (-1, -1, 10) goes to the corner (0, 0, 6).
    const PointCase points[] = {
        {{1, 1, 1}, true, {1, 1, 1}},   {{2, 4, 6}, true, {2, 4, 6}},  // faces count
        {{3, 1, 1}, false, {2, 1, 1}},  {{-1, -1, 10}, false, {0, 0, 6}},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(str(c.p));
        EXPECT_EQ(b.Contains(c.p), c.inside);
        EXPECT_EQ(b.ClosestPoint(c.p), c.closest);
    }
    EXPECT_EQ(b.SqrDistance({3, 1, 1}), 1.0f);

    // Boxes that share only a face do count as intersecting, unlike rectangles in Overlaps.
    EXPECT_TRUE(b.Intersects(Bounds({3, 2, 3}, {2, 2, 2})));   // touching at x = 2
    EXPECT_FALSE(b.Intersects(Bounds({4, 2, 3}, {2, 2, 2})));
    EXPECT_TRUE(b.Intersects(Bounds({1, 2, 3}, {0.1f, 0.1f, 0.1f})));

    // Only the side that has to move does: min.x goes from 0 to -2 and max stays. The center
    // shifts as a result.
    b.Encapsulate(Vector3(-2, 1, 1));
    EXPECT_EQ(b.min(), Vector3(-2, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    // The added box spans 9 to 11 in y and -1 to 1 in z, so it raises max.y and lowers min.z.
    b.Encapsulate(Bounds({0, 10, 0}, {2, 2, 2}));
    EXPECT_EQ(b.max(), Vector3(2, 11, 6));
    EXPECT_EQ(b.min(), Vector3(-2, 0, -1));
    Bounds s;
    s.SetMinMax({-1, -1, -1}, {3, 1, 1});
    EXPECT_EQ(s.center, Vector3(1, 0, 0));
    EXPECT_EQ(s.extents, Vector3(2, 1, 1));
    // The amount is added to the full size, so each face moves out by half of it: 4, 2, 2 becomes
    // 6, 4, 4.
    s.Expand(2);
    EXPECT_EQ(s.size(), Vector3(6, 4, 4));
}

TEST(MathShapesTest, LayerMask) {
    // 5 is binary 101, so layers 0 and 2 are in the mask.
    LayerMask m = 5;
    const int v = m;
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(m.Contains(0));
    EXPECT_FALSE(m.Contains(1));
    EXPECT_TRUE(m.Contains(2));
    // Shifting a 32-bit value by 40 is undefined in C++, so layers outside the range have to be
    // rejected before any shift.
    EXPECT_FALSE(m.Contains(40));
    EXPECT_EQ(int(LayerMask::FromLayer(3)), 8);
    // Layer 31 uses the sign bit, so its mask is a negative int. Test masks against 0 with != and
    // not with >.
    EXPECT_EQ(int(LayerMask::FromLayer(31)), INT_MIN);
    LogCapture log;
    EXPECT_EQ(int(LayerMask::FromLayer(32)), 0);
    EXPECT_TRUE(log.contains("layer 32 is out of range (expected 0..31)"));
}

// ===============================================================================================================
// AnimationCurve

TEST(MathCurveTest, LinearAndClampedOutsideKeys) {
    const AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 20);
    struct Case {
        float t, expected;
    };
    // Before the first key and after the last one the end values hold, without continuing the
    // slope. NaN gives the first key's value.
    const Case cases[] = {{1, 10}, {2, 15}, {2.5f, 17.5f}, {3, 20}, {0, 10}, {-100, 10}, {4, 20}, {1e9f, 20}, {kNaN, 10}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << k.t;
}

TEST(MathCurveTest, EaseInOutHasFlatEnds) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
    EXPECT_LT(c.Evaluate(0.01f), 0.001f);
    EXPECT_GT(c.Evaluate(0.99f), 0.999f);
    // The arguments are start time, end time and value.
    const AnimationCurve flat = AnimationCurve::Constant(0, 5, 3);
    EXPECT_EQ(flat.Evaluate(2.2f), 3.0f);
    EXPECT_EQ(flat.Evaluate(-1.0f), 3.0f);
}

TEST(MathCurveTest, HermiteUsesTangentsScaledBySegmentLength) {
    // A key is written as time, value, incoming tangent, outgoing tangent. A tangent is a slope
    // per unit of time, so it has to be multiplied by the segment length.
    const AnimationCurve bump{Keyframe{0, 0, 0, 2}, Keyframe{2, 0, 0, 0}};
    EXPECT_NEAR(bump.Evaluate(1.0f), 0.5f, 1e-6f);  // h10(0.5) * dt * outTangent = 0.125 * 2 * 2
    // Both inner tangents equal the slope of the line, (4 - 0) / (4 - 0) = 1, so the curve has to
    // reproduce the line at every point.
    const AnimationCurve ramp{Keyframe{0, 0, 0, 1}, Keyframe{4, 4, 1, 0}};
    for (float t = 0; t <= 4; t += 0.5f) EXPECT_NEAR(ramp.Evaluate(t), t, 1e-5f) << t;
    const AnimationCurve three{Keyframe{0, 0}, Keyframe{1, 5}, Keyframe{2, -1}};
    EXPECT_EQ(three.Evaluate(1.0f), 5.0f);
    // Tangents left out are flat, so halfway the curve passes through the plain average: (5 + -1)
    // / 2 = 2.
    EXPECT_NEAR(three.Evaluate(1.5f), 2.0f, 1e-5f);
}

TEST(MathCurveTest, EdgeCases) {
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    const AnimationCurve single{Keyframe{2, 7}};
    EXPECT_EQ(single.Evaluate(-5), 7.0f);
    EXPECT_EQ(single.Evaluate(9), 7.0f);
    // An infinite tangent turns the segment into a step: the left value holds right up to the next
    // key's time and changes there. Feeding infinity into the curve formula would give NaN
    // instead.
    const AnimationCurve step{Keyframe{0, 1, 0, kInf}, Keyframe{1, 3, kInf, 0}};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);

    AnimationCurve c;
    // AddKey returns the index at which the key ended up. The key at time 0 goes in front of the
    // one at time 2, so it also reports 0, and indices obtained earlier may no longer fit.
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 11), 1);  // same time replaces
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys[1].value, 11.0f);

    // Keys pushed out of order still evaluate as if sorted.
    AnimationCurve messy;
    // The key list can be filled directly, without AddKey and its sorting. With all tangents at 10
    // the segment is a straight line, which gives 20 at time 2.
    messy.keys = {Keyframe{3, 30, 10, 10}, Keyframe{1, 10, 10, 10}};
    EXPECT_NEAR(messy.Evaluate(2.0f), 20.0f, 1e-5f);
    // Clamping uses the earliest key by time, the one at 1, and not the one stored first.
    EXPECT_EQ(messy.Evaluate(0.0f), 10.0f);
}
