#pragma once
// Spins its body about the vertical axis through the physics engine's kinematic rotation.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"

class Example : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Example";
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Vector3 m_EulerAngleVelocity;

    static void Describe(engine::TypeTable<Example>& t) {
        t.Field("m_Rigidbody", &Example::m_Rigidbody).Field("m_EulerAngleVelocity", &Example::m_EulerAngleVelocity);
    }

protected:
    void Start() override;
    void FixedUpdate() override;
};
