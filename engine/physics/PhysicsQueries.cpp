/*
 * Answers ray casts, sphere casts and overlap checks against the world's colliders. With fullScan_
 * set, a query walks colliders_ and builds shapes on the spot; otherwise it calls flush(), then
 * reads cached proxies picked by the grid, or those from allProxies when the grid returns false.
 * Single-hit casts share nearestAlongRay and Nearest, while gathering queries go through
 * forEachAlongRay or forEachOverlap, whose callbacks return false to stop. The cached path uses
 * candidates_ as a common scratch list, so a callback must not start another query.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Broadphase.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {

using detail::Broadphase;
using detail::BoundsOverlap;
using detail::RayBounds;
using detail::ShapeContact;
using detail::ShapeContactTest;
using detail::SphereCastShape;
using detail::UnitDirection;

namespace {

// How far along a ray a collider's bounds may start and still matter, with best the nearest hit so far.
// The slack keeps a hit level with the best one in play, so ties go by creation order whatever order the
// colliders are looked at in.
float Reach(bool found, float best, float maxDistance) {
    // Without a hit the full distance stands; afterwards bounds that start beyond the best hit
    // plus its slack can be skipped.
    return found ? math::Min(maxDistance, best + Broadphase::Slack(best)) : maxDistance;
}

// The nearest hit so far; nearer wins, then earlier created.
struct Nearest {
    Collider* collider = nullptr;
    uint64_t order = 0;
    float distance = 0;
    Vector3 normal;
    bool Offer(Collider* c, uint64_t o, float t, const Vector3& n) {
        // The first offer is taken at any distance. For two hits at 5.0 with orders 7 and 3, order
        // 3 wins whichever arrives first.
        if (collider && !(t < distance || (t == distance && o < order))) return false;
        collider = c;
        order = o;
        distance = t;
        normal = n;
        return true;
    }
};

}  // namespace

// ---------------- queries ----------------
bool PhysicsWorld::queryAccepts(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const {
    if (!c.isActiveAndEnabled()) return false;
    // The layer is cut to 0..31 and the mask made unsigned, so the shift stays defined. A mask of
    // 5 (binary 101) accepts layers 0 and 2.
    if (!((static_cast<uint32_t>(layerMask) >> static_cast<unsigned>(c.layer() & 31)) & 1u)) return false;
    if (c.isTrigger()) {
        // UseGlobal defers to the world's queriesHitTriggers flag; Collide overrides it.
        bool hits = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
        if (!hits) return false;
    }
    return true;
}

// visit(collider, shape, bounds) for each collider that may meet the ray (radius 0) or the swept sphere
// within maxDistance, in creation order; visit returns false to stop.
template <class Visit>
void PhysicsWorld::forEachAlongRay(const Vector3& origin, const Vector3& d, float radius, float maxDistance,
                                   Visit&& visit) {
    if (fullScan_) {
        for (Collider* c : colliders_) {
            if (!c) continue;
            ColliderShape s = c->worldShape();
            if (!visit(*c, s, s.bounds())) return;
        }
        return;
    }
    flush();
    std::vector<int>& ids = candidates_;
    ids.clear();
    float limit = maxDistance;
    // Grid hits are sorted here, but the list from allProxies is used as it comes, so creation
    // order then rests on that call.
    if (grid_->AlongRay(origin, d, radius, limit, [&](int id) { ids.push_back(id); })) sortByOrder(ids);
    else allProxies(ids);
    for (int id : ids) {
        const Proxy& p = proxies_[static_cast<size_t>(id)];
        if (!visit(*p.collider, p.shape, p.bounds)) return;
    }
}

// consider(collider, shape, bounds, order) for every collider that may hold the nearest hit of the ray (radius 0)
// or the swept sphere; it returns true when it took a nearer hit, which shortens the broadphase's walk to
// bestDistance.
template <class Consider>
void PhysicsWorld::nearestAlongRay(const Vector3& origin, const Vector3& d, float radius, float maxDistance,
                                   const float& bestDistance, Consider&& consider) {
    if (fullScan_) {
        // Counts the non-null colliders, standing in for the proxies' order when equal distances
        // are settled.
        uint64_t order = 0;
        for (Collider* c : colliders_)
            if (c) {
                ColliderShape s = c->worldShape();
                consider(*c, s, s.bounds(), order++);
            }
        return;
    }
    flush();
    // The walk is given limit, and visit lowers it while the walk is still running. bestDistance
    // refers to the caller's own best hit, so it is already up to date when consider returns true.
    float limit = maxDistance;
    auto visit = [&](int id) {
        const Proxy& p = proxies_[static_cast<size_t>(id)];
        if (consider(*p.collider, p.shape, p.bounds, p.order)) limit = bestDistance;
    };
    if (!grid_->AlongRay(origin, d, radius, limit, visit)) {
        allProxies(candidates_);
        for (int id : candidates_) visit(id);
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    Vector3 d;
    // Negating the comparison rejects a NaN distance as well as a negative one; 0 is allowed.
    if (!UnitDirection(direction, d) || !(maxDistance >= 0)) return false;
    Nearest best;
    auto consider = [&](Collider& c, const ColliderShape& s, const Bounds& b, uint64_t order) {
        if (!queryAccepts(c, layerMask, triggers)) return false;
        // The bounds check drops colliders that start too far beyond the best hit before the
        // costlier shape test runs.
        if (!RayBounds(origin, d, Reach(best.collider, best.distance, maxDistance), b)) return false;
        float t = 0;
        Vector3 n;
        return s.Raycast(origin, d, maxDistance, t, n) && best.Offer(&c, order, t, n);
    };
    nearestAlongRay(origin, d, 0.f, maxDistance, best.distance, consider);
    if (!best.collider) return false;
    // The direction was made unit length, so distances are in world units: (0,0,10) with a hit at
    // 4 gives a point 4 along z, not 40.
    if (hit) *hit = RaycastHit{best.collider, origin + d * best.distance, best.normal, best.distance};
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
    // Cleared before the arguments are checked, so a bad direction leaves an empty list rather
    // than old hits.
    out.clear();
    Vector3 d;
    if (!UnitDirection(direction, d) || !(maxDistance >= 0)) return;
    forEachAlongRay(origin, d, 0.f, maxDistance, [&](Collider& c, const ColliderShape& s, const Bounds& b) {
        if (!queryAccepts(c, layerMask, triggers) || !RayBounds(origin, d, maxDistance, b)) return true;
        float t = 0;
        Vector3 n;
        // Hits are appended in creation order, not by distance; a caller that needs the nearest
        // first has to sort.
        if (s.Raycast(origin, d, maxDistance, t, n)) out.push_back({&c, origin + d * t, n, t});
        return true;
    });
}

int PhysicsWorld::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                                  float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 d;
    // An empty span must be turned away here, because the callback writes a result before it
    // compares count with the size.
    if (results.empty() || !UnitDirection(direction, d) || !(maxDistance >= 0)) return 0;
    size_t count = 0;
    forEachAlongRay(origin, d, 0.f, maxDistance, [&](Collider& c, const ColliderShape& s, const Bounds& b) {
        if (!queryAccepts(c, layerMask, triggers) || !RayBounds(origin, d, maxDistance, b)) return true;
        float t = 0;
        Vector3 n;
        if (s.Raycast(origin, d, maxDistance, t, n)) results[count++] = {&c, origin + d * t, n, t};
        // Stops as soon as the span is full: with two slots and five hits, the two earliest
        // created are kept, not the two nearest.
        return count < results.size();
    });
    return static_cast<int>(count);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return false;
    // A zero radius is answered as a plain ray, so SphereCastShape's refusal of shapes touched at
    // the start does not apply.
    if (radius == 0) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    Vector3 d;
    if (!UnitDirection(direction, d) || !(maxDistance >= 0)) return false;
    Nearest best;
    auto consider = [&](Collider& c, const ColliderShape& s, const Bounds& b, uint64_t order) {
        if (!queryAccepts(c, layerMask, triggers)) return false;
        // The sphere can touch a collider that its centre's path misses, so the centre's ray is
        // tested against enlarged bounds.
        Bounds grown = b;
        grown.Expand(2 * radius);
        if (!RayBounds(origin, d, Reach(best.collider, best.distance, maxDistance), grown)) return false;
        float t = 0;
        Vector3 n;
        return SphereCastShape(s, origin, d, radius, maxDistance, t, n) && best.Offer(&c, order, t, n);
    };
    nearestAlongRay(origin, d, radius, maxDistance, best.distance, consider);
    if (!best.collider) return false;
    if (hit)
        *hit = RaycastHit{best.collider, origin + d * best.distance - best.normal * radius, best.normal, best.distance};
    return true;
}

template <class Visit>
void PhysicsWorld::forEachOverlap(const ColliderShape& q, int layerMask, QueryTriggerInteraction triggers, Visit&& visit) {
    Bounds qb = q.bounds();
    auto test = [&](Collider& c, const ColliderShape& s, const Bounds& b) {
        if (!queryAccepts(c, layerMask, triggers) || !BoundsOverlap(qb, b, 0.f)) return true;
        ShapeContact contact;
        // No contact means carry on; on contact the visitor decides. A separation limit of 0 still
        // counts exact touching.
        return !ShapeContactTest(q, s, 0.f, contact) || visit(&c);
    };
    if (fullScan_) {
        for (Collider* c : colliders_) {
            if (!c) continue;
            ColliderShape s = c->worldShape();
            if (!test(*c, s, s.bounds())) return;
        }
        return;
    }
    flush();
    std::vector<int>& ids = candidates_;
    ids.clear();
    // Sorting gives the cached path the creation order that the full scan has by walking
    // colliders_, so a short result span keeps the same colliders either way.
    if (grid_->Overlapping(qb, 0.f, [&](int id) { ids.push_back(id); })) sortByOrder(ids);
    else allProxies(ids);
    for (int id : ids) {
        const Proxy& p = proxies_[static_cast<size_t>(id)];
        if (!test(*p.collider, p.shape, p.bounds)) return;
    }
}

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                QueryTriggerInteraction triggers) {
    // A radius of 0 passes and acts as a point check; negative and NaN radii find nothing.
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
    // One slot makes the search stop at the first collider it touches.
    Collider* one[1];
    return OverlapSphere(position, radius, one, layerMask, triggers) > 0;
}

}  // namespace engine
