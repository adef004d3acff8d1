// The physics stand-in: queries, contacts and their delivery, integration and landing, forces, materials,
// content fields, and the promise that buffer overlaps allocate nothing.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

// The counting allocator is the shared one: the test binary can replace operator new only once.
#include "CountingAllocator.h"
#include "engine/core/Json.h"
using test::g_allocations;
using test::g_countAllocations;

using namespace engine;

namespace {

// Runs small scenes through the physics world and checks ray casts, overlaps, contact messages,
// motion, materials and settings against values worked out by hand. Probes on the objects append
// each contact call to this one shared list, which keeps the order across receivers; Sequence and
// Count read it back by label. SetUp empties the list and builds a new runtime with one physics
// step per frame. Table tests that need a clean scene call SetUp for each case and drop the
// runtime at its end, while the query tests mostly keep one scene for all their cases.
std::vector<std::string> g_events;

// Writes "label:Step:otherName" for every contact step it receives.
class ContactProbe : public Behaviour {
public:
    static constexpr const char* TypeName = "PhysicsTestProbe";
    // Tells receivers apart in the shared list, even two probes on the same object.
    std::string label = "?";
    // Copies of the collisions, so that a test can look at speeds and contact points after the
    // step that delivered them is over.
    std::vector<Collision> collisionEnters;
    void OnTriggerEnter(Collider& o) override { add("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { add("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { add("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        add("CollisionEnter", *c.collider);
        collisionEnters.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { add("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { add("CollisionExit", *c.collider); }

private:
    // The name written is that of the other side; the receiver is known by its label. Sequence and
    // Count depend on this order of the parts and on the colons between them.
    void add(const char* what, Collider& other) { g_events.push_back(label + ":" + what + ":" + other.name()); }
};

// Fails in the middle of delivery. It is added to an object before a probe, to show that the
// receivers after it still get their call.
class Thrower : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("trigger went wrong"); }
};

// None means a collider without any Rigidbody, which the contact tests treat as static.
enum class BodyKind { None, Kinematic, Dynamic };

class PhysicsTest : public testing::Test {
protected:
    // Also called from inside tests. Clearing the events here is what makes the counts of one case
    // independent of the case before.
    void SetUp() override {
        g_events.clear();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterPhysics);
        rt->clocks().fixedStep = test::kFrame;  // one physics step per frame
        world = &rt->system<PhysicsWorld>();
    }

    SceneObject* Object(const std::string& name, const Vector3& pos, int layer = 0) {
        SceneObject* o = rt->CreateObject(name);
        o->transform().setPosition(pos);
        o->setLayer(layer);
        return o;
    }
    // The size is the full edge length: a box of size 2 centred at z = 10 has its near face at 9.
    // Tests get from the returned collider to its object with sceneObjectPtr.
    BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size, bool trigger = false,
                     int layer = 0) {
        auto* c = Object(name, pos, layer)->AddComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return c;
    }
    SphereCollider* Sphere(const std::string& name, const Vector3& pos, float r, bool trigger = false, int layer = 0) {
        auto* c = Object(name, pos, layer)->AddComponent<SphereCollider>();
        c->setRadius(r);
        c->setIsTrigger(trigger);
        return c;
    }
    // Returns null for None, so callers that go on to use the body have to test it first. Gravity
    // is off by default, which keeps a body where the test puts it.
    Rigidbody* Body(SceneObject& o, BodyKind kind, bool gravity = false) {
        if (kind == BodyKind::None) return nullptr;
        auto* b = o.AddComponent<Rigidbody>();
        b->setIsKinematic(kind == BodyKind::Kinematic);
        b->setUseGravity(gravity);
        return b;
    }
    ContactProbe* Probe(SceneObject& o, const std::string& label) {
        auto* p = o.AddComponent<ContactProbe>();
        p->label = label;
        return p;
    }
    void Frames(int n) { rt->RunFrames(n, test::kFrame); }

    // The steps one label received, runs folded: "TriggerEnter TriggerStay*11 TriggerExit".
    static std::string Sequence(const std::string& label) {
        std::string out, last;
        int run = 0;
        // Writes the finished run. A run of 0 occurs only before the first matching event, and a
        // run of 1 is written without a count.
        auto flush = [&] {
            if (run == 0) return;
            if (!out.empty()) out += " ";
            out += last + (run > 1 ? "*" + std::to_string(run) : "");
        };
        for (const auto& e : g_events) {
            // The colon is part of the match, so a label that is merely the beginning of a longer
            // one does not pick up its events.
            if (e.rfind(label + ":", 0) != 0) continue;
            // Cuts out the text between the first two colons. In "body:CollisionEnter:Ground" the
            // label has 4 letters, the second colon is at 19, and 19 - 4 - 1 = 14 letters from
            // position 5 give "CollisionEnter".
            std::string kind = e.substr(label.size() + 1, e.find(':', label.size() + 1) - label.size() - 1);
            if (kind == last) {
                ++run;
            } else {
                flush();
                last = kind;
                run = 1;
            }
        }
        // The loop writes a run only when the next kind begins, so the last one has to be written
        // here.
        flush();
        return out;
    }
    // The prefix may stop early: "body:CollisionExit" counts exits from any partner, and adding
    // ":Ground" narrows it to one.
    static int Count(const std::string& prefix) {
        int n = 0;
        for (const auto& e : g_events) n += e.rfind(prefix, 0) == 0;
        return n;
    }

    std::unique_ptr<Runtime> rt;
    PhysicsWorld* world = nullptr;
};

// Checks each axis by itself, so the tolerance is per component and a failure shows which axis is
// off.
void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

// ---------------- ray casts ----------------

// Along +z from the origin: Hidden (layer 2) from 1, Zone (trigger) from 4, Wall from 9, Ball (layer 8) from 19.
TEST_F(PhysicsTest, RaycastRespectsDistanceMaskAndTriggerRule) {
    using Q = QueryTriggerInteraction;
    Box("Hidden", {0, 0, 2}, {2, 2, 2}, false, 2);
    Box("Zone", {0, 0, 5}, {2, 2, 2}, true);
    BoxCollider* wall = Box("Wall", {0, 0, 10}, {2, 2, 2});
    Sphere("Ball", {0, 0, 20}, 1, false, 8);

    struct Case {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
        int mask;
        Q triggers;
        bool globalHitsTriggers, wallDisabled;
        const char* hit;  // "" = no hit
        float distance;
    };
    const float inf = math::Infinity;
    const int all = Physics::AllLayers, def = Physics::DefaultRaycastLayers;
    // The limit is inclusive: 9 reaches the wall's face at 9, and 8.5 does not. A ray that starts
    // inside a collider does not hit it, so from z = 10 the result is the ball's near side at 19,
    // 9 away. Distances are in world units whatever the length of the direction, so (0, 0, 7)
    // still gives 4.
    const Case cases[] = {
        {"default: triggers hit, layer 2 skipped", {}, {0, 0, 1}, inf, def, Q::UseGlobal, true, false, "Zone", 4},
        {"ignore triggers", {}, {0, 0, 1}, inf, def, Q::Ignore, true, false, "Wall", 9},
        {"collide with triggers", {}, {0, 0, 1}, inf, def, Q::Collide, true, false, "Zone", 4},
        {"every layer", {}, {0, 0, 1}, inf, all, Q::Collide, true, false, "Hidden", 1},
        {"mask of layer 8 only", {}, {0, 0, 1}, inf, 1 << 8, Q::UseGlobal, true, false, "Ball", 19},
        {"short of the wall", {}, {0, 0, 1}, 8.5f, def, Q::Ignore, true, false, "", 0},
        {"exactly at the wall", {}, {0, 0, 1}, 9, def, Q::Ignore, true, false, "Wall", 9},
        {"starting inside the wall", {0, 0, 10}, {0, 0, 1}, inf, def, Q::Ignore, true, false, "Ball", 9},
        {"global switch off", {}, {0, 0, 1}, inf, def, Q::UseGlobal, false, false, "Wall", 9},
        {"disabled wall is skipped", {}, {0, 0, 1}, inf, def, Q::Ignore, true, true, "Ball", 19},
        {"direction need not be unit", {}, {0, 0, 7}, inf, def, Q::UseGlobal, true, false, "Zone", 4},
        {"pointing away", {}, {0, 0, -1}, inf, all, Q::Collide, true, false, "", 0},
        {"zero direction", {}, {0, 0, 0}, inf, all, Q::Collide, true, false, "", 0},
        {"empty mask", {}, {0, 0, 1}, inf, 0, Q::Collide, true, false, "", 0},
        {"negative distance", {}, {0, 0, 1}, -1, all, Q::Collide, true, false, "", 0},
        {"offset ray passes beside", {3, 0, 0}, {0, 0, 1}, inf, all, Q::Collide, true, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is shared by all the cases, so the switch and the wall's state are set for
        // every case and nothing carries over.
        world->queriesHitTriggers = c.globalHitsTriggers;
        wall->setEnabled(!c.wallDisabled);
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // The overload without a hit result must give the same answer as the one that fills it in.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), found);
        if (std::string(c.hit).empty()) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.point, c.origin + Vector3(0, 0, c.distance), 1e-4f);
        // The normal points out of the surface, here back toward the ray's origin.
        ExpectNear(hit.normal, {0, 0, -1}, 1e-4f);
    }
}

// Puts one shape at a time at the origin and checks where a ray meets it, including scaled shapes,
// rays from inside and near misses.
TEST_F(PhysicsTest, RaycastMeetsEachShapeAtItsSurface) {
    struct Case {
        const char* what;
        int shape;  // 0 sphere r1, 1 upright capsule (h 4, r 0.5), 2 capsule along x (h 4, r 0.5), 3 box 2x2x2
        Vector3 euler, scale;
        Vector3 origin, direction;
        bool hits;
        float distance;
        Vector3 normal;
    };
    const Vector3 one{1, 1, 1};
    // A capsule's height includes its caps, so height 4 ends at 2 and a ray from 10 above travels
    // 8. Lying along x, its end cap is centred at 1.5; at x = 1.7 the ray is 0.2 off that centre
    // and meets the cap at height sqrt(0.25 - 0.04) = 0.458. Scale acts on the shape too: the
    // sphere scaled by 2 has radius 2 and is met at 5 - 2 = 3.
    const Case cases[] = {
        {"sphere front", 0, {}, one, {0, 0, -5}, {0, 0, 1}, true, 4, {0, 0, -1}},
        {"sphere from inside", 0, {}, one, {0, 0, 0.5f}, {0, 0, 1}, false, 0, {}},
        {"sphere scaled by 2", 0, {}, {2, 2, 2}, {0, 0, -5}, {0, 0, 1}, true, 3, {0, 0, -1}},
        {"capsule side", 1, {}, one, {0, 1.2f, -5}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"capsule top cap", 1, {}, one, {0, 10, 0}, {0, -1, 0}, true, 8, {0, 1, 0}},
        {"capsule along x, end cap", 2, {}, one, {1.7f, 5, 0}, {0, -1, 0}, true, 5 - std::sqrt(0.21f),
         Vector3(0.2f, std::sqrt(0.21f), 0) / 0.5f},
        {"capsule along x, past its end", 2, {}, one, {2.1f, 5, 0}, {0, -1, 0}, false, 0, {}},
        {"box scaled along x", 3, {}, {2, 1, 1}, {-5, 0, 0}, {1, 0, 0}, true, 3, {-1, 0, 0}},
        {"box from inside", 3, {}, one, {0.5f, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box grazing past", 3, {}, one, {-5, 1.01f, 0}, {1, 0, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* o = Object("Shape", {});
        o->transform().setLocalScale(c.scale);
        o->transform().setRotation(Quaternion::Euler(c.euler));
        if (c.shape == 0) {
            o->AddComponent<SphereCollider>()->setRadius(1);
        } else if (c.shape == 3) {
            o->AddComponent<BoxCollider>()->setSize({2, 2, 2});
        } else {
            auto* cap = o->AddComponent<CapsuleCollider>();
            cap->setHeight(4);
            cap->setRadius(0.5f);
            cap->setDirection(c.shape == 1 ? 1 : 0);
        }
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, hit);
        EXPECT_EQ(found, c.hits);
        // Both must be true, because after a wrong result there is either no hit to read or no
        // expected value to compare it with.
        if (found && c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            ExpectNear(hit.normal, c.normal, 1e-4f);
        }
        // No frame runs between the cases, so a destroy that waits for the end of a frame would
        // leave this shape in the way of the next ray.
        DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, RaycastAlongARotatedBoxAxisAndRaycastAll) {
    auto* box = Box("Turned", {}, {2, 2, 2});
    Quaternion turn = Quaternion::Euler(0, 45, 0);
    box->transform().setRotation(turn);
    Vector3 axis = turn * Vector3::forward();
    RaycastHit hit;
    // The ray runs along the box's own z axis from 10 away, so it meets the turned face squarely
    // at 10 - 1 = 9.
    ASSERT_TRUE(Physics::Raycast(-axis * 10, axis, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    ExpectNear(hit.normal, -axis, 1e-4f);
    // The world z ray meets the corner at sqrt(2); a ray-like value from elsewhere goes in as it is.
    struct PointerRay {
        // Any type with these two members will do for the overload used below; it has no tie to
        // the engine.
        Vector3 origin, direction;
    };
    ASSERT_TRUE(Physics::Raycast(PointerRay{{0, 0, -10}, {0, 0, 2}}, hit, 100));
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.f), 1e-4f);
    // The corner is 10 - 1.414 = 8.586 away, just beyond a limit of 8.
    EXPECT_FALSE(Physics::Raycast(PointerRay{{0, 0, -10}, {0, 0, 2}}, hit, 8));

    Box("Second", {0, 0, 5}, {1, 1, 1});
    Box("Behind", {0, 0, -5}, {1, 1, 1});
    // Starting at z = -2, the ray has Behind at its back and so finds only the other two. The
    // names are sorted because the order of the hits is not what is tested.
    auto hits = Physics::RaycastAll({0, 0, -2}, {0, 0, 1}, 10);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "Turned"}));
}

// Moves a sphere of radius 0.5 along +z. The distance is how far its centre travels before it
// touches something, not how far away the surface is.
TEST_F(PhysicsTest, SphereCastSweepsTheRadius) {
    Box("Wall", {0, 0, 10}, {2, 2, 2});
    Sphere("Ball", {10, 0, 10}, 1);
    struct Case {
        const char* what;
        Vector3 origin;
        bool hits;
        const char* name;
        float distance;
        Vector3 normal;
    };
    const float edge = std::sqrt(0.25f - 0.04f);  // the swept sphere meets the wall's vertical edge at x = 1
    // On the face, the centre stops at 9 - 0.5 = 8.5. At x = 1.2 it is 0.2 beside the edge and
    // stops sqrt(0.21) = 0.458 before z = 9, at 8.542. At x = 1.6 it passes with 0.6 to spare
    // against a radius of 0.5. From z = 8.7 it already reaches into the wall, and such a start is
    // not reported.
    const Case cases[] = {
        {"face", {0, 0, 0}, true, "Wall", 8.5f, {0, 0, -1}},
        {"edge", {1.2f, 0, 0}, true, "Wall", 9 - edge, Vector3(0.2f, 0, -edge) / 0.5f},
        {"clear of the edge", {1.6f, 0, 0}, false, "", 0, {}},
        {"sphere", {10, 0, 0}, true, "Ball", 8.5f, {0, 0, -1}},
        {"already touching at the start", {0, 0, 8.7f}, false, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::SphereCast(c.origin, 0.5f, {0, 0, 1}, hit, 20);
        ASSERT_EQ(found, c.hits);
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.normal, c.normal, 1e-4f);
        // The contact point is one radius from the centre's final place, against the normal, so it
        // lies on the surface that was hit.
        ExpectNear(hit.point, c.origin + Vector3(0, 0, c.distance) - c.normal * 0.5f, 1e-4f);
    }
}

// ---------------- overlaps ----------------

TEST_F(PhysicsTest, OverlapsFillAFixedBuffer) {
    for (int i = 0; i < 4; ++i) Sphere("Near" + std::to_string(i), {i * 0.5f, 0, 0}, 0.25f);
    Sphere("Trigger", {0, 1, 0}, 0.25f, true);
    Sphere("Layer8", {0, -1, 0}, 0.25f, false, 8);
    Sphere("Far", {5, 0, 0}, 0.25f);
    Box("Touching", {0, 0, 2.5f}, {1, 1, 1});  // face at z = 2: touching counts

    struct Case {
        const char* what;
        size_t capacity;
        int mask;
        QueryTriggerInteraction triggers;
        int expected;
    };
    // Seven are within radius 2: the four Near spheres, Trigger, Layer8 and Touching. Far begins
    // at 4.75. Without triggers 6 remain, and a full buffer ends the search early without an
    // error.
    const Case cases[] = {
        {"all fit", 32, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 7},
        {"buffer of 3 stops at 3", 3, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 3},
        {"triggers ignored", 32, Physics::AllLayers, QueryTriggerInteraction::Ignore, 6},
        {"layer 8 only", 32, 1 << 8, QueryTriggerInteraction::UseGlobal, 1},
        {"empty buffer", 0, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<Collider*, 32> buffer;
        // Only a marker for slots that were not written. It is compared but never followed, and no
        // collider can have this address.
        Collider* sentinel = reinterpret_cast<Collider*>(&buffer);
        buffer.fill(sentinel);
        // The span covers just the case's capacity while the array behind it has 32 slots, so a
        // write past the end of the span would still land in the array and be noticed below.
        int n = Physics::OverlapSphereNonAlloc({}, 2, std::span<Collider*>(buffer.data(), c.capacity), c.mask,
                                               c.triggers);
        EXPECT_EQ(n, c.expected);
        for (int i = 0; i < n; ++i) {
            ASSERT_NE(buffer[static_cast<size_t>(i)], sentinel);
            EXPECT_NE(buffer[static_cast<size_t>(i)]->name(), "Far");
        }
        for (size_t i = static_cast<size_t>(n); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], sentinel);
    }
    EXPECT_EQ(Physics::OverlapSphere({}, 2).size(), 7u);
    // Far has radius 0.25, so together with 0.3 the reach is 0.55: a centre 0.5 away touches it
    // and one 0.6 away does not.
    EXPECT_TRUE(Physics::CheckSphere({5, 0.5f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({5, 0.6f, 0}, 0.3f));
}

// The sizes given to the box query are half extents: 3 reaches the sphere centred 2.5 along the
// turned axis. The other sphere lies at a right angle to it, where the box is only 0.3 deep.
TEST_F(PhysicsTest, OverlapBoxHonoursItsRotation) {
    Quaternion turn = Quaternion::Euler(0, 45, 0);
    Vector3 along = turn * Vector3::right();
    Vector3 across = Quaternion::Euler(0, -45, 0) * Vector3::right();
    Sphere("Along", along * 2.5f, 0.25f);
    Sphere("Across", across * 2.5f, 0.25f);
    auto turned = Physics::OverlapBox({}, {3, 0.5f, 0.3f}, turn);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0]->name(), "Along");
    std::array<Collider*, 4> buffer{};
    // Turned by 45 degrees, the spheres lie about 1.77 out along both x and z. The large box
    // reaches them unturned, the thin one does not.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({}, {3, 3, 3}, buffer), 2);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({}, {3, 0.5f, 0.3f}, buffer), 0) << "unturned, the box reaches neither";
}

// Mixes solids, triggers and a capsule so that the queries have several shapes to go through, then
// counts the allocations made during 50 rounds.
TEST_F(PhysicsTest, QueriesIntoBuffersAllocateNothing) {
    for (int i = 0; i < 20; ++i) {
        Sphere("S" + std::to_string(i), {static_cast<float>(i % 5), 0, static_cast<float>(i / 5)}, 0.4f, i % 7 == 0);
        Box("B" + std::to_string(i), {static_cast<float>(i % 5), 2, static_cast<float>(i / 5)}, {0.8f, 0.8f, 0.8f});
    }
    auto* cap = Object("Capsule", {2, 4, 2})->AddComponent<CapsuleCollider>();
    cap->setDirection(0);
    std::array<Collider*, 32> buffer{};
    RaycastHit hit;
    Frames(1);  // whatever lazy set-up there is happens first
    // One query runs before counting starts, for the same reason as the frame above.
    Physics::OverlapSphereNonAlloc({2, 1, 2}, 3, buffer);

    g_allocations = 0;
    g_countAllocations = true;
    int found = 0;
    for (int i = 0; i < 50; ++i) {
        found += Physics::OverlapSphereNonAlloc({2, 1, 2}, 3, buffer);
        found += Physics::OverlapBoxNonAlloc({2, 2, 2}, {3, 1, 3}, buffer, Quaternion::Euler(0, 30, 0));
        found += Physics::CheckSphere({2, 4, 2}, 1) ? 1 : 0;
        found += Physics::Raycast({-5, 4, 2}, {1, 0, 0}, hit) ? 1 : 0;
        found += Physics::SphereCast({-5, 2, 2}, 0.5f, {1, 0, 0}, hit) ? 1 : 0;
    }
    // Counting stops before the checks, because the test macros may allocate memory of their own.
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // More than three finds per round on average shows that the queries did meet colliders and did
    // not get to zero allocations by finding nothing.
    EXPECT_GT(found, 50 * 3);

    // The counter itself sees allocations, so the zero above means something.
    g_countAllocations = true;
    std::vector<Collider*> all = Physics::OverlapSphere({2, 1, 2}, 3);
    g_countAllocations = false;
    EXPECT_GT(g_allocations.load(), 0);
    EXPECT_FALSE(all.empty());
}

// ---------------- contacts ----------------

TEST_F(PhysicsTest, FallingBodyLandsOnGroundAndEntersOnce) {
    struct Case {
        const char* what;
        int shape;  // 0 sphere, 1 box, 2 upright capsule, 3 lying capsule
        float rest;  // centre height at rest on the ground's top (y = 0)
    };
    // With the default sizes, the centre of an upright capsule rests at 1, half its height; the
    // other three rest at 0.5.
    const Case cases[] = {{"sphere", 0, 0.5f}, {"box", 1, 0.5f}, {"upright capsule", 2, 1.f}, {"lying capsule", 3, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20})->sceneObjectPtr();
        Probe(*ground, "ground");
        // Dropped from 2 above its resting height, so the impact speed is the same for each shape.
        SceneObject* o = Object("Body", {0, c.rest + 2, 0});
        if (c.shape == 0) o->AddComponent<SphereCollider>();
        if (c.shape == 1) o->AddComponent<BoxCollider>();
        if (c.shape >= 2) o->AddComponent<CapsuleCollider>()->setDirection(c.shape == 2 ? 1 : 0);
        Rigidbody* body = Body(*o, BodyKind::Dynamic, true);
        ContactProbe* probe = Probe(*o, "body");

        // The fall of 2 takes about 0.64 s, some 41 steps. The remaining steps of the two seconds
        // are spent at rest, which leaves room for more than 60 Stay calls.
        Frames(128);
        EXPECT_EQ(Count("body:CollisionEnter:Ground"), 1);
        EXPECT_EQ(Count("ground:CollisionEnter:Body"), 1);
        // A bounce that left the ground would show up as an exit here and as a second enter above.
        EXPECT_EQ(Count("body:CollisionExit"), 0);
        EXPECT_GT(Count("body:CollisionStay:Ground"), 60) << "resting keeps the contact";
        EXPECT_NEAR(o->transform().position().y, c.rest, 0.01f);
        EXPECT_LT(body->velocity().magnitude(), 0.2f);

        ASSERT_EQ(probe->collisionEnters.size(), 1u);
        const Collision& hit = probe->collisionEnters[0];
        // The speed after falling 2 is sqrt(2 * 9.81 * 2) = 6.26. It is the speed before the
        // landing stopped the body, so it has to be recorded before the contact is resolved.
        EXPECT_NEAR(hit.relativeVelocity.magnitude(), std::sqrt(2 * 9.81f * 2), 0.3f);
        EXPECT_GT(hit.relativeVelocity.y, 0) << "the ground, seen from the falling body, comes up";
        ASSERT_EQ(hit.contactCount, 1);
        // Seen from the body, the normal points away from the ground.
        ExpectNear(hit.GetContact(0).normal, {0, 1, 0}, 1e-3f);
        EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
        EXPECT_TRUE(world->InContact(*o->GetComponent<Collider>(), *ground->GetComponent<Collider>()));
        // Ends the old scene before SetUp builds the next. Assigning alone would destroy the old
        // runtime only after the new one had been made.
        rt.reset();
    }
}

// Slides a sphere through a box one frame at a time and compares the whole sequence of steps on
// both sides. A trigger contact needs a body on at least one side, and a kinematic solid against a
// static solid sends nothing.
TEST_F(PhysicsTest, ContactSequencesByBodyAndTriggerKind) {
    struct Case {
        const char* what;
        BodyKind mover;
        bool moverTrigger;
        BodyKind zone;
        bool zoneTrigger;
        bool moverDetects;
        bool layersIgnored;
        const char* expected;  // for both sides
    };
    const char* through = "TriggerEnter TriggerStay*11 TriggerExit";
    const Case cases[] = {
        {"kinematic body into a static trigger", BodyKind::Kinematic, false, BodyKind::None, true, true, false, through},
        {"dynamic body into a static trigger", BodyKind::Dynamic, false, BodyKind::None, true, true, false, through},
        {"no body into a static trigger", BodyKind::None, false, BodyKind::None, true, true, false, ""},
        {"no body into a kinematic trigger", BodyKind::None, false, BodyKind::Kinematic, true, true, false, through},
        {"kinematic trigger into a static solid", BodyKind::Kinematic, true, BodyKind::None, false, true, false, through},
        {"kinematic solid into a static solid", BodyKind::Kinematic, false, BodyKind::None, false, true, false, ""},
        {"body not detecting collisions", BodyKind::Kinematic, false, BodyKind::None, true, false, false, ""},
        {"layers that ignore each other", BodyKind::Kinematic, false, BodyKind::None, true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject* zone = Box("Zone", {}, {2, 2, 2}, c.zoneTrigger, 10)->sceneObjectPtr();
        Body(*zone, c.zone);
        Probe(*zone, "zone");
        SphereCollider* moverCollider = Sphere("Mover", {-3.1f, 0, 0}, 0.5f, c.moverTrigger, 8);
        SceneObject* mover = moverCollider->sceneObjectPtr();
        // Body returns null when the mover has none, and then there is no setting to change.
        if (Rigidbody* b = Body(*mover, c.mover)) b->setDetectCollisions(c.moverDetects);
        Probe(*mover, "mover");
        if (c.layersIgnored) Physics::IgnoreLayerCollision(10, 8);
        // Overlapping while |x| <= 1.5: frames 7 to 18 of 25.
        for (int k = 0; k < 25; ++k) {
            // They touch while the centres are at most 1 + 0.5 apart. At k = 6 the sphere is at
            // -1.6 and at k = 7 at -1.35; at k = 18 it is at 1.4 and at k = 19 at 1.65. That makes
            // 12 touching steps: one Enter, 11 Stays, then the Exit. Starting from -3.1 keeps
            // every position clear of the exact limit.
            mover->transform().setPosition({-3.1f + 0.25f * static_cast<float>(k), 0, 0});
            Frames(1);
        }
        EXPECT_EQ(Sequence("zone"), c.expected);
        EXPECT_EQ(Sequence("mover"), c.expected);
        // The first character is zero only for an empty sequence, so two enters are expected
        // exactly when contact is expected at all.
        EXPECT_EQ(Count("zone:TriggerEnter:Mover") + Count("mover:TriggerEnter:Zone"), c.expected[0] ? 2 : 0)
            << "each side names the other";
        rt.reset();
    }
}

// Ends a steady overlap in six ways without moving anything apart. The side that remains must
// still get one exit, and it must name the collider that left.
TEST_F(PhysicsTest, OverlapEndingForAnyReasonRaisesExit) {
    enum How { DisableCollider, DeactivateMover, DestroyMover, DestroyMoverCollider, DeactivateZone, DestroyZone };
    struct Case {
        const char* what;
        How how;
        const char* survivor;  // the side that must see one exit
        const char* other;     // name of the collider that left
        const char* sequence;  // a destroy waits for the end of the frame, after that frame's step
    };
    // Disabling or deactivating takes effect at once, so the next step already finds the overlap
    // gone.
    const char* atNextStep = "TriggerEnter TriggerStay*2 TriggerExit";
    // The step of the frame in which Destroy is called still sees the collider and adds a third
    // Stay; the exit follows in the frame after.
    const char* atFrameEnd = "TriggerEnter TriggerStay*3 TriggerExit";
    const Case cases[] = {
        {"collider disabled", DisableCollider, "zone", "Mover", atNextStep},
        {"mover deactivated", DeactivateMover, "zone", "Mover", atNextStep},
        {"mover destroyed", DestroyMover, "zone", "Mover", atFrameEnd},
        {"mover's collider destroyed", DestroyMoverCollider, "zone", "Mover", atFrameEnd},
        {"zone deactivated", DeactivateZone, "mover", "Zone", atNextStep},
        {"zone destroyed", DestroyZone, "mover", "Zone", atFrameEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject* zone = Box("Zone", {}, {2, 2, 2}, true)->sceneObjectPtr();
        Probe(*zone, "zone");
        SceneObject* mover = Sphere("Mover", {}, 0.5f)->sceneObjectPtr();
        Body(*mover, BodyKind::Kinematic);
        Probe(*mover, "mover");
        Frames(3);
        // Makes sure the overlap is established before it is ended, otherwise the sequences below
        // would prove nothing.
        ASSERT_EQ(Sequence(c.survivor), "TriggerEnter TriggerStay*2");
        switch (c.how) {
            case DisableCollider: mover->GetComponent<Collider>()->setEnabled(false); break;
            case DeactivateMover: mover->SetActive(false); break;
            case DestroyMover: Destroy(mover); break;
            case DestroyMoverCollider: Destroy(mover->GetComponent<Collider>()); break;
            case DeactivateZone: zone->SetActive(false); break;
            case DestroyZone: Destroy(zone); break;
        }
        Frames(3);
        std::string survivor = c.survivor;
        EXPECT_EQ(Sequence(survivor), c.sequence);
        // The name must still be available when the exit is sent, even if the collider it belongs
        // to was destroyed.
        EXPECT_EQ(Count(survivor + ":TriggerExit:" + c.other), 1);
        // No pair may stay in the world's list once one of its sides is gone.
        EXPECT_EQ(world->contactCount(), 0);
        rt.reset();
    }
}

// Checks who hears a contact: the collider's own object, the object carrying its body, and
// behaviours that are disabled or come after one that throws.
TEST_F(PhysicsTest, StepsReachTheBodysObjectAndSurviveThrowingReceivers) {
    SceneObject* zone = Box("Zone", {}, {2, 2, 2}, true)->sceneObjectPtr();
    // Added before the probe, so the probe's entry below proves that delivery went on after the
    // exception.
    zone->AddComponent<Thrower>();
    Probe(*zone, "zone");
    SceneObject* root = Object("Hero", {0, 5, 0});
    Body(*root, BodyKind::Kinematic);
    Probe(*root, "hero");
    SceneObject* foot = Object("Foot", {0, 5, 0});
    // Foot has a collider and no body, Hero a body and no collider. The contact can reach Hero
    // only through the parent link.
    foot->transform().SetParent(&root->transform());
    foot->AddComponent<SphereCollider>()->setRadius(0.3f);
    Probe(*foot, "foot");
    ContactProbe* quiet = Probe(*foot, "disabled");
    quiet->setEnabled(false);

    LogCapture log;
    // Moving the hero carries the foot into the zone; until then both were 5 above it.
    root->transform().setPosition({});
    Frames(1);
    EXPECT_EQ(Count("zone:TriggerEnter:Foot"), 1) << "a receiver after a throwing one still runs";
    EXPECT_EQ(Count("foot:TriggerEnter:Zone"), 1);
    EXPECT_EQ(Count("hero:TriggerEnter:Zone"), 1) << "the body's object hears its child collider's contacts";
    EXPECT_EQ(Count("disabled:TriggerEnter:Zone"), 1) << "contacts reach disabled behaviours too";
    EXPECT_TRUE(log.contains("trigger went wrong"));

    // Driven directly, a step reaches only the named side.
    g_events.clear();
    // The first collider is the receiver and the second the one it is told about. Neither foot nor
    // hero gets an entry from this call.
    world->SendTrigger(ContactPhase::Exit, *zone->GetComponent<Collider>(), *foot->GetComponent<Collider>());
    EXPECT_EQ(g_events, (std::vector<std::string>{"zone:TriggerExit:Foot"}));
}

// A collision and a ray hit name the same object for the object and the transform: the body's, else the
// collider's own. The collider itself is always the one touched.
TEST_F(PhysicsTest, CollisionsAndHitsNameTheBodysObject) {
    struct Case {
        const char* what;
        bool body;           // a kinematic body on Target
        bool colliderOnChild;  // the collider on Target's child "Foot", else on Target
        const char* reported;
    };
    const Case cases[] = {
        {"collider on the body's object", true, false, "Target"},
        {"collider on a child of the body", true, true, "Target"},
        {"collider on a child, no body", false, true, "Foot"},
        {"collider alone", false, false, "Target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject* target = Object("Target", {0, 0, 0});
        SceneObject* holder = target;
        if (c.colliderOnChild) {
            holder = Object("Foot", {0, 0, 0});
            holder->transform().SetParent(&target->transform());
        }
        holder->AddComponent<BoxCollider>()->setSize({2, 1, 2});
        Body(*target, c.body ? BodyKind::Kinematic : BodyKind::None);
        // The ball's underside is at 1 and the target's top at 0.5. Falling 0.5 takes about 20
        // steps, so 40 frames include the landing and some time at rest.
        SceneObject* ball = Sphere("Ball", {0, 1.5f, 0}, 0.5f)->sceneObjectPtr();
        Body(*ball, BodyKind::Dynamic, true);
        ContactProbe* probe = Probe(*ball, "ball");
        Frames(40);

        ASSERT_EQ(probe->collisionEnters.size(), 1u);
        const Collision& hit = probe->collisionEnters[0];
        EXPECT_EQ(hit.collider->sceneObject().name(), holder->name()) << "the collider touched";
        EXPECT_EQ(hit.sceneObject().name(), c.reported);
        EXPECT_EQ(hit.transform().sceneObject().name(), c.reported);
        EXPECT_EQ(&hit.transform(), &hit.sceneObject().transform());

        RaycastHit ray;
        // The ray runs at y = 0 through the middle of the box. The resting ball has its underside
        // at 0.5 and cannot get in the way.
        ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, ray));
        EXPECT_EQ(ray.collider->sceneObject().name(), holder->name());
        ASSERT_NE(ray.sceneObject(), nullptr);
        EXPECT_EQ(ray.sceneObject()->name(), c.reported);
        EXPECT_EQ(ray.transform()->sceneObject().name(), c.reported);
        EXPECT_EQ(ray.rigidbody() != nullptr, c.body);
        RaycastHit swept;
        ASSERT_TRUE(Physics::SphereCast({-5, 0, 0}, 0.2f, {1, 0, 0}, swept));
        EXPECT_EQ(swept.sceneObject(), ray.sceneObject());
        rt.reset();
    }
    // A hit that was never filled in has no collider, and asking it for an object or transform
    // must give null, not fail.
    RaycastHit none;
    EXPECT_EQ(none.sceneObject(), nullptr);
    EXPECT_EQ(none.transform(), nullptr);
}

// The pair goes on overlapping, but its kind changes, so the old contact has to be closed before
// the new one is opened.
TEST_F(PhysicsTest, TurningATriggerSolidMidContactSwapsTheKind) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* o = Sphere("Body", {0, 0.5f, 0}, 0.5f)->sceneObjectPtr();
    Body(*o, BodyKind::Dynamic, true);
    Probe(*o, "body");
    // The sphere is placed exactly at its resting height and touches from the first step, which
    // gives one Enter and two Stays.
    Frames(3);
    EXPECT_EQ(Sequence("body"), "CollisionEnter CollisionStay*2");
    o->GetComponent<Collider>()->setIsTrigger(true);
    Frames(2);
    // The first frame after the switch brings both the collision's exit and the trigger's enter,
    // in that order; the second brings the Stay.
    EXPECT_EQ(Sequence("body"), "CollisionEnter CollisionStay*2 CollisionExit TriggerEnter TriggerStay");
}

// ---------------- motion and forces ----------------

TEST_F(PhysicsTest, ExplosionForceFallsOffWithDistance) {
    struct Case {
        const char* what;
        float x;  // body centre; its sphere (r 0.5) comes 0.5 closer
        float radius, upwards, mass;
        ForceMode mode;
        Vector3 velocity;  // right after the call (impulse) or after one step (force)
        bool recorded;
    };
    const float dt = test::kFrame;
    // The lift acts as if the blast came from 1 lower: the nearest point is 2.5 away along x, so
    // the push points along (2.5, 1). Only the direction changes, the strength still comes from
    // the distance of 2.5.
    const Vector3 lifted = Vector3(2.5f, 1, 0).normalized();
    // The strength is 10 * (1 - d / radius), with d measured to the nearest point of the collider.
    // A centre at 1.5 gives d = 1 and 10 * 0.8 = 8, one at 3 gives d = 2.5 and 5, and mass 2
    // halves that to 2.5. At the rim the push is 0, yet the blast is still recorded. A radius of 0
    // turns the falloff off.
    const Case cases[] = {
        {"near", 1.5f, 5, 0, 1, ForceMode::Impulse, {8, 0, 0}, true},
        {"half way", 3, 5, 0, 1, ForceMode::Impulse, {5, 0, 0}, true},
        {"at the rim", 5.5f, 5, 0, 1, ForceMode::Impulse, {0, 0, 0}, true},
        {"outside", 6, 5, 0, 1, ForceMode::Impulse, {0, 0, 0}, false},
        {"no radius: full force anywhere", 30, 0, 0, 1, ForceMode::Impulse, {10, 0, 0}, true},
        {"heavier body", 3, 5, 0, 2, ForceMode::Impulse, {2.5f, 0, 0}, true},
        {"upwards modifier lifts", 3, 5, 1, 1, ForceMode::Impulse, lifted * 5, true},
        {"force mode acts over a step", 3, 5, 0, 1, ForceMode::Force, {5 * dt, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject* o = Sphere("Crate", {c.x, 0, 0}, 0.5f)->sceneObjectPtr();
        Rigidbody* b = Body(*o, BodyKind::Dynamic);
        b->setMass(c.mass);
        b->AddExplosionForce(10, {}, c.radius, c.upwards, c.mode);
        // In force mode the push is stored until the next step, so the velocity must still be zero
        // right after the call.
        if (c.mode == ForceMode::Force) {
            EXPECT_EQ(b->velocity(), Vector3::zero());
            Frames(1);
        }
        ExpectNear(b->velocity(), c.velocity, 1e-4f);
        ASSERT_EQ(world->explosions().size(), c.recorded ? 1u : 0u);
        // The recorded point is on the sphere's surface facing the blast, one radius before its
        // centre.
        if (c.recorded) ExpectNear(world->explosions()[0].point, {c.x - 0.5f, 0, 0}, 1e-4f);
        rt.reset();
    }
}

// Each mode treats (2, 4, 0) on mass 2 differently: Force divides by mass and multiplies by the
// step, Acceleration only multiplies by the step, Impulse only divides by mass, and VelocityChange
// does neither.
TEST_F(PhysicsTest, ForceModesAndConstraints) {
    struct Case {
        const char* what;
        ForceMode mode;
        BodyKind kind;
        RigidbodyConstraints constraints;
        Vector3 now, afterStep;  // velocity right after AddForce, and after one step
    };
    const float dt = test::kFrame;
    const Vector3 f{2, 4, 0};  // on a body of mass 2
    // In the frozen case the call itself still gives a y velocity of 2; it is the step that
    // removes it, before the body moves.
    const Case cases[] = {
        {"force", ForceMode::Force, BodyKind::Dynamic, RigidbodyConstraints::None, {}, Vector3(1, 2, 0) * dt},
        {"acceleration", ForceMode::Acceleration, BodyKind::Dynamic, RigidbodyConstraints::None, {}, f * dt},
        {"impulse", ForceMode::Impulse, BodyKind::Dynamic, RigidbodyConstraints::None, {1, 2, 0}, {1, 2, 0}},
        {"velocity change", ForceMode::VelocityChange, BodyKind::Dynamic, RigidbodyConstraints::None, f, f},
        {"kinematic ignores forces", ForceMode::Impulse, BodyKind::Kinematic, RigidbodyConstraints::None, {}, {}},
        {"frozen y", ForceMode::Impulse, BodyKind::Dynamic, RigidbodyConstraints::FreezePositionY, {1, 2, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject* o = Object("Body", {});
        Rigidbody* b = Body(*o, c.kind);
        b->setMass(2);
        b->setConstraints(c.constraints);
        b->AddForce(f, c.mode);
        ExpectNear(b->velocity(), c.now, 1e-6f);
        Frames(1);
        ExpectNear(b->velocity(), c.afterStep, 1e-6f);
        // The distance covered is the new velocity times the step, so velocity is updated first
        // and position after it.
        ExpectNear(o->transform().position(), c.afterStep * dt, 1e-6f);
        rt.reset();
    }
}

TEST_F(PhysicsTest, GravityDragAndTorque) {
    SceneObject* o = Object("Body", {0, 10, 0});
    Rigidbody* b = Body(*o, BodyKind::Dynamic, true);
    Frames(64);  // one second
    EXPECT_NEAR(b->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: the distance is g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(o->transform().position().y, 10 - 9.81f * test::kFrame * test::kFrame * 64 * 65 / 2, 1e-3f);

    b->setUseGravity(false);
    b->setVelocity({4, 0, 0});
    b->setDrag(1);
    Frames(1);
    // Drag divides the speed by 1 + drag * step, which gives 4 / 1.015625 = 3.938. Dividing keeps
    // the speed from changing sign however large the drag is.
    EXPECT_NEAR(b->velocity().x, 4 / (1 + test::kFrame), 1e-5f);

    b->AddTorque({0, 2, 0}, ForceMode::Impulse);  // unit mass: 2 rad/s about y
    EXPECT_NEAR(b->angularVelocity().y, 2, 1e-6f);
    // Without angular drag the spin stays at 2 rad/s, so 16 steps turn the body by 2 * 16 / 64 =
    // 0.5 rad, about 28.6 degrees.
    b->setAngularDrag(0);
    Frames(16);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), o->transform().rotation()), 2 * 16 * test::kFrame * math::Rad2Deg,
                1e-2f);
    b->setAngularVelocity({0, 100, 0});
    Frames(1);
    // The check needs the cap to lie below 100; a step must bring the spin down to it.
    EXPECT_NEAR(b->angularVelocity().magnitude(), b->maxAngularVelocity(), 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesMoveOnlyByCode) {
    SceneObject* o = Object("Lift", {});
    // Gravity is switched on deliberately: the kinematic setting has to win over it.
    Rigidbody* b = Body(*o, BodyKind::Kinematic, true);
    Frames(5);
    EXPECT_EQ(o->transform().position(), Vector3::zero()) << "no gravity on a kinematic body";
    b->MovePosition({1, 2, 3});
    b->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(o->transform().position(), Vector3::zero()) << "applied at the next physics step";
    Frames(1);
    ExpectNear(o->transform().position(), {1, 2, 3}, 1e-6f);
    EXPECT_EQ(o->transform().rotation(), Quaternion::Euler(0, 90, 0));
    // A kinematic move counts as motion: going 1 along x in a step of 1/64 s reads as a speed of
    // 64, and likewise 128 and 192 on the other axes.
    ExpectNear(b->GetPointVelocity({}), Vector3(1, 2, 3) / test::kFrame, 1e-3f);
}

// Parent and child each fall by their own body. If the parent's move also carried the child along,
// the child would fall twice as far and the offset between them would change.
TEST_F(PhysicsTest, ChildBodiesMoveOnceWithTheirParent) {
    SceneObject* root = Object("Root", {0, 10, 0});
    SceneObject* arm = Object("Arm", {1, 10, 0});
    Body(*arm, BodyKind::Dynamic, true);  // the child's body comes first in creation order
    Body(*root, BodyKind::Dynamic, true);
    arm->transform().SetParent(&root->transform());
    Frames(32);
    ExpectNear(arm->transform().position() - root->transform().position(), {1, 0, 0}, 1e-4f);
    // 32 steps of free fall cover about 1.26, so the root is near 8.74; this rules out a pair that
    // keeps its offset by not falling at all.
    EXPECT_LT(root->transform().position().y, 9);
}

TEST_F(PhysicsTest, TwoRunsOfTheSameSceneMatchExactly) {
    // Builds, runs and drops the whole scene. The positions are copied out as plain numbers before
    // the runtime goes, since the bodies do not outlive it.
    auto run = [&] {
        SetUp();
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        for (int i = 0; i < 30; ++i) {
            // The columns are 0.7 apart and the balls 0.8 wide, so they can strike each other on
            // the way down and the order in which contacts are solved can matter to the result.
            SceneObject* o = Sphere("Ball" + std::to_string(i), {(i % 6) * 0.7f, 1.f + i * 0.6f, (i / 6) * 0.7f}, 0.4f)
                                 ->sceneObjectPtr();
            Body(*o, BodyKind::Dynamic, true)->setVelocity({0.1f * (i % 3), 0, -0.2f * (i % 2)});
        }
        Frames(200);
        std::vector<float> out;
        for (auto* b : FindAllOfType<Rigidbody>()) {
            Vector3 p = b->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        rt.reset();
        return out;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), 90u);
    // Compared exactly and without a tolerance: a small difference in one step could grow into a
    // different pile later.
    EXPECT_EQ(first, second);
    // Each ball adds x, y and z, so starting at 1 and going by 3 reads the heights. A ball of
    // radius 0.4 lying on the ground has its centre near 0.4.
    for (size_t i = 1; i < first.size(); i += 3) EXPECT_GT(first[i], 0.3f) << "every ball stays above the ground";
}

TEST_F(PhysicsTest, Bodies2DFallWithTheirGravityScale) {
    SceneObject* o = Object("Kite", {0, 5, 0});
    auto* b = o->AddComponent<Rigidbody2D>();
    b->setGravityScale(2);
    Frames(1);
    EXPECT_NEAR(b->velocity().y, -9.81f * 2 * test::kFrame, 1e-5f);
    // One step gives a speed of 19.62 / 64 = 0.307, and the same step already moves the body by
    // that speed times 1/64, about 0.0048.
    EXPECT_NEAR(b->position().y, 5 - 9.81f * 2 * test::kFrame * test::kFrame, 1e-5f);
    b->AddForce({3, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(b->velocity().x, 3, 1e-6f);
    Physics2D::IgnoreLayerCollision(3, 4);
    // Asked in the opposite order from the call above, since a pair of layers has no direction.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(4, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 3)) << "the 2D matrix is its own";
}

// ---------------- materials, settings and content ----------------

TEST_F(PhysicsTest, MaterialInstancesAreNamedCopies) {
    Collider* a = Sphere("A", {}, 1);
    Collider* b = Sphere("B", {5, 0, 0}, 1);
    Collider* none = Sphere("C", {9, 0, 0}, 1);
    PhysicsMaterial* gravel = world->SharedMaterial("Gravel");
    a->setSharedMaterial(gravel);
    b->setSharedMaterial(gravel);
    // material() gives a collider its own instance of the shared one, so changing it leaves the
    // other users of the shared material alone.
    ASSERT_NE(a->material(), nullptr);
    EXPECT_EQ(a->material()->name(), "Gravel (Instance)");
    EXPECT_EQ(a->material(), a->material()) << "one copy per collider";
    EXPECT_NE(a->material(), b->material());
    EXPECT_EQ(a->sharedMaterial(), gravel) << "the shared one is left alone";
    EXPECT_EQ(a->sharedMaterial()->name(), "Gravel");
    // Without a shared material there is nothing to copy, and both calls give null.
    EXPECT_EQ(none->material(), nullptr);
    EXPECT_EQ(none->sharedMaterial(), nullptr);
}

// Loads a template with good and bad fields. Good values must arrive in the copy, while a bad one
// must be logged with its object's path and replaced by the default, without disturbing the fields
// around it.
TEST_F(PhysicsTest, ContentSetsFieldsAndBadValuesFallBack) {
    Json tpl = Json::parse(R"({
        "name": "Crate", "layer": 8,
        "components": [
            {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [2, 1, 2], "isTrigger": true, "material": "Wood"}},
            {"type": "Rigidbody", "fields": {"mass": 10, "useGravity": false, "isKinematic": true, "constraints": 112, "drag": 0.5}},
            {"type": "PhysicsSettings", "fields": {"gravity": [0, -20, 0], "queriesHitTriggers": false,
                                                  "ignoreLayerCollisions": [{"a": 8, "b": 10}, {"a": 40, "b": 1}]}}
        ],
        "children": [
            {"name": "Bad", "components": [{"type": "SphereCollider", "fields": {"radius": -1}},
                                            {"type": "CapsuleCollider", "fields": {"direction": 5, "height": 3}}]}
        ]})");
    SceneObject* root = content::BuildTemplate(*rt, tpl, "Resources/Crate.json");
    ASSERT_NE(root, nullptr);
    Physics::IgnoreLayerCollision(3, 4);  // from an earlier scene: the settings replace the whole matrix
    // Started after the template is built, so the messages checked below come from making the
    // copy; their path names 'Crate(Clone)'.
    LogCapture log;
    SceneObject* crate = Instantiate(*root);
    auto* box = crate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), Vector3(2, 1, 2));
    EXPECT_EQ(box->center(), Vector3(0, 0.5f, 0));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->sharedMaterial()->name(), "Wood");
    EXPECT_EQ(box->material()->name(), "Wood (Instance)");
    ExpectNear(box->bounds().center, {0, 0.5f, 0}, 1e-6f);
    auto* body = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass(), 10);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
    EXPECT_FALSE(Physics::queriesHitTriggers());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    // Ignored before the copy was made and not listed in the settings, so this pair must collide
    // again.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(17, 17)) << "the settings add to the shipped matrix";
    // The index counts from 0 and names the second entry, whose layer 40 is out of range. The
    // first entry, 8 and 10, was applied all the same.
    EXPECT_TRUE(log.contains("ignoreLayerCollisions[1]' needs layers 0 to 31"));

