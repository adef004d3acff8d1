#include "engine/core/Guarded.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

using Kind = ColliderShape::Kind;

// Solids this close count as touching, so a body resting on the ground keeps its contact every step.
constexpr float kSkin = 1e-3f;
constexpr size_t kMaxExplosionRecords = 256;

uint64_t PairKey(const Collider& a, const Collider& b) {
    auto x = static_cast<uint64_t>(static_cast<uint32_t>(a.GetInstanceID()));
    auto y = static_cast<uint64_t>(static_cast<uint32_t>(b.GetInstanceID()));
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

bool UnitDirection(const Vector3& v, Vector3& out) {
    float len = v.magnitude();
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    out = v / len;
    return true;
}

// ---------------- geometry ----------------
struct ShapeContact {
    Vector3 normal;  // from the first shape toward the second
    float separation = 0;
    Vector3 point;   // midway between the two surfaces
};

// Closest points c1 on segment p1-q1 and c2 on segment p2-q2 (either may be a single point).
void ClosestSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                     Vector3& c2) {
    const float eps = 1e-12f;
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= eps && e <= eps) {
        // both points
    } else if (a <= eps) {
        t = math::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = math::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > eps ? math::Clamp01((b * f - c * e) / denom) : 0.f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = math::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = math::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vector3 ToLocal(const ColliderShape& box, const Vector3& p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}
Vector3 ToWorldDir(const ColliderShape& box, const Vector3& l) {
    return box.axes[0] * l.x + box.axes[1] * l.y + box.axes[2] * l.z;
}
Vector3 ToWorld(const ColliderShape& box, const Vector3& l) { return box.center + ToWorldDir(box, l); }
Vector3 ClampToBox(const Vector3& l, const Vector3& h) {
    return {math::Clamp(l.x, -h.x, h.x), math::Clamp(l.y, -h.y, h.y), math::Clamp(l.z, -h.z, h.z)};
}
float SqDistToBox(const Vector3& l, const Vector3& h) { return (l - ClampToBox(l, h)).sqrMagnitude(); }

// Parameter of the point of local segment a-b nearest a box centred at 0. The distance to a convex set is
// convex along a line, so a golden-section search finds the minimum; fixed steps keep it repeatable.
float NearestOnSegmentToBox(const Vector3& a, const Vector3& b, const Vector3& h) {
    Vector3 ab = b - a;
    if (ab.sqrMagnitude() <= 1e-12f) return 0.f;
    auto f = [&](float t) { return SqDistToBox(a + ab * t, h); };
    const float g = 0.618034f;
    float lo = 0.f, hi = 1.f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    float t = 0.5f * (lo + hi);
    float ft = f(t);
    if (float f0 = f(0.f); f0 < ft) {
        t = 0.f;
        ft = f0;
    }
    if (f(1.f) < ft) t = 1.f;
    return t;
}

// A sphere or capsule (core segment a-b, radius r) against a box; the normal points from the box to it.
bool RoundVsBox(const Vector3& a, const Vector3& b, float r, const ColliderShape& box, float maxSep,
                ShapeContact& out) {
    const Vector3& h = box.halfExtents;
    Vector3 la = ToLocal(box, a), lb = ToLocal(box, b);
    float t = NearestOnSegmentToBox(la, lb, h);
    Vector3 s = la + (lb - la) * t;
    Vector3 cp = ClampToBox(s, h);
    Vector3 diff = s - cp;
    float d2 = diff.sqrMagnitude();
    if (d2 > 1e-12f) {
        float d = std::sqrt(d2);
        float sep = d - r;
        if (sep > maxSep) return false;
        out.normal = ToWorldDir(box, diff / d);
        out.separation = sep;
        out.point = ToWorld(box, cp) + out.normal * (sep * 0.5f);
        return true;
    }
    // The core is inside: push out through the face nearest its deepest point.
    auto depthOf = [&](const Vector3& p) {
        return math::Min(h.x - std::fabs(p.x), math::Min(h.y - std::fabs(p.y), h.z - std::fabs(p.z)));
    };
    Vector3 best = s;
    float bestDepth = depthOf(s);
    for (const Vector3& c : {la, lb})
        if (float dd = depthOf(c); dd > bestDepth) {
            best = c;
            bestDepth = dd;
        }
    int axis = 0;
    float m = h.x - std::fabs(best.x);
    for (int i = 1; i < 3; ++i)
        if (h[i] - std::fabs(best[i]) < m) {
            m = h[i] - std::fabs(best[i]);
            axis = i;
        }
    float sign = best[axis] >= 0 ? 1.f : -1.f;
    Vector3 nl;
    nl[axis] = sign;
    Vector3 face = best;
    face[axis] = sign * h[axis];
    out.normal = ToWorldDir(box, nl);
    out.separation = -(m + r);
    out.point = ToWorld(box, face) + out.normal * (out.separation * 0.5f);
    return true;
}

bool RoundVsRound(const ColliderShape& A, const ColliderShape& B, float maxSep, ShapeContact& out) {
    Vector3 ca, cb;
    ClosestSegments(A.p0, A.p1, B.p0, B.p1, ca, cb);
    Vector3 diff = cb - ca;
    float d = diff.magnitude();
    float sep = d - A.radius - B.radius;
    if (sep > maxSep) return false;
    Vector3 n = d > 1e-6f ? diff / d : Vector3::up();  // concentric: any direction will do
    out.normal = n;
    out.separation = sep;
    out.point = ca + n * (A.radius + sep * 0.5f);
    return true;
}

// Separating axes; face axes are preferred over edge axes of nearly the same overlap, so resting boxes
// get a face normal.
bool BoxVsBox(const ColliderShape& A, const ColliderShape& B, float maxSep, ShapeContact& out) {
    Vector3 d = B.center - A.center;
    float bestScore = math::Infinity, bestOverlap = 0;
    Vector3 bestAxis = Vector3::up();
    auto test = [&](Vector3 L, bool edge) {
        float len2 = L.sqrMagnitude();
        if (len2 < 1e-8f) return true;  // parallel edges: no axis here
        L = L / std::sqrt(len2);
        float ra = 0, rb = 0;
        for (size_t i = 0; i < 3; ++i) {
            ra += A.halfExtents[static_cast<int>(i)] * std::fabs(Vector3::Dot(L, A.axes[i]));
            rb += B.halfExtents[static_cast<int>(i)] * std::fabs(Vector3::Dot(L, B.axes[i]));
        }
        float dist = Vector3::Dot(d, L);
        float overlap = ra + rb - std::fabs(dist);
        if (overlap < -maxSep) return false;
        float score = edge ? overlap * 1.05f + 1e-4f : overlap;
        if (score < bestScore) {
            bestScore = score;
            bestOverlap = overlap;
            bestAxis = dist < 0 ? -L : L;
        }
        return true;
    };
    for (size_t i = 0; i < 3; ++i)
        if (!test(A.axes[i], false)) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!test(B.axes[i], false)) return false;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(A.axes[i], B.axes[j]), true)) return false;
    out.normal = bestAxis;
    out.separation = -bestOverlap;
    // The contact point: the middle of B's corners deepest along the normal, moved halfway out.
    const Vector3& h = B.halfExtents;
    float tol = 1e-3f + 1e-3f * math::Max(h.x, math::Max(h.y, h.z));
    float minProj = math::Infinity;
    Vector3 corners[8];
    for (int k = 0; k < 8; ++k) {
        Vector3 v = B.center + B.axes[0] * ((k & 1) ? h.x : -h.x) + B.axes[1] * ((k & 2) ? h.y : -h.y) +
                    B.axes[2] * ((k & 4) ? h.z : -h.z);
        corners[k] = v;
        minProj = math::Min(minProj, Vector3::Dot(v, bestAxis));
    }
    Vector3 sum;
    int count = 0;
    for (const Vector3& v : corners)
        if (Vector3::Dot(v, bestAxis) <= minProj + tol) {
            sum += v;
            ++count;
        }
    out.point = sum / static_cast<float>(count) - bestAxis * (out.separation * 0.5f);
    return true;
}

