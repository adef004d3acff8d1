/*
 * Sets a bridge's animation speed from the distance in x between its centre and the collider last
 * reported inside. Start finds the animator and measures the box, OnTriggerStay stores a new
 * multiple, and Update hands that multiple to the animator each frame, or the idle speed while the
 * flag is unset.
 */
#include "Scripts/world/tram_bridge.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

namespace {
constexpr float kIdleSpeed = 0.5f;
constexpr float kMaxSpeed = 2;
}  // namespace

float tram_bridge::SpeedAt(float halfWidth, float distanceX) {
    const float d = std::fabs(distanceX);
    // Right at the middle the quotient has no value: that is the fastest spot.
    if (d == 0) return kMaxSpeed;
    // With a half width of 4, a distance of 8 gives 0.5, 4 gives 1, and 2 or less reaches the cap
    // of 2.
    const float speed = halfWidth / d;
    // clamp would hand a NaN back, because its comparisons with one are false.
    if (std::isnan(speed)) return kMaxSpeed;
    return std::clamp(speed, 0.f, kMaxSpeed);
}

void tram_bridge::Start() {
    _animator = GetComponentInChildren<engine::Animator>();
    if (engine::Animator* a = _animator.get()) a->setSpeed(kIdleSpeed);
    // Without a box boundHalf stays 0, and SpeedAt then gives 0 everywhere but the exact middle.
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>())
        boundHalf = box->bounds().size().x / 2;
}

void tram_bridge::Update() {
    if (engine::Animator* a = _animator.get()) a->setSpeed(_isTriggered ? _animMultiple : kIdleSpeed);
}

void tram_bridge::OnTriggerStay(engine::Collider& other) {
    _isTriggered = true;
    _animMultiple = SpeedAt(boundHalf, transform().position().x - other.sceneObject().transform().position().x);
}

void tram_bridge::Describe(engine::TypeTable<tram_bridge>& t) {
    t.Field("_isTriggered", &tram_bridge::_isTriggered)
        .Field("_animator", &tram_bridge::_animator)
        .Field("_animMultiple", &tram_bridge::_animMultiple)
        .Field("boundHalf", &tram_bridge::boundHalf);
}