    SceneObject* bad = crate->transform().Find("Bad")->sceneObjectPtr();
    EXPECT_EQ(bad->GetComponent<SphereCollider>()->radius(), 0.5f);
    EXPECT_TRUE(log.contains("SphereCollider on 'Crate(Clone)/Bad': field 'radius' must be a number of at least 0"));
    // Direction 5 falls back to 1, while the height given beside it is kept, so bad values are
    // replaced field by field.
    EXPECT_EQ(bad->GetComponent<CapsuleCollider>()->direction(), 1);
    EXPECT_EQ(bad->GetComponent<CapsuleCollider>()->height(), 3);
    EXPECT_TRUE(log.contains("field 'direction' must be 0 (x), 1 (y) or 2 (z)"));
    EXPECT_EQ(bad->GetComponent<SphereCollider>()->attachedRigidbody(), body) << "a child belongs to the parent's body";
}

TEST_F(PhysicsTest, ShippedLayerMatrixKeepsRagdollBonesApart) {
    ASSERT_FALSE(PhysicsWorld::ShippedIgnoredLayers().empty());
    for (const LayerPair& p : PhysicsWorld::ShippedIgnoredLayers()) {
        SCOPED_TRACE(std::to_string(p.a) + "/" + std::to_string(p.b));
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(p.a, p.b)) << "a fresh world starts with it";
        // Switched off first, so that the check after the reset cannot pass merely because nothing
        // had changed.
        Physics::IgnoreLayerCollision(p.a, p.b, false);
        world->ResetLayerCollisions();
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(p.a, p.b)) << "a reset returns to it";
    }
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(17, 17)) << "an enemy's ragdoll bones";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(14, 14)) << "the hero's body";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(17, 8)) << "bones still land on the ground";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(17, 14));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(17, 17)) << "the 2D matrix is its own";

    // Two bones on layer 17 overlapping each other never touch; one on the ground does.
    SceneObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, false, 8)->sceneObjectPtr();
    // The two centres start about 0.11 apart with radii of 0.3, so the bones overlap deeply from
    // the start. Only the ignored layer pair keeps them from being a contact.
    SphereCollider* a = Sphere("BoneA", {0, 0.3f, 0}, 0.3f, false, 17);
    SphereCollider* b = Sphere("BoneB", {0.1f, 0.35f, 0}, 0.3f, false, 17);
    Body(a->sceneObject(), BodyKind::Dynamic, true);
    Body(b->sceneObject(), BodyKind::Dynamic, true);
    // The second bone starts 0.05 above its resting height and needs about 6 steps to come down,
    // so 20 are enough for both to lie on the ground.
    Frames(20);
    EXPECT_FALSE(world->InContact(*a, *b));
    EXPECT_TRUE(world->InContact(*a, *ground->GetComponent<Collider>()));
    EXPECT_TRUE(world->InContact(*b, *ground->GetComponent<Collider>()));
}

// Sets a pair in one order and reads it in the other, both for ignoring and for undoing it.
TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndChecked) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
    Physics::IgnoreLayerCollision(8, 10);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    Physics::IgnoreLayerCollision(10, 8, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
    LogCapture log;
    // Both numbers are outside the 32 layers. The call must not throw, but report the two values
    // it was given.
    Physics::IgnoreLayerCollision(-1, 40);
    EXPECT_TRUE(log.contains("layers must be 0 to 31, got -1 and 40"));
}
