#pragma once
// Closed-form physics: overlap tests between points, circles, boxes and rectangles, and the ballistics of a
// projectile launched at a speed and an elevation angle (radians) in a vertical plane, x the horizontal
// distance from the launch point and y the height.
//
// A velocity given as a 3D vector counts by its length only. Two gravity conventions:
//   - the shape formulas (angle to hit, range, time of flight, angle of reach, height, speed and direction at
//     a distance) take the magnitude g, positive for gravity pulling down; without it, g is minus the
//     engine's 3D gravity y;
//   - the time-stepping formulas (YAtTimeDelta, PositionAtTimeDelta and their kin) take the signed vertical
//     acceleration, negative pulling down; without it, the engine's 3D gravity y itself.
// Plain float arithmetic: an unreachable or degenerate case comes out as NaN or infinity, except for
// AngleToHitCoordinate's HasResult.
//
// The NonAlloc and batch forms write into the caller's results and allocate nothing; the batch forms work
// the trigonometry out once per call, do nothing for a length of 0 or less, and stop with the index error at
// the first index past one of their arrays, the elements before it written.
#include <array>
#include <span>

#include "engine/core/Math.h"
#include "packages/core/AngleResult.h"

namespace zorv {

class PhysicsExtension {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    // ------------------------------------------------------------ overlaps

    // Strictly inside: a point on the circle is not.
    static bool InsideCircle(const Vector3& sphereOrigin, float sphereRadius, const Vector3& testPosition);
    // At most `radius` apart: points exactly that far apart hit.
    static bool Hit(const Vector3& start, const Vector3& end, float radius);
    // The box point nearest the centre lies strictly within the radius.
    static bool AABBCircleIntersection(const Vector3& aabbMin, const Vector3& aabbMax, const Vector3& sphereCenter,
                                       float sphereRadius);
    // Separated only along the line of centres: a box and circle apart along an edge's axis but not along
    // that line count as intersecting.
    static bool RectCircleIntersection(const Vector3& boxCenter, const Vector3& bPoint1, const Vector3& bPoint2,
                                       const Vector3& bPoint3, const Vector3& bPoint4, const Vector3& circleCenter,
                                       float radius);

    // ------------------------------------------------------------ ballistics

    // The two angles that hit (x, y). The fields are named by the root's sign, so with x < 0 the "lower"
    // one can be the larger angle.
    static AngleResult AngleToHitCoordinate(const Vector3& velocity, float x, float y);
    static AngleResult AngleToHitCoordinate(float velocity, float x, float y, float g);

    // Horizontal range until the projectile is back at height 0.
    static float DistanceTraveled(const Vector3& velocity, float initialHeight, float angle);
    static float DistanceTraveled(float velocity, float initialHeight, float angle, float gravity);
    // Range from and to height 0.
    static float DistanceTraveledFromGround(const Vector3& velocity, float angleRadian);
    static float DistanceTraveledFromGround(const Vector3& velocity, float angleRadian, float gravity);

    static float TimeOfFlight(const Vector3& velocity, float initialHeight, float angle);
    static float TimeOfFlight(const Vector3& velocity, float initialHeight, float angle, float gravity);
    static float TimeOfFlight(float velocity, float initialHeight, float angle);
    static float TimeOfFlight(float velocity, float initialHeight, float angle, float gravity);

    // The low angle that lands at `distance` from and to height 0; NaN when out of reach.
    static float AngleOfReach(const Vector3& velocity, float distance);
    static float AngleOfReach(float velocity, float distance);

    static float XAtTimeDelta(const Vector3& velocity, float angle, float deltaT, float initialWidth = 0);
    static float XAtTimeDelta(float velocity, float angle, float deltaT, float initialWidth = 0);
    // Signed gravity.
    static float YAtTimeDelta(const Vector3& velocity, float initialHeight, float angle, float deltaT);
    static float YAtTimeDelta(const Vector3& velocity, float initialHeight, float angle, float deltaT, float gravity);
    static float YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT);
    static float YAtTimeDelta(float velocity, float initialHeight, float angle, float deltaT, float gravity);

    // Signed gravity.
    static Vector2 PositionAtTimeDelta(const Vector3& velocity, const Vector2& initialPosition, float angle,
                                       float deltaT);
    static Vector2 PositionAtTimeDelta(const Vector3& velocity, const Vector2& initialPosition, float angle,
                                       float deltaT, float gravity);
    static Vector2 PositionAtTimeDelta(float velocity, const Vector2& initialPosition, float angle, float deltaT);
    static Vector2 PositionAtTimeDelta(float velocity, const Vector2& initialPosition, float angle, float deltaT,
                                       float gravity);
    static void PositionAtTimeDeltaNonAlloc(float velocity, const Vector2& initialPosition, float angle, float deltaT,
                                            float gravity, Vector2& result);
    // The same point with z = 0.
    static Vector3 PositionAtTimeDelta3D(float velocity, const Vector2& initialPosition, float angle, float deltaT,
                                         float gravity);
    static void PositionAtTimeDelta3DNonAlloc(float velocity, const Vector2& initialPosition, float angle,
                                              float deltaT, float gravity, Vector3& result);

    static float HeightAtX(const Vector3& velocity, float initialHeight, float atX, float angle);
    static float HeightAtX(const Vector3& velocity, float initialHeight, float atX, float angle, float g);
    static float HeightAtX(float velocity, float initialHeight, float atX, float angle, float g);

    // The speed at horizontal distance `atX`.
    static float VelocityAtX(const Vector3& velocity, float atX, float angle);
    static float VelocityAtX(const Vector3& velocity, float atX, float angle, float g);

    // The velocity at horizontal distance `atX`, not normalised.
    static Vector2 DirectionAtX(const Vector3& velocity, float atX, float angle);
    static Vector2 DirectionAtX(const Vector3& velocity, float atX, float angle, float g);
    static Vector2 DirectionAtX(float velocity, float atX, float angle, float g);
    static void DirectionAtXNonAlloc(float velocity, float atX, float angle, float g, Vector2& result);

    // ------------------------------------------------------------ batches, elements 0 to length - 1

    // outPositions[i] = the point at time inDeltas[i], z = 0; signed gravity.
    static void PositionAtTimeDeltaNonAlloc(std::span<const float> inDeltas, float velocity,
                                            const Vector2& initialPosition, float angle, float gravity,
                                            std::span<Vector3> outPositions, int length);
    // outPositions[i] = the direction at x = inPositions[i].x.
    static void DirectionAtXNonAlloc(std::span<const Vector3> inPositions, float velocity, float angle, float g,
                                     std::span<Vector2> outPositions, int length);
    // outHeights[i] = the height at horizontal distance inHeights[i].
    static void HeightAtX(std::span<const float> inHeights, float velocity, float initialHeight, float angle, float g,
                          std::span<float> outHeights, int length);

private:
    // The engine's gravity in the two conventions.
    static float GravityMagnitude();
    static float SignedGravity();
    // Four corners, made on the first rectangle test and reused for the run.
    static std::array<Vector3, 4>& RectCircleIntersectionBuffer();
};

}  // namespace zorv
