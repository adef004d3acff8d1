// The HUD coordinator in the shipped level: its set-up against the record, the frame loop's labels and
// enemy count, the context panels over frames, the key and bolt counters, and the inventory button.
#include <memory>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Level_Generator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

// Makes an inventory entry with just an id and an amount, owned by the caller until it is moved
// into the record's container. In these tests 18 is the chest key, 19 the gate key, 87 the bolts
// and 4 a healing potion.
std::unique_ptr<playerItem> Owned(int id, int amount) {
    auto item = std::make_unique<playerItem>();
    item->ID = id;
    item->totalAmount = amount;
    return item;
}

// Runs the HUD in the shipped level, mostly by storing a record, entering and then stepping frames
// or calling the trigger methods. The list of enemies on screen is static in Level_Generator, so
// it is cleared before and after each test to keep one test's enemies out of the next.
class GUIcontrollerTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Level_Generator::ResetStatics();
    }
    void TearDown() override {
        Level_Generator::ResetStatics();
        // A derived test may already have let go of its runtime by now, so the clock is put back
        // just when there is one.
        if (rt) Time::setTimeScale(1);
        HudTest::TearDown();
    }
    std::string Text(engine::SceneObject* o) {
        // A missing object or component gives a readable text instead of a crash, so the failed
        // check shows what was wrong. The type needs its engine:: prefix because Text names this
        // method inside the class.
        engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    // An enemy the level sees on screen.
    SceneObject* Enemy() {
        SceneObject* e = CreateObject("Orc");
        // The entry goes straight into the list that the HUD counts, so no enemy has to be drawn
        // by a camera.
        Level_Generator::OnScreenEnemies.push_back(e);
        return e;
    }
};

// ---------------------------------------------------------------- set-up

TEST_F(GUIcontrollerTest, TheSetUpWaitsForTheRecordThenDropsTheGateKeys) {
    PlayerData d = Record();
    // Two gate keys stand on either side of another item. Removal has to go through the whole
    // container: stopping after the first key would leave the second, and the item with id 3 must
    // survive.
    d.inventoryContainer.push_back(Owned(19, 1));
    d.inventoryContainer.push_back(Owned(3, 2));
    d.inventoryContainer.push_back(Owned(19, 1));
    d.specialAttackTutorialIndex = 1;
    Store(d);
    // Enters without a record. The 20 frames that follow give the HUD time to do something too
    // early if it did not wait.
    Enter(false);
    Frames(20);
    ASSERT_EQ(GameProgressHandler::playerData(), nullptr);
    EXPECT_EQ(gui->specail_attack_reload_time, 0) << "nothing computed before the record";
    EXPECT_EQ(gui->special_circle_fill_value, 0);
    EXPECT_EQ(gui->SmoothTime, 0);
    // The remembered level and count start at -1, a value neither can have, so the first real
    // value counts as a change even when it is 0.
    EXPECT_EQ(gui->lastSkillLevel, -1) << "the record's steps remember nothing meanwhile";
    EXPECT_EQ(gui->lastEnemyCount, -1);
    EXPECT_TRUE(Hud("Pause_Panel")->activeSelf()) << "panels stay as placed";

    // The record arrives here, and the set-up that was held back runs within the next few frames.
    Login();
    Frames(4);
    PlayerData& pd = Data();
    ASSERT_EQ(pd.inventoryContainer.size(), 1u);
    EXPECT_EQ(pd.inventoryContainer[0]->ID, 3);
    EXPECT_FLOAT_EQ(gui->specail_attack_reload_time, 15);
    EXPECT_EQ(gui->special_circle_fill_value, 1) << "the special attack starts the level ready";
    // This is the panel's whole travel, from 230 off screen to -247.86 on screen: 230 + 247.86 =
    // 477.86. The value is the distance still to go and reaches 0 when the panel's target is on
    // screen.
    EXPECT_FLOAT_EQ(gui->ChestOpenPanelYLerp, 477.86f);
    EXPECT_EQ(gui->sceneindex, 3);
    EXPECT_TRUE(gui->waitWithFade);
    EXPECT_TRUE(Hud("Fade")->activeSelf());
    for (const char* panel : {"Pause_Panel", "Warning_Panel", "Sell_Panel", "Buy_Gold_Panel", "XP_Panel", "Respawn_Panel",
                              "Teleport_Groups", "Skill_Upgrade_Template", "Inventory_Panel"})
        EXPECT_FALSE(Hud(panel)->activeSelf()) << panel;
    EXPECT_FALSE(Hud("Teleports_Button")->activeSelf());
    EXPECT_EQ(gui->TeleportsButton->anchoredPosition(), Vector2(700, 130));
    EXPECT_EQ(gui->lastSkillLevel, pd.playerSkillLevel);
    EXPECT_EQ(gui->lastEnemyCount, 0);
}

