/*
 * Chooses which pause buttons the active scene shows, carries out the developer buttons and sizes
 * the panel to its button row. The developer actions find their targets through a scene search or
 * the global progress, and skip what is null. The two quest actions finish by asking the HUD to
 * restart the level. The resizer is a separate behaviour that works every frame.
 */
#include "Scripts/player/PausePanelController.h"

#include <algorithm>
#include <memory>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/playerItem.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/world/Quest_Manager.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"

namespace {
constexpr int kHealthPotionID = 3;
constexpr int kStaminaPotionID = 5;

// Accepts null, so a panel may leave a button unassigned.
void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

void AddPotion(int id) {
    Inventory* inventory = engine::FindFirstOfType<Inventory>();
    if (!inventory) {
        engine::Log::Warning("PausePanelController: no inventory in this scene; the potion is not added");
        return;
    }
    // Only the ID is filled in here. The item is handed over with std::move, so it must not be
    // used after the call.
    auto item = std::make_unique<playerItem>();
    item->ID = id;
    inventory->AddItemToInventory(std::move(item), 1);
}

// The main menu has no HUD and may lack a quest list: what is missing is skipped.
void RestartThroughHud() {
    if (GUIcontroller* gui = engine::FindFirstOfType<GUIcontroller>()) gui->RestartLevel();
}
}  // namespace

void PausePanelController::UpdateButtons() {
    // Everything is switched on first, so a repeated call does not keep a button hidden from an
    // earlier scene. The main menu ends up with options alone, the tutorial with restart and
    // options, and other scenes with all three.
    Show(restartButton.get(), true);
    Show(optionsButton.get(), true);
    Show(menuButton.get(), true);
    const std::string& scene = engine::Runtime::current().activeScene().name;
    if (scene == "Main_Menu") {
        Show(restartButton.get(), false);
        Show(menuButton.get(), false);
    } else if (scene == "Tutorial_Level") {
        Show(menuButton.get(), false);
    }
}

void PausePanelController::DebugAddHealthPotion() {
    AddPotion(kHealthPotionID);
    engine::Log::Info("MEgnyomtam a gombot", this);
}

void PausePanelController::DebugAddStaminaPotion() { AddPotion(kStaminaPotionID); }

void PausePanelController::DebugAddGold() {
    // Changes the live data only; unlike DebugPreviousQuest, this does not call SaveGameProgress.
    if (PlayerData* pd = GameProgressHandler::playerData()) pd->playerGold += 1000;
}

void PausePanelController::DebugAddSkillpoint() {
    if (PlayerData* pd = GameProgressHandler::playerData()) pd->playerSkillPoint += 1;
}

void PausePanelController::DebugNextQuest() {
    PlayerData* pd = GameProgressHandler::playerData();
    // Needs both the quest manager and the player data, since the index comes from the latter. The
    // restart below is requested even when this is skipped.
    if (Quest_Manager* quests = engine::FindFirstOfType<Quest_Manager>(); quests && pd)
        quests->QuestCompleted(pd->activeQuestIndex);
    RestartThroughHud();
}

void PausePanelController::DebugPreviousQuest() {
    // Stops at the first quest: index 0 would become -1 and is held at 0.
    if (PlayerData* pd = GameProgressHandler::playerData()) pd->activeQuestIndex = std::max(pd->activeQuestIndex - 1, 0);
    // Saved before the restart, so a reload from the save sees the lowered index.
    GameProgressHandler::SaveGameProgress();
    RestartThroughHud();
}

void PausePanelController::Describe(engine::TypeTable<PausePanelController>& t) {
    using P = PausePanelController;
    t.Field("restartButton", &P::restartButton)
        .Field("optionsButton", &P::optionsButton)
        .Field("menuButton", &P::menuButton)
        .Field("continueButton", &P::continueButton)
        .Message("UpdateButtons", &P::UpdateButtons)
        .Message("DebugAddHealthPotion", &P::DebugAddHealthPotion)
        .Message("DebugAddStaminaPotion", &P::DebugAddStaminaPotion)
        .Message("DebugAddGold", &P::DebugAddGold)
        .Message("DebugAddSkillpoint", &P::DebugAddSkillpoint)
        .Message("DebugNextQuest", &P::DebugNextQuest)
        .Message("DebugPreviousQuest", &P::DebugPreviousQuest);
}

void PausePanelAutoResizer::Update() {
    engine::RectTransform* row = content.get();
    if (!row) return;
    // The row's width must not depend on the frame's, or the padding would be added again every
    // frame. A 600 wide row with padding 100 and bottomExtra 20 gives a frame of 700 and a bottom
    // of 720; heights are kept.
    float w = row->rect().width;
    if (engine::RectTransform* frame = panelFrame.get()) frame->setSizeDelta({w + padding, frame->sizeDelta().y});
    if (engine::RectTransform* bottom = panelBottom.get())
        bottom->setSizeDelta({w + padding + bottomExtra, bottom->sizeDelta().y});
}
