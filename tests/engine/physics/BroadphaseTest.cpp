// The broadphase and the collider cache against the full scan: random scenes that change under the
// queries and the steps, every kind of change the cache has to follow, and the grid's edges (far, huge,
// not finite, travelling).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

using namespace engine;

namespace {

// The contact logging components and LogBodies append here, and a component has no link to the
// test that made it, hence a global. RunLevel and BroadphaseCache::SetUp clear it before they
// build a scene. Whoever wants to keep a run's lines must copy them before the next scene is
// built.
std::vector<std::string> g_log;

std::string Hex(float f) {
    char buf[32];
    // %a writes a float exactly, so 1.5 comes out as 0x1.8p+0 on common libraries and two values
    // that differ in their last bit give different text. Comparing text also lets a NaN match a
    // NaN, which == would not. The widening to double loses nothing.
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(f));
    return buf;
}
std::string Hex(const Vector3& v) { return Hex(v.x) + "," + Hex(v.y) + "," + Hex(v.z); }

// "object#component index", so two colliders on one object are told apart.
std::string Name(const Component* c) {
    // The dash lets a record with no collider or body still be written and compared. Otherwise the
    // index counts components of every kind on the object, so adding a component ahead of a
    // collider changes that collider's name in the logs.
    if (!c) return "-";
    const auto& list = c->sceneObject().components();
    size_t i = 0;
    while (i < list.size() && list[i].get() != c) ++i;
    return c->sceneObject().name() + "#" + std::to_string(i);
}

