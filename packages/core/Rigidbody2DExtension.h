#pragma once
// An explosion's push on a 2D body, as a continuous force along the line from the explosion point.
//
// The push falls off as 1 - distance / radius with no limit: nothing at the radius, and beyond it the body is
// pulled toward the point. The z difference counts in the distance and the direction; only x and y are
// applied.
#include "engine/core/Math.h"

namespace engine {
class Rigidbody2D;
}

namespace zorv {

class Rigidbody2DExtension {
public:
    // Aimed at the body's world position.
    static void AddExplosionForce(engine::Rigidbody2D& body, float explosionForce,
                                  const engine::Vector3& explosionPosition, float explosionRadius);
    static void AddExplosionForce(engine::Rigidbody2D& body, const engine::Vector3& targetPosition,
                                  float explosionForce, const engine::Vector3& explosionPosition,
                                  float explosionRadius);
};

}  // namespace zorv
