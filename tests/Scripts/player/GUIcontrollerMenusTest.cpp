// The HUD's menus and ways out in the shipped level: restarts by quest and level type, the exit to the main
// menu, the respawn for gems, the time scale each panel leaves, the teleport menu, the sell price, the buy
// panel's scroll, the tutorial's late first fade and the pause panel's buttons.
#include <memory>
#include <tuple>
#include <utility>
#include <string>

#include "HudTestSupport.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/Item.h"
#include "Scripts/player/PausePanelController.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/teleport_button.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Time.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIScroll.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

// Tests call the menu methods on gui directly, then read the outcome from four places: the record
// through Data(), the saved file, the engine clock and the state of the panels. Several of these
// methods stop or restart the clock, so a test that leaves it stopped sets it back to 1 itself.
class HudMenusTest : public test::HudTest {
protected:
    // The record is stored before the level is entered, so the HUD's set-up already works from it.
    // What a test changes after this call goes through Data().
    void EnterWith(const PlayerData& d) {
        Store(d);
        Enter();
        Settle();
    }
    // Makes a quest that carries just a level type and puts it in gui in place of the level's own
    // manager. It needs gui, so it comes after EnterWith.
    Quest_Manager* Quests(LevelType type) {
        SceneObject* o = CreateObject("Quest_Manager");
        Quest_Manager* q = o->AddComponent<Quest_Manager>();
        Quest* quest = o->AddComponent<Quest>();
        quest->levelType = type;
        q->m_activeQuest = quest;
        gui->questManager = q;
        return q;
    }
};

// The restart level goes to the one counter that belongs to the quest's level type. For goblins,
// goblinLevel ends at 7 and the other four at 1; the Throne Room's null pointer equals none of the
// five, so all of them must be 1.
TEST_F(HudMenusTest, RestartLevelByQuestAndLevelType) {
    struct Case {
        const char* name;
        LevelType type;
        int PlayerData::*counter;  // the one that takes the restart level; none for the Throne Room
    } cases[] = {
        {"spiders", LevelType::SpidersNest, &PlayerData::spiderLevel},
        {"goblins", LevelType::GoblinsCave, &PlayerData::goblinLevel},
        {"dwarven rooms", LevelType::DwarvenRooms, &PlayerData::dwarvenroomsLevel},
        {"forge", LevelType::Eternal_Forge, &PlayerData::workshopsLevel},
        {"depths", LevelType::Verdant_Depths, &PlayerData::watercaveLevel},
        {"throne room", LevelType::ThroneRoom, nullptr},
    };
    // Pointers to members let one loop check every counter in each case, including those the
    // restart must leave alone. A new level type with its own counter needs an entry here as well
    // as a case above.
    int PlayerData::*all[] = {&PlayerData::spiderLevel, &PlayerData::goblinLevel, &PlayerData::dwarvenroomsLevel,
                              &PlayerData::workshopsLevel, &PlayerData::watercaveLevel};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData d = Record();
        // The starting values differ from the expected ones, so each assignment shows: 7 against a
        // counter of 1, 4 quest objects against 0, and low health and stamina against the hero's
        // maximum.
        d.questRestartOnThisLevel = 7;
        d.questobjectCounter = 4;
        d.playerHP = 30;
        d.playerStamina = 10;
        EnterWith(d);
        Quests(c.type);
        // Sets up the state of a shown defeat panel. The restart has to release both the mover's
        // freeze flag and the clock, or the level would begin standing still.
        gui->Defeat_Panel->GetComponent<GUIMover>()->freezeTime = true;
        Time::setTimeScale(0);
        gui->RestartLevel();
        EXPECT_FALSE(gui->Defeat_Panel->GetComponent<GUIMover>()->freezeTime);
        EXPECT_EQ(Time::timeScale(), 1);
        for (auto counter : all) EXPECT_EQ(Data().*counter, counter == c.counter ? 7 : 1);
        EXPECT_EQ(Data().questobjectCounter, 0);
        EXPECT_EQ(Data().playerHP, hero->playerHPMaximum);
        EXPECT_EQ(Data().playerStamina, hero->playerStaminaMaximum);
    }
}

TEST_F(HudMenusTest, RestartInTheTutorialReloadsItAtFullHealthAndLeavesTheCounters) {
    PlayerData d = Record();
    d.questobjectCounter = 4;
    d.questRestartOnThisLevel = 7;
    d.playerHP = 30;
    EnterWith(d);
    Quests(LevelType::GoblinsCave);
    // Scene index 1 selects the tutorial, although the level loaded here is the shipped one. The
    // goblin quest is there as a contrast: the ordinary restart would put 7 into goblinLevel and 0
    // into questobjectCounter.
    gui->sceneindex = 1;
    gui->RestartLevel();
    EXPECT_EQ(Data().playerHP, hero->playerHPMaximum);
    EXPECT_EQ(Data().questobjectCounter, 4);
    EXPECT_EQ(Data().goblinLevel, 1);
}