TEST_F(GUIcontrollerTest, TheSkillLabelIsWrittenOnTheFirstFrameAndThenOnlyOnChange) {
    PlayerData d = Record();
    // Level 0 is the hard case for the first write: were the remembered level to start at 0
    // instead of -1, the label would not be written at all.
    d.playerSkillLevel = 0;
    Store(d);
    Enter();
    Frames(2);
    EXPECT_EQ(Text(Hud("Experience_Text")), "LV 0");
    // A text the HUD would not write itself is planted in the label, so any write during the next
    // frames would replace it.
    gui->experienceText->setText("marked");
    Frames(3);
    EXPECT_EQ(Text(Hud("Experience_Text")), "marked") << "no change, no write";
    Data().playerSkillLevel = 12;
    Frames(1);
    EXPECT_EQ(Text(Hud("Experience_Text")), "LV 12");
}

TEST_F(GUIcontrollerTest, TheTeleportButtonComesInAfterItsTutorial) {
    PlayerData d = Record();
    // Both conditions are met here: a quest index far enough for teleports and the teleport
    // tutorial done. The button then slides in without any call from the test.
    d.activeQuestIndex = 9;
    d.teleportTutorialIndex = 1;
    Store(d);
    Enter();
    Frames(3);
    EXPECT_TRUE(Hud("Teleports_Button")->activeSelf());
    EXPECT_EQ(Sliding(gui->TeleportsButton.get()), "GuiUnHide");
}

