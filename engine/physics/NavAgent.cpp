/*
 * Walks an agent straight at a stored destination, one step per Update. SetDestination only
 * records the target; Update then does the moving, and ResetPath or Warp drops the target again.
 * Arriving does not clear the path, so the agent sets off again if it is pushed out of range.
 */
#include "engine/physics/NavAgent.h"

#include "engine/core/Time.h"

namespace engine {

void NavAgent::Describe(TypeTable<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("updatePosition", &NavAgent::updatePosition)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Field("isStopped", &NavAgent::isStopped)
        .Message("ResetPath", &NavAgent::ResetPath);
}

bool NavAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    hasPath_ = true;
    return true;
}

// Measured to the destination itself, so an agent that has arrived still reports about its
// stopping distance.
float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    return Vector3::Distance(transform().position(), destination_);
}

void NavAgent::ResetPath() {
    hasPath_ = false;
    velocity_ = Vector3{};
}

void NavAgent::Move(const Vector3& offset) { transform().setPosition(transform().position() + offset); }

bool NavAgent::Warp(const Vector3& position) {
    transform().setPosition(position);
    ResetPath();
    return true;
}

void NavAgent::Update() {
    // Cleared first, so the early returns below leave an agent that stands still with zero
    // velocity.
    velocity_ = Vector3{};
    if (!hasPath_ || isStopped) return;
    Vector3 here = transform().position();
    Vector3 to = destination_ - here;
    float dist = to.magnitude();
    // The tiny limit also guards the division by dist below when stoppingDistance is 0.
    if (dist <= stoppingDistance || dist <= 1e-6f) return;
    float step = speed * Time::deltaTime();
    // The last step is cut short to end on the stopping distance: with dist 2.2, stoppingDistance
    // 2 and step 0.35, travel is 0.2.
    float travel = step < dist - stoppingDistance ? step : dist - stoppingDistance;
    Vector3 dir = to / dist;
    // Set even when updatePosition is off, so other code can move the object by this velocity.
    if (Time::deltaTime() > 0) velocity_ = dir * (travel / Time::deltaTime());
    if (updatePosition) transform().setPosition(here + dir * travel);
    // The height part is dropped to keep the agent upright; a purely vertical direction leaves no
    // heading and is skipped.
    if (updateRotation && (dir.x != 0 || dir.z != 0))
        transform().setRotation(Quaternion::LookRotation(Vector3{dir.x, 0, dir.z}));
}

}  // namespace engine