// Contact of two shapes within maxSep; the normal points from A toward B.
bool ShapeContactTest(const ColliderShape& A, const ColliderShape& B, float maxSep, ShapeContact& out) {
    bool aBox = A.kind == Kind::Box, bBox = B.kind == Kind::Box;
    if (!aBox && !bBox) return RoundVsRound(A, B, maxSep, out);
    if (!aBox) {
        if (!RoundVsBox(A.p0, A.p1, A.radius, B, maxSep, out)) return false;
        out.normal = -out.normal;
        return true;
    }
    if (!bBox) return RoundVsBox(B.p0, B.p1, B.radius, A, maxSep, out);
    return BoxVsBox(A, B, maxSep, out);
}

bool BoundsOverlap(const Bounds& a, const Bounds& b, float margin) {
    Vector3 d = a.center - b.center;
    Vector3 e = a.extents + b.extents;
    return std::fabs(d.x) <= e.x + margin && std::fabs(d.y) <= e.y + margin && std::fabs(d.z) <= e.z + margin;
}

// Whether a ray (unit direction) passes through the box within maxDistance; a start inside counts.
bool RayBounds(const Vector3& o, const Vector3& d, float maxDistance, const Bounds& b) {
    Vector3 lo = b.min(), hi = b.max();
    float tmin = 0.f, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float t0 = (lo[i] - o[i]) * inv, t1 = (hi[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        tmin = math::Max(tmin, t0);
        tmax = math::Min(tmax, t1);
        if (tmin > tmax) return false;
    }
    return true;
}

// A sphere of radius R swept along a ray against a shape: a ray against the shape grown by R. For a box
// the grown shape is three boxes each grown along one axis plus a capsule on every edge.
bool SphereCastShape(const ColliderShape& s, const Vector3& origin, const Vector3& dir, float R, float maxDistance,
                     float& distance, Vector3& normal) {
    ShapeContact start;
    if (ShapeContactTest(ColliderShape::Sphere(origin, R), s, 0.f, start)) return false;
    float best = math::Infinity;
    Vector3 bestNormal;
    float t = 0;
    Vector3 n;
    auto consider = [&](const ColliderShape& g) {
        if (g.Raycast(origin, dir, maxDistance, t, n) && t < best) {
            best = t;
            bestNormal = n;
        }
    };
    if (s.kind != Kind::Box) {
        ColliderShape g = s;
        g.radius += R;
        consider(g);
    } else {
        for (int i = 0; i < 3; ++i) {
            ColliderShape g = s;
            g.halfExtents[i] += R;
            consider(g);
        }
        const Vector3& h = s.halfExtents;
        for (int i = 0; i < 3; ++i) {
            int j = (i + 1) % 3, k = (i + 2) % 3;
            const Vector3& ai = s.axes[static_cast<size_t>(i)];
            const Vector3& aj = s.axes[static_cast<size_t>(j)];
            const Vector3& ak = s.axes[static_cast<size_t>(k)];
            for (int sj = -1; sj <= 1; sj += 2)
                for (int sk = -1; sk <= 1; sk += 2) {
                    Vector3 mid = s.center + aj * (static_cast<float>(sj) * h[j]) + ak * (static_cast<float>(sk) * h[k]);
                    consider(ColliderShape::Capsule(mid - ai * h[i], mid + ai * h[i], R));
                }
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

// ---------------- delivery ----------------
// Calls fn on every Behaviour of the object, disabled ones included; stops when the object or the other
// collider goes away or the object is deactivated by a step.
template <class F>
void CallBehaviours(const Ref<SceneObject>& target, const Ref<Collider>& other, F&& fn) {
    for (size_t i = 0;; ++i) {
        SceneObject* o = target.get();
        Collider* oc = other.get();
        if (!o || !oc || !o->activeInHierarchy()) return;
        const auto& list = o->components();
        if (i >= list.size()) return;
        auto* b = dynamic_cast<Behaviour*>(list[i].get());
        if (!b) continue;
        Guarded([&] { fn(*b, *oc); });
    }
}

// The collider's own object, then its body's object when that is another one.
void Receivers(Collider& self, Ref<SceneObject>& first, Ref<SceneObject>& second) {
    SceneObject* own = &self.sceneObject();
    first = own;
    Rigidbody* body = self.attachedRigidbody();
    second = body && &body->sceneObject() != own ? &body->sceneObject() : nullptr;
}

// Contact response reads the shared material; none means the default surface.
const PhysicsMaterial* SurfaceOf(Collider& c) { return c.sharedMaterial(); }

}  // namespace

// ---------------- hits and settings ----------------
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* b = collider->attachedRigidbody()) return &b->transform();
    return &collider->transform();
}
SceneObject* RaycastHit::sceneObject() const { return collider ? &collider->sceneObject() : nullptr; }

void PhysicsSettings::Awake() {
    PhysicsWorld& w = Runtime::current().system<PhysicsWorld>();
    w.gravity = gravity;
    w.gravity2D = gravity2D;
    w.queriesHitTriggers = queriesHitTriggers;
    w.ResetLayerCollisions();
    auto apply = [&](const std::vector<LayerPair>& pairs, const char* key, bool twoD) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            const LayerPair& p = pairs[i];
            if (p.a < 0 || p.a > 31 || p.b < 0 || p.b > 31) {
                Log::Error("PhysicsSettings on '" + sceneObject().name() + "': field '" + key + "[" +
                           std::to_string(i) + "]' needs layers 0 to 31, found " + std::to_string(p.a) + " and " +
                           std::to_string(p.b) + "; skipped");
                continue;
            }
            if (twoD) w.IgnoreLayerCollision2D(p.a, p.b, true);
            else w.IgnoreLayerCollision(p.a, p.b, true);
        }
    };
    apply(ignoreLayerCollisions, "ignoreLayerCollisions", false);
    apply(ignoreLayerCollisions2D, "ignoreLayerCollisions2D", true);
}