TEST_F(GUIcontrollerTest, TheEnemyCountOffersTheInventoryOnTheFirstFrameWithNoEnemies) {
    // The button is offered from tutorialIndex 2 on. The flag isInventoryButtonOn goes up in all
    // four cases, because it follows the enemy count and not the tutorial.
    struct Case {
        int tutorialIndex;
        bool offered;
    } cases[] = {{8, true}, {2, true}, {1, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("tutorialIndex " + std::to_string(c.tutorialIndex));
        PlayerData d = Record();
        d.tutorialIndex = c.tutorialIndex;
        Store(d);
        Enter();
        // One frame is enough, because the count of 0 differs from the remembered -1 and so sets
        // off the reaction.
        Frames(1);
        EXPECT_TRUE(gui->isInventoryButtonOn) << "the reaction ran at count 0";
        EXPECT_EQ(Sliding(gui->Inventory_Button.get()), c.offered ? "GuiUnHide" : "none");
    }
}

// ---------------------------------------------------------------- context panels

TEST_F(GUIcontrollerTest, RepeatedChestCallsKeepTheSlideGoingAndRefreshTheKeyLook) {
    Store(Record());
    Enter();
    Settle();
    RectTransform* chest = gui->ChestGUI.get();
    EXPECT_EQ(chest->anchoredPosition(), Vector2(0, 230)) << "held off screen";
    gui->ChestTriggerOn();
    EXPECT_TRUE(gui->ChestOpenPanelMoving && gui->ChestOpenPanelOnScreen);
    // Direction -1 moves the panel down into view, from 230 towards -247.86, and 1 moves it back
    // up.
    EXPECT_EQ(gui->MoveDirection, -1);
    EXPECT_FALSE(Active(gui->ChestGUIKeyTrue.get()));
    EXPECT_TRUE(Active(gui->ChestGUIKeyFalse.get()));
    // Six frames leave the panel between its two ends, which the two assertions make sure of; at
    // either end the repeated call below would prove nothing.
    Frames(6);
    float lerp = gui->ChestOpenPanelYLerp, y = chest->anchoredPosition().y;
    ASSERT_LT(y, 230);
    ASSERT_GT(y, -247.86f);

    // The key is added between two calls in mid-slide. The second call has to switch the key look
    // and yet leave the position and the remaining distance alone, otherwise the panel would jump
    // back at each physics step.
    Data().inventoryContainer.push_back(Owned(18, 1));
    gui->ChestTriggerOn();  // a trigger area calls it every physics step
    EXPECT_EQ(gui->ChestOpenPanelYLerp, lerp);
    EXPECT_EQ(chest->anchoredPosition().y, y);
    EXPECT_TRUE(gui->ChestOpenPanelMoving);
    EXPECT_TRUE(Active(gui->ChestGUIKeyTrue.get()));
    EXPECT_FALSE(Active(gui->ChestGUIKeyFalse.get()));

    // The call is repeated each frame, as by a hero standing in the area, and the height may only
    // fall or stay. The limit of six seconds makes a slide that does not end fail in the checks
    // below instead of hanging the test.
    for (int i = 0; i < 6 * test::kFramesPerSecond && gui->ChestOpenPanelMoving; ++i) {
        gui->ChestTriggerOn();
        Frames(1);
        EXPECT_LE(chest->anchoredPosition().y, y) << "never back up";
        y = chest->anchoredPosition().y;
    }
    SlideOver();
    EXPECT_EQ(chest->anchoredPosition(), Vector2(0, -247.86f)) << "held exactly on screen";

    gui->ChestTriggerOff();
    EXPECT_EQ(gui->MoveDirection, 1);
    SlideOver();
    EXPECT_EQ(chest->anchoredPosition(), Vector2(0, 230));
    EXPECT_FALSE(gui->ChestOpenPanelOnScreen);
}

TEST_F(GUIcontrollerTest, ChestToValveWhileShownPlacesTheValvePanelAtOnce) {
    Store(Record());
    Enter();
    Settle();
    gui->ChestTriggerOn();
    SlideOver();
    float chestY = gui->ChestGUI->anchoredPosition().y;
    // With one panel already on screen, the change to another starts no slide: the moving flag
    // stays down and the next frame puts the valve panel at its final place.
    gui->ValveTriggerOn();
    EXPECT_FALSE(gui->ChestOpenPanelMoving);
    Frames(1);
    EXPECT_EQ(gui->ValveGUI->anchoredPosition(), Vector2(0, -247.86f));
    EXPECT_EQ(gui->ChestGUI->anchoredPosition().y, chestY) << "the previous panel stays where it was";
}

TEST_F(GUIcontrollerTest, APausedContextPanelStandsStillWhileItsTargetMoves) {
    Store(Record());
    Enter();
    Settle();
    gui->ChestTriggerOn();
    Frames(3);
    Vector2 at = gui->ChestGUI->anchoredPosition();
    ASSERT_LT(at.y, 230);
    Time::setTimeScale(0);  // the pause comes mid-slide: trigger areas do not run while paused
    // A full second passes with the clock stopped. The target covers its whole way in that time
    // while the panel stays put, and the moving flag has to stay up, or the panel would not catch
    // up once the clock runs again.
    Frames(test::kFramesPerSecond);
    EXPECT_EQ(gui->ChestGUI->anchoredPosition(), at);
    EXPECT_TRUE(gui->ChestOpenPanelMoving);
    EXPECT_EQ(gui->ChestOpenPanelYLerp, 0) << "the target ran on unscaled time";
    EXPECT_FLOAT_EQ(gui->ChestOpenPanelYPos, -247.86f);
    Time::setTimeScale(1);
    SlideOver();
    EXPECT_EQ(gui->ChestGUI->anchoredPosition(), Vector2(0, -247.86f));
}

TEST_F(GUIcontrollerTest, EnemyWarningsFollowTheCountWhileAPanelShows) {
    Store(Record());
    Enter();
    Settle();
    gui->ValveTriggerOn();
    Frames(1);
    EXPECT_FALSE(Active(gui->ValveGUIEnemyWarning.get()));
    SceneObject* orc = Enemy();
    Frames(1);
    EXPECT_TRUE(Active(gui->ValveGUIEnemyWarning.get()));
    // The warnings change together: the chest panel's goes on too, although the valve panel is the
    // one shown.
    EXPECT_TRUE(Active(gui->ChestGUIEnemyWarning.get()));
    // Destroying the object does not take it out of the list. The next frame's count has to skip
    // the dead entry and also clears it away, so the list is empty afterwards.
    DestroyImmediate(orc);  // its entry stays behind, uncounted
    Frames(1);
    EXPECT_FALSE(Active(gui->ValveGUIEnemyWarning.get()));
    EXPECT_TRUE(Level_Generator::OnScreenEnemies.empty());
}

TEST_F(GUIcontrollerTest, TheEndGatePanelSlidesOnItsAncestorsSlideAndShowsTheKey) {
    Store(Record());
    Enter();
    Settle();
    // The panel the HUD refers to has no mover of its own. The one that slides is End_Gate_Panel
    // above it, so the state is read there.
    GUIMover* slide = Hud("End_Gate_Panel")->GetComponent<GUIMover>();
    ASSERT_EQ(gui->LevelEndGateOpenGUI->GetComponent<GUIMover>(), nullptr);
    gui->EndGateTriggerOn();
    EXPECT_TRUE(slide->ismoving && slide->hiding);
    EXPECT_FALSE(Active(gui->GateGUIKeyTrue.get()));
    EXPECT_TRUE(Active(gui->GateGUIKeyFalse.get()));
    Data().inventoryContainer.push_back(Owned(19, 1));
    // This time the method is called by name through the Canvas object, so renaming it would break
    // such callers without a compile error. The call also has to refresh the key look, as the key
    // was added after the first one.
    FindObject("Canvas")->SendMessage("EndGateTriggerOn");
    EXPECT_TRUE(Active(gui->GateGUIKeyTrue.get()));
    EXPECT_FALSE(Active(gui->GateGUIKeyFalse.get()));
    gui->EndGateTriggerOff();
    EXPECT_TRUE(slide->ismoving);
    EXPECT_FALSE(slide->hiding);
}

TEST_F(GUIcontrollerTest, ValveAndDiveLeaveALine) {
    Store(Record());
    Enter();
    Settle();
    // The capture starts once the level has settled, so the lines it holds come from the three
    // calls below.
    LogCapture log;
    gui->ValveTriggerOff();
    gui->DiveTriggerOn();
    gui->DiveTriggerOff();
    EXPECT_TRUE(log.contains("ValveTriggerOff"));
    EXPECT_TRUE(log.contains("DiveTriggerOff"));
}

TEST_F(GUIcontrollerTest, TheTeleportButtonWithdrawsForAContextPanel) {
    PlayerData d = Record();
    d.teleportTutorialIndex = 1;
    d.activeQuestIndex = 9;
    Store(d);
    Enter();
    Settle();
    gui->ChestTriggerOn();
    // No frame runs between the call and the check: the trigger method starts the button's slide
    // itself and does not leave it to the frame loop.
    EXPECT_EQ(Sliding(gui->TeleportsButton.get()), "GuiHide");
    gui->ChestTriggerOff();
    EXPECT_EQ(Sliding(gui->TeleportsButton.get()), "GuiUnHide");
}

// ---------------------------------------------------------------- counters

TEST_F(GUIcontrollerTest, TheChestKeyCounterFollowsTheKeysAndTheMenus) {
    // For the key counters GuiHide is the slide into view. It is expected in just two of the nine
    // rows, those with keys, no menu open and the hero alive; the number is written in every row,
    // whatever the slide.
    struct Case {
        int keys;     // 0 none, else one stack of that many
        int menu;     // 0 none, 1 inventory open, 2 shop open
        bool dead;
        const char* text;
        const char* slide;
    } cases[] = {
        {0, 0, false, "0", "GuiUnHide"}, {0, 1, false, "0", "GuiUnHide"}, {0, 0, true, "0", "GuiUnHide"},
        {2, 0, false, "2", "GuiHide"},   {2, 1, false, "2", "GuiUnHide"}, {2, 2, false, "2", "GuiUnHide"},
        {2, 0, true, "2", "GuiUnHide"},  {1, 2, true, "1", "GuiUnHide"},  {1, 0, false, "1", "GuiHide"},
    };
    Store(Record());
    Enter();
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys) + " keys, menu " + std::to_string(c.menu) + (c.dead ? ", dead" : ""));
        PlayerData& pd = Data();
        pd.inventoryContainer.clear();
        if (c.keys) pd.inventoryContainer.push_back(Owned(18, c.keys));
        // The flag is set to agree with the stack in the record, since no item check runs between
        // here and the redraw.
        gui->Inventory->ischestkey = c.keys > 0;  // what the item check finds
        gui->Inventory->isgatekey = false;
        gui->inventoryOpened = c.menu == 1;
        gui->shopOpened = c.menu == 2;
        hero->IsDead = c.dead;
        // The counter is brought to rest and switched off first, so that both the slide and the
        // active state found below are the work of RedrawChestKey.
        Rest(gui->Chest_Key_Counter.get());
        gui->Chest_Key_Counter->sceneObject().SetActive(false);
        gui->RedrawChestKey();
        EXPECT_EQ(Text(Hud("Chest_Key_Counter/Chest_Key_Count")), c.text);
        EXPECT_TRUE(Active(gui->Chest_Key_Counter.get()));
        EXPECT_EQ(Sliding(gui->Chest_Key_Counter.get()), c.slide);
        EXPECT_EQ(Sliding(gui->Gate_Key_Counter.get()), "GuiUnHide") << "no gate key";
    }
    hero->IsDead = false;
    // The last chest-key entry sets the number; the gate key counter shows by the same rule.
    PlayerData& pd = Data();
    pd.inventoryContainer.clear();
    // Two chest-key stacks with a gate key between them: the counter must show 7, neither the
    // first stack's 4 nor the sum of 11.
    pd.inventoryContainer.push_back(Owned(18, 4));
    pd.inventoryContainer.push_back(Owned(19, 1));
    pd.inventoryContainer.push_back(Owned(18, 7));
    gui->Inventory->ischestkey = gui->Inventory->isgatekey = true;
    gui->inventoryOpened = gui->shopOpened = false;
    gui->RedrawChestKey();
    EXPECT_EQ(Text(Hud("Chest_Key_Counter/Chest_Key_Count")), "7");
    EXPECT_EQ(Sliding(gui->Gate_Key_Counter.get()), "GuiHide");
}

