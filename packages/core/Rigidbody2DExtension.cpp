/*
 * Turns an explosion into a single AddForce call: the shorter overload supplies the body's own
 * position, the longer one works out direction and strength.
 */
#include "packages/core/Rigidbody2DExtension.h"

#include "engine/physics/Rigidbody.h"

namespace zorv {

using engine::Vector3;

void Rigidbody2DExtension::AddExplosionForce(engine::Rigidbody2D& body, float explosionForce,
                                             const Vector3& explosionPosition, float explosionRadius) {
    AddExplosionForce(body, body.transform().position(), explosionForce, explosionPosition, explosionRadius);
}

void Rigidbody2DExtension::AddExplosionForce(engine::Rigidbody2D& body, const Vector3& targetPosition,
                                             float explosionForce, const Vector3& explosionPosition,
                                             float explosionRadius) {
    const Vector3 delta = targetPosition - explosionPosition;
    const float d = delta.magnitude();
    // At 0.00001 or less from the centre there is no usable direction; the zero vector avoids a
    // division by zero and leaves no push.
    const Vector3 n = d > 0.00001f ? delta / d : Vector3::zero();
    // With radius 4, distance 1 keeps 0.75 of the force and distance 3 keeps 0.25.
    const float falloff = 1.0f - d / explosionRadius;
    body.AddForce({n.x * explosionForce * falloff, n.y * explosionForce * falloff}, engine::ForceMode2D::Force);
}

}  // namespace zorv