void PhysicsSettings::Describe(TypeTable<PhysicsSettings>& t) {
    t.Field("gravity", &PhysicsSettings::gravity)
        .Field("gravity2D", &PhysicsSettings::gravity2D)
        .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers)
        .Field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions)
        .Field("ignoreLayerCollisions2D", &PhysicsSettings::ignoreLayerCollisions2D);
}

// ---------------- the world ----------------
PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_)
        if (c) c->slot_ = -1;
    for (Rigidbody* b : bodies_)
        if (b) b->slot_ = -1;
    for (Rigidbody2D* b : bodies2D_)
        if (b) b->slot_ = -1;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.slot_ >= 0 && static_cast<size_t>(c.slot_) < colliders_.size() && colliders_[static_cast<size_t>(c.slot_)] == &c)
        return;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
}
void PhysicsWorld::Add(Rigidbody& b) {
    if (b.slot_ >= 0 && static_cast<size_t>(b.slot_) < bodies_.size() && bodies_[static_cast<size_t>(b.slot_)] == &b) return;
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
}
void PhysicsWorld::Add(Rigidbody2D& b) {
    if (b.slot_ >= 0 && static_cast<size_t>(b.slot_) < bodies2D_.size() && bodies2D_[static_cast<size_t>(b.slot_)] == &b)
        return;
    b.slot_ = static_cast<int>(bodies2D_.size());
    bodies2D_.push_back(&b);
}

