// The HUD's action buttons in the shipped level: the attack charge at 60 frames a second, the special
// attack's reload on the hero's stamina, the busy look of the attack button, cinema mode and the weapon swap.
#include <memory>
#include <string>

#include "HudTestSupport.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Item.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGraphics.h"

using namespace engine;

namespace {
// One frame's step at 60 a second; the expected charge, reload and drain figures below are worked
// out from it.
constexpr float k60 = 1.f / 60.f;

// Fixture for the button tests, which drive gui and hero directly and step time themselves.
// Changes to the record before entry go into the PlayerData passed to Enter60; once the level
// runs, the tests change the live record through Data().
class HudButtonsTest : public test::HudTest {
protected:
    // The record is stored before the level is entered, so whatever the HUD reads as it starts,
    // such as the tutorial indexes, must already be set in d.
    void Enter60(const PlayerData& d) {
        Store(d);
        Enter();
        Settle();
    }
    void Frames60(int n) { rt->RunFrames(n, k60); }
    // Which of the four attack looks are on, as "Axe_on" ...
    std::string Look() {
        // Names are joined with "+", so two looks on at once give something like "Axe_on+Axe_off"
        // and no look gives an empty string. Comparing the result with a single name therefore
        // also proves that the other three are off.
        std::string on;
        for (auto* r : {gui->Axe_on.get(), gui->Axe_off.get(), gui->Crossbow_on.get(), gui->Crossbow_off.get()})
            if (Active(r)) on += (on.empty() ? "" : "+") + r->sceneObject().name();
        return on;
    }
    // Gives the HUD a sentry to read but does not steer it: the caller still has to set
    // playerController::controlType to ControlType::Sentry.
    sentry_controller* Sentry() {
        SceneObject* o = CreateObject("Dwarf_Sentry");
        sentry_controller* s = o->AddComponent<sentry_controller>();
        gui->sentry_Controller = s;
        return s;
    }
};

// The charge grows by 1.5 a second, 0.025 a frame, so 30 frames give 0.75. It stops once it has
// reached 1, and that last step may overshoot, which is why the upper bound for the longer holds
// is 1 plus one step, 1.025. Holding for 120 frames gives no more than holding for 60.
TEST_F(HudButtonsTest, HoldingTheAttackButtonChargesTheNextBlow) {
    Enter60(Record());
    struct Case {
        int frames;
        float low, high;
    } cases[] = {{30, 0.74f, 0.76f}, {60, 1.f, 1.f + 1.5f * k60 + 1e-4f}, {120, 1.f, 1.f + 1.5f * k60 + 1e-4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames");
        gui->PlayAttackButtonPressed();
        EXPECT_TRUE(gui->calculate_fill_value);
        Frames60(c.frames);
        // The counter may end slightly above 1 while the circle's fill amount stops at 1, so the
        // counter is capped before the two are compared.
        EXPECT_NEAR(gui->attackButtonCircleImage->fillAmount(), std::min(gui->circle_fill_value, 1.f), 1e-6f);
        gui->PlayAttackButtonReleased();
        EXPECT_GE(gui->attackstrenght, c.low);
        EXPECT_LE(gui->attackstrenght, c.high);
        // The release moves the charge into attackstrenght and clears the counter and the circle
        // at once, with no frame in between, so the next case starts from zero.
        EXPECT_EQ(gui->circle_fill_value, 0);
        EXPECT_FALSE(gui->calculate_fill_value);
        EXPECT_EQ(gui->attackButtonCircleImage->fillAmount(), 0);
    }
    Animator* anim = gui->AttackButton->GetComponent<Animator>();
    Frames60(1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Released");
}

// Walks through what decides whether a press charges: the crossbow mode, who is being steered, and
// the stamina of that character. The steps share one HUD, so each one sets back what the previous
// one changed.
TEST_F(HudButtonsTest, TheCrossbowLookGivesNoChargeAndNoStaminaHoldsIt) {
    Enter60(Record());
    gui->isCrossbowMode = true;
    gui->PlayAttackButtonPressed();
    EXPECT_FALSE(gui->calculate_fill_value);
    Frames60(30);
    gui->PlayAttackButtonReleased();
    EXPECT_EQ(gui->attackstrenght, 0);

    // The same button for a steered sentry charges: the crossbow is the hero's.
    playerController::controlType = ControlType::Sentry;
    // isCrossbowMode is still true here, so the 0.75 below shows that the mode holds back only the
    // hero's charge.
    sentry_controller* sentry = Sentry();
    gui->PlayAttackButtonPressed();
    Frames60(30);
    gui->PlayAttackButtonReleased();
    EXPECT_NEAR(gui->attackstrenght, 0.75f, 0.01f);
    // Only the sentry's own stamina is emptied; while it is steered, that is the value that
    // counts, not the hero's.
    sentry->sentryStamina = 0;
    gui->PlayAttackButtonPressed();
    Frames60(30);
    gui->PlayAttackButtonReleased();
    EXPECT_EQ(gui->attackstrenght, 0) << "the sentry has no stamina";

    playerController::controlType = ControlType::Player;
    gui->isCrossbowMode = false;
    gui->PlayAttackButtonPressed();
    // 15 frames bring the charge to about 0.375, well short of full, so a charge that kept running
    // would show in the comparison below.
    Frames60(15);
    float held = gui->circle_fill_value;
    for (int i = 0; i < 30; ++i) {
        // Emptied again before every frame, because the hero's regeneration could otherwise lift
        // the stamina above zero and let the charge move on.
        Data().playerStamina = 0;
        Frames60(1);
    }
    EXPECT_EQ(gui->circle_fill_value, held) << "no stamina: the charge holds";
    // The button was never released, so the same press picks up from the held value once there is
    // stamina again.
    Data().playerStamina = 50;
    Frames60(5);
    EXPECT_GT(gui->circle_fill_value, held);
}

// Follows one reload from the press to ready: the fill grows by 1/15 a second while stamina drains
// at 7.5 a second, the reload pauses at zero stamina, and the button comes back when the fill
// reaches 1.
TEST_F(HudButtonsTest, TheSpecialReloadDrainsStaminaAndStopsAtNone) {
    PlayerData d = Record();
    d.specialAttackTutorialIndex = 1;
    Enter60(d);
    ASSERT_FLOAT_EQ(gui->specail_attack_reload_time, 15);
    EXPECT_TRUE(Active(gui->Special_Axe_on.get()));
    gui->SpecialAttackButtonPressed();
    EXPECT_TRUE(gui->special_calculate_fill_value);
    Frames60(1);
    EXPECT_FALSE(Active(gui->Special_Axe_on.get()));
    EXPECT_TRUE(Active(gui->Special_Axe_off.get()));
    EXPECT_FALSE(gui->SpecialAttackButton->GetComponent<Button>()->interactable);
    // The hero's own regeneration would give back what the reload takes: he stands aside here.
    if (engine::SceneObject* player = engine::FindObject("Player"))
        if (auto* hero = player->GetComponent<playerController>()) hero->setEnabled(false);
    // Read after the first reload frame, so the drain is measured over exactly the next 60 frames,
    // one second. The fill has run for that first frame as well, hence 61 frames in its expected
    // value: 61 / 60 / 15, about 0.068.
    float stamina = Data().playerStamina;
    Frames60(60);
    EXPECT_NEAR(gui->special_circle_fill_value, 61.f / 60.f / 15.f, 1e-3f);
    EXPECT_NEAR(stamina - Data().playerStamina, 7.5f, 0.05f) << "half the reload time a second";
    EXPECT_NEAR(gui->specialAttackButtonCircleImage->fillAmount(), gui->special_circle_fill_value, 1e-6f);

    Data().playerStamina = 0;
    float fill = gui->special_circle_fill_value;
    // With no stamina a full second changes neither value: the fill keeps what it had, and the
    // stamina does not go below zero.
    Frames60(60);
    EXPECT_EQ(gui->special_circle_fill_value, fill);
    EXPECT_EQ(Data().playerStamina, 0);

    Data().playerStamina = 100;
    // One frame adds 1/900, about 0.0011, so 0.999 passes 1 in the first frame. The second leaves
    // room for the looks and the button to follow.
    gui->special_circle_fill_value = 0.999f;
    Frames60(2);
    EXPECT_GE(gui->special_circle_fill_value, 1);
    EXPECT_FALSE(gui->special_calculate_fill_value);
    EXPECT_TRUE(Active(gui->Special_Axe_on.get()));
    EXPECT_TRUE(gui->SpecialAttackButton->GetComponent<Button>()->interactable);

    // A dead hero's special button is not clickable.
    hero->IsDead = true;
    Frames60(1);
    EXPECT_FALSE(gui->SpecialAttackButton->GetComponent<Button>()->interactable);
    EXPECT_TRUE(Active(gui->Special_Axe_off.get()));
}

TEST_F(HudButtonsTest, BeforeAnyTutorialProgressTheReloadDoesNotRun) {
    PlayerData d = Record();
    d.specialAttackTutorialIndex = 0;
    Enter60(d);
    EXPECT_EQ(gui->special_circle_fill_value, 0) << "not started ready";
    bool axeOn = Active(gui->Special_Axe_on.get());
    // Index 0 does not start the reload even on a press: fill, stamina and looks all have to come
    // out of the next second unchanged.
    gui->SpecialAttackButtonPressed();
    float stamina = Data().playerStamina;
    Frames60(60);
    EXPECT_EQ(gui->special_circle_fill_value, 0);
    EXPECT_EQ(Data().playerStamina, stamina);
    EXPECT_EQ(Active(gui->Special_Axe_on.get()), axeOn) << "the looks are left alone";

    // Index 2 (past the tutorial's own step): the reload runs, the looks stay as they are.
    Data().specialAttackTutorialIndex = 2;
    // There is no second press; raising the index in the live record is enough for the fill to
    // start moving.
    Frames60(60);
    EXPECT_GT(gui->special_circle_fill_value, 0);
    EXPECT_EQ(Active(gui->Special_Axe_on.get()), axeOn);
}

// Which flags make the button busy depends on who is steered and what he holds: a steered sentry
// counts only its own attack, a hero with the crossbow counts whether he can fire and whether he
// is dead, and a hero with a melee weapon counts his attack. The sentry row with crossbowMode set
// still expects the axe look.
TEST_F(HudButtonsTest, TheAttackButtonIsBusyAsTheSteeredCharacterIs) {
    Enter60(Record());
    sentry_controller* sentry = Sentry();
    struct Case {
        const char* what;
        bool sentrySteered, sentryAttacking, crossbow, crossbowMode, attacking, dead, canFire;
        bool busy;
        const char* look;
    } cases[] = {
        {"melee, idle", false, false, false, false, false, false, false, false, "Axe_on"},
        {"melee, attacking", false, false, false, false, true, false, false, true, "Axe_off"},
        {"crossbow, can fire", false, false, true, true, false, false, true, false, "Crossbow_on"},
        {"crossbow, cannot fire nor kick", false, false, true, true, false, false, false, true, "Crossbow_off"},
        {"crossbow, dead", false, false, true, true, false, true, true, true, "Crossbow_off"},
        {"crossbow equipped, attacking ignored", false, false, true, true, true, false, true, false, "Crossbow_on"},
        {"sentry attacking", true, true, false, true, false, false, false, true, "Axe_off"},
        {"sentry idle, the hero busy", true, false, false, false, true, false, false, false, "Axe_on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one hero, sentry and HUD, so every flag is written each time and nothing
        // carries over from the row before.
        playerController::controlType = c.sentrySteered ? ControlType::Sentry : ControlType::Player;
        sentry->attacking = c.sentryAttacking;
        hero->isCrossbowEquipped = c.crossbow;
        gui->isCrossbowMode = c.crossbowMode;
        hero->attacking = c.attacking;
        hero->IsDead = c.dead;
        hero->crossbowCanFire = c.canFire;
        Frames60(1);
        // The hero's own frame may move his flags on; the button shows the state it was given.
        EXPECT_EQ(gui->lastAttackState, c.busy);
        EXPECT_EQ(Look(), c.look);
        EXPECT_EQ(gui->attackButtonButton->interactable, !c.busy);
        // The image stays a raycast target even while the button is not interactable, so a busy
        // button still catches the pointer.
        EXPECT_TRUE(gui->attackButtonImage->raycastTarget);
    }
}

TEST_F(HudButtonsTest, TwoSwapsReturnToTheMeleeWeapon) {
    PlayerData d = Record();
    d.inventoryContainer.push_back(std::make_unique<playerItem>());
    d.inventoryContainer.back()->ID = 87;
    d.inventoryContainer.back()->totalAmount = 6;
    Enter60(d);
    Equip* equip = hero->GetComponent<Equip>();
    ASSERT_NE(equip, nullptr);
    // Ten frames build up a charge of about 0.25, so the zero checks after the swap test a real
    // reset.
    gui->PlayAttackButtonPressed();
    Frames60(10);
    gui->PerformWeaponSwap();
    EXPECT_FALSE(gui->calculate_fill_value) << "a swap ends the charge";
    EXPECT_EQ(gui->circle_fill_value, 0);
    EXPECT_EQ(gui->attackstrenght, 0);
    EXPECT_TRUE(gui->isCrossbowMode);
    EXPECT_EQ(equip->activeWeaponType, ItemType::Crossbow);
    // The live record holds the weapon type as a plain number, 8 after the first swap and 0 after
    // the second, and it changes within the call, before any frame runs.
    EXPECT_EQ(Data().activeWeaponType, 8);
    EXPECT_TRUE(equip->setWeaponPending);
    EXPECT_TRUE(Active(gui->crossbowAmmoCounter.get()));
    EXPECT_EQ(Look(), "Crossbow_on");
    Animator* anim = hero->myAnim.get();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->GetBool("ChangeWeapon"));
    EXPECT_FLOAT_EQ(anim->GetFloat("ChangeWeaponSpeed"), 2);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(hero->changeWeaponLayerIndex), 1);

    // Cleared by hand, as no frames run between the swaps; the second one starts with no weapon
    // change outstanding.
    equip->setWeaponPending = false;
    gui->PerformWeaponSwap();
    EXPECT_FALSE(gui->isCrossbowMode);
    EXPECT_EQ(equip->activeWeaponType, ItemType::Weapon);
    EXPECT_EQ(Data().activeWeaponType, 0);
    EXPECT_FALSE(Active(gui->crossbowAmmoCounter.get()));
    EXPECT_FALSE(GameProgressHandler::savePending()) << "the swap asks for no save";
}

// The conditions are added until the swap is offered, then broken one at a time. Control goes back
// to the hero before he dies, so the last refusal is due to his death alone.
TEST_F(HudButtonsTest, TheSwapIsOfferedOnlyWithBothWeapons) {
    Enter60(Record());
    Equip* equip = hero->GetComponent<Equip>();
    SceneObject* axe = CreateObject("Axe");
    SceneObject* crossbow = CreateObject("Crossbow");
    Item* axeItem = axe->AddComponent<Item>();
    Item* crossbowItem = crossbow->AddComponent<Item>();
    EXPECT_FALSE(gui->CanShowWeaponSwap());
    equip->equipedWeapon = axeItem;
    EXPECT_FALSE(gui->CanShowWeaponSwap()) << "only a melee weapon";
    equip->equipedCrossbow = crossbowItem;
    EXPECT_TRUE(gui->CanShowWeaponSwap());
    playerController::controlType = ControlType::Sentry;
    EXPECT_FALSE(gui->CanShowWeaponSwap());
    playerController::controlType = ControlType::Player;
    hero->IsDead = true;
    EXPECT_FALSE(gui->CanShowWeaponSwap());
}

TEST_F(HudButtonsTest, CinemaModeWithdrawsTheHudAndBringsItBack) {
    PlayerData d = Record();
    d.specialAttackTutorialIndex = 1;
    d.teleportTutorialIndex = 1;
    Enter60(d);
    const auto& buttons = gui->InventoryHideButtons;
    // The loops below leave out the last button, so this makes sure that they have something to
    // check.
    ASSERT_GE(buttons.size(), 4u);
    // Switched off beforehand to show that neither slide call turns it back on.
    gui->SpecialAttackButton->sceneObject().SetActive(false);
    gui->Cinema_On();
    EXPECT_TRUE(gui->cinemaMode);
    // GuiHide names the slide to a mover's second position, not necessarily out of view: the two
    // fades take it as cinema mode begins and GuiUnHide as it ends.
    EXPECT_EQ(Sliding(gui->Cinema_Fade_Top.get()), "GuiHide");
    EXPECT_EQ(Sliding(gui->Cinema_Fade_Bottom.get()), "GuiHide");
    for (size_t i = 0; i + 1 < buttons.size(); ++i) {
        if (buttons[i] == gui->Inventory_Button) continue;  // the inventory button follows its own rule below
        EXPECT_EQ(Sliding(buttons[i].get()), "GuiHide") << buttons[i]->sceneObject().name();
    }
    EXPECT_EQ(Sliding(buttons.back().get()), "GuiUnHide") << "the last moves the other way";
    EXPECT_EQ(Sliding(gui->Inventory_Button.get()), "GuiHide");
    EXPECT_EQ(Sliding(gui->TeleportsButton.get()), "GuiHide");
    EXPECT_EQ(Sliding(gui->SpecialAttackButton.get()), "GuiHide");
    EXPECT_FALSE(gui->SpecialAttackButton->sceneObject().activeSelf()) << "its slide starts without switching it on";

    gui->Cinema_Off();
    EXPECT_FALSE(gui->cinemaMode);
    EXPECT_EQ(Sliding(gui->Cinema_Fade_Top.get()), "GuiUnHide");
    // Unlike the loop above, this one includes the inventory button, which has to come back with
    // the others.
    for (size_t i = 0; i + 1 < buttons.size(); ++i) EXPECT_EQ(Sliding(buttons[i].get()), "GuiUnHide");
    EXPECT_EQ(Sliding(buttons.back().get()), "GuiHide");
    EXPECT_EQ(Sliding(gui->TeleportsButton.get()), "GuiUnHide");
    EXPECT_EQ(Sliding(gui->SpecialAttackButton.get()), "GuiUnHide");
    EXPECT_FALSE(gui->SpecialAttackButton->sceneObject().activeSelf());
}

}  // namespace

namespace {

// The attack and defend buttons are held by touch: the press and the release reach the HUD and the hero.
TEST_F(HudButtonsTest, TouchesOnTheAttackButtonChargeAndDeliver) {
    Enter60(Record());
    auto& events = rt->system<UIEventSystem>();
    Vector3 at = gui->AttackButton->position();  // the overlay canvas: world x and y are screen pixels
    Vector2 press(at.x, at.y);
    // If another element covered the button, the press would go there, so this is settled before
    // the charge is checked.
    ASSERT_EQ(events.TopElementAt(press), &gui->AttackButton->sceneObject());
    events.PointerDown(0, press);
    EXPECT_TRUE(gui->calculate_fill_value);
    Frames60(30);
    events.PointerUp(0, press);
    // The tolerance is a little over one frame's step of 0.025, so a charge one frame longer or
    // shorter, 0.775 or 0.725, still passes.
    EXPECT_NEAR(gui->attackstrenght, 0.75f, 0.03f);
    EXPECT_FALSE(gui->calculate_fill_value);

    // The defend button's bindings go to the hero.
    PointerBindings* defend = gui->InventoryHideButtons[0]->GetComponent<PointerBindings>();
    ASSERT_NE(defend, nullptr);
    // The bindings are checked by their recorded method name and target, without a touch on the
    // defend button; the count is asserted first because the entries are then read by index.
    ASSERT_EQ(defend->onPointerDown.persistent.size(), 1u);
    EXPECT_EQ(defend->onPointerDown.persistent[0].method, "DefendButtonDown");
    EXPECT_EQ(defend->onPointerDown.persistent[0].target.get(), &hero->sceneObject());
    EXPECT_EQ(defend->onPointerUp.persistent[0].method, "DefendButtonUp");
    PointerBindings* attack = gui->AttackButton->GetComponent<PointerBindings>();
    // The attack button has two bindings for a press, and the hero's is the second, so it is read
    // at index 1.
    ASSERT_EQ(attack->onPointerDown.persistent.size(), 2u);
    EXPECT_EQ(attack->onPointerDown.persistent[1].method, "AttackButtonHit");
    EXPECT_EQ(attack->onPointerUp.persistent[1].method, "AttackButtonRelease");
    EXPECT_EQ(attack->onPointerUp.persistent[1].target.get(), &hero->sceneObject());
}

}  // namespace
