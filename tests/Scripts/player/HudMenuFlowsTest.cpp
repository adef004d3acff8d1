// The HUD's menus as a player drives them in the shipped level: the camera poses on opening and closing the
// inventory and the shop, the skill panel from its circle to its close button, the back key pressed twice,
// the buy panel opened over the inventory; and the pause panel's buttons in the tutorial, a level and the
// main menu.
#include <memory>
#include <string>

#include "HudTestSupport.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/items/Skill.h"
#include "Scripts/items/Skill_Type.h"
#include "Scripts/items/playerSkill.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/PausePanelController.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/triggerable_object.h"
#include "engine/content/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UIControls.h"

using namespace engine;

namespace {

constexpr const char* kWritten = "Player data saved safely!";

class HudMenuFlowsTest : public test::HudTest {
protected:
    void TearDown() override {
        Time::setTimeScale(1);
        playerController::removeControl = false;
        HudTest::TearDown();
    }
    void EnterWith(const PlayerData& d) {
        Store(d);
        Enter();
        input = &Input::system().UseTestSource();
        Settle();
    }
    // A tap on a HUD button, as a player's finger gives it.
    static void Tap(const std::string& path) { EXPECT_TRUE(ClickButtonAtPath("Canvas/" + path)) << path; }
    CameraFollower* Camera() {
        engine::Camera* cam = engine::Camera::main();
        CameraFollower* follower = cam ? cam->GetComponent<CameraFollower>() : nullptr;
        EXPECT_NE(follower, nullptr) << "the cave's main camera carries the gameplay camera";
        return follower;
    }
    PlayerData Stored() {
        std::string text;
        EXPECT_TRUE(fs->ReadAllText(GameProgressHandler::MainFileName, text));
        PlayerData d;
        RecordFromJson(text, d);
        return d;
    }
    // Real time past the save throttle, so the next request writes at once.
    void PastTheSaveThrottle() { Frames(test::kFramesPerSecond * 6); }

