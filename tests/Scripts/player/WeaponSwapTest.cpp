// The hold-to-swap control of the shipped HUD, driven by routed touches: the hold time on scaled time, the
// release over the swap button, the stamina given back, a second finger taking over, and the swap icon.
#include <string>

#include "HudTestSupport.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Item.h"
#include "Scripts/player/WeaponSwapGesture.h"
#include "Scripts/player/WeaponSwapIcon.h"
#include "engine/core/Time.h"
#include "engine/ui/UIEvents.h"

using namespace engine;
using test::kFramesPerSecond;

namespace {

// Sends touches through the UI event system to the swap control of the entered level and watches
// the button, the weapon mode and the stamina. A press starts a hold, frames of scaled time make
// it grow until the button shows, and a release over the shown button swaps. SetUp finds the two
// screen points the tests press and release on; Arm supplies the two weapons without which the
// button stays hidden.
class WeaponSwapTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Store(Record());
        Enter();
        Settle();
        SceneObject* control = Hud("Weapon_Swap_Control");
        ASSERT_NE(control, nullptr);
        gesture = control->GetComponent<WeaponSwapGesture>();
        ASSERT_NE(gesture.get(), nullptr);
        ASSERT_EQ(gesture->guiController.get(), gui.get());
        ASSERT_NE(gesture->weaponSwapButton.get(), nullptr);
        Vector3 c = control->transform().position();  // overlay canvas: world x and y are screen pixels
        onControl = Vector2(c.x, c.y);
        Vector3 b = gesture->weaponSwapButton->position();
        onButton = Vector2(b.x, b.y);
        // The tests use onControl as a release beside the button, which works only while the two
        // areas do not overlap there.
        ASSERT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*gesture->weaponSwapButton, onControl));
    }
    void TearDown() override {
        // The pause test ends with time stopped, and the scale must not carry over to the next
        // test.
        Time::setTimeScale(1);
        // Lets go of the control before the base class takes the scene down.
        gesture = nullptr;
        HudTest::TearDown();
    }
    // Both weapons on the hero, so the swap is possible.
    void Arm() {
        Equip* equip = hero->GetComponent<Equip>();
        ASSERT_NE(equip, nullptr);
        equip->equipedWeapon = CreateObject("Axe")->AddComponent<Item>();
        equip->equipedCrossbow = CreateObject("Crossbow")->AddComponent<Item>();
        ASSERT_TRUE(gui->CanShowWeaponSwap());
    }
    UIEventSystem& Events() { return rt->system<UIEventSystem>(); }
    bool ButtonShown() { return gesture->weaponSwapButton->sceneObject().activeSelf(); }

    Ref<WeaponSwapGesture> gesture;
    Vector2 onControl, onButton;
};

TEST_F(WeaponSwapTest, TheButtonShowsAfterHalfASecondAndAReleaseOverItSwaps) {
    Arm();
    EXPECT_FALSE(ButtonShown()) << "hidden until a hold";
    // Released after 0.4 s: no button, no swap, even over the button's area.
    Events().PointerDown(0, onControl);
    EXPECT_TRUE(gesture->isPressing);
    // Multiplied before dividing: 4 / 10 alone would be 0 in whole numbers.
    Frames(kFramesPerSecond * 4 / 10);
    EXPECT_FALSE(ButtonShown());
    Events().PointerUp(0, onButton);
    EXPECT_FALSE(gui->isCrossbowMode) << "0.4 s never swaps";
    EXPECT_FALSE(gesture->isPressing);
    // Cleared on release, so short holds do not add up: this 0.4 s and a later 0.1 s must not show
    // the button.
    EXPECT_EQ(gesture->pressTime, 0);

    // Held 0.5 s: the button shows; released elsewhere, nothing happens.
    Events().PointerDown(0, onControl);
    // Exactly the hold time and no spare frame, so a button that came later would fail here.
    Frames(kFramesPerSecond / 2);
    EXPECT_TRUE(ButtonShown());
    Events().PointerUp(0, onControl);
    EXPECT_FALSE(gui->isCrossbowMode) << "released outside the button";
    EXPECT_FALSE(ButtonShown());

    // Held 0.5 s and released over the button: the swap, and the icon offers the axe back.
    Events().PointerDown(0, onControl);
    Frames(kFramesPerSecond / 2);
    ASSERT_TRUE(ButtonShown());
    Events().PointerUp(0, onButton);
    EXPECT_TRUE(gui->isCrossbowMode);
    EXPECT_FALSE(ButtonShown());
    WeaponSwapIcon* icon = gui->weaponSwapIcon.get();
    ASSERT_NE(icon, nullptr);
    // The icon shows what the next swap brings, not what is in hand.
    EXPECT_TRUE(icon->axeIcon->activeSelf());
    EXPECT_FALSE(icon->crossbowIcon->activeSelf());
}

