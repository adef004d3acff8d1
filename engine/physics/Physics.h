#pragma once
// The physics world of a runtime and the static query calls game code uses.
//
// Each physics step, in order: bodies integrate (semi-implicit Euler; kinematic bodies only follow
// MovePosition/MoveRotation or their transform), joints pull their bodies back to their rest distances,
// solid contacts are pushed apart, then trigger and collision steps run (enter on the first step of a
// contact, stay on every later step while it lasts, exit on the first step without it). Everything runs
// in collider, body and joint creation order, so runs repeat exactly.
//
// Contacts need at least one rigid body in the pair, layers that collide, enabled colliders on active
// objects, and bodies that detect collisions. A solid (non-trigger) pair also needs a non-kinematic body.
// Steps go to every Behaviour of the collider's object and, when different, of its body's object, disabled
// behaviours included. A contact that ends because a collider is disabled, deactivated or destroyed still
// raises its exit, so whoever keeps a list of what is inside hears about it.
//
// Who is hit: a collision (Collision::sceneObject, Collision::transform) and a ray or sphere hit
// (RaycastHit::sceneObject, RaycastHit::transform) report the object of the attached rigid body, or the
// collider's own object when it has no body, for the object and the transform alike. A collider on a child
// of a body (a bone, a foot) reports the body's object; the collider that was touched is always there as
// Collision::collider and RaycastHit::collider.
//
// The shipped layer matrix: every world starts with it and ResetLayerCollisions returns to it. The bones of
// a ragdoll do not collide with each other (layer 17, an enemy's bones; layer 14 "PlayerRagdoll", the
// hero's body), so chained bones are held only by their joints (DistanceJoint) and a fallen body lies
// down instead of stacking up. Every other pair of layers collides. A scene's PhysicsSettings adds its
// own pairs to that matrix.
//
// What the world keeps between steps: each collider's world shape, bounds and attached body, read again
// only when something changes them: its transform or an ancestor's moves, turns, scales or is re-parented
// (the world watches the transforms of its colliders), its shape fields change, or a body joins or leaves
// above it. The bounds sit in a broadphase (a grid; Broadphase.h says why), so a query or the step looks
// only at the colliders near what it asks about. Enabled and active states, layers and trigger flags are
// read where they are used, never kept. The nearest hit of a ray or sphere cast is the one at the smallest
// distance, the earliest created on a tie; lists come in creation order. setFullScan(true) makes every
// query and step look at every collider afresh instead: the reference the broadphase must equal.
//
// Where the code is: Physics.cpp (settings, membership and the cache, the layer matrix, the static calls),
// Broadphase (the grid), PhysicsGeometry (the shape tests the step and the queries share),
// PhysicsQueries.cpp, PhysicsStep.cpp (integration, joints, pairs, resolution) and PhysicsContacts.cpp
// (contact states and the steps they raise).
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/loop/Runtime.h"

namespace engine {

namespace detail {
class Broadphase;
}

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    // Any other ray-like value (a camera's pointer ray, say) converts, so it can go straight into a query.
    template <class R>
        requires(!std::is_same_v<R, Ray> && requires(const R& r) {
            { r.origin } -> std::convertible_to<Vector3>;
            { r.direction } -> std::convertible_to<Vector3>;
        })
    Ray(const R& r) : Ray(r.origin, r.direction) {}  // NOLINT: implicit on purpose
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Whether a query sees trigger colliders; UseGlobal follows queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// A query result, for use in the same frame (the collider pointer is not kept alive).
struct RaycastHit {
    Collider* collider = nullptr;  // the collider the query met
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Rigidbody* rigidbody() const;
    // The body's transform and object when the collider has a body, else the collider's own.
    Transform* transform() const;
    SceneObject* sceneObject() const;
};

enum class ContactPhase { Enter, Stay, Exit };

// One application of an explosion force, kept so tests can see what was pushed and how hard.
struct ExplosionRecord {
    Ref<Rigidbody> body;
    Vector3 center;
    Vector3 point;  // where it was applied: the body's nearest collider point
    Vector3 force;  // direction times fallen-off magnitude, before the mode's mass division
    float distance = 0;
    ForceMode mode = ForceMode::Force;
};

struct LayerPair {
    int a = 0;
    int b = 0;
    static void Describe(TypeTable<LayerPair>& t) { t.Field("a", &LayerPair::a).Field("b", &LayerPair::b); }
};

// Scene data for the world: put one on an object of a scene; when it wakes it replaces the gravity and the
// trigger switch, and sets the layer matrix to the shipped one plus the pairs it lists.
class PhysicsSettings : public Component {
public:
    static constexpr const char* TypeName = "PhysicsSettings";
    Vector3 gravity{0, -9.81f, 0};
    Vector2 gravity2D{0, -9.81f};
    bool queriesHitTriggers = true;
    std::vector<LayerPair> ignoreLayerCollisions;    // pairs of layers that never touch
    std::vector<LayerPair> ignoreLayerCollisions2D;
    void Awake() override;
    static void Describe(TypeTable<PhysicsSettings>& t);
};

class PhysicsWorld : public RuntimeSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnPhysicsStep(float step) override { Simulate(step); }
    void OnObjectDestroyed(Object& obj) override;
    // One step by hand (tests, benchmarks); the frame loop steps through OnPhysicsStep.
    void Simulate(float step);
    long stepCount() const { return steps_; }
    // The reference for tests and benchmarks: every query and step looks at every collider afresh, with
    // neither the broadphase nor the cache. Results are the same either way.
    void setFullScan(bool on) { fullScan_ = on; }
    bool fullScan() const { return fullScan_; }

