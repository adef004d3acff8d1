/*
 * Tests shapes for overlap and evaluates projectile paths from closed-form equations, without
 * stepping a simulation. Overloads taking a velocity vector reduce it to its length, and those
 * lacking a gravity argument fetch the engine's in the sign their formula expects. The stepping
 * formulas add gravity while the shape formulas subtract or divide by it, so the two helpers
 * GravityMagnitude and SignedGravity are not interchangeable. The batch forms repeat the
 * single-point equations with the constant factors taken out of the loop, so a change to one
 * equation has to be made in both places. The rectangle test's corner buffer is the only state
 * kept between calls.
 */
#include "packages/core/PhysicsExtension.h"

#include <cmath>
#include <cstddef>

#include "engine/physics/Physics.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

using engine::Vector2;
using engine::Vector3;

namespace {
// Degrees per radian, 180 / pi. Only AngleToHitCoordinate's degree fields need it; the
// trigonometry here works in radians.
constexpr float kRad2Deg = 57.29578f;

// The index error for the first index that runs past the array, before anything is written there.
void CheckIndex(std::size_t size, int index) {
    // An index equal to the size already fails, so an empty array is refused at index 0.
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        detail::ThrowIndex(index, static_cast<long long>(size));
}
}  // namespace

// The sign is flipped, not dropped: a gravity y of -10 gives 10, but a gravity pointing up gives a
// negative value.
float PhysicsExtension::GravityMagnitude() { return -engine::Physics::gravity().y; }
float PhysicsExtension::SignedGravity() { return engine::Physics::gravity().y; }

// Callers share one array through this reference, so the corners in it last only until the next
// rectangle test.
std::array<Vector3, 4>& PhysicsExtension::RectCircleIntersectionBuffer() {
    static std::array<Vector3, 4> buffer;
    return buffer;
}

// ---------------------------------------------------------------- overlaps

bool PhysicsExtension::InsideCircle(const Vector3& sphereOrigin, float sphereRadius, const Vector3& testPosition) {
    // Comparing squares saves the square root. For radius 5 and an offset of (3, 4, 0) this is 25
    // < 25, which is false.
    return (testPosition - sphereOrigin).sqrMagnitude() < sphereRadius * sphereRadius;
}

// Unlike InsideCircle this uses <=, so an offset of (3, 4, 0) with radius 5 does hit.
bool PhysicsExtension::Hit(const Vector3& start, const Vector3& end, float radius) {
    return (end - start).sqrMagnitude() <= radius * radius;
}

// Clamping the centre to the box on each axis gives the nearest box point. With a box from 0 to 2
// on each axis and a centre at (5, 1, 1), that point is (2, 1, 1) at distance 3, so radius 3
// misses and 3.1 intersects. A centre inside the box is its own nearest point, at distance 0, so
// any nonzero radius intersects.
bool PhysicsExtension::AABBCircleIntersection(const Vector3& aabbMin, const Vector3& aabbMax,
                                              const Vector3& sphereCenter, float sphereRadius) {
    // The upper bound is applied last, so it wins if a box is passed with min above max.
    auto nearest = [](float c, float lo, float hi) { return std::fmin(std::fmax(c, lo), hi); };
    const Vector3 p{nearest(sphereCenter.x, aabbMin.x, aabbMax.x), nearest(sphereCenter.y, aabbMin.y, aabbMax.y),
                    nearest(sphereCenter.z, aabbMin.z, aabbMax.z)};
    return (p - sphereCenter).sqrMagnitude() < sphereRadius * sphereRadius;
}

// Projects the corners onto the unit direction from the box centre to the circle centre; the
// farthest projection is how far the box reaches toward the circle. For corners at (±1, ±1) and a
// circle centre 3 away along x, the reach is 1: radius 1 leaves a gap of 3 - 1 - 1 = 1 and is
// separate, while radius 2 leaves 0 and intersects.
bool PhysicsExtension::RectCircleIntersection(const Vector3& boxCenter, const Vector3& bPoint1, const Vector3& bPoint2,
                                              const Vector3& bPoint3, const Vector3& bPoint4,
                                              const Vector3& circleCenter, float radius) {
    auto& corners = RectCircleIntersectionBuffer();
    corners = {bPoint1, bPoint2, bPoint3, bPoint4};
    const Vector3 delta = circleCenter - boxCenter;
    const float d = delta.magnitude();
    // Nearly coincident centres have no usable direction. The zero vector avoids dividing by a
    // tiny length and makes every projection 0.
    const Vector3 n = d > 0.00001f ? delta / d : Vector3::zero();
    // Starts below any projection, so the first corner replaces it even when its projection is
    // negative.
    float reach = engine::math::NegativeInfinity;
    for (const Vector3& corner : corners) reach = std::fmax(reach, Vector3::Dot(corner - boxCenter, n));
    // Only a positive gap separates the shapes, so touching counts as intersecting, and so do
    // coinciding centres.
    return !(d - reach - radius > 0.0f && d > 0.0f);
}