namespace {
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item, int& slot, bool& dirty) {
    if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)] == &item) {
        list[static_cast<size_t>(slot)] = nullptr;
        dirty = true;
    }
    slot = -1;
}
template <class T>
void DropNulls(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}
}  // namespace

void PhysicsWorld::Remove(Collider& c) { RemoveFrom(colliders_, c, c.slot_, dirty_); }
void PhysicsWorld::Remove(Rigidbody& b) { RemoveFrom(bodies_, b, b.slot_, dirty_); }
void PhysicsWorld::Remove(Rigidbody2D& b) { RemoveFrom(bodies2D_, b, b.slot_, dirty_); }

void PhysicsWorld::compact() {
    if (!dirty_) return;
    dirty_ = false;
    DropNulls(colliders_);
    DropNulls(bodies_);
    DropNulls(bodies2D_);
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = static_cast<int>(i);
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = static_cast<int>(i);
    for (size_t i = 0; i < bodies2D_.size(); ++i) bodies2D_[i]->slot_ = static_cast<int>(i);
}

void PhysicsWorld::OnObjectDestroyed(Object& obj) {
    if (auto* c = dynamic_cast<Collider*>(&obj)) {
        Remove(*c);
        dropContactsOf(*c);
    } else if (auto* b = dynamic_cast<Rigidbody*>(&obj)) {
        Remove(*b);
    } else if (auto* b2 = dynamic_cast<Rigidbody2D*>(&obj)) {
        Remove(*b2);
    }
}

// An overlap ends for any reason, destruction included: the side that stays gets its exit step now, while
// the leaving collider still exists to be named.
void PhysicsWorld::dropContactsOf(Collider& c) {
    if (contacts_.empty()) return;
    struct Gone {
        Ref<Collider> other;
        bool trigger;
    };
    std::vector<Gone> gone;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        const ContactState& s = it->second;
        bool isA = s.a.get() == &c, isB = s.b.get() == &c;
        if (!isA && !isB) {
            ++it;
            continue;
        }
        gone.push_back({isA ? s.b : s.a, s.trigger});
        it = contacts_.erase(it);
    }
    Runtime* rt = Runtime::currentOrNull();
    if (!rt || rt->hasQuit()) return;
    for (const Gone& g : gone) {
        Collider* o = g.other.get();
        if (!o || o->sceneObject().isDestroyPending() || !o->sceneObject().activeInHierarchy()) continue;
        if (g.trigger) {
            deliverTrigger(ContactPhase::Exit, *o, c);
        } else {
            Collision col;
            col.collider = &c;
            col.thisCollider = o;
            col.rigidbody = c.attachedRigidbody();
            deliverCollision(ContactPhase::Exit, *o, col);
        }
    }
}