    // ---- settings ----
    Vector3 gravity{0, -9.81f, 0};
    Vector2 gravity2D{0, -9.81f};
    // Whether a query that does not say how to treat triggers (QueryTriggerInteraction::UseGlobal) hits
    // them: yes by default. One switch for the whole world, so every such query agrees.
    bool queriesHitTriggers = true;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision2D(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision2D(int a, int b) const;
    // Back to the shipped layer matrix (3D; in 2D every layer collides again).
    void ResetLayerCollisions();
    // The pairs of layers the shipped matrix keeps apart.
    static std::span<const LayerPair> ShippedIgnoredLayers();
    // The run's shared material of that name, made on first request.
    PhysicsMaterial* SharedMaterial(const std::string& name);

    // ---- queries: directions need not be unit length; a zero direction finds nothing ----
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
    int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                        float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    // Colliders the sphere already touches at the origin are not hit.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    // Fill at most results.size() entries, allocate nothing, return the count.
    int OverlapSphere(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                      QueryTriggerInteraction triggers);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                   std::span<Collider*> results, int layerMask, QueryTriggerInteraction triggers);
    void OverlapSphereAll(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers,
                          std::vector<Collider*>& out);
    void OverlapBoxAll(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, int layerMask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    bool CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers);

    // ---- contacts ----
    bool InContact(const Collider& a, const Collider& b) const;
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // Delivers a contact step to self's side only (its object and its body's object), without simulating:
    // lets tests drive contact code directly.
    void SendTrigger(ContactPhase phase, Collider& self, Collider& other);
    void SendCollision(ContactPhase phase, Collider& self, const Collision& collision);

    // The most recent explosion pushes (oldest dropped past a few hundred).
    const std::vector<ExplosionRecord>& explosions() const { return explosions_; }
    void ClearExplosions() { explosions_.clear(); }
    void RecordExplosion(ExplosionRecord record);

    // ---- membership: colliders and bodies join when they wake and leave when destroyed ----
    void Add(Collider& c);
    void Add(Rigidbody& b);
    void Add(Rigidbody2D& b);
    void Add(DistanceJoint& j);
    void Remove(Collider& c);
    void Remove(Rigidbody& b);
    void Remove(Rigidbody2D& b);
    void Remove(DistanceJoint& j);

private:
    friend class Collider;
    // What the world keeps of one collider between steps; slots are reused, order is creation order.
    struct Proxy {
        Collider* collider = nullptr;  // none while the slot is free
        Rigidbody* body = nullptr;
        ColliderShape shape;
        Bounds bounds;
        uint64_t order = 0;
        bool shapeDirty = false, bodyDirty = false;
        bool queued = false;  // listed in dirtyProxies_ (kept when the slot is freed and reused)
        long liveStep = -1;   // the step whose live_ holds it, at index live
        int live = -1;
    };
    struct ContactState {
        Ref<Collider> a, b;
        bool trigger = false;
        long lastStep = 0;
    };
    // A contact step waiting to be delivered; normal and velocity are seen from a (normal points a -> b).
    struct PendingEvent {
        Ref<Collider> a, b;
        ContactPhase phase = ContactPhase::Enter;
        bool trigger = false;
        Vector3 point, normal, relativeVelocity, impulse;
        float separation = 0;
    };
    // Per-step view of one collider.
    struct Live {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;  // attached body, none when static
        ColliderShape shape;
        Bounds bounds;
        bool trigger = false;
        bool dynamic = false;  // attached to a non-kinematic body
        int layer = 0;
    };
    struct Pair {
        int a = 0, b = 0;  // indices into live_, a < b
        bool trigger = false;
        bool touching = false;
        Vector3 point, normal, relativeVelocity, impulse;
        float separation = 0;
    };
    struct Motion {
        Rigidbody* body = nullptr;
        int depth = 0;
        Vector3 position;
        Quaternion rotation;
        bool move = false, turn = false;
    };
    // Per-step view of a jointed body and of one joint between two of them.
    struct JointBody {
        Rigidbody* body = nullptr;
        Vector3 start, position;
        float inverseMass = 0;  // 0 for a kinematic body
        int depth = 0;
    };
    struct JointLink {
        int a = 0, b = 0;  // indices into jointBodies_
        Vector3 offsetA, offsetB;  // anchor minus body position, world space
        float rest = 0;
    };

