/*
 * Moves the agent by input, but drives animation and turning from the distance actually covered.
 * Start takes the camera's flattened axes once, so later camera turns don't change the steering.
 * Each Update then moves the agent, measures against lastPosition_ and turns.
 */
#include "Scripts/player/JoystickMover.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/physics/NavAgent.h"
#include "engine/rendering/Camera.h"

using engine::Vector3;

namespace {
// A vector pointing straight up or down has no ground direction and gives zero.
Vector3 Flattened(Vector3 v) {
    v.y = 0;
    return v.magnitude() < 1e-5f ? Vector3::zero() : v.normalized();
}
}  // namespace

void JoystickMover::Start() {
    agent_ = GetComponent<engine::NavAgent>();
    anim_ = GetComponent<engine::Animator>();
    isRunHash_ = engine::Animator::StringToHash("IsRun");
    if (engine::Camera* cam = engine::Camera::main()) {
        camForward_ = Flattened(cam->transform().forward());
        camRight_ = Flattened(cam->transform().right());
    }
    lastPosition_ = transform().position();
    targetRotation_ = transform().rotation();
}

void JoystickMover::Update() {
    float dt = engine::Time::deltaTime();
    float vertical = engine::Input::GetAxis("Vertical");
    float horizontal = engine::Input::GetAxis("Horizontal");
    // The test also keeps length above zero. After the division any accepted deflection moves at
    // full Speed, and a diagonal is no faster.
    if (std::fabs(vertical) > 0.01f || std::fabs(horizontal) > 0.01f) {
        float length = std::sqrt(vertical * vertical + horizontal * horizontal);
        vertical /= length;
        horizontal /= length;
        if (engine::NavAgent* agent = agent_.get()) agent->Move((camForward_ * vertical + camRight_ * horizontal) * Speed * dt);
    }
    Vector3 position = transform().position();
    Vector3 moved = position - lastPosition_;
    moved.y = 0;
    lastPosition_ = position;
    // The threshold is a distance per frame, not a speed. While standing, targetRotation_ keeps
    // the last heading, so a turn already begun can finish.
    bool running = moved.magnitude() > AnimationThreshold;
    if (running) targetRotation_ = engine::Quaternion::LookRotation(moved.normalized(), LookRotation);
    if (engine::Animator* anim = anim_.get()) anim->SetBool(isRunHash_, running);
    transform().setRotation(engine::Quaternion::Slerp(transform().rotation(), targetRotation_, dt * TurnSpeed));
}