// Writes every contact step its object receives, with everything the step carries, bit for bit.
class ContactLog : public Behaviour {
public:
    static constexpr const char* TypeName = "BroadphaseTestContactLog";
    void OnTriggerEnter(Collider& o) override { trigger("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { trigger("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { trigger("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override { collision("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { collision("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { collision("CollisionExit", c); }

private:
    // The wording is parsed further down. ExitsSorted looks for "Exit " with its space, the random
    // level test counts lines holding " Collision" or " Trigger", and the landing check wants a
    // line starting "Floor CollisionEnter Crate#". Change the layout here and those searches have
    // to change too.
    void trigger(const char* what, Collider& o) { g_log.push_back(sceneObject().name() + " " + what + " " + Name(&o)); }
    void collision(const char* what, const Collision& c) {
        std::string line = sceneObject().name() + " " + what + " " + Name(c.collider) + " own " + Name(c.thisCollider) +
                           " body " + Name(c.rigidbody) + " object " + c.sceneObject().name() + " v " +
                           Hex(c.relativeVelocity) + " j " + Hex(c.impulse);
        // The number of points is not written by itself, but a missing or extra point still shows,
        // since each adds its own " at ... n ... s ..." group. The points stay in the order the
        // step gave them, so a different order counts as a difference.
        for (int i = 0; i < c.contactCount; ++i) {
            const ContactPoint& p = c.GetContact(i);
            line += " at " + Hex(p.point) + " n " + Hex(p.normal) + " s " + Hex(p.separation);
        }
        g_log.push_back(line);
    }
};

void RegisterTestTypes(Runtime& rt) {
    RegisterPhysics(rt);
    TypeRegistry::Add<ContactLog>();
}

// The object the hit reports is written beside the collider's own name, so two hits on the same
// collider that disagree about the object still compare as different.
std::string Describe(const RaycastHit& h) {
    return Name(h.collider) + " " + Hex(h.point) + " " + Hex(h.normal) + " " + Hex(h.distance) + " on " +
           (h.sceneObject() ? h.sceneObject()->name() : "-");
}

// Exit steps that end several contacts at once come in the order of the contact table, which is keyed by
// instance ids, and those differ between two runs in one process; the exits of each frame are sorted so
// that two runs compare.
std::vector<std::string> ExitsSorted(const std::vector<std::string>& log) {
    // Exits are held back until the next body line or the end, then written in sorted order. "A
    // TriggerExit X", "B CollisionStay Y", "frame 3 ..." becomes the stay, the exit, the frame
    // line. An exit's place among the other steps of its frame is therefore not compared, but the
    // frame it falls in is.
    std::vector<std::string> out, exits;
    auto flush = [&] {
        std::sort(exits.begin(), exits.end());
        out.insert(out.end(), exits.begin(), exits.end());
        exits.clear();
    };
    for (const std::string& line : log) {
        if (line.find("Exit ") != std::string::npos) {
            exits.push_back(line);
            continue;
        }
        // With a start of 0, rfind tests for a prefix. LogBodies writes one such line for each
        // body, and from the second on there is nothing left to flush.
        if (line.rfind("frame ", 0) == 0) flush();
        out.push_back(line);
    }
    // Exits logged after the last body line have no later line to release them, and would be lost
    // without this.
    flush();
    return out;
}

// The first line where two logs part, or "" when they agree.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // Runs to the end of the longer log, with "(end)" standing in for the shorter one, so a log
    // that is merely cut short also counts as a difference. The labels are fixed, so callers must
    // pass the full scan's log first.
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        std::string x = i < a.size() ? a[i] : "(end)", y = i < b.size() ? b[i] : "(end)";
        if (x != y) return "line " + std::to_string(i) + ":\n  full scan:   " + x + "\n  broadphase:  " + y;
    }
    return "";
}

// ---------------- a random level that keeps changing ----------------
class RandomLevel {
public:
    // Two levels with the same seed are alike only if they make the same draws in the same order.
    // No draw may hang on which scan is in use or on what a query answered. The distributions and
    // the order of function arguments are left to the compiler and library, so a seed repeats
    // within one build but may give another level elsewhere.
    RandomLevel(Runtime& rt, unsigned seed) : rt_(rt), world_(rt.system<PhysicsWorld>()), rng_(seed) {}

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // Gives 0 to n - 1, so I(3) is 0, 1 or 2. n must be at least 1.
    int I(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(float p) { return U(0, 1) < p; }

    // Props along a 120 m strip (some nested under turned and scaled parents, some triggers, some off),
    // a floor that is too big for the grid's cells, one collider thousands of kilometres out, and bodies
    // above it all: dynamic, kinematic, compound, some that detect nothing.
    void Build() {
        SceneObject* floor = Make("Floor", {60, -0.5f, 0});
        // Centred at y = -0.5 and one unit thick, the floor has its top at y = 0. It reaches from
        // x = -25 to x = 145, past both ends of the strip on which the props and bodies are
        // placed.
        floor->AddComponent<BoxCollider>()->setSize({170, 1, 14});
        // At 5e6 neighbouring floats are half a unit apart, so this collider also tries bounds
        // with very coarse rounding.
        Make("FarAway", {5e6f, 0, 0})->AddComponent<SphereCollider>()->setRadius(2);
        for (int i = 0; i < 140; ++i) {
            SceneObject* o = Make("P" + std::to_string(i), {U(0, 120), U(0, 14), U(-4, 4)});
            if (i > 10 && Chance(0.3f)) o->transform().SetParent(&Pick()->transform(), Chance(0.5f));
            o->transform().setRotation(Quaternion::Euler(U(-180, 180), U(-180, 180), U(-180, 180)));
            if (Chance(0.2f)) o->transform().setLocalScale({U(0.5f, 2), U(0.5f, 2), U(0.5f, 2)});
            o->setLayer(RandomLayer());
            Collider* c = AddShape(*o);
            c->setIsTrigger(Chance(0.15f));
            if (Chance(0.1f)) c->setEnabled(false);
            if (Chance(0.05f)) o->SetActive(false);
            if (c->isTrigger() || Chance(0.1f)) o->AddComponent<ContactLog>();
        }
        for (int i = 0; i < 24; ++i) {
            SceneObject* o = Make("B" + std::to_string(i), {U(0, 120), U(2, 16), U(-3, 3)});
            o->setLayer(Chance(0.2f) ? 17 : RandomLayer());
            AddShape(*o);
            // The part is made at the origin as a root, parented without keeping its world place,
            // and then given a local offset of at most one unit each way, so it ends up close to
            // its body wherever that stands.
            if (i % 4 == 0) {  // a compound body: a second collider on a child
                SceneObject* part = Make("B" + std::to_string(i) + "Part", {});
                part->transform().SetParent(&o->transform(), false);
                part->transform().setLocalPosition({U(-1, 1), U(-1, 1), 0});
                AddShape(*part);
            }
            // Added after the shapes, so colliders that already exist have to be taken over by a
            // body that arrives later, the child's collider included.
            auto* body = o->AddComponent<Rigidbody>();
            // The special bodies go by index and not by chance, so every seed has them: 1, 7, 13
            // and 19 are kinematic, 5 and 16 detect nothing, and 3, 10 and 17 cannot rotate.
            // Number 16 is also a compound body.
            body->setIsKinematic(i % 6 == 1);
            body->setUseGravity(true);
            body->setDetectCollisions(i % 11 != 5);
            body->setVelocity({U(-3, 3), U(-2, 2), U(-1, 1)});
            if (i % 7 == 3) body->setConstraints(RigidbodyConstraints::FreezeRotation);
            o->AddComponent<ContactLog>();
            bodies_.push_back(body);
        }
    }

    // One change of the kinds the cache has to follow.
    void Mutate() {
        SceneObject* o = Pick();
        if (!o) return;
        Collider* c = o->GetComponent<Collider>();
        // Draws 0 to 16. The cases name 0 to 15, so 16 is what reaches the default. Some cases do
        // nothing when the object lacks the part they need, so a call may leave the level as it
        // was.
        switch (I(17)) {
            case 0: o->transform().setPosition({U(0, 120), U(0, 14), U(-4, 4)}); break;
            case 1: o->transform().setRotation(Quaternion::Euler(U(-180, 180), U(-180, 180), 0)); break;
            case 2: o->transform().setLocalScale({U(0.5f, 2), U(0.5f, 2), U(0.5f, 2)}); break;
            case 3: {
                SceneObject* p = Chance(0.2f) ? nullptr : Pick();
                // Parenting an object to itself or to something below it would close a loop in the
                // hierarchy, so such a draw is dropped. A null parent passes on and makes the
                // object a root.
                if (p && (p == o || p->transform().IsChildOf(o->transform()))) break;
                o->transform().SetParent(p ? &p->transform() : nullptr, Chance(0.5f));
                break;
            }
            case 4:
                if (c) c->setEnabled(!c->enabled());
                break;
            case 5: o->SetActive(!o->activeSelf()); break;
            case 6: o->setLayer(RandomLayer()); break;
            case 7:
                if (c) c->setIsTrigger(!c->isTrigger());
                break;
            case 8:
                // A dynamic_cast of null gives null, so an object without a collider falls through
                // all three tests and nothing is changed.
                if (auto* s = dynamic_cast<SphereCollider*>(c)) s->setRadius(U(0.1f, 2));
                else if (auto* b = dynamic_cast<BoxCollider*>(c)) b->setSize({U(0.2f, 3), U(0.2f, 3), U(0.2f, 3)});
                else if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
                    k->setHeight(U(0.5f, 4));
                    k->setDirection(I(3));
                    k->setCenter({U(-1, 1), 0, 0});
                }
                break;
            case 9: AddShape(*o); break;
            case 10:
                if (c) DestroyImmediate(c);
                break;
            case 11:
                // The two ways differ for the queries that follow. An object destroyed at once is
                // gone before them, while one given to Destroy is still there, marked as pending,
                // until a frame has run. Pick passes over pending objects, so they are not changed
                // again.
                if (Chance(0.3f)) DestroyImmediate(o);
                else Destroy(o);  // at the end of the frame
                break;
            case 12:
                if (!o->GetComponent<Rigidbody>()) {
                    auto* b = o->AddComponent<Rigidbody>();
                    b->setUseGravity(Chance(0.5f));
                    b->setIsKinematic(Chance(0.3f));
                    bodies_.push_back(b);
                }
                break;
            case 13:
                if (auto* b = o->GetComponent<Rigidbody>()) DestroyImmediate(b);
                break;
            case 14: {
                // Copies get names of their own, K0, K1 and so on, because the logs know objects
                // by name and several copies would otherwise look alike. A copied body is not put
                // in bodies_, so the case that steers bodies leaves it alone, but LogBodies still
                // finds it.
                SceneObject* copy = Instantiate(*o, Vector3{U(0, 120), U(0, 14), 0}, Quaternion::identity());
                if (copy) {
                    copy->setName("K" + std::to_string(copies_++));
                    objects_.push_back(copy);
                }
                break;
            }
            case 15:
                // Dead entries are skipped before the chance is drawn, so the number of draws
                // depends on how many bodies are alive. That holds the two runs together as long
                // as both have destroyed the same bodies.
                for (const Ref<Rigidbody>& r : bodies_)
                    if (Rigidbody* b = r.get(); b && Chance(0.3f)) {
                        if (b->isKinematic()) b->MovePosition(b->position() + Vector3{U(-1, 1), U(-1, 1), 0});
                        else b->setVelocity({U(-4, 4), U(-2, 4), 0});
                    }
                break;
            default: {
                // Moves the whole tree above the picked object without touching the object's own
                // transform, so a cached placement has to notice a change made further up.
                Transform& root = o->transform().root();
                root.setPosition(root.position() + Vector3{U(-2, 2), U(-1, 1), 0});
                break;
            }
        }
    }

    // A batch of queries of every kind, each asked of the broadphase and of the full scan.
    void CompareQueries(int count, const std::string& where) {
        // Each question switches the world's mode back and forth. The mode found here is put back
        // at the end, or a run meant to step with the full scan would go on with the broadphase.
        bool mode = world_.fullScan();
        for (int q = 0; q < count; ++q) {
            // Every value is drawn before either scan is asked, including those the chosen kind
            // does not use. Both scans thus get the same question, and the generator moves on the
            // same way whatever they answer.
            Vector3 origin{U(-20, 140), U(-5, 20), U(-8, 8)};
            Vector3 dir = RandomDirection();
            float distance = Chance(0.2f) ? math::Infinity : U(0, 150);
            // The third choice sets random bits from 2 to 21. Layer 0 is never in such a mask,
            // while the other layers the level uses, 2, 8, 14 and 17, come and go.
            int mask = Chance(0.3f) ? Physics::AllLayers : Chance(0.5f) ? Physics::DefaultRaycastLayers : I(1 << 20) << 2;
            auto triggers = static_cast<QueryTriggerInteraction>(I(3));
            // One query in ten has a radius of zero, which turns the sphere queries into points or
            // plain lines and the box query into {0, 0, 1}, with no extent on two axes.
            float radius = Chance(0.1f) ? 0.f : U(0.05f, 3);
            Quaternion turn = Quaternion::Euler(U(-90, 90), U(-90, 90), 0);
            int kind = I(8);
            // Room for one to four results. When more are found than fit, the two scans must also
            // agree on which are kept and in what order.
            size_t buffer = static_cast<size_t>(1 + I(4));
            auto ask = [&](bool full) {
                world_.setFullScan(full);
                std::string out;
                RaycastHit hit;
                std::vector<RaycastHit> hits;
                std::vector<Collider*> found;
                std::vector<RaycastHit> hitBuffer(buffer);
                std::vector<Collider*> colliderBuffer(buffer);
                // Results are joined in the order they arrive, so the same hits in another order
                // count as a mismatch. A miss leaves the text empty, which no described hit can
                // equal. Kind 7 takes the default branch, and the overlap kinds share the loop
                // below that writes found.
                switch (kind) {
                    case 0:
                        if (world_.Raycast(origin, dir, &hit, distance, mask, triggers)) out = Describe(hit);
                        break;
                    case 1:
                        world_.RaycastAll(origin, dir, distance, mask, triggers, hits);
                        for (const RaycastHit& h : hits) out += Describe(h) + "; ";
                        break;
                    case 2: {
                        int n = world_.RaycastNonAlloc(origin, dir, hitBuffer, distance, mask, triggers);
                        for (int i = 0; i < n; ++i) out += Describe(hitBuffer[static_cast<size_t>(i)]) + "; ";
                        break;
                    }
                    case 3:
                        if (world_.SphereCast(origin, radius, dir, &hit, distance, mask, triggers)) out = Describe(hit);
                        break;
                    case 4:
                        world_.OverlapSphereAll(origin, radius * 2, mask, triggers, found);
                        break;
                    case 5: {
                        int n = world_.OverlapSphere(origin, radius * 2, colliderBuffer, mask, triggers);
                        found.assign(colliderBuffer.begin(), colliderBuffer.begin() + n);
                        break;
                    }
                    case 6:
                        world_.OverlapBoxAll(origin, {radius, radius * 2, 1}, turn, mask, triggers, found);
                        break;
                    default: out = world_.CheckSphere(origin, radius, mask, triggers) ? "yes" : "no"; break;
                }
                for (Collider* c : found) out += Name(c) + " ";
                return out;
            };
            std::string full = ask(true), broad = ask(false);
            EXPECT_EQ(full, broad) << where << ", query " << q << " (kind " << kind << ") from " << Hex(origin)
                                   << " along " << Hex(dir) << " radius " << radius;
        }
        world_.setFullScan(mode);
    }

    // Every body's pose and motion, bit for bit.
    void LogBodies(int frame) {
        // Called after a frame has run, so the contact steps of that frame stand before these
        // lines. The word "frame " at the start is what ExitsSorted takes as the end of a frame's
        // exits.
        for (Rigidbody* b : FindAllOfType<Rigidbody>(true))
            g_log.push_back("frame " + std::to_string(frame) + " " + Name(b) + " " + Hex(b->position()) + " " +
                            Hex(b->rotation().x) + Hex(b->rotation().w) + " " + Hex(b->velocity()));
    }

private:
    // Everything made here can later be picked for a change, the floor, the far collider and the
    // parts of compound bodies included. The position is set while the object is still a root, so
    // it is a world position.
    SceneObject* Make(const std::string& name, const Vector3& at) {
        SceneObject* o = rt_.CreateObject(name);
        o->transform().setPosition(at);
        objects_.push_back(o);
        return o;
    }
    // Tries at random up to twenty times and gives null if it meets just dead or pending objects,
    // so Mutate has to check. Entries are not removed from the list, which makes a miss more
    // likely as objects are destroyed.
    SceneObject* Pick() {
        for (int tries = 0; tries < 20; ++tries)
            if (SceneObject* o = objects_[static_cast<size_t>(I(static_cast<int>(objects_.size())))].get();
                o && !o->isDestroyPending())
                return o;
        return nullptr;
    }
    int RandomLayer() {
        // Layer 0 is listed three times and so comes up three times in seven, the others once in
        // seven each.
        static const int layers[] = {0, 0, 0, 2, 8, 14, 17};
        return layers[I(7)];
    }
    Vector3 RandomDirection() {
        // Rays along an axis have two zero components, a special case for code that walks cells or
        // divides by the direction. The other directions are handed over without being normalised
        // and may be up to about 1.73 long.
        if (Chance(0.3f)) {
            Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
            return axes[I(6)];
        }
        return {U(-1, 1), U(-1, 1), U(-1, 1)};
    }
    Collider* AddShape(SceneObject& o) {
        switch (I(3)) {
            case 0: {
                auto* b = o.AddComponent<BoxCollider>();
                b->setSize({U(0.2f, 3), U(0.2f, 3), U(0.2f, 3)});
                b->setCenter({U(-0.5f, 0.5f), 0, 0});
                return b;
            }
            case 1: {
                auto* s = o.AddComponent<SphereCollider>();
                s->setRadius(U(0.1f, 1.5f));
                return s;
            }
            default: {
                // Height and radius are drawn apart, so the height can be less than the diameter,
                // as with radius 0.7 and height 0.5. The scans have to agree on such stunted
                // capsules too.
                auto* k = o.AddComponent<CapsuleCollider>();
                k->setRadius(U(0.1f, 0.8f));
                k->setHeight(U(0.5f, 4));
                k->setDirection(I(3));
                return k;
            }
        }
    }

    // Plain references, so the level must not outlive its runtime. RunLevel declares the runtime
    // first, which means the level is destroyed before it.
    Runtime& rt_;
    PhysicsWorld& world_;
    std::mt19937 rng_;
    // Ref and not a raw pointer, because entries stay after their object is destroyed and get()
    // must then give null instead of a dangling address. The same goes for bodies_.
    std::vector<Ref<SceneObject>> objects_;
    std::vector<Ref<Rigidbody>> bodies_;
    int copies_ = 0;
};

// A whole run: the level, then rounds of changes, queries (checked on the spot) and frames; the log
// holds every contact step and every body's state after every frame.
std::vector<std::string> RunLevel(unsigned seed, bool fullScan) {
    g_log.clear();
    auto rt = test::MakeRuntime(test::FixtureContent(), RegisterTestTypes);
    // The fixed step is made as long as the frames run below, so that stepping and frames keep
    // pace and a body line follows each step's contacts.
    rt->clocks().fixedStep = test::kFrame;
    PhysicsWorld& world = rt->system<PhysicsWorld>();
    world.setFullScan(fullScan);
    RandomLevel level(*rt, seed);
    level.Build();
    // Asked before the first frame, so the answers cannot lean on a physics step having prepared
    // anything.
    level.CompareQueries(60, "seed " + std::to_string(seed) + " as built");
    for (int round = 0; round < 25; ++round) {
        for (int m = 0; m < 3; ++m) level.Mutate();
        // The queries come between the changes and the frames, so the cache must follow a change
        // at once and not at the next step. With 25 rounds of three frames, the body lines are
        // numbered 0 to 74.
        level.CompareQueries(25, "seed " + std::to_string(seed) + " round " + std::to_string(round));
        for (int f = 0; f < 3; ++f) {
            rt->RunFrames(1, test::kFrame);
            level.LogBodies(round * 3 + f);
        }
    }
    // The sorted copy is made before the locals are destroyed, so nothing logged while the runtime
    // is torn down gets into the result.
    return ExitsSorted(g_log);
}

}  // namespace

TEST(Broadphase, MatchesTheFullScanOnRandomLevels) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::vector<std::string> full = RunLevel(seed, true);
        std::vector<std::string> broad = RunLevel(seed, false);
        size_t contacts = 0;
        for (const std::string& line : full) contacts += line.find(" Collision") != std::string::npos ||
                                                         line.find(" Trigger") != std::string::npos;
        // Two logs without contacts would agree and prove nothing, so the level has to show that
        // it makes contacts before the comparison means much.
        EXPECT_GT(contacts, 100u) << "seed " << seed << ": the level should make plenty of contacts";
        EXPECT_EQ(FirstDifference(full, broad), "") << "seed " << seed;
        // With this variable set, both logs are written out for an outside diff. Each seed
        // overwrites the files, and since the loop stops at the first failure, they are left
        // holding the failing seed's logs, or the last seed's if none failed.
        if (std::getenv("BROADPHASE_DUMP")) {
            FILE* f = std::fopen("/tmp/bp_full.txt", "w");
            for (auto& l : full) std::fprintf(f, "%s\n", l.c_str());
            std::fclose(f);
            f = std::fopen("/tmp/bp_broad.txt", "w");
            for (auto& l : broad) std::fprintf(f, "%s\n", l.c_str());
            std::fclose(f);
        }
        if (HasFailure()) break;
    }
}

// ---------------- each change the cache follows ----------------

// A ray along +x at y = 0 meets Target (a sphere at x = 10, under Parent under Grand) before Wall (x = 30).
class BroadphaseCache : public testing::Test {
public:
    // The tests also call this themselves to get a fresh scene for each case. The old runtime goes
    // with all its objects, so pointers taken from an earlier scene must not be used afterwards. A
    // new world also drops whatever mode or trigger setting the last case left.
    void SetUp() override {
        g_log.clear();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterTestTypes);
        rt->clocks().fixedStep = test::kFrame;
        world = &rt->system<PhysicsWorld>();
        grand = rt->CreateObject("Grand");
        parent = rt->CreateObject("Parent");
        parent->transform().SetParent(&grand->transform());
        target = rt->CreateObject("Target");
        target->transform().SetParent(&parent->transform());
        target->transform().setPosition({10, 0, 0});
        sphere = target->AddComponent<SphereCollider>();
        SceneObject* wall = rt->CreateObject("Wall");
        wall->transform().setPosition({30, 0, 0});
        // The wall's near face is at x = 29.5, so a ray from x = -5 meets it after 34.5. At 40
        // units square it catches the ray whenever Target is out of the way, so a case expects a
        // name and not just a miss.
        wall->AddComponent<BoxCollider>()->setSize({1, 40, 40});
    }
    // The name of the object the ray meets, after checking that the full scan meets the same.
    std::string Hit() {
        std::string answer[2];
        for (bool full : {true, false}) {
            world->setFullScan(full);
            RaycastHit hit;
            // The bool is the index: answer[1] is the full scan's, answer[0] the broadphase's. The
            // distance is part of the text, so the two must agree on it as well, though the caller
            // gets just the name. On a miss there is no '@', and substr then returns the whole
            // "-".
            answer[full] = world->Raycast({-5, 0, 0}, {1, 0, 0}, &hit, 100, Physics::DefaultRaycastLayers,
                                          QueryTriggerInteraction::UseGlobal)
                               ? hit.collider->sceneObject().name() + "@" + std::to_string(hit.distance)
                               : "-";
        }
        world->setFullScan(false);
        EXPECT_EQ(answer[0], answer[1]) << "broadphase and full scan part";
        return answer[0].substr(0, answer[0].find('@'));
    }