TEST_F(WeaponSwapTest, WithOnlyAMeleeWeaponTheButtonNeverShows) {
    Equip* equip = hero->GetComponent<Equip>();
    equip->equipedWeapon = CreateObject("Axe")->AddComponent<Item>();
    equip->equipedCrossbow = nullptr;
    Events().PointerDown(0, onControl);
    // Four times the hold time, so a missing button is not a matter of waiting longer.
    Frames(kFramesPerSecond * 2);
    EXPECT_FALSE(ButtonShown());
    Events().PointerUp(0, onButton);
    EXPECT_FALSE(gui->isCrossbowMode);
}

TEST_F(WeaponSwapTest, StaminaSpentDuringTheHoldComesBackOnASwap) {
    struct Case {
        // The higher of the two values wins: 80 at the press and 30 at the release gives 80 back,
        // while 90 at the release stays 90 and is not cut to 80.
        float atRelease, after;
    } cases[] = {{30, 80}, {90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atRelease);
        Arm();
        Data().playerStamina = 80;
        Events().PointerDown(0, onControl);
        EXPECT_FLOAT_EQ(gesture->staminaSnapshot, 80);
        Frames(kFramesPerSecond / 2);
        ASSERT_TRUE(ButtonShown());
        // Set after the hold's frames and right before the release, so no frame can change it in
        // between.
        Data().playerStamina = c.atRelease;
        // The mode flips on each pass, so the check compares with the state before and not with a
        // fixed value.
        bool before = gui->isCrossbowMode;
        Events().PointerUp(0, onButton);
        EXPECT_NE(gui->isCrossbowMode, before) << "the swap happened";
        EXPECT_FLOAT_EQ(Data().playerStamina, c.after);
        // Cleared by hand so the next pass starts without a swap pending.
        hero->GetComponent<Equip>()->setWeaponPending = false;
    }
}

TEST_F(WeaponSwapTest, ASecondFingerTakesTheHoldOver) {
    Arm();
    Data().playerStamina = 80;
    Events().PointerDown(0, onControl);
    Frames(kFramesPerSecond / 4);
    Events().PointerDown(1, onControl);
    EXPECT_EQ(gesture->activePointerId, 1);
    EXPECT_EQ(gesture->pressTime, 0) << "the hold restarts";
    // A full half second again: the quarter second held by the first finger no longer counts.
    Frames(kFramesPerSecond / 2);
    ASSERT_TRUE(ButtonShown());
    // Over the shown button, where a release by the active finger would swap.
    Events().PointerUp(0, onButton);
    EXPECT_FALSE(gui->isCrossbowMode) << "the first finger's release is ignored";
    EXPECT_TRUE(gesture->isPressing);
    EXPECT_TRUE(ButtonShown());
    Events().PointerUp(1, onButton);
    EXPECT_TRUE(gui->isCrossbowMode);
    EXPECT_FALSE(gesture->isPressing);
}

TEST_F(WeaponSwapTest, PausedTheHoldDoesNotGrow) {
    Arm();
    Events().PointerDown(0, onControl);
    // No frame runs between the press and the pause, so the press time can be compared with
    // exactly 0.
    Time::setTimeScale(0);
    Frames(kFramesPerSecond * 2);
    EXPECT_EQ(gesture->pressTime, 0);
    EXPECT_FALSE(ButtonShown());
    Events().PointerUp(0, onButton);
    EXPECT_FALSE(gui->isCrossbowMode);
}

TEST_F(WeaponSwapTest, DisablingTheControlEndsTheHold) {
    Arm();
    Events().PointerDown(0, onControl);
    Frames(kFramesPerSecond / 2);
    ASSERT_TRUE(ButtonShown());
    // No release follows, so the control has to end the press and hide the button itself.
    gesture->setEnabled(false);
    EXPECT_FALSE(gesture->isPressing);
    EXPECT_FALSE(ButtonShown());
}

}  // namespace
