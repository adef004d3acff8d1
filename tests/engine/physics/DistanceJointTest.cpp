// Distance joints: the rest distance, how the pull is shared, what holds nothing, content and copies, and a
// small ragdoll that falls onto a floor and lies down with its bones apart.
#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {

// Builds small scenes of sphere bodies tied by distance joints, steps them through the runtime,
// and compares positions, velocities and log lines with values worked out by hand. The fixture
// owns the runtime and borrows the physics world from it. Ball and Join assemble the pairs, Frames
// moves time on, and Gap measures the outcome. The table tests call SetUp again for each case, so
// cases share no bodies. The later tests build their joints from JSON templates and check the
// instantiated copy instead.
class DistanceJointTest : public testing::Test {
protected:
    void SetUp() override {
        rt = test::MakeRuntime(test::FixtureContent(), RegisterPhysics);
        // With the physics step equal to the frame time, frame counts are step counts. A step is
        // 1/64 s, so 64 frames make one second.
        rt->clocks().fixedStep = test::kFrame;
        world = &rt->system<PhysicsWorld>();
    }
    // The radius of 0.1 keeps two balls placed 2 apart from touching, so only the joint can act
    // between them. Gravity is off unless asked for, which leaves a given velocity unchanged by
    // anything else.
    Rigidbody* Ball(const std::string& name, const Vector3& pos, bool kinematic = false, bool gravity = false) {
        SceneObject* o = rt->CreateObject(name);
        o->transform().setPosition(pos);
        o->AddComponent<SphereCollider>()->setRadius(0.1f);
        auto* b = o->AddComponent<Rigidbody>();
        b->setIsKinematic(kinematic);
        b->setUseGravity(gravity);
        return b;
    }
    // The joint sits on the object of `from` and points at `to`. Its anchors keep their defaults,
    // so the length it holds is the distance between the two bodies.
    DistanceJoint* Join(Rigidbody& from, Rigidbody* to) {
        auto* j = from.sceneObject().AddComponent<DistanceJoint>();
        j->connectedBody = to;
        return j;
    }
    // This equals the joint's length only while both anchors are left at their defaults; the
    // template tests measure with their anchors instead.
    static float Gap(const Rigidbody& a, const Rigidbody& b) { return (b.position() - a.position()).magnitude(); }
    void Frames(int n) { rt->RunFrames(n, test::kFrame); }

    std::unique_ptr<Runtime> rt;
    // Borrowed from rt, so it must be fetched again whenever SetUp replaces the runtime.
    PhysicsWorld* world = nullptr;
};

}  // namespace