    void compact();
    // The cache: changes mark a collider; flush reads what was marked again, before any query or pairing.
    void markDirty(int proxy, bool body);
    void colliderChanged(Collider& c, bool reparented);
    void bodiesChangedBelow(Transform& t);
    void flush();
    void setBodyCollider(int proxy, bool on);
    Rigidbody* bodyOf(Collider& c) const;
    // Candidates in creation order: the broadphase's, or every collider's when it declines.
    void allProxies(std::vector<int>& out) const;
    void sortByOrder(std::vector<int>& ids) const;
    template <class Visit>
    void forEachAlongRay(const Vector3& origin, const Vector3& d, float radius, float maxDistance, Visit&& visit);
    template <class Consider>
    void nearestAlongRay(const Vector3& origin, const Vector3& d, float radius, float maxDistance,
                         const float& bestDistance, Consider&& consider);
    void integrate(float step);
    void measureJoints();
    void solveJoints();
    int jointBodyIndex(Rigidbody& b);
    void gatherColliders();
    void findPairs();
    void findPairsNear();
    void resolve();
    void updateContacts();
    void deliver(const PendingEvent& e);
    void deliverTrigger(ContactPhase phase, Collider& self, Collider& other);
    void deliverCollision(ContactPhase phase, Collider& self, const Collision& collision);
    // Calls visit(collider) for each accepted collider that overlaps the shape; visit returns false to stop.
    template <class Visit>
    void forEachOverlap(const ColliderShape& q, int layerMask, QueryTriggerInteraction triggers, Visit&& visit);
    bool queryAccepts(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const;
    bool layersCollide(int a, int b) const;
    void dropContactsOf(Collider& c);

    std::vector<Collider*> colliders_;  // creation order; null once destroyed (until compacted)
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody2D*> bodies2D_;
    std::vector<DistanceJoint*> joints_;
    bool dirty_ = false;  // a list above holds nulls to drop
    bool fullScan_ = false;

    std::vector<Proxy> proxies_;
    std::vector<int> freeProxies_;
    std::vector<int> dirtyProxies_;
    std::vector<int> bodyColliders_;  // proxies with a body, in creation order
    bool allBodiesDirty_ = false;
    uint64_t nextOrder_ = 0;
    std::unique_ptr<detail::Broadphase> grid_;
    std::vector<int> candidates_;  // query scratch
    std::vector<int> near_;        // pairing scratch
    uint32_t ignore_[32] = {};
    uint32_t ignore2D_[32] = {};
    std::map<std::string, std::unique_ptr<PhysicsMaterial>> materials_;
    std::vector<ExplosionRecord> explosions_;
    long steps_ = 0;
    bool stepping_ = false;

    // Per-step scratch, kept so steps do not allocate once warmed up.
    std::vector<Live> live_;
    std::vector<Pair> pairs_;
    std::vector<Motion> motions_;
    std::vector<JointBody> jointBodies_;
    std::vector<JointLink> jointLinks_;
    std::vector<int> jointSlots_;  // by body slot: index into jointBodies_, or -1
    std::vector<PendingEvent> events_;
    std::map<uint64_t, ContactState> contacts_;
};

// The current runtime's world as static calls; an argument left out means any distance, the default
// raycast layers, and triggers as the world's switch says.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    using QTI = QueryTriggerInteraction;

    static PhysicsWorld& world();
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = math::Infinity,
                        int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = math::Infinity, int layerMask = DefaultRaycastLayers,
                        QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = math::Infinity, int layerMask = DefaultRaycastLayers,
                        QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = math::Infinity,
                        int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    // Every hit along the ray, in no particular order.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = math::Infinity,
                                              int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = math::Infinity,
                                              int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = math::Infinity,
                               int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = math::Infinity, int layerMask = DefaultRaycastLayers,
                           QTI triggers = QTI::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = math::Infinity,
                           int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QTI triggers = QTI::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QTI triggers = QTI::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& rotation = Quaternion::identity(),
                                             int layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                  const Quaternion& rotation = Quaternion::identity(), int layerMask = AllLayers,
                                  QTI triggers = QTI::UseGlobal);
};

class Physics2D {
public:
    static Vector2 gravity();
    static void setGravity(const Vector2& g);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