namespace {
// One layer matrix: bit b of row a set means layers a and b do not collide (kept symmetric).
template <class Matrix>
void SetIgnored(Matrix& m, const char* what, int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error(std::string(what) + ": layers must be 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        m[ua] |= 1u << ub;
        m[ub] |= 1u << ua;
    } else {
        m[ua] &= ~(1u << ub);
        m[ub] &= ~(1u << ua);
    }
}
template <class Matrix>
bool IsIgnored(const Matrix& m, int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (m[static_cast<size_t>(a)] >> static_cast<unsigned>(b)) & 1u;
}
}  // namespace

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { SetIgnored(ignore_, "IgnoreLayerCollision", a, b, ignore); }
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return IsIgnored(ignore_, a, b); }
void PhysicsWorld::IgnoreLayerCollision2D(int a, int b, bool ignore) {
    SetIgnored(ignore2D_, "IgnoreLayerCollision2D", a, b, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision2D(int a, int b) const { return IsIgnored(ignore2D_, a, b); }

void PhysicsWorld::ResetLayerCollisions() {
    std::fill(std::begin(ignore_), std::end(ignore_), 0u);
    std::fill(std::begin(ignore2D_), std::end(ignore2D_), 0u);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return !((ignore_[static_cast<size_t>(a & 31)] >> static_cast<unsigned>(b & 31)) & 1u);
}

PhysicsMaterial* PhysicsWorld::SharedMaterial(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& slot = materials_[name];
    if (!slot) {
        slot = std::make_unique<PhysicsMaterial>();
        slot->setTypeInfo(&TypeOf<PhysicsMaterial>());
        slot->setName(name);
    }
    return slot.get();
}

void PhysicsWorld::RecordExplosion(ExplosionRecord record) {
    if (explosions_.size() >= kMaxExplosionRecords)
        explosions_.erase(explosions_.begin(), explosions_.begin() + static_cast<long>(kMaxExplosionRecords / 2));
    explosions_.push_back(std::move(record));
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    return contacts_.count(PairKey(a, b)) > 0;
}

// ---------------- queries ----------------
bool PhysicsWorld::queryAccepts(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const {
    if (!c.isActiveAndEnabled()) return false;
    if (!((static_cast<uint32_t>(layerMask) >> static_cast<unsigned>(c.layer() & 31)) & 1u)) return false;
    if (c.isTrigger()) {
        bool hits = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
        if (!hits) return false;
    }
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    Vector3 d;
    if (!UnitDirection(direction, d) || !(maxDistance >= 0)) return false;
    float best = maxDistance;
    Collider* found = nullptr;
    Vector3 bestNormal;
    for (Collider* c : colliders_) {
        if (!c || !queryAccepts(*c, layerMask, triggers)) continue;
        ColliderShape s = c->worldShape();
        if (!RayBounds(origin, d, best, s.bounds())) continue;
        float t = 0;
        Vector3 n;
        if (s.Raycast(origin, d, best, t, n) && (!found || t < best)) {
            found = c;
            best = t;
            bestNormal = n;
        }
    }
    if (!found) return false;
    if (hit) *hit = RaycastHit{found, origin + d * best, bestNormal, best};
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 d;
    if (!UnitDirection(direction, d) || !(maxDistance >= 0)) return;
    for (Collider* c : colliders_) {
        if (!c || !queryAccepts(*c, layerMask, triggers)) continue;
        ColliderShape s = c->worldShape();
        if (!RayBounds(origin, d, maxDistance, s.bounds())) continue;
        float t = 0;
        Vector3 n;
        if (s.Raycast(origin, d, maxDistance, t, n)) out.push_back({c, origin + d * t, n, t});
    }
}

int PhysicsWorld::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                                  float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 d;
    if (results.empty() || !UnitDirection(direction, d) || !(maxDistance >= 0)) return 0;
    size_t count = 0;
    for (Collider* c : colliders_) {
        if (count == results.size()) break;
        if (!c || !queryAccepts(*c, layerMask, triggers)) continue;
        ColliderShape s = c->worldShape();
        if (!RayBounds(origin, d, maxDistance, s.bounds())) continue;
        float t = 0;
        Vector3 n;
        if (s.Raycast(origin, d, maxDistance, t, n)) results[count++] = {c, origin + d * t, n, t};
    }
    return static_cast<int>(count);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return false;
    if (radius == 0) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    Vector3 d;
    if (!UnitDirection(direction, d) || !(maxDistance >= 0)) return false;
    float best = maxDistance;
    Collider* found = nullptr;
    Vector3 bestNormal;
    for (Collider* c : colliders_) {
        if (!c || !queryAccepts(*c, layerMask, triggers)) continue;
        ColliderShape s = c->worldShape();
        Bounds grown = s.bounds();
        grown.Expand(2 * radius);
        if (!RayBounds(origin, d, best, grown)) continue;
        float t = 0;
        Vector3 n;
        if (SphereCastShape(s, origin, d, radius, best, t, n) && (!found || t < best)) {
            found = c;
            best = t;
            bestNormal = n;
        }
    }
    if (!found) return false;
    if (hit) *hit = RaycastHit{found, origin + d * best - bestNormal * radius, bestNormal, best};
    return true;
}

template <class Visit>
void PhysicsWorld::forEachOverlap(const ColliderShape& q, int layerMask, QueryTriggerInteraction triggers, Visit&& visit) {
    Bounds qb = q.bounds();
    for (Collider* c : colliders_) {
        if (!c || !queryAccepts(*c, layerMask, triggers)) continue;
        ColliderShape s = c->worldShape();
        if (!BoundsOverlap(qb, s.bounds(), 0.f)) continue;
        ShapeContact contact;
        if (ShapeContactTest(q, s, 0.f, contact) && !visit(c)) return;
    }
}

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                QueryTriggerInteraction triggers) {
    if (!(radius >= 0) || results.empty()) return 0;
    size_t count = 0;
    forEachOverlap(ColliderShape::Sphere(position, radius), layerMask, triggers, [&](Collider* c) {
        results[count++] = c;
        return count < results.size();
    });
    return static_cast<int>(count);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                             std::span<Collider*> results, int layerMask, QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    size_t count = 0;
    forEachOverlap(ColliderShape::Box(center, rotation, halfExtents), layerMask, triggers, [&](Collider* c) {
        results[count++] = c;
        return count < results.size();
    });
    return static_cast<int>(count);
}

void PhysicsWorld::OverlapSphereAll(const Vector3& position, float radius, int layerMask,
                                    QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0)) return;
    forEachOverlap(ColliderShape::Sphere(position, radius), layerMask, triggers, [&](Collider* c) {
        out.push_back(c);
        return true;
    });
}

void PhysicsWorld::OverlapBoxAll(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                 int layerMask, QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    forEachOverlap(ColliderShape::Box(center, rotation, halfExtents), layerMask, triggers, [&](Collider* c) {
        out.push_back(c);
        return true;
    });
}

bool PhysicsWorld::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    Collider* one[1];
    return OverlapSphere(position, radius, one, layerMask, triggers) > 0;
}

