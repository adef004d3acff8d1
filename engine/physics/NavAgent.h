#pragma once
// A navigation agent without a navigation mesh: it walks in a straight line towards its destination at its
// speed on scaled time, stopping within the stopping distance; Move shifts it by an offset at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class NavAgent : public Behaviour {
public:
    static constexpr const char* TypeName = "NavAgent";

    float speed = 3.5f;
    float angularSpeed = 120;
    float acceleration = 8;
    float stoppingDistance = 0;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;

    static void Describe(TypeTable<NavAgent>& t);

    // Always reachable here: true.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return hasPath_ ? destination_ : transform().position(); }
    void setDestination(const Vector3& target) { SetDestination(target); }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    // Straight-line distance left; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    void ResetPath();
    void Move(const Vector3& offset);
    bool Warp(const Vector3& position);

    void Update() override;

private:
    Vector3 destination_{};
    Vector3 velocity_{};
    bool hasPath_ = false;
};

}  // namespace engine
