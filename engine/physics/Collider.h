#pragma once
// Colliders: box, sphere and capsule shapes on scene objects, static or carried by a rigid body, and the
// contact record handed to collision steps.
//
// A collider belongs to the nearest rigid body on its object or an ancestor (a compound body); without one it
// is static. Disabled colliders and colliders of inactive objects have no contacts and are skipped by queries.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/content/Resources.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

// Surface data of a collider. Shared materials are one object per name for the run; a collider's own
// instance is a copy named "<name> (Instance)".
class PhysicsMaterial : public Asset {
public:
    static constexpr const char* TypeName = "PhysicsMaterial";
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.f;
    static void Describe(TypeTable<PhysicsMaterial>& t) {
        t.Field("dynamicFriction", &PhysicsMaterial::dynamicFriction)
            .Field("staticFriction", &PhysicsMaterial::staticFriction)
            .Field("bounciness", &PhysicsMaterial::bounciness);
    }
};

// A collider's shape in world space: a core (point, segment or box) grown by a radius.
struct ColliderShape {
    enum class Kind : uint8_t { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    Vector3 p0, p1;      // sphere: both the centre; capsule: the ends of the core segment
    float radius = 0;    // sphere and capsule
    Vector3 center;      // box centre (also the sphere/capsule centre)
    std::array<Vector3, 3> axes{Vector3::right(), Vector3::up(), Vector3::forward()};  // box: unit local axes
    Vector3 halfExtents; // box, along its axes

    static ColliderShape Sphere(const Vector3& c, float r);
    static ColliderShape Capsule(const Vector3& a, const Vector3& b, float r);
    static ColliderShape Box(const Vector3& c, const Quaternion& rotation, const Vector3& half);

    Bounds bounds() const;
    // The point itself when inside, else the nearest point of the surface.
    Vector3 ClosestPoint(const Vector3& p) const;
    // Entry of a ray (unit direction) within maxDistance; a ray starting inside does not hit.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, float& distance, Vector3& normal) const;
};

// One point of a contact, seen from the collider that receives it.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;          // from the other collider toward this one
    float separation = 0;    // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision step receives. The pointers are valid for the call only: keep Refs to hold on to them.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // the receiver's own collider
    Rigidbody* rigidbody = nullptr;    // the other's attached body (none when static)
    Vector3 relativeVelocity;          // the other's velocity minus the receiver's, before the impact
    Vector3 impulse;                   // what the resolution applied to the receiver's side
    int contactCount = 0;              // 0 on exit
    std::array<ContactPoint, 1> contacts{};

    const ContactPoint& GetContact(int index) const;
    // The other side's body object and transform, else its collider's own (the same rule as ray hits).
    SceneObject& sceneObject() const;
    Transform& transform() const;
};

class Collider : public Behaviour {
public:
    static constexpr const char* TypeName = "Collider";
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on) { isTrigger_ = on; }
    int layer() const { return sceneObject().layer(); }

    // Nearest body on this object or an ancestor, inactive objects included, so a collider keeps its body
    // while part of the chain is switched off.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds of the shape.
    Bounds bounds() const { return worldShape().bounds(); }
    Vector3 ClosestPoint(const Vector3& position) const { return worldShape().ClosestPoint(position); }
    Vector3 ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }
    virtual ColliderShape worldShape() const = 0;

    // Materials: the shared one by name, none when the collider names none.
    const std::string& materialName() const { return materialName_; }
    PhysicsMaterial* sharedMaterial() const;
    void setSharedMaterial(PhysicsMaterial* material);
    // This collider's own copy, made on first access; the shared material is left as it is.
    PhysicsMaterial* material();

    void Awake() override;
    void OnDestroy() override;
    void OnTransformChanged(bool reparented) override;

    static void Describe(TypeTable<Collider>& t);

protected:
    Collider() = default;
    // Checks the shape fields after loading; bad values are logged and replaced.
    virtual void Validate() {}
    void Complain(const std::string& key, const std::string& what) const;
    // A shape field changed: the world reads the shape again.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    std::string materialName_;
    mutable Ref<PhysicsMaterial> shared_;
    std::unique_ptr<PhysicsMaterial> instance_;
    int slot_ = -1;  // index in the world's collider list
    PhysicsWorld* world_ = nullptr;
    int proxy_ = -1;          // the world's cache slot
    bool watching_ = false;   // a watcher of its transform
};

class BoxCollider : public Collider {
public:
    static constexpr const char* TypeName = "BoxCollider";
    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }
    void setCenter(const Vector3& c) {
        center_ = c;
        shapeChanged();
    }
    void setSize(const Vector3& s) {
        size_ = s;
        shapeChanged();
    }
    ColliderShape worldShape() const override;
    static void Describe(TypeTable<BoxCollider>& t);

protected:
    void Validate() override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

// Mesh shapes are stood in for by their local bounds (centre and size).
class MeshCollider : public BoxCollider {
public:
    static constexpr const char* TypeName = "MeshCollider";
    bool convex = false;
    static void Describe(TypeTable<MeshCollider>& t);
};

class SphereCollider : public Collider {
public:
    static constexpr const char* TypeName = "SphereCollider";
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    void setCenter(const Vector3& c) {
        center_ = c;
        shapeChanged();
    }
    void setRadius(float r) {
        radius_ = r < 0 ? 0 : r;
        shapeChanged();
    }
    ColliderShape worldShape() const override;
    static void Describe(TypeTable<SphereCollider>& t);

protected:
    void Validate() override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    static constexpr const char* TypeName = "CapsuleCollider";
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }  // end to end, caps included
    int direction() const { return direction_; }  // 0 x, 1 y, 2 z
    void setCenter(const Vector3& c) {
        center_ = c;
        shapeChanged();
    }
    void setRadius(float r) {
        radius_ = r < 0 ? 0 : r;
        shapeChanged();
    }
    void setHeight(float h) {
        height_ = h < 0 ? 0 : h;
        shapeChanged();
    }
    void setDirection(int d) {
        direction_ = d >= 0 && d <= 2 ? d : 1;
        shapeChanged();
    }
    ColliderShape worldShape() const override;
    static void Describe(TypeTable<CapsuleCollider>& t);

protected:
    void Validate() override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