TEST_F(GUIcontrollerTest, TheBoltCounterShowsTheLastBoltStackInCrossbowMode) {
    Store(Record());
    Enter();
    Settle();
    // The label starts with the tag for the arrow picture, and the number follows it directly.
    const std::string sprite = "<sprite=\"arrow\" index=0 tint=0>";
    engine::SceneObject* text = Hud("Crossbow_Ammo_Counter/Ammo_Text");
    PlayerData& pd = Data();
    gui->isCrossbowMode = true;
    gui->UpdateCrossbowAmmoCounter();
    EXPECT_TRUE(Active(gui->crossbowAmmoCounter.get()));
    EXPECT_EQ(Text(text), sprite + "0") << "no bolts";
    // As with the keys, the last stack decides: 5, another item, then 12 gives "12" and not 17.
    pd.inventoryContainer.push_back(Owned(87, 5));
    pd.inventoryContainer.push_back(Owned(3, 1));
    pd.inventoryContainer.push_back(Owned(87, 12));
    gui->UpdateCrossbowAmmoCounter();
    EXPECT_EQ(Text(text), sprite + "12");

    // Steering the sentry hides the counter even in crossbow mode. The control type is static, so
    // it is set back to Player before the next check, which must depend on the mode alone.
    playerController::controlType = ControlType::Sentry;
    gui->UpdateCrossbowAmmoCounter();
    EXPECT_FALSE(Active(gui->crossbowAmmoCounter.get()));
    playerController::controlType = ControlType::Player;
    gui->isCrossbowMode = false;
    // Switched on by hand, as the sentry step left it off; otherwise the check below would pass
    // without the update doing anything.
    gui->crossbowAmmoCounter->sceneObject().SetActive(true);
    gui->UpdateCrossbowAmmoCounter();
    EXPECT_FALSE(Active(gui->crossbowAmmoCounter.get()));

    // A scene without the counter: nothing to show, nothing broken.
    gui->crossbowAmmoCounter = nullptr;
    gui->crossbowAmmoText = nullptr;
    gui->isCrossbowMode = true;
    // There is nothing to compare here: the test passes if the call returns with both references
    // null.
    gui->UpdateCrossbowAmmoCounter();
}