TEST_F(DistanceJointTest, KeepsTheRestDistanceAndSharesThePullByMass) {
    enum Setup { PushedApart, PushedTogether, HeavyAndLight, Pendulum };
    struct Case {
        const char* what;
        Setup setup;
    };
    const Case cases[] = {
        {"pushed apart", PushedApart},
        {"pushed together", PushedTogether},
        {"a heavy and a light body", HeavyAndLight},
        {"a pendulum under a kinematic anchor", Pendulum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once; running it here gives each case a new runtime
        // without the bodies of the case before.
        SetUp();
        // Only the pendulum has a kinematic end and gravity. In the other cases nothing outside
        // acts on the pair, so its total momentum must stay as it was given.
        Rigidbody* a = Ball("A", {0, 5, 0}, c.setup == Pendulum);
        Rigidbody* b = Ball("B", {2, 5, 0}, false, c.setup == Pendulum);
        DistanceJoint* joint = Join(*b, a);
        // A negative rest distance stands for "not measured yet".
        EXPECT_LT(joint->restDistance(), 0) << "measured when it first steps";
        // The sideways part, 1 along y, is not the joint's to remove. It sets the pair turning,
        // which is why the check below takes a new direction instead of the x axis.
        if (c.setup == PushedApart) b->setVelocity({3, 1, 0});
        if (c.setup == PushedTogether) b->setVelocity({-3, 0, 0});
        if (c.setup == HeavyAndLight) {
            a->setMass(9);
            b->setVelocity({4, 0, 0});
        }
        // The first step is run alone to show when the length is measured. At speed 3 the ball
        // would move 3/64, about 0.047, in this step, so a result of 2 within 1e-5 means the
        // distance was taken before the bodies moved.
        Frames(1);
        EXPECT_NEAR(joint->restDistance(), 2, 1e-5f);
        Frames(63);
        EXPECT_NEAR(Gap(*a, *b), 2, 0.02f);
        switch (c.setup) {
            case PushedApart:
            case PushedTogether: {
                Vector3 along = (b->position() - a->position()).normalized();
                EXPECT_NEAR(Vector3::Dot(b->velocity() - a->velocity(), along), 0, 1e-3f) << "nothing left along the joint";
                break;
            }
            case HeavyAndLight: {
                // Momentum is kept: the pair drifts at 4/10 of the light body's speed.
                float centre = (9 * a->position().x + b->position().x) / 10;
                // The centre of mass starts at (9 * 0 + 1 * 2) / 10 = 0.2. Momentum is 1 * 4 over
                // a total mass of 10, so it drifts at 0.4 and covers 0.4 in the 64 steps.
                EXPECT_NEAR(centre, 0.2f + 0.4f, 0.02f);
                EXPECT_NEAR(a->velocity().x, 0.4f, 0.01f);
                EXPECT_NEAR(b->velocity().x, 0.4f, 0.01f);
                break;
            }
            case Pendulum:
                EXPECT_EQ(a->position(), Vector3(0, 5, 0)) << "a kinematic end never moves";
                // It starts level with the anchor at height 5 on a length of 2, so its lowest
                // point is 3. Below 4 means it is more than halfway down.
                EXPECT_LT(b->position().y, 4) << "it swings down on its string";
                break;
        }
    }
}

// Each case takes away something the joint needs and then pushes one body. A working joint between
// equal masses would halve the speed, so covering the full distance shows that there was no pull.
TEST_F(DistanceJointTest, HoldsNothingWithoutItsBodiesOrWhileAsleep) {
    enum How { NoConnectedBody, ConnectedBodyDestroyed, NoOwnBody, OwnBody, BothKinematic, Inactive };
    struct Case {
        const char* what;
        How how;
    };
    const Case cases[] = {
        {"no connected body", NoConnectedBody},
        {"the connected body destroyed", ConnectedBodyDestroyed},
        {"no body on its own object", NoOwnBody},
        {"connected to its own body", OwnBody},
        {"both bodies kinematic (asleep)", BothKinematic},
        {"its object inactive", Inactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Created inside the loop, so the message counts below belong to one case only.
        LogCapture log;
        Rigidbody* a = Ball("A", {0, 0, 0}, c.how == BothKinematic);
        Rigidbody* b = Ball("B", {2, 0, 0}, c.how == BothKinematic);
        SceneObject* holder = &b->sceneObject();
        // Here the joint sits on an object that has a place but no Rigidbody, and b has no joint
        // at all. What this case mainly checks is the single report in the log.
        if (c.how == NoOwnBody) {
            holder = rt->CreateObject("Loose");
            holder->transform().setPosition({2, 0, 0});
        }
        auto* joint = holder->AddComponent<DistanceJoint>();
        joint->connectedBody = c.how == NoConnectedBody ? nullptr : c.how == OwnBody ? b : a;
        // The first frame lets the joint step with a living partner. Destroy takes effect at the
        // end of a frame, so a second frame is run before the push to have the body really gone.
        if (c.how == ConnectedBodyDestroyed) {
            Frames(1);
            Destroy(&a->sceneObject());
            Frames(1);
        }
        if (c.how == Inactive) holder->SetActive(false);
        Rigidbody* mover = c.how == Inactive ? a : b;  // an inactive object's body does not move at all
        Vector3 from = mover->position();
        mover->setVelocity({2, 0, 0});
        // 32 steps are half a second, so a free body at speed 2 moves exactly 1. The start was
        // read after the extra frames above, which therefore do not count.
        Frames(32);
        if (c.how == BothKinematic) {
            EXPECT_EQ(b->position(), Vector3(2, 0, 0));
        } else {
            EXPECT_NEAR(mover->position().x - from.x, 1, 1e-4f) << "it moved freely";
        }
        // The joint was stepped many times in this state, so a count of one also shows that the
        // message is not repeated each step.
        EXPECT_EQ(log.count("needs a Rigidbody on its object"), c.how == NoOwnBody ? 1u : 0u) << "reported once";
        EXPECT_EQ(log.count("is connected to its own body"), c.how == OwnBody ? 1u : 0u) << "reported once";
    }
}

// The template names the connected body by text. After Instantiate that reference has to lead to
// the bone inside the copy, not to the one in the template the copy was made from.
TEST_F(DistanceJointTest, ContentSetsTheJointAndACopyJoinsItsOwnBones) {
    Json tpl = Json::parse(R"({
        "name": "Chain",
        "children": [
            {"name": "Top", "position": [0, 2, 0],
             "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}}, {"type": "Rigidbody"}]},
            {"name": "Bottom", "position": [0, 1, 0],
             "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}}, {"type": "Rigidbody"},
                            {"type": "DistanceJoint", "fields": {"connectedBody": "Top", "anchor": [0, 0.5, 0],
                                                                 "connectedAnchor": [0, -0.25, 0]}}]}
        ]})");
    SceneObject* root = content::BuildTemplate(*rt, tpl, "Resources/Chain.json");
    ASSERT_NE(root, nullptr);
    SceneObject* copy = Instantiate(*root);
    auto* joint = copy->transform().Find("Bottom")->sceneObject().GetComponent<DistanceJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->anchor, Vector3(0, 0.5f, 0));
    EXPECT_EQ(joint->connectedAnchor, Vector3(0, -0.25f, 0));
    Rigidbody* top = copy->transform().Find("Top")->sceneObject().GetComponent<Rigidbody>();
    ASSERT_EQ(joint->connectedBody.get(), top) << "the copy's joint holds the copy's bone";
    Frames(1);
    // Bottom's anchor is at 1 + 0.5 = 1.5 and Top's at 2 - 0.25 = 1.75. The body centres are 1
    // apart, so 0.25 proves that the anchors are what is measured.
    EXPECT_NEAR(joint->restDistance(), 0.25f, 1e-5f) << "between the anchors: 1.5 up to 1.75";
    Frames(40);
    Rigidbody* bottom = joint->sceneObject().GetComponent<Rigidbody>();
    EXPECT_NEAR(top->position().y - bottom->position().y, 1, 0.02f) << "the anchors stay 0.25 apart";
    // After 41 steps free fall covers about 9.81 * 41 * 42 / 2 / 4096 = 2.06, which takes Top from
    // 2 to just below 0; there is no floor here.
    EXPECT_LT(top->position().y, 1) << "both fall together";
}

