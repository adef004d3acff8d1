// The gamepad in the shipped level, through the shipped action map: the stick walks the hero and clears
// once at rest, the south button charges and delivers like the touch button, the east button defends.
#include <string>

#include "HudTestSupport.h"
#include "Scripts/app/MirrorView.h"
#include "Scripts/player/Gamepad.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"

using namespace engine;

namespace {

// Feeds a test input source through the shipped action map and checks what reaches the hero, the
// HUD and a sentry. SetUp enters the level from a stored record, installs the source and then
// fetches the Gamepad component, asserting its links before a test uses them. The tests set stick
// or button values, step frames and read back fields such as inputvalue, triggered and
// calculate_fill_value. Left-handed mode is static state that outlives a test, so it is reset both
// before and after each one.
class GamepadTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        MirrorView::ResetStatics();  // an earlier test may leave the left-handed mode on
        Store(Record());
        Enter();
        input = &Input::system().UseTestSource();
        input->GamepadConnected(true);
        Settle();
        pad = Hud("Gamepad")->GetComponent<Gamepad>();
        ASSERT_NE(pad.get(), nullptr);
        ASSERT_NE(pad->controls, nullptr);
        ASSERT_EQ(pad->playerC.get(), hero.get());
        ASSERT_EQ(pad->guiC.get(), gui.get());
        EXPECT_EQ(pad->sentryC.get(), nullptr) << "the cave has no sentry";
    }
    void TearDown() override {
        MirrorView::SetLeftHanded(false);
        MirrorView::ResetStatics();
        // The reference is let go before the base teardown runs, so this fixture holds no handle
        // to a scene object by then.
        pad = nullptr;
        HudTest::TearDown();
    }
    // A stick value reaches the hero the frame after it is read: the action's callback runs after the frame
    // steps.
    void Stick(float x) { input->Stick(0, {x, 0}); }
    // Two frames cover that delay: the action's callback runs at the end of the first, and the
    // second one's steps see the value.
    void Read() { Frames(2); }
    void Press(GamepadButton b, bool down) { input->Button(b, down); }

    TestInputSource* input = nullptr;
    Ref<Gamepad> pad;
};

TEST_F(GamepadTest, TheSouthButtonChargesAndDeliversLikeTheTouchButton) {
    LogCapture log;
    Press(GamepadButton::South, true);
    Frames(1);
    EXPECT_TRUE(log.contains("GAMEPAD ATTACK HIT1"));
    EXPECT_TRUE(gui->calculate_fill_value);
    // With the frame already run, the button is held for exactly half a second, which is the
    // charge time behind the 0.75 expected below.
    Frames(test::kFramesPerSecond / 2 - 1);
    Press(GamepadButton::South, false);
    Frames(1);
    EXPECT_TRUE(log.contains("GAMEPAD ATTACK HIT0"));
    EXPECT_FALSE(gui->calculate_fill_value);
    EXPECT_NEAR(gui->attackstrenght, 0.75f, 0.03f);
    // rfind from position 0 matches only at the start of a line, so HIT1 and HIT0 both count. A
    // line repeated in each held frame would push the count past 2.
    int hits = 0;
    for (const LogLine& l : log.lines())
        if (l.text.rfind("GAMEPAD ATTACK HIT", 0) == 0) ++hits;
    EXPECT_EQ(hits, 2) << "one line a press and one a release";
}

TEST_F(GamepadTest, TheStickWritesWhileDeflectedAndClearsOnceAtRest) {
    Stick(0.8f);
    Read();
    EXPECT_FLOAT_EQ(hero->inputvalue, 0.8f);
    EXPECT_TRUE(pad->triggered);
    Stick(0.05f);  // inside the dead zone
    Read();
    EXPECT_EQ(hero->inputvalue, 0) << "cleared once";
    EXPECT_FALSE(pad->triggered);
    // Written past the gamepad to show that the zero comes once, on leaving the deflected state.
    // If a resting stick wrote every frame, it would wipe out what another input had set.
    hero->inputvalue = 0.6f;  // the touch stick's value, say
    Frames(5);
    EXPECT_FLOAT_EQ(hero->inputvalue, 0.6f) << "inside the dead zone the gamepad writes nothing";
    hero->inputvalue = 0;
}

