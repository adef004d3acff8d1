// The parallax sway: the pointer lean with its spring-back, the gyroscope drift inside its square, the
// static switch and the movement event.
#include <cmath>
#include <memory>
#include <vector>

#include "Scripts/player/ParallaxCamera.h"
#include "TestSupport.h"
#include "engine/input/InputState.h"
#include "engine/rendering/Camera.h"

using namespace engine;

namespace {

// Feeds pointer and gyroscope input through a test source and compares the camera's position with
// the sway's stored positions. Build announces the devices first, then creates the camera, because
// the component settles on pointer or gyroscope mode when it starts. The off switch and the
// movement event are static and outlive a runtime, so SetUp and TearDown take care to leave no
// state from one test to the next.
class Parallax : public testing::Test {
protected:
    void SetUp() override {
        // Destroys the old runtime before the new one is built; a plain assignment would build the
        // new one while the old still lives.
        rt.reset();
        rt = test::MakeRuntime(test::ShippedContent());
    }
    void TearDown() override {
        ParallaxCamera::DisableParallax = false;
        rt.reset();
    }
    // The main camera with the sway, on a device with or without a gyroscope; the pointer starts off screen.
    void Build(bool gyroscope, float multiplier, bool autoReposition, Vector3 at = Vector3(0, 1, -10)) {
        input = &Input::system().UseTestSource();
        InputEvent devices = InputEvent::Make(InputEvent::Kind::Devices);
        devices.devices = {true, true, true, false, gyroscope};
        input->Push(devices);
        // Off the screen the pointer moves nothing, so the camera still stands exactly at its
        // start when a test begins.
        input->PointerMove(Vector2(-100, -100));
        // Lets the runtime take in the device list before the sway exists.
        rt->Frame(test::kFrame);
        // Inactive until its fields are set, so the first frame of the sway already sees
        // Multiplier and AutoReposition.
        cam = rt->CreateObject("Main Camera", false);
        cam->setTag("MainCamera");
        cam->transform().setPosition(at);
        cam->AddComponent<Camera>();
        sway = cam->AddComponent<ParallaxCamera>();
        sway->Multiplier = multiplier;
        sway->AutoReposition = autoReposition;
        cam->SetActive(true);
        // This frame counts: in gyroscope mode it already moves and scales the camera.
        rt->Frame(test::kFrame);
    }
    Vector3 Cam() const { return cam->transform().position(); }
    void Frames(int n) { rt->RunFrames(n, test::kFrame); }