// ---------------------------------------------------------------- ballistics

AngleResult PhysicsExtension::AngleToHitCoordinate(const Vector3& velocity, float x, float y) {
    return AngleToHitCoordinate(velocity.magnitude(), x, y, GravityMagnitude());
}

AngleResult PhysicsExtension::AngleToHitCoordinate(float velocity, float x, float y, float g) {
    const float v2 = velocity * velocity;
    const float v4 = v2 * v2;
    const float d = v4 - g * (g * x * x + 2.0f * y * v2);
    AngleResult result;
    // A negative discriminant means that the speed cannot reach the target. Returning here keeps
    // it away from the square root; a d of 0 goes on and gives two equal angles.
    if (d < 0.0f) return result;
    const float root = std::sqrt(d);
    result.HasResult = true;
    // A target straight above needs no special case: x = 0 with a reachable y above 0 makes both
    // quotients infinite, and atan turns that into 90 degrees.
    result.AngleHigherRadian = std::atan((v2 + root) / (g * x));
    result.AngleLowerRadian = std::atan((v2 - root) / (g * x));
    result.AngleHigher = result.AngleHigherRadian * kRad2Deg;
    result.AngleLower = result.AngleLowerRadian * kRad2Deg;
    return result;
}

float PhysicsExtension::DistanceTraveled(const Vector3& velocity, float initialHeight, float angle) {
    return DistanceTraveled(velocity.magnitude(), initialHeight, angle, GravityMagnitude());
}

// Horizontal speed times the flight time that TimeOfFlight computes. From height 0 it agrees with
// DistanceTraveledFromGround: speed 10 at 45 degrees with g 10 travels 10. A start so far below
// height 0 that the path never rises to it makes the square root NaN.
float PhysicsExtension::DistanceTraveled(float velocity, float initialHeight, float angle, float gravity) {
    const float vSin = velocity * std::sin(angle);
    return (velocity * std::cos(angle) / gravity) * (vSin + std::sqrt(vSin * vSin + 2.0f * gravity * initialHeight));
}

float PhysicsExtension::DistanceTraveledFromGround(const Vector3& velocity, float angleRadian) {
    return DistanceTraveledFromGround(velocity, angleRadian, GravityMagnitude());
}

// The sine of the doubled angle peaks at 45 degrees, and angles equally far from it share a range:
// with speed 10 and g 10, both 30 and 60 degrees give about 8.66.
float PhysicsExtension::DistanceTraveledFromGround(const Vector3& velocity, float angleRadian, float gravity) {
    const float v = velocity.magnitude();
    return std::sin(2.0f * angleRadian) * v * v / gravity;
}

float PhysicsExtension::TimeOfFlight(const Vector3& velocity, float initialHeight, float angle) {
    return TimeOfFlight(velocity.magnitude(), initialHeight, angle, GravityMagnitude());
}
float PhysicsExtension::TimeOfFlight(const Vector3& velocity, float initialHeight, float angle, float gravity) {
    return TimeOfFlight(velocity.magnitude(), initialHeight, angle, gravity);
}
float PhysicsExtension::TimeOfFlight(float velocity, float initialHeight, float angle) {
    return TimeOfFlight(velocity, initialHeight, angle, GravityMagnitude());
}
// Solves for the moment the height is 0; adding the root picks the later crossing, the landing.
// Speed 10 at 30 degrees from height 10 with g 10 has an upward speed of 5, so the time is (5 +
// 15) / 10 = 2.
float PhysicsExtension::TimeOfFlight(float velocity, float initialHeight, float angle, float gravity) {
    const float vSin = velocity * std::sin(angle);
    return (vSin + std::sqrt(vSin * vSin + 2.0f * gravity * initialHeight)) / gravity;
}

