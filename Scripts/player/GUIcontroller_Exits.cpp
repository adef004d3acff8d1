// The ways out of a level and of a life: defeat and respawn, restart, the main menu, pause, the quit panel
// behind the back key, the full-screen fades and the developer buttons. Pauses do not nest: whoever writes
// the time scale last wins.
#include <algorithm>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/GUIcontrollerSlides.h"
#include "Scripts/player/PausePanelController.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/LevelCounter.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"
#include "engine/animation/Animator.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/Runtime.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIText.h"

using hud::SetActive;
using hud::Slide;

namespace {
// Scene numbers as passed to LoadSceneAsync. The tutorial's is also compared with sceneindex in
// RestartLevel.
constexpr int kMainMenuScene = 5;
constexpr int kTutorialScene = 1;
constexpr float kLowestExitHP = 25;
constexpr int kGemsPerRespawn = 10;
}  // namespace

// ---------------------------------------------------------------- defeat and respawn

void GUIcontroller::DefeatPanelOn() {
    Slide(Defeat_Panel.get(), true);
    SetActive(Pause_Button.get(), false);
    HideAllPanels();
    // The key counters withdraw here only if the hero's IsDead is already set or a menu is open,
    // so death has to be recorded before this panel is opened.
    RedrawChestKey();
    InventoryButtonOff();
    BlurOn();
}

// Undoes DefeatPanelOn. The inventory button may still stay away, since InventoryButtonOn refuses
// while enemies are left.
void GUIcontroller::DefeatPanelOff() {
    SetActive(Pause_Button.get(), true);
    Slide(Defeat_Panel.get(), false);
    UnHideAllPanels();
    InventoryButtonOn();
    BlurOff();
    // The defeat panel's GUIMover can stop time through its freezeTime setting, so the time scale
    // is put back whatever it was.
    engine::Time::setTimeScale(1);
}

// One plain switch shared by the defeat panel and the pause, without a count: the first BlurOff
// ends the blur for both.
void GUIcontroller::BlurOn() {
    if (SceneObject* v = globalVolume.get()) v->SetActive(true);
}

void GUIcontroller::BlurOff() {
    if (SceneObject* v = globalVolume.get()) v->SetActive(false);
}

// The gem total is written once on opening and does not follow later changes while the panel is
// up.
void GUIcontroller::RespawnPanelOn() {
    SetActive(Respawn_Panel.get(), true);
    if (engine::Text* label = Respawn_Total_Gem.get()) {
        PlayerData* pd = GameProgressHandler::playerData();
        label->setText("(" + std::to_string(pd ? pd->playerGem : 0) + ")");
    }
    // Switched off directly, not through DefeatPanelOff, so the HUD stays hidden and the blur
    // stays on while the respawn offer shows.
    SetActive(Defeat_Panel.get(), false);
}

void GUIcontroller::RespawnPanelOff() {
    SetActive(Respawn_Panel.get(), false);
    SetActive(Defeat_Panel.get(), true);
    engine::Time::setTimeScale(1);
}

// Pays for a respawn in place, without loading the level again. With 12 gems the hero returns and
// 2 are left; with 9, or with no record, the buy panel opens and nothing is taken.
void GUIcontroller::RestartForGem() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (!pd || pd->playerGem < kGemsPerRespawn) {
        BuyGoldPanelOn();
        return;
    }
    pd->playerGem -= kGemsPerRespawn;
    // Order matters: RespawnPanelOff makes the defeat panel active again, DefeatPanelOff then
    // slides that panel away and restores the HUD, and only after that does the hero respawn.
    RespawnPanelOff();
    DefeatPanelOff();
    if (playerController* hero = _playerController.get()) hero->Respawn();
}

// ---------------------------------------------------------------- restart and the main menu

void GUIcontroller::RestartLevel() {
    // A slide still under way must not stop time during the load.
    if (engine::RectTransform* defeat = Defeat_Panel.get())
        if (GUIMover* m = defeat->GetComponent<GUIMover>()) m->freezeTime = false;
    engine::Time::setTimeScale(1);

    // Health and stamina are refilled in the record, not on the hero, since the scene is about to
    // be replaced. Without a hero the recorded values stay as they are.
    playerController* hero = _playerController.get();
    if (PlayerData* pd = GameProgressHandler::playerData()) {
        if (hero) {
            pd->playerHP = hero->playerHPMaximum;
            pd->playerStamina = hero->playerStaminaMaximum;
        }
        // Restarting during the first quest starts the game over; the reset's own save is refused at quest 0.
        if (pd->activeQuestIndex == 0) GameProgressHandler::ResetGameProgress();
    }
    engine::Runtime& rt = engine::Runtime::current();
    // The tutorial has no level counter to put back, so it loads again at once, without the steps
    // and the save below.
    if (sceneindex == kTutorialScene) {
        rt.LoadSceneAsync(kTutorialScene);
        return;
    }
    // The reset may have replaced the record: read it again.
    if (PlayerData* pd = GameProgressHandler::playerData()) {
        Quest_Manager* quests = questManager.get();
        // The active quest's level type selects which counter in the record is set back to the
        // value held in questRestartOnThisLevel. With no quest, or no counter for that type, all
        // counters keep their values.
        if (Quest* quest = quests ? quests->activeQuest() : nullptr) {
            if (int* counter = LevelCounter(*pd, quest->levelType)) *counter = pd->questRestartOnThisLevel;
        }
        pd->questobjectCounter = 0;
    }
    // Saved after the counters are put back and before the load is asked for, so the save holds
    // the restarted state.
    GameProgressHandler::SaveGameProgress();
    rt.LoadSceneAsync(sceneindex);
    engine::Log::Info("Scene Index" + std::to_string(sceneindex), this);
}