    std::unique_ptr<Runtime> rt;
    PhysicsWorld* world = nullptr;
    SceneObject *grand = nullptr, *parent = nullptr, *target = nullptr;
    SphereCollider* sphere = nullptr;
};

TEST_F(BroadphaseCache, QueriesFollowEveryChange) {
    struct Case {
        const char* what;
        std::function<void(BroadphaseCache&)> change;
        const char* hit;
    };
    // The expected name follows from where the change leaves Target. A radius of 4 still gives
    // "Target", but the front of the sphere is now at x = 6 and the ray's length drops to 11,
    // which Hit compares between the scans.
    const Case cases[] = {
        {"nothing changed", [](BroadphaseCache&) {}, "Target"},
        {"its own transform moved", [](BroadphaseCache& f) { f.target->transform().setPosition({10, 5, 0}); }, "Wall"},
        {"its local position set", [](BroadphaseCache& f) { f.target->transform().setLocalPosition({10, 0, 3}); },
         "Wall"},
        {"the parent moved", [](BroadphaseCache& f) { f.parent->transform().setPosition({0, 3, 0}); }, "Wall"},
        {"the grandparent turned",
         [](BroadphaseCache& f) { f.grand->transform().setRotation(Quaternion::Euler(0, 90, 0)); }, "Wall"},
        {"the grandparent scaled",
         [](BroadphaseCache& f) { f.grand->transform().setLocalScale({4, 1, 1}); }, "Wall"},  // Target at x = 40
        {"the grandparent turned in its own space",
         [](BroadphaseCache& f) { f.grand->transform().Rotate(Vector3{0, 0, 1}, 90.f); }, "Wall"},
        {"re-parented keeping its local place",
         [](BroadphaseCache& f) {
             // Keeping its local place (10, 0, 0) under a parent at y = 6 puts Target at (10, 6,
             // 0), above the ray.
             SceneObject* high = f.rt->CreateObject("High");
             high->transform().setPosition({0, 6, 0});
             f.target->transform().SetParent(&high->transform(), false);
         },
         "Wall"},
        {"moved under a moved parent and back to the root",
         [](BroadphaseCache& f) {
             // The parent's move lifts Target to y = 9, and leaving the parent with its local
             // place kept brings it back to (10, 0, 0). A cache that still held the lifted place
             // would answer "Wall".
             f.parent->transform().setPosition({0, 9, 0});
             f.target->transform().SetParent(nullptr, false);
         },
         "Target"},
        {"radius grown", [](BroadphaseCache& f) { f.sphere->setRadius(4); }, "Target"},
        {"centre moved", [](BroadphaseCache& f) { f.sphere->setCenter({0, 2, 0}); }, "Wall"},
        {"collider disabled", [](BroadphaseCache& f) { f.sphere->setEnabled(false); }, "Wall"},
        {"object deactivated", [](BroadphaseCache& f) { f.target->SetActive(false); }, "Wall"},
        {"an ancestor deactivated", [](BroadphaseCache& f) { f.grand->SetActive(false); }, "Wall"},
        {"deactivated, moved, activated",
         [](BroadphaseCache& f) {
             // The move happens while the sphere is inactive. Once active again it must stand at y
             // = 7, so a change made in between may not be lost.
             f.grand->SetActive(false);
             f.parent->transform().setPosition({0, 7, 0});
             f.grand->SetActive(true);
         },
         "Wall"},
        {"layer set to Ignore Raycast", [](BroadphaseCache& f) { f.target->setLayer(2); }, "Wall"},
        {"turned trigger, triggers ignored",
         [](BroadphaseCache& f) {
             // Hit asks with UseGlobal, so it is the world's setting that decides whether the new
             // trigger is skipped. Both lines are needed for the ray to pass through.
             f.sphere->setIsTrigger(true);
             f.world->queriesHitTriggers = false;
         },
         "Wall"},
        {"destroyed at once", [](BroadphaseCache& f) { DestroyImmediate(f.sphere); }, "Wall"},
        {"its object destroyed at the end of the frame",
         [](BroadphaseCache& f) {
             // Destroy waits for the end of the frame, so a frame has to run before the ray can
             // miss the sphere.
             Destroy(f.target);
             f.rt->RunFrames(1, test::kFrame);
         },
         "Wall"},
        {"a nearer collider added",
         [](BroadphaseCache& f) { f.parent->AddComponent<BoxCollider>()->setCenter({2, 0, 0}); }, "Parent"},
        {"copied nearer",
         [](BroadphaseCache& f) { Instantiate(*f.target, Vector3{4, 0, 0}, Quaternion::identity()); },
         "Target(Clone)"},
        {"carried off by its body",
         [](BroadphaseCache& f) {
             // The body sits on Parent while the sphere is on Target below it, so the sphere moves
             // without its own transform being set. At 64 units a second, the eight steps carry it
             // clear of the ray.
             f.parent->AddComponent<Rigidbody>()->setVelocity({0, 64, 0});
             f.rt->RunFrames(8, test::kFrame);
         },
         "Wall"},
    };
    for (const Case& c : cases) {
        SetUp();
        // More than a check of the scene: this query makes the world answer with the old state
        // first, so the change that follows has to displace something already in use. Without it a
        // cache that is filled once and not refreshed could pass.
        EXPECT_EQ(Hit(), "Target") << c.what << ": before";
        c.change(*this);
        EXPECT_EQ(Hit(), c.hit) << c.what;
    }
}