TEST_F(HudMenusTest, RestartDuringTheFirstQuestStartsTheGameOverAndSavesNothing) {
    PlayerData d = Record();
    // Quest index 0 is what turns the restart into a new game. The 999 gold marks the old record,
    // so the gold check below tells whether it was replaced.
    d.activeQuestIndex = 0;
    d.playerGold = 999;
    d.questobjectCounter = 4;
    EnterWith(d);
    std::string stored, now;
    // The file is read before the restart and again after it, and the two texts are compared
    // whole, so a save of any field would show.
    ASSERT_TRUE(fs->ReadAllText(GameProgressHandler::MainFileName, stored));
    // Both settings are written first, so that their absence afterwards proves the restart removed
    // them.
    PreferenceStore::SetInt("graphics_level", 2);
    PreferenceStore::SetInt("left_handed_mode", 1);
    gui->RestartLevel();
    Frames(test::kFramesPerSecond * 6);  // past the save throttle
    EXPECT_EQ(Data().playerGold, PlayerData().playerGold);  // the new record
    EXPECT_EQ(Data().activeQuestIndex, 0);
    EXPECT_FALSE(PreferenceStore::HasKey("graphics_level"));
    EXPECT_FALSE(PreferenceStore::HasKey("left_handed_mode"));
    ASSERT_TRUE(fs->ReadAllText(GameProgressHandler::MainFileName, now));
    EXPECT_EQ(now, stored);
}

TEST_F(HudMenusTest, ExitToTheMainMenuStoresAtLeast25HP) {
    // The source is the health at the start of the level, with 25 as the floor: 10 is raised to
    // 25, while 60 is stored as it is. The first pair spells out the type and the braced one after
    // it converts to it.
    for (auto [start, stored] : {std::pair{10.f, 25.f}, {60.f, 60.f}}) {
        SCOPED_TRACE(start);
        EnterWith(Record());
        Data().levelstartHP = start;
        gui->ExitToMainMenu();
        EXPECT_EQ(Data().playerHP, stored);
    }
}

TEST_F(HudMenusTest, RespawnForGemsNeedsTen) {
    // The cases sit around the price of 10. With 9 gems nothing is taken, the buy panel opens over
    // the respawn panel and the clock stays at 0; with 10 and 11 the price is paid, leaving 0 and
    // 1, and play goes on.
    for (auto [gems, left, respawned] : {std::tuple{9, 9, false}, {10, 0, true}, {11, 1, true}}) {
        SCOPED_TRACE(gems);
        PlayerData d = Record();
        d.playerGem = gems;
        EnterWith(d);
        gui->RespawnPanelOn();
        EXPECT_EQ(gui->Respawn_Total_Gem->text(), "(" + std::to_string(gems) + ")");
        gui->RestartForGem();
        EXPECT_EQ(Data().playerGem, left);
        EXPECT_EQ(Active(gui->Buy_Gold_Panel.get()), !respawned);
        EXPECT_EQ(Time::timeScale(), respawned ? 1 : 0);
        EXPECT_EQ(Active(gui->Respawn_Panel.get()), !respawned);
        // The refused case ends with the clock stopped, so it is started again before the next
        // round enters the level.
        Time::setTimeScale(1);
    }
}

// The rows run in order on one HUD and alternate between 0 and 1, so each call has to change the
// scale that the row before it left. Reordering them could let a method pass that does not touch
// the clock.
TEST_F(HudMenusTest, EachPanelLeavesItsTimeScale) {
    EnterWith(Record());
    struct Row {
        const char* name;
        void (GUIcontroller::*op)();
        float scale;
    } rows[] = {
        {"ShowExitPanel", &GUIcontroller::ShowExitPanel, 0}, {"HideExitPanel", &GUIcontroller::HideExitPanel, 1},
        {"PauseGame", &GUIcontroller::PauseGame, 0},         {"OnNoButton", &GUIcontroller::OnNoButton, 1},
        {"PauseGame", &GUIcontroller::PauseGame, 0},         {"ResumeGame", &GUIcontroller::ResumeGame, 1},
        {"BuyGemPanelOn", &GUIcontroller::BuyGemPanelOn, 0}, {"BuyGoldPanelOff", &GUIcontroller::BuyGoldPanelOff, 1},
        {"BuyGoldPanelOn", &GUIcontroller::BuyGoldPanelOn, 0}, {"DefeatPanelOff", &GUIcontroller::DefeatPanelOff, 1},
        {"XPPanelOn", &GUIcontroller::XPPanelOn, 0},         {"RespawnPanelOff", &GUIcontroller::RespawnPanelOff, 1},
        {"XPPanelOn", &GUIcontroller::XPPanelOn, 0},         {"XPPanelOff", &GUIcontroller::XPPanelOff, 1},
    };
    // The closing call is not always the opening panel's own: DefeatPanelOff follows
    // BuyGoldPanelOn, and RespawnPanelOff follows XPPanelOn. Each must start the clock whichever
    // panel stopped it.
    for (const Row& r : rows) {
        (gui.get()->*r.op)();
        EXPECT_EQ(Time::timeScale(), r.scale) << r.name;
    }
    // The pause panel, the blur and the continue button's pulse come together.
    gui->PauseGame();
    EXPECT_TRUE(Active(gui->Pause_Panel.get()));
    EXPECT_TRUE(gui->globalVolume->activeSelf());
    gui->ResumeGame();
    EXPECT_FALSE(Active(gui->Pause_Panel.get()));
    EXPECT_FALSE(gui->globalVolume->activeSelf());
}