TEST_F(GUIcontrollerTest, TheShopButtonSwapsPlacesWithTheQuickPotionsAndTheInventoryButton) {
    Store(Record());
    Enter();
    Settle();
    DisplayInventory* screen = gui->displayInventory.get();
    ASSERT_NE(screen, nullptr);
    gui->Inventory_Panel->sceneObject().SetActive(true);
    // At rest, the button reports no slide, so the one found below was begun by the call.
    Rest(gui->Inventory_Button.get());
    FindObject("Canvas")->SendMessage("ShopButtonUnhide");
    // The slide names depend on where a button rests. For the shop button GuiHide is the way into
    // view, for the potions and the inventory button it is the way out, so one call sends them in
    // opposite directions.
    EXPECT_EQ(Sliding(gui->ShopButton.get()), "GuiHide");
    EXPECT_EQ(Sliding(screen->quickHealingButton.get()), "GuiHide");
    EXPECT_EQ(Sliding(screen->quickStaminaButton.get()), "GuiHide");
    EXPECT_EQ(Sliding(gui->Inventory_Button.get()), "GuiHide");

    // One healing potion and no stamina potion, so when the shop button leaves, just the healing
    // button may come back.
    Data().inventoryContainer.push_back(Owned(4, 1));
    Rest(screen->quickHealingButton.get());
    Rest(screen->quickStaminaButton.get());
    FindObject("Canvas")->SendMessage("ShopButtonHide");
    EXPECT_EQ(Sliding(gui->ShopButton.get()), "GuiUnHide");
    EXPECT_EQ(Sliding(screen->quickHealingButton.get()), "GuiUnHide") << "a healing potion is owned";
    EXPECT_EQ(Sliding(screen->quickStaminaButton.get()), "none");
    EXPECT_EQ(Sliding(gui->Inventory_Button.get()), "GuiUnHide");

    gui->shopOpened = true;
    Rest(gui->ShopButton.get());
    gui->ShopButtonUnhide();
    EXPECT_EQ(Sliding(gui->ShopButton.get()), "none") << "nothing while the shop is open";
}