void GUIcontroller::ExitToMainMenu() {
    // The hero leaves with the health the level began with, not the current one, but never less
    // than 25: a start value of 10 is saved as 25, one of 60 as 60.
    if (PlayerData* pd = GameProgressHandler::playerData()) pd->playerHP = std::max(pd->levelstartHP, kLowestExitHP);
    GameProgressHandler::SaveGameProgress();
    engine::Runtime::current().LoadSceneAsync(kMainMenuScene);
}

// ---------------------------------------------------------------- pause and quit

void GUIcontroller::PauseGame() {
    SetActive(Pause_Panel.get(), true);
    engine::Time::setTimeScale(0);
    // Only the pulsing of the continue button hangs on this chain. If a part is absent, the pause
    // itself still holds.
    if (engine::RectTransform* panel = Pause_Panel.get())
        if (PausePanelController* pause = panel->GetComponent<PausePanelController>())
            if (engine::Button* cont = pause->continueButton.get())
                if (engine::Animator* anim = cont->GetComponent<engine::Animator>()) anim->SetBool("Pulsate", true);
    BlurOn();
}

// Sets the time scale to 1 outright instead of restoring an earlier value.
void GUIcontroller::ResumeGame() {
    engine::Time::setTimeScale(1);
    SetActive(Pause_Panel.get(), false);
    BlurOff();
}

// Stops time like PauseGame, but without the blur or the pause panel.
void GUIcontroller::ShowExitPanel() {
    if (SceneObject* e = exitPanel.get()) e->SetActive(true);
    engine::Time::setTimeScale(0);
}

void GUIcontroller::HideExitPanel() {
    if (SceneObject* e = exitPanel.get()) e->SetActive(false);
    engine::Time::setTimeScale(1);
}

void GUIcontroller::OnYesButton() {
    engine::Log::Info("Kilépés...", this);
    engine::Application::Quit();
}

void GUIcontroller::OnNoButton() { HideExitPanel(); }

// ---------------------------------------------------------------- fades and fading loads

void GUIcontroller::FadeIn() {
    PlayerData* pd = GameProgressHandler::playerData();
    // Early in the tutorial the first fade is put off by half a second; after that, waitWithFade
    // is clear and the fade starts directly.
    if (pd && pd->tutorialIndex <= 7 && waitWithFade) {
        StartRoutine(WaitforTutorialFade(0.5f));
        return;
    }
    if (engine::Image* fade = Fade.get()) fade->CrossFadeAlpha(0, fadeTime, true);
}

engine::Routine GUIcontroller::WaitforTutorialFade(float time) {
    // Cleared before the wait and before FadeIn is called again. Left set, FadeIn would start this
    // routine anew each time and the screen would never clear.
    waitWithFade = false;
    co_await engine::WaitForSecondsRealtime(time);
    FadeIn();
}

void GUIcontroller::FadeOut() {
    // Covering the screen takes half as long as clearing it: with a fadeTime of 2, one second.
    if (engine::Image* fade = Fade.get()) fade->CrossFadeAlpha(1, fadeTime * 0.5f, true);
}

// Returns at once; the scene changes about a second later, so callers go on running in the old
// scene meanwhile.
void GUIcontroller::LoadLevelbyIndex(int index) { LoadandWaitForFade(index); }

void GUIcontroller::LoadandWaitForFade(int index) { StartRoutine(FadeThenLoad(index)); }

engine::Routine GUIcontroller::FadeThenLoad(int index) {
    FadeOut();
    waitWithFade = false;
    engine::Log::Info("WaitFor Fade Corutine", this);
    // A fixed second, not tied to fadeTime: the cover is complete before the load only while
    // fadeTime is at most 2. This wait runs on game time, unlike the realtime wait in
    // WaitforTutorialFade, so it does not end while the time scale is 0.
    co_await engine::WaitForSeconds(1);
    engine::Runtime::current().LoadScene(index);
}

// ---------------------------------------------------------------- developer buttons

void GUIcontroller::DeleteLevelSave() {
    if (Level_Generator* gen = level_Generator.get()) gen->DeleteSave();
}

// Touches the stored preference only; questobjectCounter in the player record, which RestartLevel
// clears, is a separate value.
void GUIcontroller::ResetQuestObjectCounter() { engine::PreferenceStore::SetInt("QuestObjectCounter", 0); }

// Only resets the record. Unlike RestartLevel, it does not load a scene afterwards.
void GUIcontroller::ResetGameProgress() { GameProgressHandler::ResetGameProgress(); }