    TestInputSource* input = nullptr;
};

// Each close releases its own pose and leaves the other one alone: both poses are set before closing so a
// wrong release shows. Without a "Shop_Trigger" closing the shop sends nothing to the camera.
TEST_F(HudMenuFlowsTest, ClosingTheInventoryOrTheShopReleasesItsCameraPose) {
    struct Case {
        const char* name;
        bool shop;
        bool shopTrigger;
        bool inventoryPoseAfter, shopPoseAfter;
    } cases[] = {
        {"inventory", false, true, false, true},
        {"shop", true, true, true, false},
        {"shop in a scene without a shop trigger", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterWith(Record());
        CameraFollower* cam = Camera();
        ASSERT_NE(cam, nullptr);
        triggerable_object* area = nullptr;
        if (c.shopTrigger) {
            area = CreateObject("Shop_Trigger")->AddComponent<triggerable_object>();
            Frames(1);                 // the area clears its flags at its first frame
            area->isTriggered = true;  // the hero stands at the counter
        }
        if (c.shop) {
            Tap("Shop_Button");
            EXPECT_TRUE(cam->shopopened);
            EXPECT_FALSE(cam->inventoryopened);
        } else {
            Tap("Inventory_Button");
            EXPECT_TRUE(cam->inventoryopened);
            EXPECT_FALSE(cam->shopopened);
        }
        Frames(2);
        cam->inventoryopened = cam->shopopened = true;
        Tap("Inventory_Panel/Close_Button");
        EXPECT_EQ(cam->inventoryopened, c.inventoryPoseAfter);
        EXPECT_EQ(cam->shopopened, c.shopPoseAfter);
        if (area) {
            EXPECT_EQ(area->isTriggered, !c.shop) << "closing the shop frees its trigger area";
        }
        if (c.shop && c.shopTrigger) {
            EXPECT_EQ(Sliding(gui->ShopButton.get()), "GuiHide") << "the shop is offered again";
        }
        EXPECT_FALSE(gui->inventoryOpened);
        EXPECT_FALSE(gui->shopOpened);
        EXPECT_FALSE(playerController::removeControl);
    }
}

// The skill panel pauses; closing it stores the raised skill, writes the record with it, and the hero and the
// large-attack mark follow the new stamina maximum.
TEST_F(HudMenuFlowsTest, TheSkillPanelPausesThenSavesTheSkillsAndSetsTheHeroUp) {
    PlayerData d = Record();
    for (int i = 0; i < Skill_TypeCount; ++i) d.skills_Container.push_back(std::make_unique<playerSkill>(static_cast<Skill_Type>(i), 0));
    EnterWith(d);
    const int kStamina = static_cast<int>(Skill_Type::StaminaBonus);
    ASSERT_GT(static_cast<int>(hero->Skills_Container.size()), kStamina);
    Skill* stamina = hero->Skills_Container[kStamina].get();
    ASSERT_NE(stamina, nullptr);
    ASSERT_EQ(stamina->skill_level, 0);
    ASSERT_EQ(stamina->value, 10);
    ASSERT_EQ(hero->playerStaminaMaximum, 100);
    RectTransform* mark = hero->UI_LargeAttackLimit.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->anchoredPosition().x, -490.f / 100 * 50 / 1.5f);

    Tap("Experience_Circle");
    EXPECT_TRUE(Active(gui->XP_Panel.get()));
    EXPECT_EQ(Time::timeScale(), 0);
    PastTheSaveThrottle();  // the panel stays open a while; the game stays paused
    EXPECT_EQ(Time::timeScale(), 0);

    stamina->skill_level = 3;  // three points spent on the panel
    LogCapture log;
    Tap("XP_Panel/Close_XP");
    EXPECT_EQ(log.count(kWritten), 1u) << "one write, at once";
    ASSERT_EQ(Data().skills_Container.size(), static_cast<size_t>(Skill_TypeCount));
    EXPECT_EQ(Data().skills_Container[kStamina]->skillLevel, 3);
    PlayerData stored = Stored();
    ASSERT_EQ(stored.skills_Container.size(), static_cast<size_t>(Skill_TypeCount));
    EXPECT_EQ(stored.skills_Container[kStamina]->skillLevel, 3) << "the skills are taken before the write";
    EXPECT_EQ(hero->playerStaminaMaximum, 130);
    EXPECT_FLOAT_EQ(mark->anchoredPosition().x, -490.f / 130 * 50 / 1.5f) << "the mark is placed on the new maximum";
    EXPECT_FALSE(Active(gui->XP_Panel.get()));
    EXPECT_EQ(Time::timeScale(), 1);
}

// Escape shows the quit panel (pausing, one save request), Escape again hides it (resuming, no request).
// Holding the key does not toggle.
TEST_F(HudMenuFlowsTest, TheBackKeyTwiceShowsThenHidesTheQuitPanelWithOneSave) {
    EnterWith(Record());
    SceneObject* exit = gui->exitPanel.get();
    ASSERT_NE(exit, nullptr);
    ASSERT_FALSE(exit->activeInHierarchy());
    PastTheSaveThrottle();
    LogCapture log;
    Data().playerGold = 4321;
    input->Key("escape", true);
    Frames(1);
    EXPECT_TRUE(exit->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(log.count(kWritten), 1u);
    EXPECT_EQ(Stored().playerGold, 4321);
    Frames(3);  // held
    EXPECT_TRUE(exit->activeInHierarchy());
    input->Key("escape", false);
    Frames(1);

    Data().playerGold = 5555;
    input->Key("escape", true);
    Frames(1);
    EXPECT_FALSE(exit->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1);
    input->Key("escape", false);
    Frames(test::kFramesPerSecond * 7);  // a request within the throttle would be written by now
    EXPECT_EQ(log.count(kWritten), 1u);
    EXPECT_FALSE(GameProgressHandler::savePending());
    EXPECT_EQ(Stored().playerGold, 4321);
}

// The buy panel opened from the inventory screen's gold button clears `inventoryOpened` when it closes, though
// the inventory screen is still in and the hero still without control; closing the screen then ends as usual.
TEST_F(HudMenuFlowsTest, ABuyPanelClosedOverTheInventoryClearsInventoryOpened) {
    EnterWith(Record());
    Tap("Inventory_Button");
    ASSERT_TRUE(gui->inventoryOpened);
    Frames(test::kFramesPerSecond / 2);
    Tap("Add_Gold");
    EXPECT_TRUE(Active(gui->Buy_Gold_Panel.get()));
    EXPECT_TRUE(gui->inventoryOpened);
    EXPECT_EQ(Time::timeScale(), 0);
    Frames(test::kFramesPerSecond);

    Tap("Buy_Gold_Panel/Close_Button");
    EXPECT_FALSE(Active(gui->Buy_Gold_Panel.get()));
    EXPECT_FALSE(gui->inventoryOpened);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Sliding(gui->Inventory_Panel.get()), "GuiHide") << "the inventory screen stays in";
    EXPECT_TRUE(playerController::removeControl);
    EXPECT_TRUE(hero->inventoryopened);

    Tap("Inventory_Panel/Close_Button");
    EXPECT_FALSE(gui->inventoryOpened);
    EXPECT_FALSE(playerController::removeControl);
    EXPECT_FALSE(hero->inventoryopened);
    EXPECT_EQ(Sliding(gui->Inventory_Panel.get()), "GuiUnHide");
    EXPECT_TRUE(Active(gui->Pause_Button.get()));
}

// ---------------------------------------------------------------- the pause panel by scene

class PausePanelScenesTest : public test::HeroTest {
protected:
    void Load(int scene) {
        Leave();
        rt = test::MakeRuntime(test::ShippedContent());
        Store(Record());
        Login();
        rt->LoadScene(scene);
        rt->Frame(test::kFrame);
    }
    struct Panel {
        PausePanelController* controller;
        SceneObject *restart, *options, *menu;
    };
    // A pause panel with its three optional buttons, all hidden, awake but before its first frame.
    static Panel Build() {
        SceneObject* root = CreateObject("Test_Pause_Panel");
        auto child = [&](const char* name) {
            SceneObject* o = CreateObject(name);
            o->transform().SetParent(&root->transform(), false);
            o->SetActive(false);
            return o;
        };
        Panel p{root->AddComponent<PausePanelController>(), child("Restart_Button"), child("Options_Button"),
                child("Menu_Button")};
        p.controller->restartButton = p.restart;
        p.controller->optionsButton = p.options;
        p.controller->menuButton = p.menu;
        return p;
    }
};

TEST_F(PausePanelScenesTest, ThePanelOffersItsButtonsByTheSceneName) {
    struct Case {
        int scene;
        const char* name;
        bool restart, options, menu;
    } cases[] = {
        {1, "Tutorial_Level", true, true, false},
        {3, "Goblins_Cave", true, true, true},
        {5, "Main_Menu", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.scene);
        ASSERT_EQ(rt->activeScene().name, c.name);
        Panel p = Build();
        Frames(1);  // the first frame decides
        EXPECT_EQ(p.restart->activeSelf(), c.restart);
        EXPECT_EQ(p.options->activeSelf(), c.options);
        EXPECT_EQ(p.menu->activeSelf(), c.menu);
        // Asked again with every button shown, the same three come out.
        for (SceneObject* o : {p.restart, p.options, p.menu}) o->SetActive(true);
        p.controller->UpdateButtons();
        EXPECT_EQ(p.restart->activeSelf(), c.restart);
        EXPECT_EQ(p.options->activeSelf(), c.options);
        EXPECT_EQ(p.menu->activeSelf(), c.menu);
    }
}

// The main menu's own pause panel: continue and options only. Its developer quest buttons change the record
// and restart nothing (there is no HUD there).
TEST_F(PausePanelScenesTest, InTheMainMenuTheDeveloperQuestButtonsRestartNothing) {
    Load(5);
    ASSERT_EQ(rt->activeScene().name, "Main_Menu");
    Frames(2);
    SceneObject* canvas = FindObject("Canvas_Main_Menu");
    ASSERT_NE(canvas, nullptr);
    Transform* panel = canvas->transform().Find("Pause_Panel");
    ASSERT_NE(panel, nullptr);
    PausePanelController* pause = panel->sceneObject().GetComponent<PausePanelController>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->restartButton.get(), nullptr);
    EXPECT_EQ(pause->menuButton.get(), nullptr);
    ASSERT_NE(pause->continueButton.get(), nullptr);
    EXPECT_TRUE(pause->continueButton->sceneObject().activeSelf());
    ASSERT_NE(pause->optionsButton.get(), nullptr);
    EXPECT_TRUE(pause->optionsButton->activeSelf());

    LogCapture log;
    pause->DebugPreviousQuest();
    EXPECT_EQ(Data().activeQuestIndex, 2);
    pause->DebugNextQuest();
    Frames(test::kFramesPerSecond);
    EXPECT_EQ(rt->activeScene().name, "Main_Menu") << "no level was loaded";
    for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Exception) << l.text;
}

}  // namespace