    std::unique_ptr<Runtime> rt;
    TestInputSource* input = nullptr;
    SceneObject* cam = nullptr;
    ParallaxCamera* sway = nullptr;
};

TEST_F(Parallax, ANewRunStartsSwitchedOnWithOneEmptyHandler) {
    // Both statics are changed on purpose, so the new runtime has something to put back.
    ParallaxCamera::DisableParallax = true;
    ParallaxCamera::OnMove.Add([](Vector2) {});
    rt.reset();
    rt = test::MakeRuntime(test::ShippedContent());
    EXPECT_FALSE(ParallaxCamera::DisableParallax);
    // The handler added above is gone and one empty handler stands in its place, so the size
    // starts at 1, not 0.
    EXPECT_EQ(ParallaxCamera::OnMove.size(), 1u);
    ParallaxCamera::OnMove.Raise(Vector2(1, 2));  // nobody listens, nothing breaks
}

TEST_F(Parallax, ThePointerLeansTheCameraAroundItsStart) {
    Build(false, 2, false);
    EXPECT_FALSE(sway->gyroEnabled);
    EXPECT_EQ(sway->cam(), cam) << "the main camera, found when first needed";
    EXPECT_EQ(sway->startPosition, Vector3(0, 1, -10));
    EXPECT_EQ(Cam(), Vector3(0, 1, -10)) << "an off-screen pointer moves nothing";

    // The screen is 2400 by 1080. A quarter of it beyond the middle, times the multiplier 2, gives
    // a lean of 0.5 on each axis.
    input->PointerMove(Vector2(1800, 810));  // three quarters across and up
    Frames(1);
    // The camera covers a share of 3 * frame of the way in one frame, so it approaches the lean
    // instead of jumping to it.
    const float t = 3 * test::kFrame;
    const Vector3 expected = Vector3(0, 1, -10) + Vector3(0.5f, 0.5f, 0) * t;
    EXPECT_NEAR(Cam().x, expected.x, 1e-5f);
    EXPECT_NEAR(Cam().y, expected.y, 1e-5f);
    EXPECT_FLOAT_EQ(Cam().z, -10);
    Frames(64 * 5);
    EXPECT_NEAR(Cam().x, 0.5f, 1e-3f);
    // Start height 1 plus the full lean of 0.5.
    EXPECT_NEAR(Cam().y, 1.5f, 1e-3f);
}

TEST_F(Parallax, TheLeanTurnsWithTheStartRotation) {
    Build(false, 2, false);
    cam->transform().setRotation(Quaternion::Euler(0, 90, 0));
    // The start pose was taken before the turn, so it has to be taken again for the lean to follow
    // the new axes.
    sway->RecachePosition();
    input->PointerMove(Vector2(1800, 540));  // right of the middle only
    Frames(64 * 5);
    // Camera-right is world -z when the camera looks along +x.
    EXPECT_NEAR(Cam().x, 0, 1e-3f);
    EXPECT_NEAR(Cam().z, -10.5f, 1e-3f);
}

TEST_F(Parallax, OffTheScreenOnlyTheSpringBackMovesTheStoredPosition) {
    for (bool spring : {false, true}) {
        SCOPED_TRACE(spring ? "with spring-back" : "without");
        // A fresh runtime for each setting, since Build would otherwise add a second main camera
        // to the first.
        SetUp();
        Build(false, 2, spring);
        // The last pixel still on the screen in both directions.
        input->PointerMove(Vector2(2399, 1079));
        Frames(32);
        const Vector3 leaned = Cam();
        ASSERT_GT(leaned.x, 0.05f);
        // Each point crosses a single edge. The right and top edges are exclusive: x 2400 and y
        // 1080 already count as outside.
        for (Vector2 outside : {Vector2(2400, 500), Vector2(-1, 500), Vector2(100, 1080), Vector2(100, -0.5f)}) {
            input->PointerMove(outside);
            // Read again for each point, because the spring-back goes on pulling from where the
            // last one left it.
            const Vector3 stored = sway->currentPosition;
            Frames(8);
            // The visible camera holds its lean even while the stored position slides back
            // underneath.
            EXPECT_EQ(Cam(), leaned) << outside.x << "," << outside.y;
            if (spring) EXPECT_LT(sway->currentPosition.x, stored.x);
            else EXPECT_EQ(sway->currentPosition, stored);
        }
    }
}

TEST_F(Parallax, TheSwitchStopsEverythingAndTheEvent) {
    Build(false, 2, true);
    int raised = 0;
    ParallaxCamera::OnMove.Add([&](Vector2) { ++raised; });
    Frames(3);
    // One event per frame, although the pointer is still off the screen; the frames in Build came
    // before the handler was added.
    EXPECT_EQ(raised, 3);
    ParallaxCamera::DisableParallax = true;
    // Now on the screen and with spring-back on, so without the switch both positions would move.
    input->PointerMove(Vector2(1800, 810));
    const Vector3 p = Cam();
    const Vector3 stored = sway->currentPosition;
    Frames(20);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(Cam(), p);
    EXPECT_EQ(sway->currentPosition, stored);
}

TEST_F(Parallax, TheEventCarriesPreviousMinusCurrent) {
    Build(false, 2, true);
    std::vector<Vector2> moves;
    ParallaxCamera::OnMove.Add([&](Vector2 d) { moves.push_back(d); });
    // A quarter across and up: the lean aims half a unit left and down.
    input->PointerMove(Vector2(600, 270));
    for (int i = 0; i < 10; ++i) {
        const Vector3 before = sway->currentPosition;
        moves.clear();
        Frames(1);
        ASSERT_EQ(moves.size(), 1u);
        const Vector3 now = sway->currentPosition;
        EXPECT_FLOAT_EQ(moves[0].x, before.x - now.x);
        EXPECT_FLOAT_EQ(moves[0].y, before.y - now.y);
        // Already caught up at the end of the frame, so the next difference starts from here.
        EXPECT_EQ(sway->previousPosition, now);
    }
}

TEST_F(Parallax, TheGyroscopeDriftStaysInItsSquareAndKeepsTheDepth) {
    // With a multiplier of 1 the scaling of the whole position changes nothing, and the drift can
    // be seen alone.
    Build(true, 1, false, Vector3(0.2f, 0.1f, -10));
    ASSERT_TRUE(sway->gyroEnabled);
    EXPECT_TRUE(Input::Gyroscope::enabled());

    // One damped step: from x 0.2 a push to the right of 0.05 keeps 80 % of itself.
    input->Gyro(Quaternion::identity(), Vector3(0, 1, 0));
    Frames(1);
    // Turning about y moves x: 0.2 + 0.04 = 0.24.
    EXPECT_NEAR(Cam().x, 0.2f + 0.05f * 0.8f, 1e-6f);
    EXPECT_NEAR(Cam().y, 0.1f, 1e-6f);

    // Undamped, a rate of 40 would push by 40 * 0.05 = 2, far outside the square, so these rates
    // lean on its limits. The position carries over from one rate to the next.
    const Vector3 rates[] = {{40, 40, 0}, {-40, -40, 0}, {3, -7, 0}, {-60, 25, 0}, {0, 0, 0}, {90, -90, 5}};
    for (const Vector3& r : rates) {
        input->Gyro(Quaternion::identity(), r);
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            EXPECT_LE(std::fabs(Cam().x), 0.5f);
            EXPECT_LE(std::fabs(Cam().y), 0.5f);
            EXPECT_EQ(Cam().z, -10);
        }
    }
    input->Gyro(Quaternion::identity(), Vector3(40, 40, 0));
    Frames(5);
    // A positive rate about x drives y down, and one about y drives x up; the limit is hit
    // exactly, hence the exact comparison.
    EXPECT_EQ(Cam().y, -0.5f) << "pressed into the corner";
    EXPECT_EQ(Cam().x, 0.5f);
}

TEST_F(Parallax, TheGyroscopeModeScalesTheWholePositionEveryFrame) {
    Build(true, 0.5f, false, Vector3(0.4f, 0.2f, -8));
    // The first frame already scaled the recached position once.
    EXPECT_NEAR(Cam().z, -4, 1e-6f);
    // A second halving: z goes -8, -4, -2 and x goes 0.4, 0.2, 0.1.
    Frames(1);
    EXPECT_NEAR(Cam().z, -2, 1e-6f);
    EXPECT_NEAR(Cam().x, 0.4f * 0.25f, 1e-6f);
}

TEST_F(Parallax, DisablingSwitchesTheGyroscopeOff) {
    Build(true, 1, false, Vector3(0, 0, -10));
    sway->setEnabled(false);
    EXPECT_FALSE(Input::Gyroscope::enabled());
    // gyroEnabled records the mode and not whether the device is running, so enabling again can
    // switch the device back on.
    EXPECT_TRUE(sway->gyroEnabled) << "the mode stays";
    sway->setEnabled(true);
    EXPECT_TRUE(Input::Gyroscope::enabled());
}

TEST_F(Parallax, NoCameraNothingHappens) {
    input = &Input::system().UseTestSource();
    SceneObject* holder = rt->CreateObject("Holder");
    auto* s = holder->AddComponent<ParallaxCamera>();
    s->Multiplier = 1;
    int raised = 0;
    ParallaxCamera::OnMove.Add([&](Vector2) { ++raised; });
    Frames(5);
    EXPECT_EQ(s->cam(), nullptr);
    // Unlike a pointer off the screen, a missing camera stops the event too.
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(holder->transform().position(), Vector3());
}

}  // namespace