// Bodies: a collider joins the body above it when the body is added or it is re-parented under one, and
// becomes static again when the body goes; the step pairs it accordingly, as the full scan does.
TEST_F(BroadphaseCache, StepsFollowBodiesAddedRemovedAndReparented) {
    struct Case {
        const char* what;
        std::function<void(BroadphaseCache&, SceneObject& crate)> change;
        bool lands;  // the crate's collider falls onto the floor and touches it
    };
    const Case cases[] = {
        {"no body: the crate hangs", [](BroadphaseCache&, SceneObject&) {}, false},
        {"a body added to the crate's parent",
         [](BroadphaseCache&, SceneObject& crate) {
             crate.transform().parent()->sceneObject().AddComponent<Rigidbody>()->setUseGravity(true);
         },
         true},
        {"re-parented under a falling body",
         [](BroadphaseCache& f, SceneObject& crate) {
             SceneObject* faller = f.rt->CreateObject("Faller");
             // The crate keeps its world place at y = 2 and so hangs one unit below its new body,
             // which leaves Holder behind and falls with it.
             faller->transform().setPosition({50, 3, 0});
             faller->AddComponent<Rigidbody>()->setUseGravity(true);
             crate.transform().SetParent(&faller->transform(), true);
         },
         true},
        {"its body destroyed before it falls",
         [](BroadphaseCache& f, SceneObject& crate) {
             auto* b = crate.transform().parent()->sceneObject().AddComponent<Rigidbody>();
             b->setUseGravity(true);
             // A frame runs with the body in place first, so the collider has already been stepped
             // as part of it when the body goes. The crate must then stop where it is.
             f.rt->RunFrames(1, test::kFrame);
             Destroy(b);
         },
         false},
        {"re-parented away from its body",
         [](BroadphaseCache& f, SceneObject& crate) {
             crate.transform().parent()->sceneObject().AddComponent<Rigidbody>()->setUseGravity(true);
             f.rt->RunFrames(1, test::kFrame);
             // The crate stays where the first step left it, while Holder's body falls on without
             // a collider and so touches nothing.
             crate.transform().SetParent(nullptr, true);
         },
         false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> logs[2];
        for (bool full : {true, false}) {
            SetUp();
            // SetUp has just made a new world, so the mode must be set again, and before the
            // change, because some changes run frames of their own.
            world->setFullScan(full);
            SceneObject* floor = rt->CreateObject("Floor");
            floor->transform().setPosition({50, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
            // The log hangs on the floor and not on the crate, which is why the landing check
            // looks for lines that begin with "Floor". The floor's top is at y = 0, and it spans x
            // = 40 to 60, clear of the wall at 30.
            floor->AddComponent<ContactLog>();
            SceneObject* holder = rt->CreateObject("Holder");
            holder->transform().setPosition({50, 2, 0});
            SceneObject* crate = rt->CreateObject("Crate");
            crate->transform().SetParent(&holder->transform(), false);
            crate->AddComponent<BoxCollider>();
            c.change(*this, *crate);
            rt->RunFrames(60, test::kFrame);
            logs[full] = g_log;
        }
        EXPECT_EQ(FirstDifference(logs[1], logs[0]), "") << c.what;
        bool landed = false;
        // Looks just at the broadphase's log, as the comparison above already ties it to the full
        // scan's. The '#' ends the name, so the collider's index does not matter.
        for (const std::string& line : logs[0]) landed |= line.rfind("Floor CollisionEnter Crate#", 0) == 0;
        EXPECT_EQ(landed, c.lands) << c.what;
    }
}

// ---------------- the grid's edges ----------------

// Queries the grid declines or cannot walk (huge, infinite, not finite) and a collider that travels far
// enough to leave thousands of empty cells behind all answer as the full scan does.
TEST_F(BroadphaseCache, EdgesAnswerAsTheFullScan) {
    // The row runs from x = 0 to x = 117 with heights repeating 0, 1, 2, 3, so a ray along y = 0
    // goes through the centre of every fourth sphere.
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = rt->CreateObject("S" + std::to_string(i));
        o->transform().setPosition({static_cast<float>(i) * 3.f, static_cast<float>(i % 4), 0});
        o->AddComponent<SphereCollider>();
    }
    SceneObject* nowhere = rt->CreateObject("NotANumber");
    nowhere->transform().setPosition({std::nanf(""), 0, 0});
    nowhere->AddComponent<SphereCollider>();
    rt->CreateObject("Huge")->AddComponent<BoxCollider>()->setSize({1e5f, 1, 1e5f});

    // Takes the query as a function because it has to run once in each mode. It leaves the
    // broadphase switched on, which the journey at the end relies on.
    auto compare = [&](const std::string& what, const std::function<std::string()>& query) {
        world->setFullScan(true);
        std::string full = query();
        world->setFullScan(false);
        EXPECT_EQ(full, query()) << what;
    };
    auto ray = [&](Vector3 o, Vector3 d, float max) {
        // The arguments are captured by value, since the returned function is called after this
        // lambda has ended and references to them would dangle.
        return [=, this] {
            RaycastHit hit;
            return world->Raycast(o, d, &hit, max, Physics::AllLayers, QueryTriggerInteraction::Collide)
                       ? Describe(hit)
                       : std::string("-");
        };
    };
    auto all = [&](Vector3 o, Vector3 d, float max) {
        return [=, this] {
            std::vector<RaycastHit> hits;
            world->RaycastAll(o, d, max, Physics::AllLayers, QueryTriggerInteraction::Collide, hits);
            std::string out;
            for (const RaycastHit& h : hits) out += Describe(h) + "; ";
            return out;
        };
    };
    auto overlap = [&](Vector3 at, float r) {
        return [=, this] {
            std::vector<Collider*> found;
            world->OverlapSphereAll(at, r, Physics::AllLayers, QueryTriggerInteraction::Collide, found);
            std::string out;
            for (Collider* c : found) out += Name(c) + " ";
            return out;
        };
    };
    const float inf = math::Infinity, nan = std::nanf("");
    compare("an endless ray along the row", all({-10, 0, 0}, {1, 0, 0}, inf));
    compare("an endless ray up through the huge box", ray({60, -50, 0}, {0, 1, 0}, inf));
    compare("a ray from a point that is not a number", ray({nan, 0, 0}, {1, 0, 0}, 50));
    compare("a ray of infinite origin", ray({-inf, 0, 0}, {1, 0, 0}, inf));
    compare("an overlap as big as the world", overlap({0, 0, 0}, 1e7f));
    compare("an endless overlap", overlap({0, 0, 0}, inf));
    compare("an overlap around no number", overlap({nan, 0, 0}, 2));
    // The swept sphere spans y = 100 to 500 and moves from x = -500 to 500, so the region to be
    // searched is far larger than the row of spheres.
    compare("a sphere cast of a huge radius", [&] {
        RaycastHit hit;
        return world->SphereCast({-500, 300, 0}, 200, {1, 0, 0}, &hit, 1000, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide)
                   ? Describe(hit)
                   : std::string("-");
    });

    // Everything on the grid's own lines: cubes the size of a cell, spheres on cell corners, quarter-turned
    // boxes (whose turned bounds land a hair off the lines), rays along faces and edges and diagonals,
    // distances that end exactly on a face.
    std::mt19937 rng(5);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int i = 0; i < 60; ++i) {
        SceneObject* o = rt->CreateObject("G" + std::to_string(i));
        // Boxes are centred two past a multiple of 4 in x and spheres right on one. A draw of 3
        // gives a box centred at 14 with faces at x = 12 and 16, or a sphere centred at 12.
        o->transform().setPosition({static_cast<float>(pick(12) * 4 + (i % 3 == 1 ? 0 : 2)), static_cast<float>(pick(4) * 4),
                                    static_cast<float>(pick(3) * 4 - 4)});
        if (i % 3 == 1) {
            o->AddComponent<SphereCollider>()->setRadius(2);
        } else {
            o->AddComponent<BoxCollider>()->setSize({4, 4, 4});
            if (i % 3 == 2) o->transform().setRotation(Quaternion::Euler(0, 90.f * static_cast<float>(pick(4)), 90));
        }
    }
    const Vector3 along[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 1, 1}, {-1, 0, 1}};
    for (int q = 0; q < 400; ++q) {
        // Even coordinates put the origin on a cell line or halfway between two. From x = -4 along
        // +x with a length of 16, the ray ends at 12, exactly on the face of a box centred at 14.
        Vector3 o{static_cast<float>(pick(60) * 2 - 20), static_cast<float>(pick(10) * 2 - 4), static_cast<float>(pick(6) * 2 - 6)};
        Vector3 d = along[pick(8)];
        // Lengths go from 0 to 44 in fours, so rays of no length are asked about too.
        float max = static_cast<float>(pick(12) * 4);
        std::string at = "on the lines from " + Hex(o) + " along " + Hex(d) + " to " + std::to_string(max);
        compare("ray " + at, ray(o, d, max));
        compare("every hit " + at, all(o, d, max));
        compare("overlap " + at, overlap(o, static_cast<float>(pick(3) * 2)));
        compare("sphere cast " + at, [&, o, d, max] {
            RaycastHit hit;
            return world->SphereCast(o, 1, d, &hit, max, Physics::AllLayers, QueryTriggerInteraction::Collide)
                       ? Describe(hit)
                       : std::string("-");
        });
    }

    // Travels 40 km in 4 m hops, asked about at every hop.
    SceneObject* traveller = rt->CreateObject("Traveller");
    traveller->AddComponent<SphereCollider>()->setRadius(0.25f);
    for (int hop = 0; hop < 10000; ++hop) {
        // Multiples of 4 stay exact in a float at this range, so the hops do not drift. Starting
        // at x = 200 keeps the traveller beyond the row, and the ray, from y = 40 up to 60, stays
        // above the huge box.
        Vector3 at{200.f + static_cast<float>(hop) * 4.f, 50, 0};
        traveller->transform().setPosition(at);
        RaycastHit hit;
        // ASSERT and not EXPECT, so that a fault ends the test at the first bad hop instead of
        // reporting up to ten thousand, and so that hit is not read after a miss.
        ASSERT_TRUE(Physics::Raycast(at - Vector3{0, 10, 0}, {0, 1, 0}, hit, 20)) << "hop " << hop;
        ASSERT_EQ(hit.collider->sceneObject().name(), "Traveller") << "hop " << hop;
    }
    // Asks around the place where the journey began. A traveller still listed in a cell it left
    // long ago would show up here in the broadphase's answer alone.
    compare("after the journey", overlap({200, 50, 0}, 30));
    compare("after the journey, along the row", all({-10, 0, 0}, {1, 0, 0}, inf));
}
