// Vector extensions: the damped smoothing step in all its forms, the grid snap, the 2D cross product, the
// subtraction that keeps a's z, rotation, clamped against unclamped interpolation, and the order of the
// random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ScriptedDraws.h"
#include "TestSupport.h"
#include "packages/core/Vector2Extension.h"
#include "packages/core/Vector3Extension.h"

using engine::Vector2;
using engine::Vector3;
using zorv::Vector2Extension;
using zorv::Vector3Extension;

namespace {

// Compares component by component, so a failure names the axis that is off. The caller's label
// tells which case of a table it came from.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// One smoothing step by hand, worked out for each case below.
struct SmoothCase {
    // The label is streamed into every expectation on the case, because the loop alone would not
    // show which row failed.
    const char* what;
    // The inputs of the step. The velocity is the value before the step; the step rewrites it, so
    // the tests work on copies.
    Vector3 current, target, velocity;
    float smoothTime, maxSpeed, deltaTime;
    // The expected results, both checked: a right position with a wrong velocity would only show
    // one frame later.
    Vector3 position, velocityAfter;
};

// k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) with x = 2 dt / T.
const SmoothCase kSmoothCases[] = {
    // The step would pass the target: it stops there and the velocity is zeroed.
    {"overshoot", {0, 0, 0}, {1, 0, 0}, {100, 0, 0}, 1, engine::math::Infinity, 0.1f, {1, 0, 0}, {0, 0, 0}},
    // The change is limited to maxSpeed * T = 1: x = 1, k = 1 / 2.715; out = 1 - 2k, v = 2k.
    {"maxSpeed", {0, 0, 0}, {100, 0, 0}, {0, 0, 0}, 1, 1, 0.5f, {0.26335175f, 0, 0}, {0.73664825f, 0, 0}},
    // The limit applies to the change's length, along its direction (0, 0.6, 0.8): M T = 1, x = 0.4.
    {"maxSpeed 3D",
     {0, 0, 0},
     {0, 30, 40},
     {0, 0, 0},
     0.5f,
     2,
     0.1f,
     Vector3(0, 0.6f, 0.8f) * 0.061561562f,
     Vector3(0, 0.6f, 0.8f) * 1.0725011f},
    {"at the target", {2, 3, 4}, {2, 3, 4}, {0, 0, 0}, 0.3f, engine::math::Infinity, 0.02f, {2, 3, 4}, {0, 0, 0}},
    // A frame time of 0 leaves everything where it is instead of dividing by it.
    {"no time", {1, 2, 3}, {5, 5, 5}, {1, 1, 1}, 0.3f, engine::math::Infinity, 0, {1, 2, 3}, {1, 1, 1}},
};

// Runs each case through four forms: returning and in-place, in 3D and in 2D. The returning 3D
// form is held against the hand-worked numbers, and the in-place form must then match it exactly.
// In the overshoot case x = 0.2 and k = 0.819, so an unguarded step would land near 8.21 instead
// of 1.
TEST(VectorExtension, SmoothDampStepsOfBothDimensions) {
    for (const SmoothCase& c : kSmoothCases) {
        // SmoothDamp takes the velocity by reference and updates it, so each call needs its own
        // copy of the case's starting value.
        Vector3 velocity = c.velocity;
        const Vector3 out = Vector3Extension::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed,
                                                         c.deltaTime);
        ExpectNear(out, c.position, 1e-5f, c.what);
        ExpectNear(velocity, c.velocityAfter, 1e-5f, c.what);

        Vector3 current = c.current;
        Vector3 inPlaceVelocity = c.velocity;
        Vector3Extension::SmoothDampLocal(current, c.target, inPlaceVelocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        // Exact equality, without a tolerance: both forms are expected to do the same arithmetic
        // on the same input.
        EXPECT_EQ(current, out) << c.what;
        EXPECT_EQ(inPlaceVelocity, velocity) << c.what;

        // The 2D forms can only reproduce cases that lie in the z = 0 plane. That leaves
        // "overshoot" and "maxSpeed"; the other three have a z in their position or target.
        if (c.current.z != 0 || c.target.z != 0 || c.velocity.z != 0) continue;
        Vector2 velocity2(c.velocity.x, c.velocity.y);
        const Vector2 out2 = Vector2Extension::SmoothDamp(Vector2(c.current), Vector2(c.target), velocity2,
                                                          c.smoothTime, c.maxSpeed, c.deltaTime);
        ExpectNear(Vector3(out2), c.position, 1e-5f, c.what);
        ExpectNear(Vector3(velocity2), c.velocityAfter, 1e-5f, c.what);
        // Fresh copies again, since velocity2 already holds the velocity after the step.
        Vector2 current2(c.current);
        Vector2 inPlaceVelocity2(c.velocity.x, c.velocity.y);
        Vector2Extension::SmoothDampLocal(current2, Vector2(c.target), inPlaceVelocity2, c.smoothTime, c.maxSpeed,
                                          c.deltaTime);
        EXPECT_EQ(current2, out2) << c.what;
        EXPECT_EQ(inPlaceVelocity2, velocity2) << c.what;
    }
}

// Feeds each step's position and velocity into the next, as a game loop would, and so covers what
// the single-step cases cannot: many small steps must neither overshoot nor stall short of the
// target.
TEST(VectorExtension, SmoothDampReachesTheTargetWithoutPassingIt) {
    Vector3 position, velocity;
    const Vector3 target(3, 4, -2);
    for (int frame = 0; frame < 400; ++frame) {
        Vector3Extension::SmoothDampLocal(position, target, velocity, 0.2f, engine::math::Infinity, test::kFrame);
        // The path starts at the origin, so target - Vector3() is the direction of travel. The dot
        // product is negative while the position is short of the target, 0 on it and positive
        // beyond it. ASSERT stops at the first bad frame instead of repeating the failure for the
        // rest of the 400.
        ASSERT_LE(Vector3::Dot(target - Vector3(), position - target), 0.0f) << "passed the target at " << frame;
    }
    ExpectNear(position, target, 1e-4f, "after 400 frames");
}

// Smoothing times of 0 and -1 must behave exactly like 0.0001, since the step divides by the
// smoothing time.
TEST(VectorExtension, SmoothTimeZeroIsTakenAsTheSmallestAllowed) {
    for (float smoothTime : {0.0f, -1.0f}) {
        Vector3 v1(1, 0, 0), v2(1, 0, 0);
        // The frame time is tiny on purpose: x = 2 * 0.00001 / 0.0001 = 0.2, so the step is still
        // under way and its result depends on the smoothing time. The speed limit depends on it
        // too: 1000 * 0.0001 allows a change of 0.1.
        const Vector3 a = Vector3Extension::SmoothDamp({0, 0, 0}, {10, 0, 0}, v1, smoothTime, 1000, 0.00001f);
        const Vector3 b = Vector3Extension::SmoothDamp({0, 0, 0}, {10, 0, 0}, v2, 0.0001f, 1000, 0.00001f);
        EXPECT_EQ(a, b) << smoothTime;
        EXPECT_EQ(v1, v2) << smoothTime;
        Vector2 w1(1, 0), w2(1, 0);
        EXPECT_EQ(Vector2Extension::SmoothDamp({0, 0}, {10, 0}, w1, smoothTime, 1000, 0.00001f),
                  Vector2Extension::SmoothDamp({0, 0}, {10, 0}, w2, 0.0001f, 1000, 0.00001f));
        EXPECT_EQ(w1, w2);
    }
}

// The forms without a frame time read the frame's scaled time; the Unscaled ones the unscaled time.
TEST(VectorExtension, SmoothDampFormsReadTheFrameTimes) {
    auto rt = test::MakeRuntime();
    // The two clocks differ by a factor of four, so a form that reads the wrong one gives a
    // visibly different step.
    rt->clocks().deltaTime = 0.05f;
    rt->clocks().unscaledDeltaTime = 0.2f;
    const float inf = engine::math::Infinity;
    const Vector3 from(0, 0, 0), to(4, 0, 0);

    // The reference: the overload with an explicit frame time, started from rest each time.
    auto explicitStep = [&](float maxSpeed, float dt) {
        Vector3 v;
        return Vector3Extension::SmoothDamp(from, to, v, 0.5f, maxSpeed, dt);
    };
    Vector3 v;
    // The assignment v = {} resets the velocity and yields v itself, which can bind to the
    // reference parameter. Without the reset each call would start with the velocity left by the
    // one before, while explicitStep starts from rest.
    EXPECT_EQ(Vector3Extension::SmoothDamp(from, to, v = {}, 0.5f), explicitStep(inf, 0.05f));
    // With a smoothing time of 0.5 a limit of 1 allows a change of 0.5, well below the distance of
    // 4. The limit therefore takes effect, and a form that dropped the argument would fail.
    EXPECT_EQ(Vector3Extension::SmoothDamp(from, to, v = {}, 0.5f, 1), explicitStep(1, 0.05f));
    EXPECT_EQ(Vector3Extension::SmoothDampUnscaled(from, to, v = {}, 0.5f), explicitStep(inf, 0.2f));
    EXPECT_EQ(Vector3Extension::SmoothDampUnscaled(from, to, v = {}, 0.5f, 1), explicitStep(1, 0.2f));
    // The in-place forms overwrite p, so it is put back to the start before each of them.
    Vector3 p = from;
    Vector3Extension::SmoothDampUnscaledLocal(p, to, v = {}, 0.5f, 1);
    EXPECT_EQ(p, explicitStep(1, 0.2f));
    p = from;
    Vector3Extension::SmoothDampLocal(p, to, v = {}, 0.5f);
    EXPECT_EQ(p, explicitStep(inf, 0.05f));

    Vector2 w, q;
    Vector2 w2;
    EXPECT_EQ(Vector2Extension::SmoothDamp({0, 0}, {4, 0}, w, 0.5f, 1),
              Vector2Extension::SmoothDamp({0, 0}, {4, 0}, w2, 0.5f, 1, 0.05f));
    Vector2Extension::SmoothDampLocal(q, {4, 0}, w = {}, 0.5f);
    // Both velocities were changed by the calls above, so both are reset here.
    EXPECT_EQ(q, Vector2Extension::SmoothDamp({0, 0}, {4, 0}, w2 = {}, 0.5f, inf, 0.05f));
}

TEST(VectorExtension, CompressSnapsHalvesToEven) {
    struct Case {
        Vector3 v;
        int multiplier;
        Vector3 snapped;
    };
    const Case cases[] = {
        {{0.125f, 0.375f, -0.5f}, 4, {0.0f, 0.5f, -0.5f}},  // 0.5, 1.5, -2 go to 0, 2, -2
        {{2.5f, 3.5f, 0}, 1, {2, 4, 0}},
        {{-2.5f, 0.74f, 1.26f}, 2, {-2.5f, 0.5f, 1.5f}},
        {{3e9f, -3e9f, 1}, 1, {2147483647.0f, -2147483648.0f, 1}},  // saturated, not undefined
    };
    // Comparing exactly is fine here, because the snapped values are whole numbers or halves that
    // a float holds without error. The saturated 2147483647 is itself rounded to a float, on both
    // sides alike.
    for (const Case& c : cases) EXPECT_EQ(Vector3Extension::Compress(c.v, c.multiplier), c.snapped) << c.multiplier;
    // A multiplier of 0 cannot sit in the table: the result is NaN, which compares unequal even to
    // itself.
    const Vector3 nothing = Vector3Extension::Compress({1, 2, 3}, 0);
    EXPECT_TRUE(std::isnan(nothing.x) && std::isnan(nothing.y) && std::isnan(nothing.z)) << "0 / 0";
}

// Pins the places where similarly named operations differ, above all whether an interpolation
// factor outside 0 to 1 is clamped.
TEST(VectorExtension, CrossSubRotateAndLerp) {
    EXPECT_EQ(Vector3Extension::Sub({1, 2, 3}, {1, 1, 1}), Vector3(0, 1, 3)) << "a's z, not a.z - b.z";
    // Only x and y count: 1 * 1 - 0 * 0 = 1, whatever the z values 5 and 7 are. The next line
    // gives 2 * 5 - 3 * 4 = -2.
    EXPECT_EQ(Vector3Extension::Cross({1, 0, 5}, {0, 1, 7}), 1.0f);
    EXPECT_EQ(Vector3Extension::Cross({2, 3, 0}, {4, 5, 9}), -2.0f);
    EXPECT_EQ(Vector3Extension::SqrDistance({1, 2, 3}, {2, 4, 6}), 14.0f);

    struct Rotation {
        Vector2 v;
        float degrees;
        Vector2 rotated;
    };
    const Rotation rotations[] = {
        {{1, 0}, 90, {0, 1}}, {{1, 0}, -90, {0, -1}}, {{0, 2}, 90, {-2, 0}}, {{1, 1}, 180, {-1, -1}}, {{3, 4}, 0, {3, 4}}};
    // Positive angles turn counterclockwise, taking (1, 0) to (0, 1) at 90 degrees. The tolerance
    // is needed because sine and cosine of the converted angle are not exact in float.
    for (const Rotation& r : rotations) {
        const Vector2 out = Vector2Extension::Rotate(r.v, r.degrees);
        EXPECT_NEAR(out.x, r.rotated.x, 1e-6f) << r.degrees;
        EXPECT_NEAR(out.y, r.rotated.y, 1e-6f) << r.degrees;
    }

    // The static forms do not clamp; the in-place ones stop at `to`.
    const Vector3 from(1, 2, 3), to(2, 4, 7);
    // Beyond the end by the full distance: 3 + 2 * (7 - 3) = 11 for z.
    EXPECT_EQ(Vector3Extension::Lerp(from, to, 2), Vector3(3, 6, 11));
    Vector3 a = from;
    Vector3Extension::LerpLocal(a, to, 2);
    EXPECT_EQ(a, to);
    // The nines show that this form ignores and overwrites what the destination held. The factor
    // -1 is clamped to 0, which gives `from`.
    Vector3 field(9, 9, 9);
    Vector3Extension::LerpLocal(field, from, to, -1);
    EXPECT_EQ(field, from);
    Vector3 b = from;
    Vector3Extension::LerpLocal(b, Vector2(3, 4), 0.5f);
    EXPECT_EQ(b, Vector3(2, 3, 3)) << "z stays";

    // The z of 99 must be dropped, and the factor 2 is not clamped: 1 + 2 * 1 = 3 and 2 + 2 * 2 =
    // 6.
    EXPECT_EQ(Vector2Extension::Lerp(Vector3(1, 2, 99), Vector2(2, 4), 2), Vector2(3, 6));
    Vector2 c(1, 2);
    Vector2Extension::LerpLocal(c, Vector2(2, 4), 2);
    EXPECT_EQ(c, Vector2(2, 4));
    Vector2 cache;
    Vector2Extension::LerpLocal(cache, Vector2(1, 2), Vector2(2, 4), 0.5f);
    EXPECT_EQ(cache, Vector2(1.5f, 3));

    // The weight is t * t * (3 - 2t): 0.5 at the middle, and 0.0625 * 2.5 = 0.15625 at a quarter,
    // so 4 becomes 0.625. A factor of 3 is clamped to 1.
    EXPECT_EQ(Vector3Extension::SmoothStep({0, 0, 0}, {4, 8, -4}, 0.5f), Vector3(2, 4, -2));
    EXPECT_EQ(Vector3Extension::SmoothStep({0, 0, 0}, {4, 8, -4}, 0.25f), Vector3(0.625f, 1.25f, -0.625f));
    EXPECT_EQ(Vector3Extension::SmoothStep({0, 0, 0}, {4, 8, -4}, 3), Vector3(4, 8, -4));
}

TEST(VectorExtension, ComponentEditsTouchOnlyTheirComponents) {
    const Vector3 v(1, 2, 3);
    EXPECT_EQ(Vector3Extension::SetXY(v, Vector2(7, 8)), Vector3(7, 8, 3));
    EXPECT_EQ(Vector3Extension::Set(v, 7, 8), Vector3(7, 8, 3));
    EXPECT_EQ(Vector3Extension::Add(v, Vector2(1, 1)), Vector3(2, 3, 3));
    EXPECT_EQ(Vector3Extension::MulXZ(v, 2, 3), Vector3(2, 2, 9));
    EXPECT_EQ(Vector3Extension::Mul(v, Vector2(2, 3)), Vector3(2, 6, 3));
    // Division by a zero component is not guarded and follows float rules, so 3 / 0 is infinity.
    EXPECT_EQ(Vector3Extension::Div(v, Vector3(2, 4, 0)).z, engine::math::Infinity);
    Vector3 w = v;
    // Unlike Sub, this form subtracts z as well: 3 - 1 = 2, which DivZLocal halves to 1. Keeping z
    // would end at 1.5.
    Vector3Extension::SubLocal(w, Vector3(1, 1, 1));
    Vector3Extension::AddLocal(w, Vector2(10, 10));
    Vector3Extension::DivZLocal(w, 2);
    EXPECT_EQ(w, Vector3(10, 11, 1));
    EXPECT_EQ(Vector2Extension::SetZ(Vector2(1, 2), 5), Vector3(1, 2, 5));
    EXPECT_EQ(Vector2Extension::Div(Vector2(1, 2), Vector2(4, 8)), Vector2(0.25f, 0.25f));

    // Going to 2D drops z; going to 3D fills it with 0.
    EXPECT_EQ(Vector3Extension::ToVector2List({{1, 2, 3}, {4, 5, 6}}), (std::vector<Vector2>{{1, 2}, {4, 5}}));
    EXPECT_EQ(Vector3Extension::ToVector3List({{1, 2}}), (std::vector<Vector3>{{1, 2, 0}}));
    EXPECT_EQ(Vector2Extension::ToVector3Array({{1, 2}, {3, 4}}), (std::vector<Vector3>{{1, 2, 0}, {3, 4, 0}}));
}

class VectorExtensionDraws : public test::ScriptedDraws {};

// Checks both the values and the ranges asked for. The order of the draws matters because another
// order would give different vectors from the same random sequence.
TEST_F(VectorExtensionDraws, RandomVectorsDrawXThenYThenZ) {
    // The queued numbers come back as they are, even outside the requested range: 0.1 is not
    // between 1 and 4. Each result therefore shows which draw filled which component.
    QueueFloats({0.1f, 0.2f, 0.3f});
    EXPECT_EQ(Vector3Extension::Random(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(0.1f, 0.2f, 0.3f));
    QueueFloats({0.4f, 0.5f});
    EXPECT_EQ(Vector2Extension::Random(-1, 1, -2, 2), Vector2(0.4f, 0.5f));
    QueueFloats({0.6f});
    // A single Vector2 is read as a range, from x to y, and gives one float rather than a vector.
    EXPECT_EQ(Vector2Extension::Random(Vector2(3, 7)), 0.6f);
    // Nothing is queued for these two calls; only the ranges they ask for are checked below: from
    // 0 to each component, and 0 to 1 without arguments.
    Vector3Extension::Random(Vector3(8, 9, 10));
    Vector3Extension::Random();

    const std::vector<std::pair<double, double>> expected = {{1, 4}, {2, 5}, {3, 6}, {-1, 1}, {-2, 2}, {3, 7},
                                                             {0, 8}, {0, 9}, {0, 10}, {0, 1},  {0, 1},  {0, 1}};
    // Must hold before the loop, which indexes both lists by the same i.
    ASSERT_EQ(rng.calls().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rng.calls()[i].lo, expected[i].first) << i;
        EXPECT_EQ(rng.calls()[i].hi, expected[i].second) << i;
    }
}

}  // namespace