TEST_F(HudMenusTest, TeleportMenuShowsUnlockedButtonsButNotTheCurrentLevel) {
    PlayerData d = Record();
    d.activeQuestIndex = 3;  // past the goblins' (0), spiders' (2) and Throne Room's (0) unlocks
    EnterWith(d);
    ASSERT_NE(gui->level_Generator.get(), nullptr);
    gui->level_Generator->levelType = LevelType::SpidersNest;
    gui->SetVisibleTelepots();
    // Three buttons are unlocked at quest 3; the spiders' one drops out because the hero is
    // already there.
    ASSERT_EQ(gui->VisibleTeleports.size(), 2u);
    for (auto& r : gui->VisibleTeleports) EXPECT_NE(r->GetComponent<teleport_button>()->ButtonType, LevelType::SpidersNest);

    // Three unlocked: 600 wide, at -200, 0, 200 after the staggered reveal.
    gui->level_Generator->levelType = LevelType::None;
    gui->SetVisibleTelepots();
    ASSERT_EQ(gui->VisibleTeleports.size(), 3u);
    gui->OpenTeleportGroup();
    // The width is 200 for each visible button, 3 * 200 = 600, and the buttons stand 200 apart
    // around the centre.
    EXPECT_EQ(gui->TeleportGroups->sizeDelta().x, 600);
    // Opening leaves the buttons hidden at first; the reveal turns them on one after another over
    // the following frames, which is why half a second passes before the positions are read.
    for (auto& r : gui->VisibleTeleports) EXPECT_FALSE(Active(r.get()));
    Frames(test::kFramesPerSecond / 2);
    float expected[] = {-200, 0, 200};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Active(gui->VisibleTeleports[i].get()));
        EXPECT_EQ(gui->VisibleTeleports[i]->transform().localPosition().x, expected[i]);
    }
    gui->CloseTeleportGroup();

    // None unlocked: 0 wide, nothing shown.
    Data().activeQuestIndex = 0;
    // The quest index must be greater than the unlock: 0 is not past 0, so the goblins' and the
    // Throne Room's buttons stay locked too.
    gui->SetVisibleTelepots();
    gui->OpenTeleportGroup();
    Frames(test::kFramesPerSecond / 2);
    EXPECT_EQ(gui->TeleportGroups->sizeDelta().x, 0);
    // The loop goes over Teleports, the full list, because one over an empty VisibleTeleports
    // would check nothing.
    for (auto& r : gui->Teleports) EXPECT_FALSE(Active(r.get()));
}

TEST_F(HudMenusTest, ALegendaryItemSellsForATenthInGems) {
    EnterWith(Record());
    // The sprites hold no picture; they are told apart by address, which shows which icon the
    // panel was given.
    auto sprites = std::make_unique<Sprite>();
    auto gem = std::make_unique<Sprite>();
    auto gold = std::make_unique<Sprite>();
    gui->displayInventory->icon_gem = gem.get();
    gui->displayInventory->icon_gold = gold.get();
    SceneObject* holder = CreateObject("Item");
    Item* item = holder->AddComponent<Item>();
    // The price is chosen so that a tenth is not whole: 95 / 10 is 9.5, shown as "9" with the
    // fraction dropped. An Epic item shows the full 95 with the gold icon.
    item->sellPrice = 95;
    item->Icon = sprites.get();
    gui->displayInventory->SelectedItem = item;
    Transform& panel = gui->Sell_Panel->transform();
    for (auto [rarity, price, currency] :
         {std::tuple{ItemRarity::Legendary, "9", gem.get()}, {ItemRarity::Epic, "95", gold.get()}}) {
        item->rarity = rarity;
        gui->OpenSellPanel();
        EXPECT_TRUE(Active(gui->Sell_Panel.get()));
        // The panel's parts are found by child position: 6 is the item's icon, 7 the price and 8
        // the currency icon. Reordering the children in the scene breaks these checks.
        EXPECT_EQ(panel.GetChild(6)->sceneObject().GetComponent<Image>()->sprite.get(), sprites.get());
        EXPECT_EQ(panel.GetChild(7)->sceneObject().GetComponent<Text>()->text(), price);
        EXPECT_EQ(panel.GetChild(8)->sceneObject().GetComponent<Image>()->sprite.get(), currency);
        gui->CloseSellPanel();
        EXPECT_FALSE(Active(gui->Sell_Panel.get()));
    }
}