TEST_F(GamepadTest, AStickSnappedToRestStopsTheHero) {
    Stick(0.8f);
    Frames(test::kFramesPerSecond / 2);
    float x = hero->transform().position().x;
    EXPECT_GT(x, 0.1f) << "he walks";
    Stick(0);  // straight from 0.8 to rest: the action reports it as canceled
    Read();
    EXPECT_EQ(pad->input, 0);
    EXPECT_EQ(hero->inputvalue, 0);
    // A further second of frames shows that no late callback brings the 0.8 back.
    Frames(test::kFramesPerSecond);
    EXPECT_EQ(hero->inputvalue, 0);
}

TEST_F(GamepadTest, BothSidesHeldGiveThePositiveSideAndMirroringTurnsIt) {
    InputAction* walk = pad->controls->FindAction("Gameplay/Joystick_input");
    ASSERT_NE(walk, nullptr);
    // The rule for both sides held sits in the shipped map's composite text, not in code, so the
    // binding itself is compared.
    ASSERT_EQ(walk->definition().bindings.size(), 1u);
    EXPECT_EQ(walk->definition().bindings[0].composite, "1DAxis(whichSideWins=1)");
    EXPECT_TRUE(walk->enabled());
    input->Stick(0, {-0.9f, 0});
    Read();
    EXPECT_FLOAT_EQ(hero->inputvalue, -0.9f);
    MirrorView::SetLeftHanded(true);
    // The stick stays at -0.9, so the change of sign comes from the mirror switch alone, within
    // one frame.
    Frames(1);
    EXPECT_FLOAT_EQ(hero->inputvalue, 0.9f) << "mirrored: negated";
}

TEST_F(GamepadTest, TheEastButtonDefendsAndTheNorthButtonDoesNothing) {
    Animator* defend = gui->InventoryHideButtons[0]->GetComponent<Animator>();
    ASSERT_NE(defend, nullptr);
    Press(GamepadButton::East, true);
    Frames(1);
    Frames(1);
    // The guard is observed on the animator of the HUD's own button: Hold while East is down,
    // Normal after its release.
    EXPECT_EQ(defend->GetCurrentAnimatorStateInfo(0).name, "Hold");
    Press(GamepadButton::East, false);
    Frames(2);
    EXPECT_EQ(defend->GetCurrentAnimatorStateInfo(0).name, "Normal");

    LogCapture log;
    float strength = gui->attackstrenght;
    Press(GamepadButton::North, true);
    Frames(2);
    Press(GamepadButton::North, false);
    Frames(2);
    EXPECT_TRUE(log.lines().empty() || !log.contains("GAMEPAD"));
    EXPECT_EQ(gui->attackstrenght, strength);
    EXPECT_FALSE(gui->calculate_fill_value);
    EXPECT_EQ(hero->inputvalue, 0);
}

TEST_F(GamepadTest, ASentryInTheSceneIsSteeredToo) {
    SceneObject* o = CreateObject("Dwarf_Sentry");
    sentry_controller* sentry = o->AddComponent<sentry_controller>();
    // Linked by hand, because the pad found no sentry in this level, as SetUp checks.
    pad->sentryC = sentry;
    Stick(-0.5f);
    Read();
    EXPECT_FLOAT_EQ(sentry->inputvalue, -0.5f);
    EXPECT_FLOAT_EQ(hero->inputvalue, -0.5f);
    Stick(0);
    Read();
    EXPECT_EQ(sentry->inputvalue, 0);
}

}  // namespace

namespace {

TEST_F(GamepadTest, ADisabledGamepadHearsNothingAndPicksUpAHeldStickWhenEnabled) {
    InputAction* walk = pad->controls->FindAction("Gameplay/Joystick_input");
    InputAction* attack = pad->controls->FindAction("Gameplay/Attack");
    // Switching the component off also switches off its actions, so the stick and button changes
    // that follow reach neither hero nor HUD.
    pad->setEnabled(false);
    EXPECT_FALSE(walk->enabled());
    EXPECT_FALSE(attack->enabled());
    Stick(0.8f);
    Press(GamepadButton::South, true);
    Read();
    EXPECT_EQ(hero->inputvalue, 0);
    EXPECT_FALSE(gui->calculate_fill_value);
    pad->setEnabled(true);  // the stick is still held: the map reports it at once
    Read();
    EXPECT_FLOAT_EQ(hero->inputvalue, 0.8f);
}

}  // namespace
