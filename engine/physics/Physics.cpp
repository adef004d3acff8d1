/*
 * Keeps the lists of colliders, bodies and joints, a cache of world-space collider shapes, and the
 * layer rules, and forwards the static physics calls to the running world. Objects enter through
 * Add and leave through Remove or the destroy step. Changes to them only mark cache entries dirty;
 * flush later looks up bodies, recomputes shapes and updates the broadphase grid, so it has to run
 * before cached shapes are read. Removal leaves null holes in the lists until compact closes them,
 * so loops over the lists must expect nulls.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Broadphase.h"

namespace engine {
namespace {

// Reaching this count drops the older half of the records, see RecordExplosion.
constexpr size_t kMaxExplosionRecords = 256;

// Ragdoll bones: an enemy's (17) and the hero's body ("PlayerRagdoll", 14).
constexpr LayerPair kShippedIgnoredLayers[] = {{17, 17}, {14, 14}};

}  // namespace

// ---------------- hits and settings ----------------
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
// A hit on a part of a compound body reports the body's transform, not that of the child object
// holding the collider. A collider without a body reports its own; an empty hit gives null.
Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* b = collider->attachedRigidbody()) return &b->transform();
    return &collider->transform();
}
// Built on transform(), so the object and the transform of a hit always belong together.
SceneObject* RaycastHit::sceneObject() const {
    Transform* t = transform();
    return t ? &t->sceneObject() : nullptr;
}

// Copies the scene's settings over the world's. The layer rules are reset before the lists are
// applied, so the pairs listed here add to the shipped ones, and pairs ignored earlier by calls
// are lost.
void PhysicsSettings::Awake() {
    PhysicsWorld& w = Runtime::current().system<PhysicsWorld>();
    w.gravity = gravity;
    w.gravity2D = gravity2D;
    w.queriesHitTriggers = queriesHitTriggers;
    w.ResetLayerCollisions();
    auto apply = [&](const std::vector<LayerPair>& pairs, const char* key, bool twoD) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            const LayerPair& p = pairs[i];
            // A layer is a bit position in a 32-bit row, hence 0 to 31. A bad pair is reported
            // with its index and skipped; the rest of the list still applies.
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
PhysicsWorld::PhysicsWorld() : grid_(std::make_unique<detail::Broadphase>()) { ResetLayerCollisions(); }

// Components can outlive the world. Clearing their slots and back pointers keeps them from
// reaching into freed lists: a joint's destructor, for one, calls Remove only while its slot is 0
// or more.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_)
        if (c) {
            c->slot_ = -1;
            c->proxy_ = -1;
            c->world_ = nullptr;
        }
    for (Rigidbody* b : bodies_)
        if (b) b->slot_ = -1;
    for (Rigidbody2D* b : bodies2D_)
        if (b) b->slot_ = -1;
    for (DistanceJoint* j : joints_)
        if (j) j->slot_ = -1;
}

// Adding a listed collider again does nothing. The slot alone is not enough proof, so the entry at
// that slot must also point back to this collider.
void PhysicsWorld::Add(Collider& c) {
    if (c.slot_ >= 0 && static_cast<size_t>(c.slot_) < colliders_.size() && colliders_[static_cast<size_t>(c.slot_)] == &c)
        return;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    int id;
    // Cache ids are reused, so an id says nothing about age; the order number set below does.
    if (!freeProxies_.empty()) {
        id = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        id = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& p = proxies_[static_cast<size_t>(id)];
    // A freed id may still be waiting in dirtyProxies_. Its queued flag has to survive the reset,
    // or markDirty would push the same id a second time.
    bool queued = p.queued;
    p = Proxy{};
    p.queued = queued;
    p.collider = &c;
    // Grows with each added collider and is never reused, which gives sorting a stable key. A
    // collider removed and added again counts as new.
    p.order = nextOrder_++;
    c.world_ = this;
    c.proxy_ = id;
    // The flag stays set when the collider leaves the world, so adding it again does not register
    // a second watcher.
    if (!c.watching_) {
        c.transform().AddWatcher();
        c.watching_ = true;
    }
    // A new entry has neither shape nor body yet; both are filled in by the next flush.
    markDirty(id, true);
}
void PhysicsWorld::Add(Rigidbody& b) {
    if (b.slot_ >= 0 && static_cast<size_t>(b.slot_) < bodies_.size() && bodies_[static_cast<size_t>(b.slot_)] == &b) return;
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    // Colliders on this object or below it may have been static or tied to a body further up, so
    // they must look again.
    bodiesChangedBelow(b.transform());
}
void PhysicsWorld::Add(Rigidbody2D& b) {
    if (b.slot_ >= 0 && static_cast<size_t>(b.slot_) < bodies2D_.size() && bodies2D_[static_cast<size_t>(b.slot_)] == &b)
        return;
    b.slot_ = static_cast<int>(bodies2D_.size());
    bodies2D_.push_back(&b);
}
void PhysicsWorld::Add(DistanceJoint& j) {
    if (j.slot_ >= 0 && static_cast<size_t>(j.slot_) < joints_.size() && joints_[static_cast<size_t>(j.slot_)] == &j)
        return;
    j.slot_ = static_cast<int>(joints_.size());
    joints_.push_back(&j);
}

namespace {
// Empties the entry instead of erasing it, so the slots of the other items stay right and a loop
// running over the list is not upset. The slot is passed by reference and ends at -1 even if the
// item was not listed, which makes a second removal harmless.
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item, int& slot, bool& dirty) {
    if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)] == &item) {
        list[static_cast<size_t>(slot)] = nullptr;
        dirty = true;
    }
    slot = -1;
}
// Keeps the remaining items in their order, so the lists stay in the order of adding.
template <class T>
void DropNulls(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}
}  // namespace

// Takes the collider out of the list, the body collider list and the grid, then frees its cache
// id. The check that the entry still points to this collider protects an id that has since gone to
// another one.
void PhysicsWorld::Remove(Collider& c) {
    RemoveFrom(colliders_, c, c.slot_, dirty_);
    if (c.world_ == this && c.proxy_ >= 0 && static_cast<size_t>(c.proxy_) < proxies_.size()) {
        int id = c.proxy_;
        Proxy& p = proxies_[static_cast<size_t>(id)];
        if (p.collider == &c) {
            // Must come before the id is freed, since the entry is found by its order number and
            // reuse overwrites that.
            if (p.body) setBodyCollider(id, false);
            grid_->Remove(id);
            p.collider = nullptr;
            p.body = nullptr;
            freeProxies_.push_back(id);
        }
    }
    c.proxy_ = -1;
    c.world_ = nullptr;
}
// Called this way only when a body is freed without its destroy step (its hierarchy may be gone already):
// every collider looks for its body again.
void PhysicsWorld::Remove(Rigidbody& b) {
    // Read before RemoveFrom, which sets the slot to -1. A body already removed by the destroy
    // step thus does not cause a second full search.
    bool listed = b.slot_ >= 0;
    RemoveFrom(bodies_, b, b.slot_, dirty_);
    if (listed) allBodiesDirty_ = true;
}
void PhysicsWorld::Remove(Rigidbody2D& b) { RemoveFrom(bodies2D_, b, b.slot_, dirty_); }
void PhysicsWorld::Remove(DistanceJoint& j) { RemoveFrom(joints_, j, j.slot_, dirty_); }

// Closes the holes left by removals and renumbers the slots. With A, null, C in a list, C moves
// from slot 2 to slot 1. No loop over these lists may be running, as the entries shift.
void PhysicsWorld::compact() {
    if (!dirty_) return;
    dirty_ = false;
    DropNulls(colliders_);
    DropNulls(bodies_);
    DropNulls(bodies2D_);
    DropNulls(joints_);
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = static_cast<int>(i);
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = static_cast<int>(i);
    for (size_t i = 0; i < bodies2D_.size(); ++i) bodies2D_[i]->slot_ = static_cast<int>(i);
    for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->slot_ = static_cast<int>(i);
}

// Unregisters a destroyed component by its type; other objects are ignored. A collider also has
// its contacts dropped, which Remove alone does not do.
void PhysicsWorld::OnObjectDestroyed(Object& obj) {
    if (auto* c = dynamic_cast<Collider*>(&obj)) {
        Remove(*c);
        dropContactsOf(*c);
    } else if (auto* b = dynamic_cast<Rigidbody*>(&obj)) {
        // Its hierarchy is still whole here: only the colliders below it look for their body again.
        if (b->slot_ >= 0) bodiesChangedBelow(b->transform());
        // Calls RemoveFrom directly because Remove(Rigidbody&) would make every collider search
        // again.
        RemoveFrom(bodies_, *b, b->slot_, dirty_);
    } else if (auto* b2 = dynamic_cast<Rigidbody2D*>(&obj)) {
        Remove(*b2);
    } else if (auto* j = dynamic_cast<DistanceJoint*>(&obj)) {
        Remove(*j);
    }
}

// ---------------- the cache ----------------
void PhysicsWorld::markDirty(int proxy, bool body) {
    Proxy& p = proxies_[static_cast<size_t>(proxy)];
    p.shapeDirty = true;
    if (body) p.bodyDirty = true;
    if (!p.queued) {
        p.queued = true;
        dirtyProxies_.push_back(proxy);
    }
}

// A plain move cannot change which body a collider belongs to, so only a reparented one has to
// search its ancestors again.
void PhysicsWorld::colliderChanged(Collider& c, bool reparented) {
    if (c.proxy_ >= 0 && static_cast<size_t>(c.proxy_) < proxies_.size()) markDirty(c.proxy_, reparented);
}

// Walks the whole subtree with its own stack, inactive objects included. It does not stop at
// nested bodies: colliders under those search again too and simply find the same body.
void PhysicsWorld::bodiesChangedBelow(Transform& top) {
    std::vector<Transform*> stack{&top};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (const auto& comp : t->sceneObject().components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this && c->proxy_ >= 0)
                markDirty(c->proxy_, true);
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

// Brings the cache up to date. The request to search all bodies is first turned into ordinary
// dirty entries, so that one loop handles both cases.
void PhysicsWorld::flush() {
    if (allBodiesDirty_) {
        allBodiesDirty_ = false;
        for (size_t i = 0; i < proxies_.size(); ++i)
            if (proxies_[i].collider) markDirty(static_cast<int>(i), true);
    }
    for (size_t i = 0; i < dirtyProxies_.size(); ++i) {
        int id = dirtyProxies_[i];
        Proxy& p = proxies_[static_cast<size_t>(id)];
        p.queued = false;
        // The collider was removed while its id waited in the queue. Flags left on the entry do no
        // harm, as Add resets it on reuse.
        if (!p.collider) continue;
        if (p.bodyDirty) {
            p.bodyDirty = false;
            Rigidbody* body = p.collider->attachedRigidbody();
            if (body != p.body) {
                bool had = p.body != nullptr;
                p.body = body;
                // The list records only whether a collider has a body, so moving from one body to
                // another leaves it unchanged.
                if (had != (body != nullptr)) setBodyCollider(id, body != nullptr);
            }
        }
        // The grid gets its bounds from the shape just computed, so the shape, the bounds and the
        // grid cell data change together.
        if (p.shapeDirty) {
            p.shapeDirty = false;
            p.shape = p.collider->worldShape();
            p.bounds = p.shape.bounds();
            grid_->Set(id, p.bounds);
        }
    }
    dirtyProxies_.clear();
}

// bodyColliders_ is kept sorted by order number, which lets a binary search find the place. With
// orders 3, 7 and 9 listed, a collider of order 8 goes in before 9. Setting a state that already
// holds changes nothing.
void PhysicsWorld::setBodyCollider(int proxy, bool on) {
    uint64_t order = proxies_[static_cast<size_t>(proxy)].order;
    auto it = std::lower_bound(bodyColliders_.begin(), bodyColliders_.end(), order,
                               [&](int a, uint64_t o) { return proxies_[static_cast<size_t>(a)].order < o; });
    bool listed = it != bodyColliders_.end() && *it == proxy;
    if (on && !listed) bodyColliders_.insert(it, proxy);
    if (!on && listed) bodyColliders_.erase(it);
}

// Needs no sort: colliders are appended as their order numbers are given out, and compact keeps
// their sequence.
void PhysicsWorld::allProxies(std::vector<int>& out) const {
    out.clear();
    for (Collider* c : colliders_)
        if (c && c->proxy_ >= 0) out.push_back(c->proxy_);
}

// Sorting by id would not do, since ids are reused: id 2, freed and given out again with order 40,
// belongs after id 5 with order 6.
void PhysicsWorld::sortByOrder(std::vector<int>& ids) const {
    std::sort(ids.begin(), ids.end(), [&](int a, int b) {
        return proxies_[static_cast<size_t>(a)].order < proxies_[static_cast<size_t>(b)].order;
    });
}

namespace {
// One layer matrix: bit b of row a set means layers a and b do not collide (kept symmetric).
template <class Matrix>
void SetIgnored(Matrix& m, const char* what, int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error(std::string(what) + ": layers must be 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // Both directions are written, so a lookup may name the layers either way round. For layers 17
    // and 14, bit 14 of row 17 and bit 17 of row 14 change.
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
    // Layers out of range count as not ignored, without a log entry.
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

// Clears both matrices, then puts back the shipped pairs in the 3D one; the 2D matrix starts
// empty.
void PhysicsWorld::ResetLayerCollisions() {
    std::fill(std::begin(ignore_), std::end(ignore_), 0u);
    std::fill(std::begin(ignore2D_), std::end(ignore2D_), 0u);
    for (const LayerPair& p : kShippedIgnoredLayers) IgnoreLayerCollision(p.a, p.b, true);
}

std::span<const LayerPair> PhysicsWorld::ShippedIgnoredLayers() { return kShippedIgnoredLayers; }

// Masks the layers instead of checking them, so the row index and the shift stay in range for any
// input: layer 33 is read as layer 1.
bool PhysicsWorld::layersCollide(int a, int b) const {
    return !((ignore_[static_cast<size_t>(a & 31)] >> static_cast<unsigned>(b & 31)) & 1u);
}

// Creates the material with default values on first request and returns the same object
// afterwards. The table owns it through a pointer, so the address stays the same as the table
// grows. An empty name means no material.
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

// Keeps the newest records. When 256 are held, the oldest 128 go and the new one makes 129.
// Dropping half at a time spares shifting the whole list on each further record.
void PhysicsWorld::RecordExplosion(ExplosionRecord record) {
    if (explosions_.size() >= kMaxExplosionRecords)
        explosions_.erase(explosions_.begin(), explosions_.begin() + static_cast<long>(kMaxExplosionRecords / 2));
    explosions_.push_back(std::move(record));
}

// ---------------- the static calls ----------------
PhysicsWorld& Physics::world() { return Runtime::current().system<PhysicsWorld>(); }
// The world is looked up on each call and not kept, so these static calls follow the current
// runtime and need one to exist.
Vector3 Physics::gravity() { return world().gravity; }
void Physics::setGravity(const Vector3& g) { world().gravity = g; }
bool Physics::queriesHitTriggers() { return world().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool on) { world().queriesHitTriggers = on; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { world().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return world().GetIgnoreLayerCollision(a, b); }

// The null in place of a hit asks for a yes or no answer only.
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
// Writes into the caller's span, so no result vector is built here.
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
// Fills the caller's span, while OverlapSphere above collects into a new vector.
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

// The 2D calls share the one world with the 3D ones but have their own gravity and layer matrix
// there, so ignoring a pair in 3D leaves it colliding in 2D.
Vector2 Physics2D::gravity() { return Physics::world().gravity2D; }
void Physics2D::setGravity(const Vector2& g) { Physics::world().gravity2D = g; }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Physics::world().IgnoreLayerCollision2D(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return Physics::world().GetIgnoreLayerCollision2D(a, b); }

}  // namespace engine
