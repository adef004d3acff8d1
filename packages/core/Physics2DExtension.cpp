/*
 * Converts between a jump height and the launch speed that reaches it, called force here. Gravity
 * -10, scale 2 and height 10 give sqrt(400) = 20, and back 400 / 40 = 10.
 */
#include "packages/core/Physics2DExtension.h"

#include <cmath>

#include "engine/physics/Physics.h"

namespace zorv {

float Physics2DExtension::GetForceForHeight(const engine::Rigidbody2D& body, float targetHeight) {
    return std::sqrt(engine::Physics2D::gravity().y * -2.0f * body.gravityScale() * targetHeight);
}

float Physics2DExtension::GetRigidbody2DForceForHeight(const engine::Rigidbody2D& body, float targetHeight) {
    return GetForceForHeight(body, targetHeight);
}

float Physics2DExtension::GetHeightByForce(const engine::Rigidbody2D& body, float force) {
    return force * force / (engine::Physics2D::gravity().y * -2.0f * body.gravityScale());
}

}  // namespace zorv
