/*
 * Moves bodies, joints and contacts forward by one step. Simulate integrates velocities into
 * poses, pulls jointed bodies back to their rest distances, finds pairs of nearby colliders, then
 * pushes solids apart and exchanges impulses before testing triggers. The pairs in pairs_ index
 * into live_, so the two lists belong to the same search and live_ must not change until resolve
 * is done. findPairs and findPairsNear are alternative searches, chosen by fullScan_, that apply
 * the same filters. Contacts are resolved one after another, so pair order affects the result.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {

using detail::BoundsOverlap;
using detail::ShapeContact;
using detail::ShapeContactTest;

namespace {

// Solids this close count as touching, so a body resting on the ground keeps its contact every step.
constexpr float kSkin = 1e-3f;
// Passes over the joints per step: a chain of n bones settles within a few steps at this count.
constexpr int kJointIterations = 8;

// Contact response reads the shared material; none means the default surface.
const PhysicsMaterial* SurfaceOf(Collider& c) { return c.sharedMaterial(); }

// A collider without a body counts as standing still, so callers can subtract velocities without a
// null check.
Vector3 VelocityOf(const Rigidbody* b) {
    if (!b) return {};
    return b->isKinematic() ? b->GetPointVelocity(Vector3{}) : b->velocity();
}
// Applied to corrections as well as velocities, so neither joints nor contacts push a body along a
// frozen axis. The part removed is not handed to the other body.
Vector3 Masked(Vector3 v, RigidbodyConstraints c) {
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}
}  // namespace

// ---------------- the step ----------------
void PhysicsWorld::Simulate(float step) {
    // Rejects zero, negative and NaN steps, and a call made while a step is running.
    if (!(step > 0) || stepping_) return;
    stepping_ = true;
    // Must advance before findPairsNear, which compares it with each proxy's liveStep to spot
    // entries left from earlier steps.
    ++steps_;
    compact();
    // Comes before integrate so that a new joint's rest distance is taken from poses this step has
    // not yet moved.
    measureJoints();
    integrate(step);
    solveJoints();
    if (fullScan_) {
        gatherColliders();
        findPairs();
    } else {
        // Placed after integrate and solveJoints, so the search follows the poses those two wrote.
        flush();
        findPairsNear();
    }
    resolve();
    // Where the step left each body, so motion by code until the next step can be measured.
    for (Rigidbody* b : bodies_)
        if (b) {
            // Recorded after resolve, so contact pushes are part of the baseline from which
            // integrate measures a kinematic body's next move.
            b->lastPosition_ = b->position();
            b->hasLastPosition_ = true;
        }
    // stepping_ is still set here, so a Simulate call made from within this one returns at once.
    updateContacts();
    stepping_ = false;
}

void PhysicsWorld::integrate(float dt) {
    motions_.clear();
    int order = 0;
    for (Rigidbody* b : bodies_) {
        // A skipped body keeps its pending accelerations and move targets until a step in which it
        // is active.
        if (!b || !b->sceneObject().activeInHierarchy()) continue;
        Transform& t = b->transform();
        Motion m;
        m.body = b;
        if (b->isKinematic_) {
            Vector3 pos = b->hasMovePosition_ ? b->movePosition_ : t.position();
            // Speed is measured from the distance covered: 0.1 in a step of 0.02 gives 5 per
            // second. Without an earlier position it is zero, so a new body does not seem to shoot
            // in from the origin.
            b->kinematicVelocity_ = b->hasLastPosition_ ? (pos - b->lastPosition_) / dt : Vector3{};
            // A pose set directly on the transform is already in place, so a position is written
            // only for a requested move.
            m.move = b->hasMovePosition_;
            m.position = pos;
            m.turn = b->hasMoveRotation_;
            m.rotation = b->moveRotation_;
        } else {
            RigidbodyConstraints c = b->constraints_;
            Vector3 v = b->velocity_;
            if (b->useGravity_) v += gravity * dt;
            v += b->pendingAccel_ * dt;
            // Dividing keeps the factor positive for any drag: drag 100 with dt 0.02 divides by 3,
            // where multiplying by 1 - drag*dt would give -1 and reverse the motion.
            if (b->drag_ > 0) v *= 1.f / (1.f + b->drag_ * dt);
            // Frozen axes are cleared after forces are added, so gravity cannot build up speed on
            // them from step to step.
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
            Vector3 w = b->angularVelocity_ + b->pendingAngularAccel_ * dt;
            if (b->angularDrag_ > 0) w *= 1.f / (1.f + b->angularDrag_ * dt);
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
            if (HasConstraint(c, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
            float spin = w.magnitude();
            // Scaling the whole vector keeps the spin axis. spin is lowered too, because the
            // rotation below uses it.
            if (spin > b->maxAngularVelocity_) {
                w *= b->maxAngularVelocity_ / spin;
                spin = b->maxAngularVelocity_;
            }
            b->velocity_ = v;
            b->angularVelocity_ = w;
            // A body at rest is not written back, so a child body's pose never drifts through the round trip.
            m.move = b->hasMovePosition_ || v != Vector3::zero();
            // Position uses the velocity just updated. A requested move replaces this motion for
            // the step but leaves the velocity as it is.
            m.position = b->hasMovePosition_ ? b->movePosition_ : t.position() + v * dt;
            if (b->hasMoveRotation_) {
                m.turn = true;
                m.rotation = b->moveRotation_;
            } else if (spin > 0) {
                m.turn = true;
                // AngleAxis takes degrees, so pi radians per second over 0.5 becomes 90. spin > 0
                // protects the division, and normalizing stops rounding errors from adding up.
                m.rotation = (Quaternion::AngleAxis(spin * dt * math::Rad2Deg, w / spin) * t.rotation()).normalized();
            }
        }
        // Accelerations and move requests last for one step, so they are cleared once used.
        b->pendingAccel_ = b->pendingAngularAccel_ = {};
        b->hasMovePosition_ = b->hasMoveRotation_ = false;
        if (m.move || m.turn) {
            for (const Transform* p = t.parent(); p; p = p->parent()) ++m.depth;
            // Depth 2 and order 5 give 2000005, after every body of depth 1. This holds while
            // order stays below 1000000.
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

    // 2D bodies are written straight to their transforms, outside motions_. Velocity is updated
    // before position, and z is carried over unchanged.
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

int PhysicsWorld::jointBodyIndex(Rigidbody& b) {
    // The slot must be in range and point back to this very body, since the number alone could
    // belong to another.
    if (b.slot_ < 0 || static_cast<size_t>(b.slot_) >= bodies_.size() || bodies_[static_cast<size_t>(b.slot_)] != &b)
        return -1;  // not in this world
    // Maps a body's slot to its entry, with -1 for none yet, so a body with several joints has one
    // entry that gathers all their corrections. Callers get an index because jointBodies_ may move
    // as it grows.
    int& index = jointSlots_[static_cast<size_t>(b.slot_)];
    if (index < 0) {
        index = static_cast<int>(jointBodies_.size());
        JointBody jb;
        jb.body = &b;
        jb.start = jb.position = b.transform().position();
        // Zero inverse mass makes a kinematic body immovable: its share of a correction is 0 and
        // the other body takes the whole of it.
        jb.inverseMass = b.isKinematic_ ? 0.f : 1.f / b.mass_;
        for (const Transform* p = b.transform().parent(); p; p = p->parent()) ++jb.depth;
        jb.depth = jb.depth * 1000000 + index;  // parents first, then creation order
        jointBodies_.push_back(jb);
    }
    return index;
}

// A joint's rest distance is where its two anchors are before its first step moves anything.
void PhysicsWorld::measureJoints() {
    for (DistanceJoint* j : joints_) {
        // A negative rest distance means not yet measured; once set it is kept, however the bodies
        // move. Measuring waits until both bodies are active.
        if (!j || j->restDistance_ >= 0 || !j->sceneObject().activeInHierarchy()) continue;
        Rigidbody* a = j->sceneObject().GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody.get();
        if (!a || !b || a == b || !b->sceneObject().activeInHierarchy()) continue;
        j->restDistance_ =
            (b->transform().TransformPoint(j->connectedAnchor) - j->transform().TransformPoint(j->anchor)).magnitude();
    }
}

// Works on copies of the positions and writes them back parents first, so that pulling a bone never drags
// a jointed child bone along with it through the hierarchy.
void PhysicsWorld::solveJoints() {
    if (joints_.empty()) return;
    jointBodies_.clear();
    jointLinks_.clear();
    jointSlots_.assign(bodies_.size(), -1);
    for (DistanceJoint* j : joints_) {
        if (!j || !j->sceneObject().activeInHierarchy()) continue;
        Rigidbody* a = j->sceneObject().GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody.get();
        // A missing connected body is not reported; the joint is passed over further down. The
        // flag keeps a misplaced joint from logging on every step.
        if (!a || b == a) {
            if (!j->reported_) {
                j->reported_ = true;
                Log::Error("DistanceJoint on '" + j->sceneObject().name() + "' " +
                           (a ? "is connected to its own body" : "needs a Rigidbody on its object") + "; it holds nothing");
            }
            continue;
        }
        if (!b || !a->sceneObject().activeInHierarchy() || !b->sceneObject().activeInHierarchy()) continue;
        Vector3 pa = j->transform().TransformPoint(j->anchor);
        Vector3 pb = b->transform().TransformPoint(j->connectedAnchor);
        // Two kinematic bodies leave nothing that the joint could move.
        if (j->restDistance_ < 0 || (a->isKinematic_ && b->isKinematic_)) continue;
        JointLink link;
        link.a = jointBodyIndex(*a);
        link.b = jointBodyIndex(*b);
        if (link.a < 0 || link.b < 0) continue;
        // Offsets are taken in world space and stay fixed through the passes, since joints shift
        // bodies but do not turn them.
        link.offsetA = pa - jointBodies_[static_cast<size_t>(link.a)].position;
        link.offsetB = pb - jointBodies_[static_cast<size_t>(link.b)].position;
        link.rest = j->restDistance_;
        jointLinks_.push_back(link);
    }
    if (jointLinks_.empty()) return;

    // The direction from a's anchor to b's; two anchors in one point part upward.
    auto axis = [&](const JointLink& l, float& length) {
        const JointBody& A = jointBodies_[static_cast<size_t>(l.a)];
        const JointBody& B = jointBodies_[static_cast<size_t>(l.b)];
        Vector3 d = (B.position + l.offsetB) - (A.position + l.offsetA);
        length = d.magnitude();
        return length > 1e-6f ? d / length : Vector3::up();
    };
    // Each link works on positions already changed by earlier links, so one pass upsets its
    // neighbours a little and repeated passes spread the error along a chain.
    for (int pass = 0; pass < kJointIterations; ++pass)
        for (const JointLink& l : jointLinks_) {
            JointBody& A = jointBodies_[static_cast<size_t>(l.a)];
            JointBody& B = jointBodies_[static_cast<size_t>(l.b)];
            float w = A.inverseMass + B.inverseMass;
            if (w <= 0) continue;
            float length = 0;
            Vector3 n = axis(l, length);
            Vector3 correction = n * (length - l.rest);
            // For length 3, rest 2 and masses 1 and 3, the inverse masses are 1 and 1/3: A moves
            // 0.75 toward B and B moves 0.25 toward A, so the length becomes 2.
            A.position += Masked(correction * (A.inverseMass / w), A.body->constraints_);
            B.position -= Masked(correction * (B.inverseMass / w), B.body->constraints_);
        }
    // The bodies move together along each joint: no speed is left that would stretch or squeeze it.
    for (int pass = 0; pass < kJointIterations; ++pass)
        for (const JointLink& l : jointLinks_) {
            Rigidbody* a = jointBodies_[static_cast<size_t>(l.a)].body;
            Rigidbody* b = jointBodies_[static_cast<size_t>(l.b)].body;
            float wa = jointBodies_[static_cast<size_t>(l.a)].inverseMass;
            float wb = jointBodies_[static_cast<size_t>(l.b)].inverseMass;
            float w = wa + wb;
            if (w <= 0) continue;
            float length = 0;
            Vector3 n = axis(l, length);
            // Positive means the anchors are moving apart. With equal masses, a still and b
            // leaving at 2, both end at 1 along the joint.
            float along = Vector3::Dot(VelocityOf(b) - VelocityOf(a), n);
            // The check keeps a kinematic body's stored velocity out of it, though its motion
            // still counts in along.
            if (wa > 0) a->velocity_ += Masked(n * (along * wa / w), a->constraints_);
            if (wb > 0) b->velocity_ -= Masked(n * (along * wb / w), b->constraints_);
        }
    std::sort(jointBodies_.begin(), jointBodies_.end(),
              [](const JointBody& x, const JointBody& y) { return x.depth < y.depth; });
    // Unchanged positions are not written back, and kinematic bodies are left where integrate put
    // them.
    for (const JointBody& jb : jointBodies_)
        if (jb.inverseMass > 0 && jb.body->transform().position() != jb.position) jb.body->transform().setPosition(jb.position);
}

void PhysicsWorld::gatherColliders() {
    live_.clear();
    for (Collider* c : colliders_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        Rigidbody* body = c->attachedRigidbody();
        // Turning off detectCollisions removes the body's triggers as well as its solids.
        if (body && !body->detectCollisions_) continue;
        Live l;
        l.collider = c;
        l.body = body;
        // A snapshot from before contacts are resolved; resolve uses it again for colliders
        // without a body.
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
            // A static B is accepted at any index because it never acts as A. With 0 static and 1
            // and 2 on separate bodies, the pairs are 0-1, 1-2 and 0-2, and 2 meeting 1 is
            // skipped.
            if (B.body && (j < i || B.body == A.body)) continue;  // seen from j already, or one compound body
            bool trigger = A.trigger || B.trigger;
            // Solids need a dynamic body on one side, as nothing else can be pushed; triggers also
            // report kinematic bodies.
            if (!trigger && !A.dynamic && !B.dynamic) continue;
            if (!layersCollide(A.layer, B.layer)) continue;
            if (!BoundsOverlap(A.bounds, B.bounds, kSkin)) continue;
            Pair p;
            // The earlier collider goes first, which fixes the direction of the contact normal.
            p.a = std::min(i, j);
            p.b = std::max(i, j);
            p.trigger = trigger;
            pairs_.push_back(p);
        }
    }
}

// The pairs findPairs finds, in the same order, from the cache: each collider with a body (in creation
// order) meets the colliders the broadphase finds near it, in creation order, leaving out bodies created
// before it (they met it already) and its own body's other colliders.
void PhysicsWorld::findPairsNear() {
    live_.clear();
    pairs_.clear();
    // Adds a collider to live_ the first time a pair needs it and returns the same index for the
    // rest of the step, so live_ runs in order of first use rather than creation.
    auto liveOf = [&](int id) {
        Proxy& p = proxies_[static_cast<size_t>(id)];
        if (p.liveStep != steps_) {
            p.liveStep = steps_;
            p.live = static_cast<int>(live_.size());
            Live l;
            l.collider = p.collider;
            l.body = p.body;
            l.shape = p.shape;
            l.bounds = p.bounds;
            l.trigger = p.collider->isTrigger();
            l.dynamic = p.body && !p.body->isKinematic_;
            l.layer = p.collider->layer();
            live_.push_back(l);
        }
        return p.live;
    };
    for (int ia : bodyColliders_) {
        const Proxy& A = proxies_[static_cast<size_t>(ia)];
        if (!A.collider->isActiveAndEnabled() || !A.body->detectCollisions_) continue;
        bool aTrigger = A.collider->isTrigger();
        bool aDynamic = !A.body->isKinematic_;
        int aLayer = A.collider->layer();
        near_.clear();
        // Applies the filters of findPairs; a change to one has to be made in the other or the two
        // searches will disagree.
        auto take = [&](int id) {
            if (id == ia) return;
            const Proxy& B = proxies_[static_cast<size_t>(id)];
            if (B.body && (B.order < A.order || B.body == A.body)) return;
            if (!B.collider->isActiveAndEnabled() || (B.body && !B.body->detectCollisions_)) return;
            bool trigger = aTrigger || B.collider->isTrigger();
            if (!trigger && !aDynamic && !(B.body && !B.body->isKinematic_)) return;
            if (!layersCollide(aLayer, B.collider->layer())) return;
            if (!BoundsOverlap(A.bounds, B.bounds, kSkin)) return;
            near_.push_back(id);
        };
        if (!grid_->Overlapping(A.bounds, kSkin, take)) {
            allProxies(candidates_);
            for (int id : candidates_) take(id);
        } else {
            sortByOrder(near_);
        }
        for (int ib : near_) {
            const Proxy& B = proxies_[static_cast<size_t>(ib)];
            // Both calls come before live_ is read, because adding an entry can move the array.
            int la = liveOf(ia), lb = liveOf(ib);
            Pair p;
            // Creation order decides who is first, as the live_ indices do not follow it here.
            p.a = A.order < B.order ? la : lb;
            p.b = A.order < B.order ? lb : la;
            p.trigger = live_[static_cast<size_t>(la)].trigger || live_[static_cast<size_t>(lb)].trigger;
            pairs_.push_back(p);
        }
    }
}

void PhysicsWorld::resolve() {
    auto freshShape = [&](const Live& l) { return l.body ? l.collider->worldShape() : l.shape; };
    for (Pair& p : pairs_) {
        if (p.trigger) continue;
        const Live& A = live_[static_cast<size_t>(p.a)];
        const Live& B = live_[static_cast<size_t>(p.b)];
        // Shapes again: earlier pairs may have pushed these bodies.
        ShapeContact c;
        if (!ShapeContactTest(freshShape(A), freshShape(B), kSkin, c)) continue;
        // Set even when the solids are within the skin but not overlapping, so a resting contact
        // persists without a push.
        p.touching = true;
        p.point = c.point;
        p.normal = c.normal;
        p.separation = c.separation;
        // A kinematic body gets zero inverse mass, so the dynamic one takes the whole push and
        // impulse.
        Rigidbody* ba = A.dynamic ? A.body : nullptr;
        Rigidbody* bb = B.dynamic ? B.body : nullptr;
        Vector3 va = VelocityOf(A.body), vb = VelocityOf(B.body);
        // Stored before the impulse, so it tells how fast the bodies met rather than how they
        // left.
        p.relativeVelocity = vb - va;
        float wa = ba ? 1.f / ba->mass_ : 0.f, wb = bb ? 1.f / bb->mass_ : 0.f;
        float w = wa + wb;
        if (w <= 0) continue;
        const Vector3& n = c.normal;
        // Overlap is shared by inverse mass: 0.2 between masses 1 and 3 moves A back by 0.15 and B
        // forward by 0.05.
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
        // Averages the two surfaces; without a material a side counts as bounce 0 and friction
        // 0.6.
        float bounce = 0.5f * ((ma ? ma->bounciness : 0.f) + (mb ? mb->bounciness : 0.f));
        float mu = 0.5f * ((ma ? ma->dynamicFriction : 0.6f) + (mb ? mb->dynamicFriction : 0.6f));
        // With vn = -3 and w = 1, bounce 0 gives j = 3 and stops the approach, while bounce 0.5
        // gives 4.5 and leaves them parting at 1.5.
        float j = -(1.f + bounce) * vn / w;
        Vector3 impulse = n * j;
        Vector3 tangent = rel - n * vn;
        float slide = tangent.magnitude();
        // Friction takes the smaller of mu*j and the impulse that just stops the slide, so it
        // cannot reverse it. For mu 0.6, j 3 and w 1, a slide of 1 stops and a slide of 4 drops to
        // 2.2.
        if (slide > 1e-6f && mu > 0) impulse -= tangent * (math::Min(mu * j, slide / w) / slide);
        if (ba) ba->velocity_ -= Masked(impulse * wa, ba->constraints_);
        if (bb) bb->velocity_ += Masked(impulse * wb, bb->constraints_);
        p.impulse = impulse;
    }
    // Triggers wait until the solids have been pushed, so they are tested where the step leaves
    // the bodies. No skin is added, so a near miss does not set them off.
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

}  // namespace engine
