// Closed-form physics: the angle-to-hit solution and its text, range and time of flight against each other,
// the two gravity conventions meeting on one trajectory, the overlap tests on their boundaries, the hit
// order with NaN distances, the batch forms running past an array, and the 2D helpers on a stepped body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "TestSupport.h"
#include "engine/physics/Physics.h"
#include "packages/core/BufferedList.h"
#include "packages/core/Physics2DExtension.h"
#include "packages/core/PhysicsExtension.h"
#include "packages/core/RaycastHitComparer.h"
#include "packages/core/Rigidbody2DExtension.h"

using engine::Vector2;
using engine::Vector3;
using zorv::AngleResult;
using zorv::PhysicsExtension;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class PhysicsExtensionTest : public testing::Test {
protected:
    void SetUp() override {
        rt = test::MakeRuntime();
        rt->clocks().fixedStep = test::kFrame;  // one physics step per frame
    }
    std::unique_ptr<engine::Runtime> rt;
};

TEST(PhysicsExtension, AngleToHitCoordinateSolvesBothRoots) {
    struct Case {
        float v, x, y, g;
        bool has;
        float lowerDegrees, higherDegrees;
    };
    const Case cases[] = {
        {10, 10, 0, 10, true, 45, 45},  // D = 0: one angle
        {1, 10, 0, 10, false, 0, 0},    // out of reach
        {10, 5, 0, 10, true, 15, 75},   // D = 7500: atan(2 -+ sqrt 3)
        // Behind the launch point the roots keep their names: "lower" is the larger angle here.
        {10, -5, 0, 10, true, -15, -75},
        {10, 5, 2.5f, 10, true, 45, 71.565051f},  // D = 2500: atan((100 -+ 50) / 50)
    };
    for (const Case& c : cases) {
        const AngleResult r = PhysicsExtension::AngleToHitCoordinate(c.v, c.x, c.y, c.g);
        EXPECT_EQ(r.HasResult, c.has) << c.v << " " << c.x;
        EXPECT_NEAR(r.AngleLower, c.lowerDegrees, 1e-4f) << c.v << " " << c.x;
        EXPECT_NEAR(r.AngleHigher, c.higherDegrees, 1e-4f) << c.v << " " << c.x;
        EXPECT_NEAR(r.AngleLowerRadian, c.lowerDegrees / 57.29578f, 1e-6f);
        EXPECT_NEAR(r.AngleHigherRadian, c.higherDegrees / 57.29578f, 1e-6f);
    }
    const AngleResult none = PhysicsExtension::AngleToHitCoordinate(1, 10, 0, 10);
    EXPECT_EQ(none.AngleLower, 0.0f);
    EXPECT_EQ(none.AngleHigher, 0.0f);
    EXPECT_EQ(none.AngleLowerRadian, 0.0f);
    EXPECT_EQ(none.AngleHigherRadian, 0.0f);
}

TEST(PhysicsExtension, AngleResultText) {
    EXPECT_EQ(AngleResult{}.ToString(), "Has Result: False, which lower component is: 0 / 0 , higher component is: 0 / 0");
    const AngleResult r{true, 15.5f, 75.25f, 0.25f, 1.5f};
    EXPECT_EQ(r.ToString(), "Has Result: True, which lower component is: 15.5 / 0.25 , higher component is: 75.25 / 1.5");
}

TEST_F(PhysicsExtensionTest, RangeAndTimeOfFlight) {
    struct Case {
        float v, h, angle, g;
        float time, range;
    };
    const Case cases[] = {
        {10, 0, 0.6f, 9.81f, 1.1511569f, 9.5009081f},   // from the ground: 2 v sin a / g and sin 2a v^2 / g
        {20, 0, 0.7853982f, 10, 2.8284271f, 40},        // 45 degrees: the longest throw
        {10, 2, 0.6f, 9.81f, 1.4352515f, 11.845642f},   // from 2 up
        {10, 0, 0, 9.81f, 0, 0},                        // flat from the ground: lands at once
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PhysicsExtension::TimeOfFlight(c.v, c.h, c.angle, c.g), c.time, 1e-5f) << c.v << " " << c.h;
        EXPECT_NEAR(PhysicsExtension::DistanceTraveled(c.v, c.h, c.angle, c.g), c.range, 1e-4f) << c.v << " " << c.h;
        if (c.h == 0) {
            EXPECT_NEAR(PhysicsExtension::DistanceTraveledFromGround(Vector3(0, c.v, 0), c.angle, c.g),
                        PhysicsExtension::DistanceTraveled(c.v, 0, c.angle, c.g), 1e-4f);
            EXPECT_NEAR(PhysicsExtension::TimeOfFlight(c.v, 0, c.angle, c.g), 2 * c.v * std::sin(c.angle) / c.g, 1e-6f);
        }
    }
    EXPECT_TRUE(std::isnan(PhysicsExtension::TimeOfFlight(1, -10, 0.1f, 9.81f))) << "from far below the ground";
    EXPECT_TRUE(std::isnan(PhysicsExtension::AngleOfReach(1, 100))) << "beyond reach of the engine's gravity";
}

