/*
 * Turns collider components into world-space shapes and answers geometric questions about them.
 * Each worldShape applies the transform to the local fields and builds a ColliderShape, whose
 * bounds, ClosestPoint and Raycast need no further access to the component. Awake repairs bad
 * field values before handing the collider to the PhysicsWorld; later transform or shape changes
 * are reported to that world. Materials are looked up by name on demand, with an optional copy per
 * collider.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

Vector3 AbsV(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
bool Finite(float f) { return std::isfinite(f); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    // A segment of no length returns its only point, which lets spheres, stored with p0 equal to
    // p1, share the capsule code and avoids dividing by zero.
    if (len2 <= 0.f) return a;
    float t = math::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Entry of a ray (unit dir) into a sphere; false when the origin is inside or the sphere is missed.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 m = o - c;
    // Solves t * t + 2 * b * t + cc = 0, which has this short form only because d is of unit
    // length. From x = -5 towards a unit sphere at 0, b is -5, cc is 24 and disc is 1, so t = 5 -
    // 1 = 4.
    float b = Vector3::Dot(m, d);
    float cc = Vector3::Dot(m, m) - r * r;
    if (cc < 0.f) return false;
    // Outside and heading away, so there is no hit. An origin exactly on the surface has cc of 0,
    // passes this test and ends with t of 0.
    if (cc > 0.f && b > 0.f) return false;
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    if (t < 0.f) t = 0.f;
    return true;
}

// Entry of a ray into the round side of a capsule (the cylinder between the two cap centres).
bool RayCylinder(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float& t) {
    Vector3 ba = b - a, oa = o - a;
    float baba = Vector3::Dot(ba, ba);
    if (baba <= 0.f) return false;
    float bard = Vector3::Dot(ba, d);
    float baoa = Vector3::Dot(ba, oa);
    float rdoa = Vector3::Dot(d, oa);
    float oaoa = Vector3::Dot(oa, oa);
    // The quadratic is multiplied through by baba, so the axis needs no normalising. With a at 0,
    // b at y = 2, r = 1 and a ray from (-5, 1, 0) along x: k2 = 4, k1 = -20, k0 = 96, h = 16 and
    // the hit is (20 - 4) / 4 = 4.
    float k2 = baba - bard * bard;
    if (k2 <= 1e-12f * baba) return false;  // parallel to the axis: only the caps can be hit
    float k1 = baba * rdoa - baoa * bard;
    float k0 = baba * oaoa - baoa * baoa - r * r * baba;
    float h = k1 * k1 - k2 * k0;
    if (h < 0.f) return false;
    float hit = (-k1 - std::sqrt(h)) / k2;
    if (hit < 0.f) return false;
    // Position along the axis scaled by its length, so the side runs from 0 to baba. Hits beyond
    // either end belong to the cap spheres, which Raycast tests separately.
    float y = baoa + hit * bard;
    if (y <= 0.f || y >= baba) return false;
    t = hit;
    return true;
}

}  // namespace

// ---------------- shapes ----------------
ColliderShape ColliderShape::Sphere(const Vector3& c, float r) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.p0 = s.p1 = s.center = c;
    s.radius = r;
    return s;
}

ColliderShape ColliderShape::Capsule(const Vector3& a, const Vector3& b, float r) {
    ColliderShape s;
    s.kind = Kind::Capsule;
    s.p0 = a;
    s.p1 = b;
    s.center = (a + b) * 0.5f;
    s.radius = r;
    return s;
}

ColliderShape ColliderShape::Box(const Vector3& c, const Quaternion& rotation, const Vector3& half) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = s.p0 = s.p1 = c;
    s.axes = {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()};
    // ClosestPoint and Raycast use -h and h as lower and upper limits, so the half extents must
    // not be negative.
    s.halfExtents = AbsV(half);
    return s;
}

Bounds ColliderShape::bounds() const {
    Bounds b;
    if (kind == Kind::Box) {
        Vector3 e;
        // Each box axis adds its reach along the world axes. A box with half extents of 1 turned
        // 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and still 1 along y.
        for (int i = 0; i < 3; ++i) e += AbsV(axes[static_cast<size_t>(i)]) * halfExtents[i];
        b.center = center;
        b.extents = e;
        return b;
    }
    Vector3 lo = Vector3::Min(p0, p1) - Vector3(radius, radius, radius);
    Vector3 hi = Vector3::Max(p0, p1) + Vector3(radius, radius, radius);
    b.SetMinMax(lo, hi);
    return b;
}

// For a box, the offset is measured along each box axis and clamped to the half extent, then
// summed back up in world space. For round shapes, the nearest core point is pushed out by the
// radius. A point inside comes back unchanged in both cases.
Vector3 ColliderShape::ClosestPoint(const Vector3& p) const {
    if (kind == Kind::Box) {
        Vector3 d = p - center;
        Vector3 out = center;
        bool inside = true;
        for (size_t i = 0; i < 3; ++i) {
            float h = halfExtents[static_cast<int>(i)];
            float l = Vector3::Dot(d, axes[i]);
            if (l > h) { l = h; inside = false; }
            if (l < -h) { l = -h; inside = false; }
            out += axes[i] * l;
        }
        return inside ? p : out;
    }
    Vector3 core = ClosestOnSegment(p, p0, p1);
    Vector3 d = p - core;
    float len2 = d.sqrMagnitude();
    if (len2 <= radius * radius) return p;
    // The length cannot be zero here, since it has just been found to exceed the radius.
    return core + d * (radius / std::sqrt(len2));
}

// Expects d to be of unit length, so that t is a distance. Boxes are tested as three slabs in
// their own axes, round shapes as cap spheres plus a cylinder side. On false, distance and normal
// are left untouched.
bool ColliderShape::Raycast(const Vector3& o, const Vector3& d, float maxDistance, float& distance,
                            Vector3& normal) const {
    if (kind == Kind::Box) {
        Vector3 rel = o - center;
        float lo[3], ld[3];
        bool inside = true;
        for (size_t i = 0; i < 3; ++i) {
            lo[i] = Vector3::Dot(rel, axes[i]);
            ld[i] = Vector3::Dot(d, axes[i]);
            // The comparison includes equality, so an origin on a face counts as outside and can
            // still hit at distance 0.
            if (std::fabs(lo[i]) >= halfExtents[static_cast<int>(i)]) inside = false;
        }
        if (inside) return false;
        float tEnter = math::NegativeInfinity, tExit = math::Infinity;
        int axis = -1;
        float sign = 1.f;
        for (size_t i = 0; i < 3; ++i) {
            float h = halfExtents[static_cast<int>(i)];
            // Nearly parallel to this pair of faces: the ray either stays between them throughout
            // or misses the box, and dividing by ld would be meaningless.
            if (std::fabs(ld[i]) < 1e-12f) {
                if (std::fabs(lo[i]) > h) return false;
                continue;
            }
            float inv = 1.f / ld[i];
            // For half extent 1 and a ray from -5 heading positive, t0 is 4 and t1 is 6. Heading
            // negative from 5, they come out as 6 and 4, so they are swapped and the entry face is
            // the positive one.
            float t0 = (-h - lo[i]) * inv, t1 = (h - lo[i]) * inv;
            float s = -1.f;  // entering through the negative face
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1.f;
            }
            // The ray is inside the box only once it is inside all three slabs, so the latest
            // entry gives the hit and its axis the normal, while the earliest exit ends the
            // overlap.
            if (t0 > tEnter) {
                tEnter = t0;
                axis = static_cast<int>(i);
                sign = s;
            }
            if (t1 < tExit) tExit = t1;
            if (tEnter > tExit) return false;
        }
        // The axis stays -1 when no component of the direction was usable; a negative exit means
        // the box lies behind the origin.
        if (axis < 0 || tExit < 0.f || tEnter > maxDistance) return false;
        distance = tEnter < 0.f ? 0.f : tEnter;
        normal = axes[static_cast<size_t>(axis)] * sign;
        return true;
    }
    // Round shapes: a ray starting inside does not hit.
    Vector3 core = ClosestOnSegment(o, p0, p1);
    // Needed for capsules as a whole: an origin in the middle section may lie outside both cap
    // spheres, which would then report a hit from within.
    if ((o - core).sqrMagnitude() < radius * radius) return false;
    float best = math::Infinity;
    Vector3 bestNormal;
    float t = 0;
    if (RaySphere(o, d, p0, radius, t) && t < best) {
        best = t;
        bestNormal = (o + d * t - p0).normalized();
    }
    if (kind == Kind::Capsule) {
        // Every part is tried and the smallest t kept, as the ray may cross a far cap before or
        // after the side.
        if (RaySphere(o, d, p1, radius, t) && t < best) {
            best = t;
            bestNormal = (o + d * t - p1).normalized();
        }
        if (RayCylinder(o, d, p0, p1, radius, t) && t < best) {
            best = t;
            Vector3 p = o + d * t;
            bestNormal = (p - ClosestOnSegment(p, p0, p1)).normalized();
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    // With a radius of 0 the hit point lies on the core and gives no outward direction, so the
    // normal faces back along the ray.
    normal = bestNormal.sqrMagnitude() > 0.f ? bestNormal : -d;
    return true;
}

// ---------------- contact records ----------------
const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount) {
        // Static, so the reference handed out for a bad index stays valid after the return.
        static const ContactPoint none{};
        Log::Error("Collision contact " + std::to_string(index) + " requested; it has " +
                   std::to_string(contactCount));
        return none;
    }
    return contacts[static_cast<size_t>(index)];
}

// The object and the transform name the same thing: the other side's body, else its collider.
SceneObject& Collision::sceneObject() const { return transform().sceneObject(); }

Transform& Collision::transform() const {
    // The recorded body comes first, then one found through the collider's parents; without
    // either, the collider's own transform stands in.
    if (Rigidbody* body = rigidbody ? rigidbody : collider->attachedRigidbody()) return body->transform();
    return collider->transform();
}

// ---------------- colliders ----------------
Collider::~Collider() {
    // Normally the world has let go at the destroy step; this covers objects freed some other way.
    if (slot_ >= 0)
        if (Runtime* rt = Runtime::currentOrNull())
            if (PhysicsWorld* w = rt->findSystem<PhysicsWorld>()) w->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return sceneObject().GetComponentInParent<Rigidbody>(true); }

// The name is resolved on first use and the result kept in shared_. A null result is not
// remembered, so a later call looks again.
PhysicsMaterial* Collider::sharedMaterial() const {
    if (PhysicsMaterial* m = shared_.get()) return m;
    if (materialName_.empty()) return nullptr;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    PhysicsMaterial* m = rt->system<PhysicsWorld>().SharedMaterial(materialName_);
    shared_ = m;
    return m;
}

void Collider::setSharedMaterial(PhysicsMaterial* material) {
    shared_ = material;
    // The name follows the pointer, so clearing the material also clears the name; otherwise
    // sharedMaterial would look the old one up again. Dropping the instance makes material() copy
    // from the new one, and pointers to the old instance become invalid.
    materialName_ = material ? material->name() : std::string();
    instance_.reset();
}

// Makes this collider's own copy on the first call, so edits through it leave the shared material
// alone. Later changes to the shared one do not reach the copy.
PhysicsMaterial* Collider::material() {
    if (instance_) return instance_.get();
    PhysicsMaterial* shared = sharedMaterial();
    if (!shared) return nullptr;
    instance_ = std::make_unique<PhysicsMaterial>();
    instance_->setTypeInfo(&TypeOf<PhysicsMaterial>());
    instance_->setName(shared->name() + " (Instance)");
    instance_->dynamicFriction = shared->dynamicFriction;
    instance_->staticFriction = shared->staticFriction;
    instance_->bounciness = shared->bounciness;
    return instance_.get();
}

void Collider::Awake() {
    // Validation comes first so that the world is given a collider whose fields are already
    // usable.
    Validate();
    Runtime::current().system<PhysicsWorld>().Add(*this);
}

// The hierarchy is still whole here (it is taken apart after the destroy steps), so the watch can go.
void Collider::OnDestroy() {
    if (watching_) {
        watching_ = false;
        transform().RemoveWatcher();
    }
}

void Collider::OnTransformChanged(bool reparented) {
    // Reparenting is passed on separately because attachedRigidbody searches the parents, so a new
    // parent can mean a different body.
    if (world_) world_->colliderChanged(*this, reparented);
}

void Collider::shapeChanged() {
    // A change of dimensions leaves the hierarchy as it was, hence false.
    if (world_) world_->colliderChanged(*this, false);
}

void Collider::Complain(const std::string& key, const std::string& what) const {
    std::string path = sceneObject().name();
    // Walks up to the root, putting each parent's name in front, so a Handle under Door under
    // Level reads Level/Door/Handle.
    for (const Transform* p = transform().parent(); p; p = p->parent()) path = p->sceneObject().name() + "/" + path;
    Log::Error(typeName() + " on '" + path + "': field '" + key + "' " + what);
}

void Collider::Describe(TypeTable<Collider>& t) {
    // The material is described by its name; sharedMaterial turns it into an object when asked.
    t.Field("isTrigger", &Collider::isTrigger_).Field("material", &Collider::materialName_);
}

ColliderShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    // Mirroring scales count by size only: a size of 2 under a scale of -3 gives a half extent of
    // 3.
    Vector3 half = Vector3::Scale(AbsV(size_), AbsV(t.lossyScale())) * 0.5f;
    return ColliderShape::Box(t.TransformPoint(center_), t.rotation(), half);
}

void BoxCollider::Validate() {
    if (!Finite(center_)) {
        Complain("center", "must be three finite numbers; using [0, 0, 0]");
        center_ = {};
    }
    // Tested before the sign, because NaN compares false with 0 and would slip past the second
    // check.
    if (!Finite(size_)) {
        Complain("size", "must be three finite numbers; using [1, 1, 1]");
        size_ = Vector3::one();
    } else if (size_.x < 0 || size_.y < 0 || size_.z < 0) {
        Complain("size", "must not be negative; using its absolute value");
        size_ = AbsV(size_);
    }
}

void BoxCollider::Describe(TypeTable<BoxCollider>& t) {
    t.Base<Collider>().Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

void MeshCollider::Describe(TypeTable<MeshCollider>& t) {
    t.Base<BoxCollider>().Field("convex", &MeshCollider::convex);
}

ColliderShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    Vector3 s = AbsV(t.lossyScale());
    // A sphere cannot stretch, so the largest scale applies all round: radius 0.5 under scale (1,
    // 3, 2) becomes 1.5.
    float scale = math::Max(s.x, math::Max(s.y, s.z));
    return ColliderShape::Sphere(t.TransformPoint(center_), radius_ * scale);
}

void SphereCollider::Validate() {
    if (!Finite(center_)) {
        Complain("center", "must be three finite numbers; using [0, 0, 0]");
        center_ = {};
    }
    if (!Finite(radius_) || radius_ < 0) {
        Complain("radius", "must be a number of at least 0; using 0.5");
        radius_ = 0.5f;
    }
}

void SphereCollider::Describe(TypeTable<SphereCollider>& t) {
    t.Base<Collider>().Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}

ColliderShape CapsuleCollider::worldShape() const {
    const Transform& t = transform();
    Vector3 s = AbsV(t.lossyScale());
    int d = direction_;
    float along = s[d];
    // The remainders pick the two other axes: for direction 1 they are z and x. The larger scale
    // is used so that the cross-section stays round.
    float across = math::Max(s[(d + 1) % 3], s[(d + 2) % 3]);
    float r = radius_ * across;
    // Height includes both caps, so half is the distance from the centre to a cap centre. Height 2
    // and radius 0.5 give 1 - 0.5 = 0.5; radius 1.5 would give -0.5, which is raised to 0 and
    // leaves a sphere.
    float half = math::Max(0.f, height_ * along * 0.5f - r);
    Vector3 axis;
    axis[d] = 1.f;
    Vector3 c = t.TransformPoint(center_);
    Vector3 w = t.rotation() * axis;
    return ColliderShape::Capsule(c - w * half, c + w * half, r);
}

void CapsuleCollider::Validate() {
    if (!Finite(center_)) {
        Complain("center", "must be three finite numbers; using [0, 0, 0]");
        center_ = {};
    }
    if (!Finite(radius_) || radius_ < 0) {
        Complain("radius", "must be a number of at least 0; using 0.5");
        radius_ = 0.5f;
    }
    if (!Finite(height_) || height_ < 0) {
        Complain("height", "must be a number of at least 0; using 2");
        height_ = 2.f;
    }
    // worldShape uses the direction as a vector index, so it has to be 0, 1 or 2 before any shape
    // is built.
    if (direction_ < 0 || direction_ > 2) {
        Complain("direction", "must be 0 (x), 1 (y) or 2 (z); using 1");
        direction_ = 1;
    }
}

void CapsuleCollider::Describe(TypeTable<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine
