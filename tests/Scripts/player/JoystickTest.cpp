// The on-screen stick on the shipped HUD's touch area, driven by routed touches: the value it writes into
// the hero and the sentry, the knob, mirrored play, release from code, and the area's layout; the inventory
// turning area; and the stand-alone navigation mover in a small fixture of its own.
#include <cmath>
#include <string>

#include "HudTestSupport.h"
#include "Scripts/app/MirrorView.h"
#include "Scripts/player/Joystick.h"
#include "Scripts/player/JoystickMover.h"
#include "Scripts/player/PlayerTurningArea.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputState.h"
#include "engine/physics/NavAgent.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/UIEvents.h"

using namespace engine;

namespace {

// The stick tests enter the shipped level, send touches of pointer 0 to the runtime's
// UIEventSystem and read back what they leave in the Joystick, its Background and Handle, and the
// hero. A press shows the base and records its point, a drag turns the distance from that point
// into a value from -1 to 1, and a release zeroes it. The mirrored mode is static and outlives a
// test, so it is reset on both sides of each one. The last two tests leave the stick aside: one
// hands a drag straight to the inventory's turning area, the other runs a key-driven mover without
// the level.
class JoystickTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        MirrorView::ResetStatics();  // an earlier test may leave the left-handed mode on
        Store(Record());
        Enter();
        Settle();
        stick = Hud("Joystick_Area")->GetComponent<Joystick>();
        ASSERT_NE(stick.get(), nullptr);
        ASSERT_EQ(stick->playerController.get(), hero.get());
        ASSERT_NE(stick->Effect_Camera.get(), nullptr);
        // Half the base's width is the travel for a full value. The expected numbers below are
        // worked out for 150, so another base size must stop the test here.
        r = stick->Background->rect().width * 0.5f;
        ASSERT_FLOAT_EQ(r, 150);
    }
    void TearDown() override {
        MirrorView::SetLeftHanded(false);
        MirrorView::ResetStatics();
        stick = nullptr;
        HudTest::TearDown();
    }
    UIEventSystem& Events() { return rt->system<UIEventSystem>(); }
    void Down(Vector2 p) { Events().PointerDown(0, p); }
    void Move(Vector2 p) { Events().PointerMove(0, p); }
    void Up(Vector2 p) { Events().PointerUp(0, p); }

    Ref<Joystick> stick;
    float r = 0;
};

// The drag is divided by the radius and its length capped at 1. {90, -60} is about 108 long,
// inside 150, and gives 90/150 = 0.6 and -60/150 = -0.4; {200, 200} is about 283 long and becomes
// a unit vector, 0.7071 on each axis. An axis that is not kept reads zero, so {60, 90} with only
// the vertical gives {0, 0.6}.
TEST_F(JoystickTest, DragsGiveTheStickValueOfTheirAxes) {
    struct Case {
        const char* what;
        JoyStickDirection keep;
        Vector2 drag;
        Vector2 input;
    } cases[] = {
        {"twice the radius right", JoyStickDirection::Both, {300, 0}, {1, 0}},
        {"half the radius right", JoyStickDirection::Both, {75, 0}, {0.5f, 0}},
        {"half the radius left", JoyStickDirection::Both, {-75, 0}, {-0.5f, 0}},
        {"straight up, horizontal kept", JoyStickDirection::Horizontal, {0, 100}, {0, 0}},
        {"diagonal past the radius", JoyStickDirection::Both, {200, 200}, {0.70710677f, 0.70710677f}},
        {"diagonal, vertical kept", JoyStickDirection::Vertical, {60, 90}, {0, 0.6f}},
        {"diagonal inside the radius", JoyStickDirection::Both, {90, -60}, {0.6f, -0.4f}},
    };
    const Vector2 press{500, 500};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stick->JoyStickDirection = c.keep;
        Down(press);
        EXPECT_TRUE(Joystick::IsJoystickActive);
        EXPECT_TRUE(stick->Background->sceneObject().activeSelf());
        // The value is read after a move because the press alone may still carry a value measured
        // from the previous press.
        Move(press + c.drag);
        EXPECT_NEAR(stick->input.x, c.input.x, 1e-5f);
        EXPECT_NEAR(stick->input.y, c.input.y, 1e-5f);
        // The hero takes the horizontal part only; a purely vertical value leaves him standing.
        EXPECT_NEAR(hero->inputvalue, c.input.x, 1e-5f);
        Vector2 knob = stick->Handle->anchoredPosition();
        EXPECT_NEAR(knob.x, c.input.x * r, 1e-3f);
        EXPECT_NEAR(knob.y, c.input.y * r, 1e-3f);
        Up(press + c.drag);
        EXPECT_FALSE(Joystick::IsJoystickActive);
        EXPECT_EQ(stick->input, Vector2());
        EXPECT_EQ(hero->inputvalue, 0);
    }
}

TEST_F(JoystickTest, TheBaseShowsUnderTheFinger) {
    Down({400, 300});
    Vector3 base = stick->Background->position();
    EXPECT_NEAR(base.x, 400, 1e-2f);
    EXPECT_NEAR(base.y, 300, 1e-2f);
    // Placing the base from a screen point must not push it off the canvas plane.
    EXPECT_EQ(stick->Background->anchoredPosition3D().z, 0);
    EXPECT_EQ(stick->Handle->anchoredPosition(), Vector2());
    EXPECT_EQ(stick->JoyPosition, Vector2(400, 300));
    Up({400, 300});
    EXPECT_FALSE(stick->Background->sceneObject().activeSelf());
}

// The press is evaluated before its own point replaces the stored one. From 200 to 900 is 700 px,
// far past the radius of 150, so the value is capped at 1 with no move at all.
TEST_F(JoystickTest, TheFirstValueOfAPressIsMeasuredFromThePreviousPress) {
    Down({200, 300});
    Up({200, 300});
    Down({900, 300});
    EXPECT_EQ(stick->input, Vector2(1, 0)) << "700 px right of the last press";
    EXPECT_EQ(hero->inputvalue, 1);
    Move({920, 300});
    EXPECT_NEAR(stick->input.x, 20 / r, 1e-5f) << "from the new press once the finger moves";
    Up({920, 300});
    Down({850, 300});
    // The stored point is the press at 900, not the finger's last place at 920: 850 - 900 = -50, a
    // third of the radius to the left.
    EXPECT_LT(hero->inputvalue, 0) << "a little left of the last press";
    Up({850, 300});
}

TEST_F(JoystickTest, MirroredPlayKeepsTheStickOnThePlayersSide) {
    MirrorView::SetLeftHanded(true);
    ASSERT_TRUE(MirrorView::Mirrored());
    Frames(1);
    // The mirrored HUD puts the touch area on the right-hand side.
    const float x = static_cast<float>(Screen::width()) - 500;
    Down({x, 500});
    ASSERT_TRUE(Joystick::IsJoystickActive);
    Move({x + 75, 500});
    // The stick keeps the value as the finger gives it on the screen, 75/150 = 0.5, while the
    // hero's value and the knob's offset take the opposite sign.
    EXPECT_FLOAT_EQ(stick->input.x, 0.5f);
    EXPECT_FLOAT_EQ(hero->inputvalue, -0.5f);
    EXPECT_FLOAT_EQ(stick->Handle->anchoredPosition().x, -75);
    Up({x + 75, 500});
}

TEST_F(JoystickTest, AReleaseFromCodeStopsTheHeroAndTheSentry) {
    SceneObject* o = CreateObject("Dwarf_Sentry");
    sentry_controller* sentry = o->AddComponent<sentry_controller>();
    stick->sentryController = sentry;
    Down({500, 500});
    Move({800, 500});
    EXPECT_EQ(sentry->inputvalue, 1);
    EXPECT_EQ(hero->inputvalue, 1);
    // Control is taken away while the finger is still down, so the zeroes below come from the call
    // and not from a pointer-up.
    hero->RemoveControl();
    EXPECT_EQ(sentry->inputvalue, 0);
    EXPECT_EQ(hero->inputvalue, 0);
    EXPECT_FALSE(Joystick::IsJoystickActive);
    EXPECT_FALSE(stick->Background->sceneObject().activeSelf());
    EXPECT_EQ(stick->Handle->anchoredPosition(), Vector2());
    hero->GiveBackControl();
    // The finger lifts only now, after the stick was already released; this ends the pointer's
    // press in the event system.
    Up({800, 500});
}

