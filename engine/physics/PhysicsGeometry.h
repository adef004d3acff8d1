#pragma once
// Shape tests the physics world shares between its step and its queries. Internal to engine/physics.
#include "engine/physics/Collider.h"

namespace engine::detail {

struct ShapeContact {
    Vector3 normal;  // from the first shape toward the second
    float separation = 0;
    Vector3 point;   // midway between the two surfaces
};

// A unit copy of v; false for a zero, tiny or non-finite vector.
bool UnitDirection(const Vector3& v, Vector3& out);
// Contact of two shapes within maxSep; the normal points from A toward B.
bool ShapeContactTest(const ColliderShape& A, const ColliderShape& B, float maxSep, ShapeContact& out);
bool BoundsOverlap(const Bounds& a, const Bounds& b, float margin);
// Whether a ray (unit direction) passes through the box within maxDistance; a start inside counts.
bool RayBounds(const Vector3& o, const Vector3& d, float maxDistance, const Bounds& b);
// A sphere of radius R swept along a ray (unit direction) against a shape; false when it starts touching.
bool SphereCastShape(const ColliderShape& s, const Vector3& origin, const Vector3& dir, float R, float maxDistance,
                     float& distance, Vector3& normal);

}  // namespace engine::detail