TEST_F(HudMenusTest, TheBuyPanelScrollsToItsPacksInOneSecondOfRealTimeEvenPaused) {
    EnterWith(Record());
    ScrollView* scroll = gui->Buy_Gold_Panel->GetComponentInChildren<ScrollView>(true);
    ASSERT_NE(scroll, nullptr);
    gui->BuyGemPanelOn();
    ASSERT_EQ(Time::timeScale(), 0);
    Frames(1);  // the routine waits one frame
    // The start is read after the waiting frame, because the expected value is worked out from
    // wherever the scroll stood when it began to move.
    float start = scroll->horizontalNormalizedPosition();
    Frames(test::kFramesPerSecond / 2);
    float p = 0.5f;
    // The easing is 3p² - 2p³. Halfway through, 0.75 - 0.25 = 0.5, so the scroll should be midway
    // between start and 1; the tolerance allows for a frame of offset.
    float eased = 3 * p * p - 2 * p * p * p;
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), start + (1 - start) * eased, 0.05f);
    // Two frames beyond the full second let the routine take its last step, after which the
    // position must be exactly 1.
    Frames(test::kFramesPerSecond / 2 + 2);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 1);
    gui->BuyGoldPanelOff();
    EXPECT_FALSE(gui->inventoryOpened);
}

TEST_F(HudMenusTest, TheTutorialsFirstFadeStartsHalfASecondOfRealTimeLate) {
    PlayerData d = Record();
    d.tutorialIndex = 3;
    // Store and Enter are called without Settle, since the test watches the very first frames of
    // the fade.
    Store(d);
    Enter();
    Image* fade = gui->Fade.get();
    ASSERT_NE(fade, nullptr);
    Frames(2);
    EXPECT_FALSE(gui->waitWithFade);
    Time::setTimeScale(0);  // the wait is on the real clock
    float alpha = fade->canvasRendererAlpha();
    // A quarter of a second is still inside the half-second wait, so the alpha may not move. One
    // more second brings the total to about 1.25, and by then the fade must be running although
    // the clock is stopped.
    Frames(test::kFramesPerSecond / 4);
    EXPECT_EQ(fade->canvasRendererAlpha(), alpha);
    Frames(test::kFramesPerSecond);
    EXPECT_LT(fade->canvasRendererAlpha(), alpha);
    Time::setTimeScale(1);
}

TEST_F(HudMenusTest, PausePanelOffersItsButtonsByScene) {
    EnterWith(Record());
    PausePanelController* pause = gui->Pause_Panel->GetComponent<PausePanelController>();
    ASSERT_NE(pause, nullptr);
    pause->UpdateButtons();
    EXPECT_TRUE(pause->restartButton->activeSelf());
    EXPECT_TRUE(pause->optionsButton->activeSelf());
    EXPECT_TRUE(pause->menuButton->activeSelf());

    PausePanelAutoResizer* resizer = gui->Pause_Panel->GetComponent<PausePanelAutoResizer>();
    ASSERT_NE(resizer, nullptr);
    // The frame is 100 wider than the content, 520 + 100 = 620, and the bottom adds bottomExtra to
    // that, 620 + 40 = 660.
    resizer->content->setSizeDelta({520, 120});
    resizer->bottomExtra = 40;
    gui->PauseGame();  // the panel steps while shown, also paused
    Frames(2);  // the row's rectangle follows in the layout pass after the frame's steps
    EXPECT_EQ(resizer->panelFrame->sizeDelta().x, 620);
    EXPECT_EQ(resizer->panelBottom->sizeDelta().x, 660);
    gui->ResumeGame();

    // The previous-quest button stops at 0 (and restarts the level: last).
    Data().activeQuestIndex = 0;
    pause->DebugPreviousQuest();
    EXPECT_EQ(Data().activeQuestIndex, 0);
}

}  // namespace