// ---------------- the step ----------------
void PhysicsWorld::Simulate(float step) {
    if (!(step > 0) || stepping_) return;
    stepping_ = true;
    ++steps_;
    compact();
    integrate(step);
    gatherColliders();
    findPairs();
    resolve();
    // Where the step left each body, so motion by code until the next step can be measured.
    for (Rigidbody* b : bodies_)
        if (b) {
            b->lastPosition_ = b->position();
            b->hasLastPosition_ = true;
        }
    updateContacts();
    stepping_ = false;
}

void PhysicsWorld::integrate(float dt) {
    motions_.clear();
    int order = 0;
    for (Rigidbody* b : bodies_) {
        if (!b || !b->sceneObject().activeInHierarchy()) continue;
        Transform& t = b->transform();
        Motion m;
        m.body = b;
        if (b->isKinematic_) {
            Vector3 pos = b->hasMovePosition_ ? b->movePosition_ : t.position();
            b->kinematicVelocity_ = b->hasLastPosition_ ? (pos - b->lastPosition_) / dt : Vector3{};
            m.move = b->hasMovePosition_;
            m.position = pos;
            m.turn = b->hasMoveRotation_;
            m.rotation = b->moveRotation_;
        } else {
            RigidbodyConstraints c = b->constraints_;
            Vector3 v = b->velocity_;
            if (b->useGravity_) v += gravity * dt;
            v += b->pendingAccel_ * dt;
            if (b->drag_ > 0) v *= 1.f / (1.f + b->drag_ * dt);
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
            Vector3 w = b->angularVelocity_ + b->pendingAngularAccel_ * dt;
            if (b->angularDrag_ > 0) w *= 1.f / (1.f + b->angularDrag_ * dt);
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
            float spin = w.magnitude();
            if (spin > b->maxAngularVelocity_) {
                w *= b->maxAngularVelocity_ / spin;
                spin = b->maxAngularVelocity_;
            }
            b->velocity_ = v;
            b->angularVelocity_ = w;
            // A body at rest is not written back, so a child body's pose never drifts through the round trip.
            m.move = b->hasMovePosition_ || v != Vector3::zero();
            m.position = b->hasMovePosition_ ? b->movePosition_ : t.position() + v * dt;
            if (b->hasMoveRotation_) {
                m.turn = true;
                m.rotation = b->moveRotation_;
            } else if (spin > 0) {
                m.turn = true;
                m.rotation = (Quaternion::AngleAxis(spin * dt * math::Rad2Deg, w / spin) * t.rotation()).normalized();
            }
        }
        b->pendingAccel_ = b->pendingAngularAccel_ = {};
        b->hasMovePosition_ = b->hasMoveRotation_ = false;
        if (m.move || m.turn) {
            for (const Transform* p = t.parent(); p; p = p->parent()) ++m.depth;
            m.depth = m.depth * 1000000 + order++;  // parents first, then creation order
            motions_.push_back(m);
        }
    }
    // Poses were computed from the step's start; writing parents first keeps a child body from moving twice.
    std::sort(motions_.begin(), motions_.end(), [](const Motion& a, const Motion& b) { return a.depth < b.depth; });
    for (const Motion& m : motions_) {
        Transform& t = m.body->transform();
        if (m.turn) t.setRotation(m.rotation);
        if (m.move) t.setPosition(m.position);
    }

    for (Rigidbody2D* b : bodies2D_) {
        if (!b || b->isKinematic_ || !b->sceneObject().activeInHierarchy()) continue;
        b->velocity_ += (gravity2D * b->gravityScale_ + b->pendingAccel_) * dt;
        b->pendingAccel_ = {};
        Vector3 p = b->transform().position();
        p.x += b->velocity_.x * dt;
        p.y += b->velocity_.y * dt;
        b->transform().setPosition(p);
    }
}

void PhysicsWorld::gatherColliders() {
    live_.clear();
    for (Collider* c : colliders_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        Rigidbody* body = c->attachedRigidbody();
        if (body && !body->detectCollisions_) continue;
        Live l;
        l.collider = c;
        l.body = body;
        l.shape = c->worldShape();
        l.bounds = l.shape.bounds();
        l.trigger = c->isTrigger();
        l.dynamic = body && !body->isKinematic_;
        l.layer = c->layer();
        live_.push_back(l);
    }
}

void PhysicsWorld::findPairs() {
    pairs_.clear();
    int n = static_cast<int>(live_.size());
    for (int i = 0; i < n; ++i) {
        const Live& A = live_[static_cast<size_t>(i)];
        if (!A.body) continue;  // two static colliders never touch
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const Live& B = live_[static_cast<size_t>(j)];
            if (B.body && (j < i || B.body == A.body)) continue;  // seen from j already, or one compound body
            bool trigger = A.trigger || B.trigger;
            if (!trigger && !A.dynamic && !B.dynamic) continue;
            if (!layersCollide(A.layer, B.layer)) continue;
            if (!BoundsOverlap(A.bounds, B.bounds, kSkin)) continue;
            Pair p;
            p.a = std::min(i, j);
            p.b = std::max(i, j);
            p.trigger = trigger;
            pairs_.push_back(p);
        }
    }
}