// A small ragdoll as an enemy's bones are set up: bodies on layer 17, children of the enemy's object, each
// bone held to its parent bone by a distance joint. Pushed over by a death blow, it falls onto a floor box.
TEST_F(DistanceJointTest, AFallenRagdollLiesOnTheFloorWithItsBonesApart) {
    // Positions are relative to the parent: Hips at 1.0, Spine at 1.4, Head at 1.8, legs at 0.5.
    // connectedBody is a path from the template's root, hence "Hips/Spine" for the head.
    Json tpl = Json::parse(R"({
        "name": "Skeleton", "layer": "Enemy",
        "children": [
            {"name": "Hips", "layer": 17, "position": [0, 1.0, 0],
             "components": [{"type": "SphereCollider", "fields": {"radius": 0.15}}, {"type": "Rigidbody", "fields": {"mass": 3}}],
             "children": [
                {"name": "Spine", "layer": 17, "position": [0.05, 0.4, 0],
                 "components": [{"type": "SphereCollider", "fields": {"radius": 0.15}}, {"type": "Rigidbody", "fields": {"mass": 2}},
                                {"type": "DistanceJoint", "fields": {"connectedBody": "Hips"}}],
                 "children": [
                    {"name": "Head", "layer": 17, "position": [0.05, 0.4, 0],
                     "components": [{"type": "SphereCollider", "fields": {"radius": 0.12}}, {"type": "Rigidbody"},
                                    {"type": "DistanceJoint", "fields": {"connectedBody": "Hips/Spine"}}]}]},
                {"name": "Leg_L", "layer": 17, "position": [-0.12, -0.5, 0],
                 "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}}, {"type": "Rigidbody"},
                                {"type": "DistanceJoint", "fields": {"connectedBody": "Hips", "connectedAnchor": [-0.12, -0.15, 0]}}]},
                {"name": "Leg_R", "layer": 17, "position": [0.12, -0.5, 0],
                 "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}}, {"type": "Rigidbody"},
                                {"type": "DistanceJoint", "fields": {"connectedBody": "Hips", "connectedAnchor": [0.12, -0.15, 0]}}]}]}
        ]})");
    // Captured before the build, so that errors from both the template and its copy are seen.
    LogCapture log;
    SceneObject* floor = rt->CreateObject("Floor");
    floor->setLayer(8);
    // The box is 1 thick, so its top lies at y = 0 and heights below can be read as heights above
    // the floor.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
    SceneObject* root = content::BuildTemplate(*rt, tpl, "Resources/Skeleton.json");
    ASSERT_NE(root, nullptr);
    SceneObject* enemy = Instantiate(*root, Vector3(0, 0.3f, 0), Quaternion::identity());
    for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    std::vector<Rigidbody*> bones = enemy->GetComponentsInChildren<Rigidbody>();
    std::vector<DistanceJoint*> joints = enemy->GetComponentsInChildren<DistanceJoint>();
    ASSERT_EQ(bones.size(), 5u);
    ASSERT_EQ(joints.size(), 4u);
    for (DistanceJoint* j : joints) ASSERT_NE(j->connectedBody.get(), nullptr) << j->sceneObject().name();
    // The death blow: the upper body is thrown back.
    for (Rigidbody* b : bones)
        if (b->sceneObject().name() == "Spine" || b->sceneObject().name() == "Head") b->AddForce({3, 0, 0}, ForceMode::VelocityChange);

    rt->RunFrames(64 * 6, test::kFrame);

    Collider* floorCollider = floor->GetComponent<Collider>();
    float left = math::Infinity, right = -math::Infinity;
    for (Rigidbody* b : bones) {
        SCOPED_TRACE(b->sceneObject().name());
        // The bones' radii run from 0.1 to 0.15, so a bone lying flat has its centre about that
        // high. The limits of 0.05 and 0.3 leave room for small errors but not for sinking in or
        // for lying on another bone.
        EXPECT_LT(b->position().y, 0.3f) << "on the floor, not stacked up";
        EXPECT_GT(b->position().y, 0.05f) << "not through it";
        EXPECT_LT(b->velocity().magnitude(), 0.1f) << "at rest";
        EXPECT_TRUE(world->InContact(*b->sceneObject().GetComponent<Collider>(), *floorCollider));
        for (Rigidbody* other : bones) {
            if (other == b) continue;
            EXPECT_FALSE(world->InContact(*b->sceneObject().GetComponent<Collider>(),
                                          *other->sceneObject().GetComponent<Collider>()));
        }
        left = std::min(left, b->position().x);
        right = std::max(right, b->position().x);
    }
    for (DistanceJoint* j : joints) {
        SCOPED_TRACE(j->sceneObject().name());
        // This also rules out the negative value of a joint that never stepped. The shortest joint
        // is a leg's: from -0.15 to -0.5 below the hips, 0.35.
        ASSERT_GT(j->restDistance(), 0.3f);
        Vector3 end = j->connectedBody->transform().TransformPoint(j->connectedAnchor);
        float now = (end - j->transform().TransformPoint(j->anchor)).magnitude();
        EXPECT_NEAR(now, j->restDistance(), 0.03f * j->restDistance()) << "the bones keep their distances";
    }
    // Upright, the bones spread only from -0.12 to 0.12 along x, while legs to head measure 1.3 in
    // height. A spread above 1 therefore means the figure has tipped over.
    EXPECT_GT(right - left, 1.0f) << "lying at full length, not collapsed into one point";
}