float PhysicsExtension::AngleOfReach(const Vector3& velocity, float distance) {
    return AngleOfReach(velocity.magnitude(), distance);
}
// Inverts the ground range formula, always with the engine's gravity. Under a g of 10, speed 10
// and distance 5 give asin(0.5) / 2, or 15 degrees.
float PhysicsExtension::AngleOfReach(float velocity, float distance) {
    return 0.5f * std::asin(GravityMagnitude() * distance / (velocity * velocity));
}

float PhysicsExtension::XAtTimeDelta(const Vector3& velocity, float angle, float deltaT, float initialWidth) {
    return XAtTimeDelta(velocity.magnitude(), angle, deltaT, initialWidth);
}
// Gravity has no horizontal part here, so x grows evenly with time.
float PhysicsExtension::XAtTimeDelta(float velocity, float angle, float deltaT, float initialWidth) {
    return initialWidth + std::cos(angle) * (velocity * deltaT);
}

float PhysicsExtension::YAtTimeDelta(const Vector3& velocity, float initialHeight, float angle, float deltaT) {
    return YAtTimeDelta(velocity.magnitude(), initialHeight, angle, deltaT, SignedGravity());
}
float PhysicsExtension::YAtTimeDelta(const Vector3& velocity, float initialHeight, float angle, float deltaT,
                                     float gravity) {
    return YAtTimeDelta(velocity.magnitude(), initialHeight, angle, deltaT, gravity);
}
float PhysicsExtension::YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT) {
    return YAtTimeDelta(velocity, initialHeight, angle, deltaT, SignedGravity());
}
// The gravity term is added, so passing a positive magnitude would bend the path upward. With
// speed 10, 30 degrees, height 10 and gravity -10, the height after 2 is 10 + 10 - 20 = 0, the
// landing time TimeOfFlight gives for g 10.
float PhysicsExtension::YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT, float gravity) {
    return initialHeight + std::sin(angle) * (velocity * deltaT) + deltaT * deltaT * (gravity / 2.0f);
}

Vector2 PhysicsExtension::PositionAtTimeDelta(const Vector3& velocity, const Vector2& initialPosition, float angle,
                                              float deltaT) {
    return PositionAtTimeDelta(velocity.magnitude(), initialPosition, angle, deltaT, SignedGravity());
}
Vector2 PhysicsExtension::PositionAtTimeDelta(const Vector3& velocity, const Vector2& initialPosition, float angle,
                                              float deltaT, float gravity) {
    return PositionAtTimeDelta(velocity.magnitude(), initialPosition, angle, deltaT, gravity);
}
Vector2 PhysicsExtension::PositionAtTimeDelta(float velocity, const Vector2& initialPosition, float angle,
                                              float deltaT) {
    return PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, SignedGravity());
}
Vector2 PhysicsExtension::PositionAtTimeDelta(float velocity, const Vector2& initialPosition, float angle, float deltaT,
                                              float gravity) {
    return {XAtTimeDelta(velocity, angle, deltaT, initialPosition.x),
            YAtTimeDelta(velocity, initialPosition.y, angle, deltaT, gravity)};
}
// The point is complete before it is assigned, so result may be the same object as
// initialPosition.
void PhysicsExtension::PositionAtTimeDeltaNonAlloc(float velocity, const Vector2& initialPosition, float angle,
                                                   float deltaT, float gravity, Vector2& result) {
    result = PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, gravity);
}
Vector3 PhysicsExtension::PositionAtTimeDelta3D(float velocity, const Vector2& initialPosition, float angle,
                                                float deltaT, float gravity) {
    const Vector2 p = PositionAtTimeDelta(velocity, initialPosition, angle, deltaT, gravity);
    return {p.x, p.y, 0.0f};
}
void PhysicsExtension::PositionAtTimeDelta3DNonAlloc(float velocity, const Vector2& initialPosition, float angle,
                                                     float deltaT, float gravity, Vector3& result) {
    result = PositionAtTimeDelta3D(velocity, initialPosition, angle, deltaT, gravity);
}

float PhysicsExtension::HeightAtX(const Vector3& velocity, float initialHeight, float atX, float angle) {
    return HeightAtX(velocity.magnitude(), initialHeight, atX, angle, GravityMagnitude());
}
float PhysicsExtension::HeightAtX(const Vector3& velocity, float initialHeight, float atX, float angle, float g) {
    return HeightAtX(velocity.magnitude(), initialHeight, atX, angle, g);
}
float PhysicsExtension::HeightAtX(float velocity, float initialHeight, float atX, float angle, float g) {
    const float vCos = velocity * std::cos(angle);
    return initialHeight + std::tan(angle) * atX - g * atX * atX / (2.0f * (vCos * vCos));
}

