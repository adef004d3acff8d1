#pragma once
// Jump height and launch speed of a 2D body, under the engine's 2D gravity times the body's gravity scale.
namespace engine {
class Rigidbody2D;
}

namespace zorv {

class Physics2DExtension {
public:
    // The upward speed that reaches `targetHeight`.
    static float GetForceForHeight(const engine::Rigidbody2D& body, float targetHeight);
    static float GetRigidbody2DForceForHeight(const engine::Rigidbody2D& body, float targetHeight);
    // The height reached from the upward speed `force`.
    static float GetHeightByForce(const engine::Rigidbody2D& body, float force);
};

}  // namespace zorv