namespace {
Vector3 VelocityOf(const Rigidbody* b) {
    if (!b) return {};
    return b->isKinematic() ? b->GetPointVelocity(Vector3{}) : b->velocity();
}
Vector3 Masked(Vector3 v, RigidbodyConstraints c) {
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}
}  // namespace

void PhysicsWorld::resolve() {
    auto freshShape = [&](const Live& l) { return l.body ? l.collider->worldShape() : l.shape; };
    for (Pair& p : pairs_) {
        if (p.trigger) continue;
        const Live& A = live_[static_cast<size_t>(p.a)];
        const Live& B = live_[static_cast<size_t>(p.b)];
        // Shapes again: earlier pairs may have pushed these bodies.
        ShapeContact c;
        if (!ShapeContactTest(freshShape(A), freshShape(B), kSkin, c)) continue;
        p.touching = true;
        p.point = c.point;
        p.normal = c.normal;
        p.separation = c.separation;
        Rigidbody* ba = A.dynamic ? A.body : nullptr;
        Rigidbody* bb = B.dynamic ? B.body : nullptr;
        Vector3 va = VelocityOf(A.body), vb = VelocityOf(B.body);
        p.relativeVelocity = vb - va;
        float wa = ba ? 1.f / ba->mass_ : 0.f, wb = bb ? 1.f / bb->mass_ : 0.f;
        float w = wa + wb;
        if (w <= 0) continue;
        const Vector3& n = c.normal;
        if (c.separation < 0) {
            float depth = -c.separation;
            if (ba) ba->transform().setPosition(ba->transform().position() + Masked(n * (-depth * wa / w), ba->constraints_));
            if (bb) bb->transform().setPosition(bb->transform().position() + Masked(n * (depth * wb / w), bb->constraints_));
        }
        Vector3 rel = vb - va;
        float vn = Vector3::Dot(rel, n);
        if (vn >= 0) continue;  // already parting
        const PhysicsMaterial* ma = SurfaceOf(*A.collider);
        const PhysicsMaterial* mb = SurfaceOf(*B.collider);
        float bounce = 0.5f * ((ma ? ma->bounciness : 0.f) + (mb ? mb->bounciness : 0.f));
        float mu = 0.5f * ((ma ? ma->dynamicFriction : 0.6f) + (mb ? mb->dynamicFriction : 0.6f));
        float j = -(1.f + bounce) * vn / w;
        Vector3 impulse = n * j;
        Vector3 tangent = rel - n * vn;
        float slide = tangent.magnitude();
        if (slide > 1e-6f && mu > 0) impulse -= tangent * (math::Min(mu * j, slide / w) / slide);
        if (ba) ba->velocity_ -= Masked(impulse * wa, ba->constraints_);
        if (bb) bb->velocity_ += Masked(impulse * wb, bb->constraints_);
        p.impulse = impulse;
    }
    for (Pair& p : pairs_) {
        if (!p.trigger) continue;
        ShapeContact c;
        if (!ShapeContactTest(freshShape(live_[static_cast<size_t>(p.a)]), freshShape(live_[static_cast<size_t>(p.b)]),
                              0.f, c))
            continue;
        p.touching = true;
        p.point = c.point;
        p.normal = c.normal;
        p.separation = c.separation;
    }
}

void PhysicsWorld::updateContacts() {
    events_.clear();
    for (const Pair& p : pairs_) {
        if (!p.touching) continue;
        Collider* a = live_[static_cast<size_t>(p.a)].collider;
        Collider* b = live_[static_cast<size_t>(p.b)].collider;
        PendingEvent e;
        e.a = a;
        e.b = b;
        e.trigger = p.trigger;
        e.point = p.point;
        e.normal = p.normal;
        e.relativeVelocity = p.relativeVelocity;
        e.impulse = p.impulse;
        e.separation = p.separation;
        uint64_t key = PairKey(*a, *b);
        auto it = contacts_.find(key);
        if (it == contacts_.end()) {
            contacts_.emplace(key, ContactState{a, b, p.trigger, steps_});
            e.phase = ContactPhase::Enter;
        } else if (it->second.trigger != p.trigger) {
            // A collider turned trigger (or back) mid-contact: the old kind ends, the new one begins.
            PendingEvent x;
            x.a = it->second.a;
            x.b = it->second.b;
            x.trigger = it->second.trigger;
            x.phase = ContactPhase::Exit;
            events_.push_back(x);
            it->second = ContactState{a, b, p.trigger, steps_};
            e.phase = ContactPhase::Enter;
        } else {
            it->second.lastStep = steps_;
            e.phase = ContactPhase::Stay;
        }
        events_.push_back(e);
    }
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.lastStep == steps_) {
            ++it;
            continue;
        }
        PendingEvent x;
        x.a = it->second.a;
        x.b = it->second.b;
        x.trigger = it->second.trigger;
        x.phase = ContactPhase::Exit;
        events_.push_back(x);
        it = contacts_.erase(it);
    }
    for (size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
}