// The forms without gravity use the engine's: minus its y for the shape formulas, y itself for the
// time-stepping ones. Both land on the same trajectory.
TEST_F(PhysicsExtensionTest, BothGravityConventionsDescribeOneTrajectory) {
    engine::Physics::setGravity({0, -12, 0});
    const Vector3 velocity(0, 6, 8);  // only its length, 10, counts
    const float angle = 0.8f, h = 1.5f;
    const Vector2 start(2, h);
    for (float t : {0.0f, 0.3f, 0.9f, 1.4f}) {
        const Vector2 p = PhysicsExtension::PositionAtTimeDelta(velocity, start, angle, t);
        EXPECT_NEAR(p.x, 2 + std::cos(angle) * 10 * t, 1e-5f) << t;
        EXPECT_NEAR(p.y, h + std::sin(angle) * 10 * t - 6 * t * t, 1e-5f) << t;
        EXPECT_NEAR(PhysicsExtension::HeightAtX(velocity, h, p.x - 2, angle), p.y, 1e-4f) << t;
        const Vector2 dir = PhysicsExtension::DirectionAtX(velocity, p.x - 2, angle);
        EXPECT_NEAR(dir.x, 10 * std::cos(angle), 1e-5f);
        EXPECT_NEAR(dir.y, 10 * std::sin(angle) - 12 * t, 1e-4f) << "the velocity at that time";
        EXPECT_NEAR(PhysicsExtension::VelocityAtX(velocity, p.x - 2, angle), dir.magnitude(), 1e-4f);
    }
    const float reach = PhysicsExtension::AngleOfReach(velocity, 6);
    EXPECT_NEAR(PhysicsExtension::DistanceTraveledFromGround(velocity, reach), 6, 1e-4f);
    EXPECT_NEAR(PhysicsExtension::TimeOfFlight(velocity, h, angle),
                PhysicsExtension::TimeOfFlight(10.0f, h, angle, 12.0f), 1e-6f);
    EXPECT_NEAR(PhysicsExtension::YAtTimeDelta(10.0f, h, angle, PhysicsExtension::TimeOfFlight(10.0f, h, angle)), 0,
                1e-4f)
        << "the flight ends at height 0";
    const AngleResult hit = PhysicsExtension::AngleToHitCoordinate(velocity, 4, 1);
    ASSERT_TRUE(hit.HasResult);
    EXPECT_NEAR(PhysicsExtension::HeightAtX(velocity, 0, 4, hit.AngleLowerRadian), 1, 1e-4f);
    EXPECT_NEAR(PhysicsExtension::HeightAtX(velocity, 0, 4, hit.AngleHigherRadian), 1, 1e-3f);

    // An explicit gravity of 0 is a straight line whatever the engine's.
    const Vector2 straight = PhysicsExtension::PositionAtTimeDelta(velocity, start, angle, 0.5f, 0);
    EXPECT_EQ(straight.y, h + std::sin(angle) * (10 * 0.5f));
    EXPECT_EQ(PhysicsExtension::XAtTimeDelta(velocity, angle, 0.5f, 2), straight.x);
}

TEST(PhysicsExtension, OverlapTestsOnTheirBoundaries) {
    const Vector3 origin(1, 1, 1);
    const Vector3 onCircle(4, 5, 1);  // 5 away
    EXPECT_FALSE(PhysicsExtension::InsideCircle(origin, 5, onCircle)) << "strictly inside";
    EXPECT_TRUE(PhysicsExtension::Hit(origin, onCircle, 5)) << "at most the radius";
    EXPECT_TRUE(PhysicsExtension::InsideCircle(origin, 5.001f, onCircle));
    EXPECT_FALSE(PhysicsExtension::Hit(origin, onCircle, 4.999f));

    struct Box {
        Vector3 centre;
        float radius;
        bool hit;
    };
    const Box boxes[] = {
        {{0.5f, 0.5f, 0.5f}, 0.001f, true},  // centre inside
        {{2, 0.5f, 0.5f}, 1, false},         // exactly the radius away from the face
        {{2, 0.5f, 0.5f}, 1.01f, true},
        {{2, 2, 0.5f}, 1.42f, true},  // corner, sqrt 2 away
        {{2, 2, 0.5f}, 1.41f, false},
    };
    for (const Box& b : boxes)
        EXPECT_EQ(PhysicsExtension::AABBCircleIntersection({0, 0, 0}, {1, 1, 1}, b.centre, b.radius), b.hit)
            << b.centre.x << " " << b.centre.y << " r " << b.radius;

    // A flat 8 x 1 rectangle about the origin.
    const Vector3 c(0, 0, 0), p1(-4, -0.5f, 0), p2(4, -0.5f, 0), p3(4, 0.5f, 0), p4(-4, 0.5f, 0);
    struct Circle {
        Vector3 centre;
        float radius;
        bool hit;
    };
    const Circle circles[] = {
        {{6, 0, 0}, 1, false},
        {{6, 0, 0}, 2, true},  // touching along the line of centres
        {{0, 0, 0}, 0, true},  // on the centre
        // 1.5 above the top edge, so apart; along the line of centres the reach of the far corner hides it.
        {{3, 2, 0}, 1.2f, true},
        {{0, 3, 0}, 1.2f, false},
    };
    for (const Circle& k : circles)
        EXPECT_EQ(PhysicsExtension::RectCircleIntersection(c, p1, p2, p3, p4, k.centre, k.radius), k.hit)
            << k.centre.x << " " << k.centre.y << " r " << k.radius;
}

TEST(RaycastHitComparer, NaNDistancesSortFirstAndSortingStaysDefined) {
    auto hit = [](float d) {
        engine::RaycastHit h;
        h.distance = d;
        return h;
    };
    struct Case {
        float a, b;
        int order;
    };
    const Case cases[] = {{1, 2, -1}, {2, 1, 1}, {1, 1, 0}, {kNaN, 1, -1}, {1, kNaN, 1}, {kNaN, kNaN, 0},
                          {-0.0f, 0.0f, 0}, {kNaN, -engine::math::Infinity, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(zorv::RaycastHitComparer::Default.Compare(hit(c.a), hit(c.b)), c.order) << c.a << " " << c.b;

    // Enough elements for the sort to leave insertion sort behind, a third of them NaN.
    std::vector<engine::RaycastHit> hits;
    for (int i = 0; i < 300; ++i) hits.push_back(hit(i % 3 == 0 ? kNaN : static_cast<float>((i * 37) % 101)));
    std::sort(hits.begin(), hits.end(), zorv::RaycastHitComparer::Default);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(std::isnan(hits[static_cast<size_t>(i)].distance)) << i;
    for (size_t i = 101; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance) << i;

    zorv::BufferedList<engine::RaycastHit> list;
    for (float d : {3.0f, kNaN, 1.0f}) list.Add(hit(d));
    list.Sort(zorv::RaycastHitComparer::Default);
    EXPECT_TRUE(std::isnan(list[0].distance));
    EXPECT_EQ(list[1].distance, 1.0f);
    EXPECT_EQ(list[2].distance, 3.0f);
}

TEST(PhysicsExtension, BatchFormsMatchTheSingleFormsAndStopPastAnArray) {
    const float v = 12, angle = 0.9f, g = 9.81f;
    const Vector2 start(1, 2);
    const std::vector<float> deltas = {0, 0.25f, 0.5f, 0.75f, 1};
    std::vector<Vector3> points(5);
    PhysicsExtension::PositionAtTimeDeltaNonAlloc(deltas, v, start, angle, -g, points, 5);
    std::vector<Vector3> xs(5);
    for (size_t i = 0; i < 5; ++i) {
        Vector3 one;
        PhysicsExtension::PositionAtTimeDelta3DNonAlloc(v, start, angle, deltas[i], -g, one);
        EXPECT_NEAR(points[i].x, one.x, 1e-5f) << i;
        EXPECT_NEAR(points[i].y, one.y, 1e-5f) << i;
        EXPECT_EQ(points[i].z, 0.0f);
        xs[i] = {points[i].x - start.x, 0, 0};
    }

    std::vector<Vector2> directions(5);
    PhysicsExtension::DirectionAtXNonAlloc(xs, v, angle, g, directions, 5);
    std::vector<float> distances, heights(5);
    for (const Vector3& x : xs) distances.push_back(x.x);
    PhysicsExtension::HeightAtX(distances, v, start.y, angle, g, heights, 5);
    for (size_t i = 0; i < 5; ++i) {
        Vector2 one;
        PhysicsExtension::DirectionAtXNonAlloc(v, xs[i].x, angle, g, one);
        EXPECT_NEAR(directions[i].x, one.x, 1e-5f) << i;
        EXPECT_NEAR(directions[i].y, one.y, 1e-4f) << i;
        EXPECT_NEAR(heights[i], points[i].y, 1e-4f) << "the height at the point's distance, " << i;
        EXPECT_NEAR(heights[i], PhysicsExtension::HeightAtX(v, start.y, xs[i].x, angle, g), 1e-4f) << i;
    }

    // A length past the output: the elements before it are written, then the index error.
    const Vector3 untouched(-7, -7, -7);
    std::vector<Vector3> shortOut(3, untouched);
    EXPECT_THROW(PhysicsExtension::PositionAtTimeDeltaNonAlloc(deltas, v, start, angle, -g, shortOut, 5),
                 std::out_of_range);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shortOut[i], points[i]) << i;
    // Past the input: the output keeps what it had from there on.
    std::vector<float> shortIn = {1, 2};
    std::vector<float> out(4, -1.0f);
    EXPECT_THROW(PhysicsExtension::HeightAtX(shortIn, v, 0, angle, g, out, 4), std::out_of_range);
    EXPECT_NE(out[1], -1.0f);
    EXPECT_EQ(out[2], -1.0f);
    std::vector<Vector2> dirs(1);
    EXPECT_THROW(PhysicsExtension::DirectionAtXNonAlloc(xs, v, angle, g, dirs, 2), std::out_of_range);
    EXPECT_EQ(dirs[0], directions[0]);

    // Nothing for a length of 0 or less, even with arrays too short for anything.
    std::vector<Vector3> none;
    for (int length : {0, -3}) {
        EXPECT_NO_THROW(PhysicsExtension::PositionAtTimeDeltaNonAlloc({}, v, start, angle, -g, none, length));
        EXPECT_NO_THROW(PhysicsExtension::DirectionAtXNonAlloc({}, v, angle, g, {}, length));
        EXPECT_NO_THROW(PhysicsExtension::HeightAtX({}, v, 0, angle, g, {}, length));
    }
}

TEST_F(PhysicsExtensionTest, JumpHeightAndLaunchSpeedOfA2DBody) {
    engine::Physics2D::setGravity({0, -9.81f});
    auto* body = rt->CreateObject("Jumper")->AddComponent<engine::Rigidbody2D>();
    for (float scale : {1.0f, 2.5f}) {
        body->setGravityScale(scale);
        for (float h : {0.5f, 3.0f, 12.0f}) {
            const float speed = zorv::Physics2DExtension::GetForceForHeight(*body, h);
            EXPECT_NEAR(speed, std::sqrt(2 * 9.81f * scale * h), 1e-4f);
            EXPECT_EQ(zorv::Physics2DExtension::GetRigidbody2DForceForHeight(*body, h), speed);
            EXPECT_NEAR(zorv::Physics2DExtension::GetHeightByForce(*body, speed), h, 1e-5f * h) << scale << " " << h;
        }
    }
}

// The push is read from the body's velocity after one physics step: force / mass * step.
TEST_F(PhysicsExtensionTest, ExplosionPushFallsOffLinearlyAndPullsBeyondTheRadius) {
    struct Case {
        const char* what;
        Vector3 body, explosion;
        float radius;
        Vector2 velocity;  // in units of force * step
    };
    const Case cases[] = {
        {"at the centre", {1, 1, 0}, {1, 1, 0}, 5, {0, 0}},
        {"at the radius", {6, 1, 0}, {1, 1, 0}, 5, {0, 0}},
        {"half way", {1, 3.5f, 0}, {1, 1, 0}, 5, {0, 0.5f}},
        {"beyond: pulled back", {11, 1, 0}, {1, 1, 0}, 5, {-1, 0}},
        {"depth counts in the distance", {3, 0, 0}, {0, 0, 4}, 10, {0.3f, 0}},  // d = 5, n.x = 0.6
    };
    const float force = 8;
    for (const Case& c : cases) {
        engine::SceneObject* o = rt->CreateObject(c.what);
        o->transform().setPosition(c.body);
        auto* body = o->AddComponent<engine::Rigidbody2D>();
        body->setGravityScale(0);
        body->setMass(2);
        zorv::Rigidbody2DExtension::AddExplosionForce(*body, force, c.explosion, c.radius);
        rt->RunFrames(1, test::kFrame);
        EXPECT_NEAR(body->velocity().x, c.velocity.x * force / 2 * test::kFrame, 1e-6f) << c.what;
        EXPECT_NEAR(body->velocity().y, c.velocity.y * force / 2 * test::kFrame, 1e-6f) << c.what;
        rt->DestroyImmediate(o);
    }

    // Aimed at a given point rather than the body.
    auto* body = rt->CreateObject("Aimed")->AddComponent<engine::Rigidbody2D>();
    body->setGravityScale(0);
    zorv::Rigidbody2DExtension::AddExplosionForce(*body, Vector3(0, -2, 0), force, Vector3(0, 0, 0), 4);
    rt->RunFrames(1, test::kFrame);
    EXPECT_NEAR(body->velocity().y, -0.5f * force * test::kFrame, 1e-6f);
    EXPECT_EQ(body->velocity().x, 0.0f);
}

}  // namespace