// ---------------------------------------------------------------- the enemy count and the inventory button

// A HUD that notes the inventory closing, which belongs to the menus.
class RecordingHud : public GUIcontroller {
public:
    int closed = 0;
    // Counts the call and does not run the base method, so these tests need no inventory screen
    // and can tell exactly how often the HUD asked for it to close.
    void CloseInventory() override { ++closed; }
};

// Works on a small level built by hand instead of the shipped one, so most of the HUD's references
// are missing. That shows how it behaves without them and leaves the enemy count and the inventory
// button as the parts under test.
class HudEnemyCountTest : public GUIcontrollerTest {
protected:
    // A level with its generator, a hero and a HUD holding only an inventory button.
    void Build(int tutorialIndex) {
        rt = test::MakeRuntime(test::ShippedContent());
        auto pd = std::make_unique<PlayerData>(Record());
        pd->tutorialIndex = tutorialIndex;
        // The record is in place before the HUD exists, so no login is needed and the set-up can
        // go ahead at once.
        GameProgressHandler::SetPlayerDataForTests(std::move(pd));
        CreateObject("Level_Generator")->AddComponent<Level_Generator>();
        SceneObject* player = CreateObject("Player");
        player->SetActive(false);
        hero = player->AddComponent<playerController>();
        SceneObject* canvas = CreateObject("Canvas");
        // The canvas stays inactive while its parts are put together. Switching it on is what
        // starts the HUD's set-up, so the button and the hero must be assigned before that, or
        // they would be reported missing as well.
        canvas->SetActive(false);
        canvas->AddComponent<RectTransform>()->setSizeDelta({2400, 1080});
        SceneObject* button = CreateObject("Inventory_Button");
        button->transform().SetParent(&canvas->transform(), false);
        RectTransform* r = button->AddComponent<RectTransform>();
        r->setAnchoredPosition({-280, -100});
        button->AddComponent<GUIMover>()->HidePosition_Y = 200;
        hud = canvas->AddComponent<RecordingHud>();
        hud->Inventory_Button = r;
        hud->_playerController = hero.get();
        // Opened just before the canvas is switched on, so the lines counted are those written by
        // the set-up.
        LogCapture log;
        canvas->SetActive(true);
        missingLines = 0;
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Error && l.text.find("is not set in the scene") != std::string::npos) ++missingLines;
        EXPECT_TRUE(log.contains("GUIcontroller: the required reference 'Fade' is not set in the scene; what needs it does nothing"));
    }
    Ref<RecordingHud> hud;
    int missingLines = 0;
};