TEST_F(JoystickTest, WithoutTheEffectCameraTheBaseStaysAndTheStickSteers) {
    Down({300, 300});
    Up({300, 300});
    Vector3 base = stick->Background->position();
    // The earlier press at 300, 300 gave the base a known place. Without the camera it stays
    // there, yet the drag still counts from the new press: 775 - 700 = 75, half the radius. The
    // value therefore does not depend on where the base is drawn.
    stick->Effect_Camera = nullptr;
    Down({700, 600});
    Move({775, 600});
    EXPECT_FLOAT_EQ(hero->inputvalue, 0.5f);
    EXPECT_EQ(stick->Background->position(), base);
    Up({775, 600});
}

TEST_F(JoystickTest, TheTouchAreaCoversTheLeftHalfAndFollowsTheScreen) {
    RectTransform* area = stick->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(area->rect().width, 1200);
    EXPECT_EQ(area->anchoredPosition().x, 0);
    // The area is half the screen's width, 1080 / 2 = 540 here and 2400 / 2 = 1200 before and
    // after. The width last seen is kept in lastScreenWidth.
    Screen::SetResolution(1080, 2400);  // turned to portrait
    Frames(1);
    EXPECT_FLOAT_EQ(area->rect().width, 540) << "on the next frame";
    EXPECT_EQ(stick->lastScreenWidth, 1080);
    Screen::SetResolution(2400, 1080);
    Frames(1);
    EXPECT_FLOAT_EQ(area->rect().width, 1200);
    // A press right of the middle is not the stick's.
    Down({1500, 500});
    EXPECT_FALSE(Joystick::IsJoystickActive);
    Up({1500, 500});
}

TEST_F(JoystickTest, TheTurningAreaSpinsTheHeroOnlyWhileTheInventoryIsOpen) {
    SceneObject* panel = Hud("Inventory_Panel");
    PlayerTurningArea* area = panel->transform().Find("Turning_Area")->sceneObject().GetComponent<PlayerTurningArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->_playerController.get(), hero.get());
    PointerEventData e;
    e.delta = {50, 0};
    float turn = hero->turnRotation;
    area->OnDrag(e);
    EXPECT_EQ(hero->turnRotation, turn) << "closed inventory";
    hero->inventoryopened = true;
    area->OnDrag(e);
    // A drag of 50 turns the hero by 50 * 0.4 = 20 degrees against its direction. Adding 360
    // before the remainder keeps the angle from going negative: 10 would become 350, not -10.
    EXPECT_FLOAT_EQ(hero->turnRotation, std::fmod(turn - 50 * 0.4f + 360, 360.f));
    area->invertX = true;
    // The same drag inverted adds the 20 degrees back, which returns the hero to the starting
    // angle.
    area->OnDrag(e);
    EXPECT_FLOAT_EQ(hero->turnRotation, turn);
    // The hero searched again when missing.
    area->_playerController = nullptr;
    area->OnDrag(e);
    EXPECT_EQ(area->_playerController.get(), hero.get());
}

// ---------------------------------------------------------------- the stand-alone mover

TEST(JoystickMoverTest, TheLegacyAxesMoveTheAgentAlongTheCameraAndTurnIt) {
    auto rt = test::MakeRuntime(test::ShippedContent());
    SceneObject* cam = CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().setEulerAngles({30, 90, 0});  // looking down along +x
    SceneObject* o = CreateObject("Walker");
    o->AddComponent<NavAgent>();
    JoystickMover* mover = o->AddComponent<JoystickMover>();
    mover->Speed = 2;
    mover->TurnSpeed = 10;
    TestInputSource& input = Input::system().UseTestSource();
    // One frame passes before the key goes down, so the walker has started when the input arrives.
    rt->Frame(test::kFrame);

    input.Key("up", true);  // "Vertical" forward: the camera's flattened forward is +x
    rt->RunFrames(32, test::kFrame);
    Vector3 p = o->transform().position();
    // Only 31 of the 32 frames are counted as motion, at 2 units a second. The camera's 30-degree
    // pitch must neither shorten the step nor give it a height.
    EXPECT_NEAR(p.x, 2 * 31 * test::kFrame, 0.1f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_GT(Vector3::Dot(o->transform().forward(), Vector3::right()), 0.9f) << "turned toward its motion";
    input.Key("up", false);
    // Two frames let the release take effect; from then on the position must not change at all.
    rt->RunFrames(2, test::kFrame);
    Vector3 still = o->transform().position();
    rt->RunFrames(4, test::kFrame);
    EXPECT_EQ(o->transform().position(), still);
}

}  // namespace