float PhysicsExtension::VelocityAtX(const Vector3& velocity, float atX, float angle) {
    return VelocityAtX(velocity, atX, angle, GravityMagnitude());
}
float PhysicsExtension::VelocityAtX(const Vector3& velocity, float atX, float angle, float g) {
    const float v = velocity.magnitude();
    // The vertical speed gravity has taken away by atX: g times the travel time.
    const float across = atX * g / (v * std::cos(angle));
    // The length of DirectionAtX's vector, multiplied out. At the top of the path only the
    // horizontal speed is left: speed 10 at 45 degrees, g 10 and x 5 give about 7.07.
    return std::sqrt(across * across + v * v - 2.0f * g * atX * std::tan(angle));
}

Vector2 PhysicsExtension::DirectionAtX(const Vector3& velocity, float atX, float angle) {
    return DirectionAtX(velocity.magnitude(), atX, angle, GravityMagnitude());
}
Vector2 PhysicsExtension::DirectionAtX(const Vector3& velocity, float atX, float angle, float g) {
    return DirectionAtX(velocity.magnitude(), atX, angle, g);
}
// The horizontal part never changes; the vertical part falls by g times the travel time and turns
// negative past the highest point.
Vector2 PhysicsExtension::DirectionAtX(float velocity, float atX, float angle, float g) {
    const float vCos = velocity * std::cos(angle);
    return {vCos, velocity * std::sin(angle) - atX * g / vCos};
}
void PhysicsExtension::DirectionAtXNonAlloc(float velocity, float atX, float angle, float g, Vector2& result) {
    result = DirectionAtX(velocity, atX, angle, g);
}

// ---------------------------------------------------------------- batches

void PhysicsExtension::PositionAtTimeDeltaNonAlloc(std::span<const float> inDeltas, float velocity,
                                                   const Vector2& initialPosition, float angle, float gravity,
                                                   std::span<Vector3> outPositions, int length) {
    // Leaving before the loop means that empty arrays raise no index error for such a length.
    if (length <= 0) return;
    const float vCos = std::cos(angle) * velocity;
    const float vSin = std::sin(angle) * velocity;
    const float halfG = gravity / 2.0f;
    for (int i = 0; i < length; ++i) {
        // The input is checked first, so if both arrays end at the same index the error reports
        // the input's size.
        CheckIndex(inDeltas.size(), i);
        CheckIndex(outPositions.size(), i);
        const float t = inDeltas[static_cast<std::size_t>(i)];
        outPositions[static_cast<std::size_t>(i)] = {initialPosition.x + vCos * t,
                                                     initialPosition.y + vSin * t + t * (halfG * t), 0.0f};
    }
}

void PhysicsExtension::DirectionAtXNonAlloc(std::span<const Vector3> inPositions, float velocity, float angle, float g,
                                            std::span<Vector2> outPositions, int length) {
    if (length <= 0) return;
    const float vCos = velocity * std::cos(angle);
    const float vSin = velocity * std::sin(angle);
    // Vertical speed lost per unit of x; with g 10 and vCos 5 it is 2, so 3 units along the upward
    // speed is 6 lower.
    const float slope = g / vCos;
    for (int i = 0; i < length; ++i) {
        CheckIndex(inPositions.size(), i);
        CheckIndex(outPositions.size(), i);
        const float x = inPositions[static_cast<std::size_t>(i)].x;
        outPositions[static_cast<std::size_t>(i)] = {vCos, vSin - slope * x};
    }
}

void PhysicsExtension::HeightAtX(std::span<const float> inHeights, float velocity, float initialHeight, float angle,
                                 float g, std::span<float> outHeights, int length) {
    if (length <= 0) return;
    const float tanA = std::tan(angle);
    const float vCos = velocity * std::cos(angle);
    // The factor of x squared in the fall below the straight launch line. For speed 10, 45 degrees
    // and g 10 it is 0.1, so at x 5 the path lies 2.5 below the line.
    const float drop = g / (2.0f * (vCos * vCos));
    for (int i = 0; i < length; ++i) {
        CheckIndex(inHeights.size(), i);
        CheckIndex(outHeights.size(), i);
        // Read before the write below, so the heights may replace the distances in the same array.
        const float x = inHeights[static_cast<std::size_t>(i)];
        outHeights[static_cast<std::size_t>(i)] = tanA * x + initialHeight - drop * (x * x);
    }
}

}  // namespace zorv
