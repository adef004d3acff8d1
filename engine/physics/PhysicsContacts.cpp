/*
 * Turns the touching pairs of a step into enter, stay and exit steps on the behaviours of both
 * sides. updateContacts compares pairs_ with the contacts_ map, which lasts between steps, queues
 * the differences in events_, and only then delivers them. deliver builds each side's view of a
 * pair and hands it to deliverTrigger or deliverCollision. dropContactsOf ends contacts outside
 * that comparison, while the leaving collider can still be named. Callbacks may destroy or
 * deactivate objects, so what must outlast one is held as a Ref and read again afterwards.
 */
#include "engine/physics/Physics.h"

#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The same key whichever collider comes first: the smaller id goes in the high half, so ids 7 and
// 3 give (3 << 32) \| 7 in either order. Narrowing to 32 bits first keeps each id within its own
// half.
uint64_t PairKey(const Collider& a, const Collider& b) {
    auto x = static_cast<uint64_t>(static_cast<uint32_t>(a.GetInstanceID()));
    auto y = static_cast<uint64_t>(static_cast<uint32_t>(b.GetInstanceID()));
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

// Calls fn on every Behaviour of the object, disabled ones included; stops when the object or the other
// collider goes away or the object is deactivated by a step.
template <class F>
void CallBehaviours(const Ref<SceneObject>& target, const Ref<Collider>& other, F&& fn) {
    // Walks by index and fetches object, collider and list again each round, because fn may change
    // the component list or destroy either side, which would break an iterator.
    for (size_t i = 0;; ++i) {
        SceneObject* o = target.get();
        Collider* oc = other.get();
        if (!o || !oc || !o->activeInHierarchy()) return;
        const auto& list = o->components();
        if (i >= list.size()) return;
        Component* c = list[i].get();
        if (!c->hasEnabledFlag()) continue;  // not a behaviour: spares the cast on transforms and bodies
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) continue;
        Guarded([&] { fn(*b, *oc); });
    }
}

// The collider's own object, then its body's object when that is another one.
void Receivers(Collider& self, Rigidbody* body, Ref<SceneObject>& first, Ref<SceneObject>& second) {
    SceneObject* own = &self.sceneObject();
    first = own;
    // Null when there is no second receiver; CallBehaviours returns at once on a null target, so
    // callers need no check.
    second = body && &body->sceneObject() != own ? &body->sceneObject() : nullptr;
}

}  // namespace

// The cached body while it is known to be current (an active collider nothing has marked since the last
// flush); otherwise the collider is asked.
Rigidbody* PhysicsWorld::bodyOf(Collider& c) const {
    if (!fullScan_ && !allBodiesDirty_ && c.world_ == this && c.proxy_ >= 0 && c.sceneObject().activeInHierarchy()) {
        const Proxy& p = proxies_[static_cast<size_t>(c.proxy_)];
        // Slots are reused, so the proxy must still name this collider before its body is
        // believed.
        if (p.collider == &c && !p.bodyDirty) return p.body;
    }
    return c.attachedRigidbody();
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    return contacts_.count(PairKey(a, b)) > 0;
}

// An overlap ends for any reason, destruction included: the side that stays gets its exit step now, while
// the leaving collider still exists to be named.
void PhysicsWorld::dropContactsOf(Collider& c) {
    if (contacts_.empty()) return;
    struct Gone {
        Ref<Collider> other;
        bool trigger;
    };
    // The entries leave contacts_ before any callback runs: a callback may end up changing the
    // map, and an erased contact cannot get a second exit from updateContacts.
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
    // With no runtime, or one that has quit, the contacts are still forgotten but nobody is told.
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
            col.rigidbody = bodyOf(c);
            deliverCollision(ContactPhase::Exit, *o, col);
        }
    }
}

// lastStep marks what was seen: a touching pair is stamped with steps_, and the sweep after the
// loop ends every contact with another stamp. A contact stamped 41 that does not touch when steps_
// is 42 gets its exit and is erased.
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
            // Copied from the stored state before it is overwritten below, and queued ahead of the
            // enter, so receivers see the old kind end first.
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
    // Delivery waits until contacts_ is settled, so callbacks can change the map without upsetting
    // the loops above, and InContact already gives this step's answer inside them.
    for (size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
}

void PhysicsWorld::deliver(const PendingEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.trigger) {
        deliverTrigger(e.phase, *a, *b);
        // The first side's callbacks may have destroyed either collider, so both are looked up
        // again before the second side is told.
        a = e.a.get();
        b = e.b.get();
        if (a && b) deliverTrigger(e.phase, *b, *a);
        return;
    }
    // An exit reports no contact points; the queued exit carries only the colliders and the kind.
    int points = e.phase == ContactPhase::Exit ? 0 : 1;
    Collision ca;
    ca.collider = b;
    ca.thisCollider = a;
    ca.rigidbody = bodyOf(*b);
    ca.relativeVelocity = e.relativeVelocity;
    // The event's normal points from a to b, and each side gets the normal pointing towards
    // itself. With b resting on a and a normal of (0, 1, 0), a receives (0, -1, 0) and b receives
    // (0, 1, 0). Impulse flips the same way, while relative velocity is passed as is to a and
    // negated for b.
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
    cb.rigidbody = bodyOf(*a);
    cb.relativeVelocity = -e.relativeVelocity;
    cb.impulse = e.impulse;
    cb.contactCount = points;
    cb.contacts[0] = {e.point, e.normal, e.separation, b, a};
    deliverCollision(e.phase, *b, cb);
}

void PhysicsWorld::deliverTrigger(ContactPhase phase, Collider& self, Collider& other) {
    Ref<SceneObject> first, second;
    // Both receivers are settled before the first callback, so a body change made by one does not
    // alter who is told.
    Receivers(self, bodyOf(self), first, second);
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
    Receivers(self, bodyOf(self), first, second);
    // Only lets CallBehaviours stop once the other collider is gone; the behaviours themselves
    // read the shared collision.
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

// Leaves contacts_ alone, so an enter sent by hand does not make InContact true.
void PhysicsWorld::SendTrigger(ContactPhase phase, Collider& self, Collider& other) { deliverTrigger(phase, self, other); }

void PhysicsWorld::SendCollision(ContactPhase phase, Collider& self, const Collision& collision) {
    // Without the other collider CallBehaviours would return before reaching any behaviour, so the
    // call is logged instead of silently doing nothing.
    if (!collision.collider) {
        Log::Error("SendCollision needs the other collider");
        return;
    }
    deliverCollision(phase, self, collision);
}

}  // namespace engine