void PhysicsWorld::deliver(const PendingEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.trigger) {
        deliverTrigger(e.phase, *a, *b);
        a = e.a.get();
        b = e.b.get();
        if (a && b) deliverTrigger(e.phase, *b, *a);
        return;
    }
    int points = e.phase == ContactPhase::Exit ? 0 : 1;
    Collision ca;
    ca.collider = b;
    ca.thisCollider = a;
    ca.rigidbody = b->attachedRigidbody();
    ca.relativeVelocity = e.relativeVelocity;
    ca.impulse = -e.impulse;
    ca.contactCount = points;
    ca.contacts[0] = {e.point, -e.normal, e.separation, a, b};
    deliverCollision(e.phase, *a, ca);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    Collision cb;
    cb.collider = a;
    cb.thisCollider = b;
    cb.rigidbody = a->attachedRigidbody();
    cb.relativeVelocity = -e.relativeVelocity;
    cb.impulse = e.impulse;
    cb.contactCount = points;
    cb.contacts[0] = {e.point, e.normal, e.separation, b, a};
    deliverCollision(e.phase, *b, cb);
}

void PhysicsWorld::deliverTrigger(ContactPhase phase, Collider& self, Collider& other) {
    Ref<SceneObject> first, second;
    Receivers(self, first, second);
    Ref<Collider> otherRef(&other);
    auto call = [phase](Behaviour& b, Collider& o) {
        switch (phase) {
            case ContactPhase::Enter: b.OnTriggerEnter(o); break;
            case ContactPhase::Stay: b.OnTriggerStay(o); break;
            case ContactPhase::Exit: b.OnTriggerExit(o); break;
        }
    };
    CallBehaviours(first, otherRef, call);
    CallBehaviours(second, otherRef, call);
}

void PhysicsWorld::deliverCollision(ContactPhase phase, Collider& self, const Collision& collision) {
    Ref<SceneObject> first, second;
    Receivers(self, first, second);
    Ref<Collider> otherRef(collision.collider);
    auto call = [phase, &collision](Behaviour& b, Collider&) {
        switch (phase) {
            case ContactPhase::Enter: b.OnCollisionEnter(collision); break;
            case ContactPhase::Stay: b.OnCollisionStay(collision); break;
            case ContactPhase::Exit: b.OnCollisionExit(collision); break;
        }
    };
    CallBehaviours(first, otherRef, call);
    CallBehaviours(second, otherRef, call);
}

void PhysicsWorld::SendTrigger(ContactPhase phase, Collider& self, Collider& other) { deliverTrigger(phase, self, other); }

void PhysicsWorld::SendCollision(ContactPhase phase, Collider& self, const Collision& collision) {
    if (!collision.collider) {
        Log::Error("SendCollision needs the other collider");
        return;
    }
    deliverCollision(phase, self, collision);
}

// ---------------- the static calls ----------------
PhysicsWorld& Physics::world() { return Runtime::current().system<PhysicsWorld>(); }
Vector3 Physics::gravity() { return world().gravity; }
void Physics::setGravity(const Vector3& g) { world().gravity = g; }
bool Physics::queriesHitTriggers() { return world().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool on) { world().queriesHitTriggers = on; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { world().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return world().GetIgnoreLayerCollision(a, b); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QTI triggers) {
    return world().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QTI triggers) {
    return world().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QTI triggers) {
    return world().Raycast(ray.origin, ray.direction, nullptr, maxDistance, layerMask, triggers);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QTI triggers) {
    return world().Raycast(ray.origin, ray.direction, &hit, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QTI triggers) {
    std::vector<RaycastHit> out;
    world().RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QTI triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}
int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QTI triggers) {
    return world().RaycastNonAlloc(ray.origin, ray.direction, results, maxDistance, layerMask, triggers);
}
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QTI triggers) {
    return world().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}
bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask, QTI triggers) {
    return world().SphereCast(ray.origin, radius, ray.direction, &hit, maxDistance, layerMask, triggers);
}
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QTI triggers) {
    return world().CheckSphere(position, radius, layerMask, triggers);
}
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask, QTI triggers) {
    std::vector<Collider*> out;
    world().OverlapSphereAll(position, radius, layerMask, triggers, out);
    return out;
}
int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QTI triggers) {
    return world().OverlapSphere(position, radius, results, layerMask, triggers);
}
std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation, int layerMask, QTI triggers) {
    std::vector<Collider*> out;
    world().OverlapBoxAll(center, halfExtents, rotation, layerMask, triggers, out);
    return out;
}
int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& rotation, int layerMask, QTI triggers) {
    return world().OverlapBox(center, halfExtents, rotation, results, layerMask, triggers);
}

Vector2 Physics2D::gravity() { return Physics::world().gravity2D; }
void Physics2D::setGravity(const Vector2& g) { Physics::world().gravity2D = g; }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Physics::world().IgnoreLayerCollision2D(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return Physics::world().GetIgnoreLayerCollision2D(a, b); }

}  // namespace engine