TEST_F(HudEnemyCountTest, AMissingReferenceIsOneLineAndTheHudRunsOn) {
    Build(8);
    // Each missing reference gives one line, and this HUD has little more than its button and its
    // hero. The bound is kept loose so that adding or removing a few references does not break the
    // test.
    EXPECT_GT(missingLines, 40);
    // A new capture leaves out the set-up's lines. From here on, frames and calls that meet a
    // missing reference have to pass over it silently, or the log would fill up frame by frame.
    LogCapture log;
    Frames(test::kFramesPerSecond);
    hud->ChestTriggerOn();
    hud->EndGateTriggerOn();
    hud->RedrawChestKey();
    hud->Cinema_On();
    hud->Cinema_Off();
    hud->PlayAttackButtonPressed();
    Frames(10);
    hud->PlayAttackButtonReleased();
    hud->PerformWeaponSwap();
    // The attack button was held for ten frames, so a strength above 0 shows that the press did
    // its work although the panels around it are missing.
    EXPECT_GT(hud->attackstrenght, 0);
    for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text << ": the frame path writes no line";
}

TEST_F(HudEnemyCountTest, EnemiesAppearingCloseTheInventoryExceptInADiveJump) {
    struct Case {
        bool open;
        bool diving;
        int closed;
    } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open ? "open" : "closed") + (c.diving ? ", diving" : ""));
        Build(8);
        // The frames before the enemy let the HUD deal with the count of 0, so the enemy is a
        // change from 0 to 1.
        Frames(2);
        ASSERT_TRUE(hud->isInventoryButtonOn);
        hero->inventoryopened = c.open;
        hero->isdivejump = c.diving;
        Rest(hud->Inventory_Button.get());
        SceneObject* orc = Enemy();
        Frames(1);
        EXPECT_EQ(hud->closed, c.closed);
        EXPECT_FALSE(hud->isInventoryButtonOn);
        EXPECT_EQ(Sliding(hud->Inventory_Button.get()), "GuiHide");
        // The enemy gone, the button comes back.
        DestroyImmediate(orc);
        Rest(hud->Inventory_Button.get());
        Frames(1);
        EXPECT_TRUE(hud->isInventoryButtonOn);
        EXPECT_EQ(Sliding(hud->Inventory_Button.get()), "GuiUnHide");
        // The references are dropped before the runtime that holds their objects goes, and the
        // static enemy list is cleared after it. The next round then builds its level from
        // nothing.
        hud = nullptr;
        hero = nullptr;
        rt.reset();
        Level_Generator::ResetStatics();
    }
}

TEST_F(HudEnemyCountTest, TheInventoryButtonWaitsForTheTutorialAndIgnoresTheCountWhileTheSentryIsSteered) {
    Build(1);
    Frames(2);
    EXPECT_TRUE(hud->isInventoryButtonOn);
    EXPECT_EQ(Sliding(hud->Inventory_Button.get()), "none") << "not before tutorialIndex 2";
    GameProgressHandler::playerData()->tutorialIndex = 2;
    // Called by hand because the enemy count has not changed since the first frame, so the frame
    // loop has no reason to offer the button again when the tutorial moves on.
    hud->InventoryButtonOn();
    EXPECT_EQ(Sliding(hud->Inventory_Button.get()), "GuiUnHide");

    Rest(hud->Inventory_Button.get());
    // With the sentry steered, a change in the count still lowers the flag but starts no slide.
    // When the enemy goes, the flag stays down as well, unlike in the test above.
    playerController::controlType = ControlType::Sentry;
    SceneObject* orc = Enemy();
    Frames(1);
    EXPECT_FALSE(hud->isInventoryButtonOn) << "the flag follows the count";
    EXPECT_EQ(Sliding(hud->Inventory_Button.get()), "none") << "but the button is left as it is";
    DestroyImmediate(orc);
    Frames(1);
    EXPECT_FALSE(hud->isInventoryButtonOn) << "nor offered while the sentry is steered";
    EXPECT_EQ(Sliding(hud->Inventory_Button.get()), "none");
    // The button is offered only without enemies on screen.
    playerController::controlType = ControlType::Player;
    // Control is back with the player, so the sentry cannot be the reason for "none". No frame
    // runs between the enemy's entry and the call, so the frame loop has not yet reacted to it.
    Enemy();
    hud->InventoryButtonOn();
    EXPECT_EQ(Sliding(hud->Inventory_Button.get()), "none");
}

}  // namespace
