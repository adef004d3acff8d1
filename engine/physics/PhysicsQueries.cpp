#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsGeometry.h"

namespace engine {

using detail::BoundsOverlap;
using detail::RayBounds;
using detail::ShapeContact;
using detail::ShapeContactTest;
using detail::SphereCastShape;
using detail::UnitDirection;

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

}  // namespace engine
