/*
 * Turns its rigidbody a little further each physics step; without a body it does nothing.
 */
#include "Scripts/app/DeveloperTools/Example.h"

#include "engine/core/Time.h"

void Example::Start() {
    // Set in code, so a value loaded into the field is overwritten.
    m_EulerAngleVelocity = engine::Vector3(0, 100, 0);
    m_Rigidbody = sceneObject().GetComponent<engine::Rigidbody>();
}

void Example::FixedUpdate() {
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body) return;
    engine::Quaternion step = engine::Quaternion::Euler(m_EulerAngleVelocity * engine::Time::deltaTime());
    body->MoveRotation(body->rotation() * step);
}
