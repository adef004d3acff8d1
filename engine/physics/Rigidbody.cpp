#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {
// Rotational inertia is taken as the mass itself (a unit radius of gyration): the stand-in has no
// inertia tensors, and torque users only need a plausible spin.
float Inertia(float mass) { return mass; }

std::string PathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent()) path = p->sceneObject().name() + "/" + path;
    return path;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (slot_ >= 0)
        if (Runtime* rt = Runtime::currentOrNull())
            if (PhysicsWorld* w = rt->findSystem<PhysicsWorld>()) w->Remove(*this);
}

void Rigidbody::setMass(float m) { mass_ = std::isfinite(m) && m > 1e-7f ? m : 1e-7f; }

void Rigidbody::setIsKinematic(bool on) {
    if (on && !isKinematic_) {
        // A body handed to code starts still; it picks up speed again only from forces once released.
        velocity_ = angularVelocity_ = pendingAccel_ = pendingAngularAccel_ = {};
    }
    isKinematic_ = on;
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setPosition(const Vector3& p) { transform().setPosition(p); }
void Rigidbody::setRotation(const Quaternion& q) { transform().setRotation(q); }
Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass_; }

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (isKinematic_) return kinematicVelocity_;
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: pendingAccel_ += force / mass_; break;
        case ForceMode::Acceleration: pendingAccel_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    float inertia = Inertia(mass_);
    switch (mode) {
        case ForceMode::Force: pendingAngularAccel_ += torque / inertia; break;
        case ForceMode::Acceleration: pendingAngularAccel_ += torque; break;
        case ForceMode::Impulse: angularVelocity_ += torque / inertia; break;
        case ForceMode::VelocityChange: angularVelocity_ += torque; break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (isKinematic_) return;
    AddForce(force, mode);
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

// The fall-off is ours (nothing in the game states it): p is the point of the body's colliders nearest the
// centre c (the body's centre of mass when it has none) and d = |p - c|. Beyond a positive radius nothing
// happens. The push points from c lowered by upwardsModifier toward p, so a positive modifier lifts; its
// size is force * (1 - d / radius), or the full force for a radius of 0. It acts at p, so off-centre hits spin,
// in the given mode (Force unless the caller says otherwise).
void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic_) return;
    Vector3 p = worldCenterOfMass();
    float best = math::Infinity;
    for (Collider* c : sceneObject().GetComponentsInChildren<Collider>()) {
        if (!c->isActiveAndEnabled() || c->attachedRigidbody() != this) continue;
        Vector3 q = c->ClosestPoint(center);
        float d2 = (q - center).sqrMagnitude();
        if (d2 < best) {
            best = d2;
            p = q;
        }
    }
    float d = Vector3::Distance(p, center);
    if (radius > 0 && d > radius) return;
    Vector3 dir = (p - (center - Vector3::up() * upwardsModifier)).normalized();
    float magnitude = radius > 0 ? force * (1.f - d / radius) : force;
    Vector3 f = dir * magnitude;
    AddForceAtPosition(f, p, mode);
    if (Runtime* rt = Runtime::currentOrNull())
        rt->system<PhysicsWorld>().RecordExplosion({Ref<Rigidbody>(this), center, p, f, d, mode});
}

void Rigidbody::MovePosition(const Vector3& position) {
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    hasMoveRotation_ = true;
    moveRotation_ = rotation.normalized();
}

void Rigidbody::Awake() {
    std::string where = "Rigidbody on '" + PathOf(sceneObject()) + "': field ";
    if (!std::isfinite(mass_) || mass_ <= 0) {
        Log::Error(where + "'mass' must be a number above 0; using 1");
        mass_ = 1;
    }
    if (!std::isfinite(drag_) || drag_ < 0) {
        Log::Error(where + "'drag' must be a number of at least 0; using 0");
        drag_ = 0;
    }
    if (!std::isfinite(angularDrag_) || angularDrag_ < 0) {
        Log::Error(where + "'angularDrag' must be a number of at least 0; using 0.05");
        angularDrag_ = 0.05f;
    }
    int c = static_cast<int>(constraints_);
    if (c & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) {
        Log::Error(where + "'constraints' holds unknown bits (" + std::to_string(c) + "); keeping the known ones");
        constraints_ = static_cast<RigidbodyConstraints>(c & static_cast<int>(RigidbodyConstraints::FreezeAll));
    }
    Runtime::current().system<PhysicsWorld>().Add(*this);
}

void Rigidbody::Describe(TypeTable<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("detectCollisions", &Rigidbody::detectCollisions_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_);
}

// ---------------- 2D ----------------
Rigidbody2D::~Rigidbody2D() {
    if (slot_ >= 0)
        if (Runtime* rt = Runtime::currentOrNull())
            if (PhysicsWorld* w = rt->findSystem<PhysicsWorld>()) w->Remove(*this);
}

Vector2 Rigidbody2D::position() const {
    Vector3 p = transform().position();
    return {p.x, p.y};
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    if (isKinematic_) return;
    if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
    else pendingAccel_ += force / mass_;
}

void Rigidbody2D::Awake() {
    if (!std::isfinite(mass_) || mass_ <= 0) {
        Log::Error("Rigidbody2D on '" + PathOf(sceneObject()) + "': field 'mass' must be a number above 0; using 1");
        mass_ = 1;
    }
    Runtime::current().system<PhysicsWorld>().Add(*this);
}

void Rigidbody2D::Describe(TypeTable<Rigidbody2D>& t) {
    t.Field("gravityScale", &Rigidbody2D::gravityScale_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("isKinematic", &Rigidbody2D::isKinematic_);
}

}  // namespace engine
