#pragma once
// A free-standing mover for a navigation agent, driven by the legacy input axes relative to the main camera.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

class JoystickMover : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "JoystickMover";
    using Vector3 = engine::Vector3;

    float Speed = 0;
    float TurnSpeed = 0;
    Vector3 LookRotation = Vector3::up();  // the up vector the mover turns about
    float AnimationThreshold = 0.01f;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeTable<JoystickMover>& t) {
        t.Field("Speed", &JoystickMover::Speed)
            .Field("TurnSpeed", &JoystickMover::TurnSpeed)
            .Field("LookRotation", &JoystickMover::LookRotation)
            .Field("AnimationThreshold", &JoystickMover::AnimationThreshold);
    }

private:
    engine::Ref<engine::NavAgent> agent_;
    engine::Ref<engine::Animator> anim_;
    int isRunHash_ = 0;
    Vector3 camForward_, camRight_;
    Vector3 lastPosition_;
    engine::Quaternion targetRotation_;
};
