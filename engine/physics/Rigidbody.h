#pragma once
// Rigid bodies: a scene object that the physics step moves (or, when kinematic, that only code moves).
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class PhysicsWorld;

// How AddForce and AddTorque change the motion. Force and Acceleration act over the next physics step;
// Impulse and VelocityChange act at once. Force and Impulse divide by the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits: freeze motion along or rotation about world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) == static_cast<int>(bit);
}

class Rigidbody : public Component {
public:
    static constexpr const char* TypeName = "Rigidbody";
    ~Rigidbody() override;

    Vector3 velocity() const { return velocity_; }
    void setVelocity(const Vector3& v) { velocity_ = v; }
    // Radians per second about each world axis.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const Vector3& w) { angularVelocity_ = w; }
    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    // Off: the body takes part in no contacts at all (queries still see its colliders).
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool on) { detectCollisions_ = on; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c) { constraints_ = c; }

    // The pose is the object's transform: writing the transform moves the body.
    Vector3 position() const;
    Quaternion rotation() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    Vector3 centerOfMass() const { return centerOfMass_; }  // local
    void setCenterOfMass(const Vector3& c) { centerOfMass_ = c; }
    Vector3 worldCenterOfMass() const;
    // Velocity of a world point of the body, spin included.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Kinematic bodies ignore forces and torques.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Push away from centre, weaker with distance; see the formula in Rigidbody.cpp.
    void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body to the pose at the next physics step (the way kinematic bodies are driven).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Awake() override;
    static void Describe(TypeTable<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 centerOfMass_;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;  // a spin limit keeps the rotation steps stable
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Accumulated until the next step: acceleration (m/s^2) and angular acceleration (rad/s^2).
    Vector3 pendingAccel_;
    Vector3 pendingAngularAccel_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    Vector3 lastPosition_;       // at the end of the previous step
    Vector3 kinematicVelocity_;  // a kinematic body's motion over the last step, for contacts
    bool hasLastPosition_ = false;
    int slot_ = -1;
};

// ---- 2D (the library's ballistic helpers only need this much; 2D bodies have no contacts) ----
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    static constexpr const char* TypeName = "Rigidbody2D";
    ~Rigidbody2D() override;

    Vector2 velocity() const { return velocity_; }
    void setVelocity(const Vector2& v) { velocity_ = v; }
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g) { gravityScale_ = g; }
    float mass() const { return mass_; }
    void setMass(float m) { mass_ = m > 1e-4f ? m : 1e-4f; }
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on) { isKinematic_ = on; }
    // x and y of the object's world position.
    Vector2 position() const;
    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);

    void Awake() override;
    static void Describe(TypeTable<Rigidbody2D>& t);

private:
    friend class PhysicsWorld;
    Vector2 velocity_;
    Vector2 pendingAccel_;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool isKinematic_ = false;
    int slot_ = -1;
};

}  // namespace engine
