/*
 * Runs the main menu. Awake resets the time scale and closes the panels, Start applies the player
 * record and begins the fade in, and from then on the work is done by the escape key and by
 * handlers bound as messages. Panels are switched through SetShown, which accepts unset
 * references, so a scene may leave one out. The exit and pause panels share the global time scale:
 * opening sets it to 0, closing sets it to 1. Loadlevel starts the Leave routine, which fades out
 * and then loads the scene.
 */
#include "Scripts/app/main_menu_controller.h"

#include <algorithm>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/Options_Panel.h"
#include "Scripts/player/PausePanelController.h"
#include "Scripts/player/playerController.h"
#include "Scripts/services/DailyRewardManager.h"
#include "Scripts/world/MusicManager.h"
#include "Scripts/world/QuestGiver.h"
#include "Scripts/world/Quest_Manager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScroll.h"

namespace {
void SetShown(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
// Switches the component's whole scene object, not just the component, so a panel held by its
// controller type hides completely.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->sceneObject().SetActive(shown);
}
}  // namespace

void main_menu_controller::Describe(engine::TypeTable<main_menu_controller>& t) {
    // Members are bound under string names that the compiler does not check: renaming a member
    // does not rename its string.
    t.Field("_playerController", &main_menu_controller::_playerController)
     .Field("isFading", &main_menu_controller::isFading)
     .Field("Fade", &main_menu_controller::Fade)
     .Field("fadeTime", &main_menu_controller::fadeTime)
     .Field("loaddelay", &main_menu_controller::loaddelay)
     .Field("ButtonList", &main_menu_controller::ButtonList)
     .Field("menuButtonType", &main_menu_controller::menuButtonType)
     .Field("ButtonThroneRoom", &main_menu_controller::ButtonThroneRoom)
     .Field("ButtonSpider", &main_menu_controller::ButtonSpider)
     .Field("ButtonGoblinsCave", &main_menu_controller::ButtonGoblinsCave)
     .Field("ButtonDwarvenRooms", &main_menu_controller::ButtonDwarvenRooms)
     .Field("ButtonEternalForge", &main_menu_controller::ButtonEternalForge)
     .Field("ButtonVerdantDepths", &main_menu_controller::ButtonVerdantDepths)
     .Field("questManager", &main_menu_controller::questManager)
     .Field("king", &main_menu_controller::king)
     .Field("Pause_Panel", &main_menu_controller::Pause_Panel)
     .Field("Options_Panel", &main_menu_controller::Options_Panel)
     .Field("Quest_Panel", &main_menu_controller::Quest_Panel)
     .Field("Debug_Quest_Index", &main_menu_controller::Debug_Quest_Index)
     .Field("exitPanel", &main_menu_controller::exitPanel)
     .Field("KavriDialogue", &main_menu_controller::KavriDialogue)
     .Field("Not_Enough_Gem", &main_menu_controller::Not_Enough_Gem)
     .Field("Buy_Gold_Panel", &main_menu_controller::Buy_Gold_Panel)
     .Field("Daily_Reward_Panel", &main_menu_controller::Daily_Reward_Panel)
     .Field("Daily_Reward_Button", &main_menu_controller::Daily_Reward_Button)
     .Message("Loadlevel", &main_menu_controller::Loadlevel)
     .Message("ShowExitPanel", &main_menu_controller::ShowExitPanel)
     .Message("HideExitPanel", &main_menu_controller::HideExitPanel)
     .Message("OnYesButton", &main_menu_controller::OnYesButton)
     .Message("OnNoButton", &main_menu_controller::OnNoButton)
     .Message("PauseGame", &main_menu_controller::PauseGame)
     .Message("ResumeGame", &main_menu_controller::ResumeGame)
     .Message("OptionsPanelOn", &main_menu_controller::OptionsPanelOn)
     .Message("OptionsPanelOff", &main_menu_controller::OptionsPanelOff)
     .Message("BuyGoldPanelOn", &main_menu_controller::BuyGoldPanelOn)
     .Message("BuyGoldPanelOff", &main_menu_controller::BuyGoldPanelOff)
     .Message("CloseNotEnoughPanel", &main_menu_controller::CloseNotEnoughPanel)
     .Message("OpenDailyRewardPanel", &main_menu_controller::OpenDailyRewardPanel)
     .Message("CloseDailyRewardPanel", &main_menu_controller::CloseDailyRewardPanel)
     .Message("RefreshDailyRewardButton", &main_menu_controller::RefreshDailyRewardButton)
     .Message("FadeIn", &main_menu_controller::FadeIn)
     .Message("FadeOut", &main_menu_controller::FadeOut);
}

// Without a record (no start-up ran) there is nothing to store.
void main_menu_controller::RequestSave() {
    if (GameProgressHandler::playerData()) GameProgressHandler::SaveGameProgress();
}

int main_menu_controller::ActiveQuestIndex() {
    const PlayerData* data = GameProgressHandler::playerData();
    // Quest 0 makes Start treat a missing record like a player at the very beginning.
    return data ? data->activeQuestIndex : 0;
}

// ---- creation, first frame, frame ----

void main_menu_controller::Awake() {
    SetShown(exitPanel.get(), false);
    if (engine::SceneObject* qm = engine::FindObject("Quest_Manager")) questManager = qm->GetComponent<Quest_Manager>();
    if (engine::SceneObject* hero = engine::FindObject("Player_Main_Menu")) {
        _playerController = hero->GetComponent<playerController>();
        if (playerController* p = _playerController.get()) p->inventoryopened = true;
    }
    // The scale is global and the exit and pause panels set it to 0, so the menu puts it back to 1
    // before anything is timed.
    engine::Time::setTimeScale(1);
    isFading = false;
    // Replaces whatever the field held before Awake, including the header's default of 2. FadeIn,
    // FadeOut and Loadlevel all take their timing from this value.
    fadeTime = 0.5f;
    SetShown(Buy_Gold_Panel.get(), false);
    SetShown(Not_Enough_Gem.get(), false);
    SetShown(Pause_Panel.get(), false);
    SetShown(Daily_Reward_Panel.get(), false);
    // Comes last and sets the button by the current claim state, so the button may be shown or
    // hidden here.
    RefreshDailyRewardButton();
}

void main_menu_controller::Start() {
    StartRoutine(FadeInAfterDelay());
    int quest = ActiveQuestIndex();
    // The king and the dialogue exclude each other: with quest 0 or 1 the king is hidden and the
    // dialogue is left as it was, from quest 2 on it is the other way round. SetShown is only used
    // to hide here, so an object that the scene keeps inactive stays inactive.
    if (quest <= 1) SetShown(king.get(), false);
    // Stored with the next write; without a record (no start-up ran) there is nothing to mark.
    if (PlayerData* data = GameProgressHandler::playerData()) data->tutorialIndex = 10;
    if (quest > 1) SetShown(KavriDialogue.get(), false);
}

engine::Routine main_menu_controller::FadeInAfterDelay() {
    co_await engine::WaitForSeconds(FadeInDelay);
    FadeIn();
}

void main_menu_controller::Update() {
    engine::KeyboardDevice* keyboard = engine::KeyboardDevice::current();
    // There may be no keyboard at all, as on a touch device. The press is tested for this frame
    // only, so holding the key does not flip the panel back and forth.
    if (!keyboard || !keyboard->wasPressedThisFrame("escape")) return;
    if (exitPanel && exitPanel->activeSelf()) HideExitPanel();
    else ShowExitPanel();
}

void main_menu_controller::OnApplicationPause(bool paused) {
    // Runs on coming back to the app, since the claimable state may have changed while it was in
    // the background.
    if (!paused) RefreshDailyRewardButton();
}

// ---- exit ----

void main_menu_controller::ShowExitPanel() {
    SetShown(exitPanel.get(), true);
    engine::Time::setTimeScale(0);
}

void main_menu_controller::HideExitPanel() {
    SetShown(exitPanel.get(), false);
    engine::Time::setTimeScale(1);
}

void main_menu_controller::OnYesButton() {
    engine::Log::Info("Kilépés...");
    engine::Application::Quit();
}

void main_menu_controller::OnNoButton() { HideExitPanel(); }

// ---- leaving for a level ----

engine::Animator* main_menu_controller::ButtonForScene(int index) const {
    // Covers only the scenes that have a map button. For any other index Loadlevel skips the click
    // animation but still loads the scene.
    switch (index) {
        case 2: return ButtonThroneRoom.get();
        case 3: return ButtonGoblinsCave.get();
        case 4: return ButtonDwarvenRooms.get();
        case 6: return ButtonSpider.get();
        case 7: return ButtonEternalForge.get();
        case 8: return ButtonVerdantDepths.get();
        default: return nullptr;
    }
}

void main_menu_controller::Loadlevel(int index) {
    if (engine::Animator* button = ButtonForScene(index)) button->Play(ButtonClickState);
    // The wait is fixed at the call. With fadeTime 0.5 and loaddelay 0, the fade out starts at 0.5
    // s, lasts 0.25 s and ends at 0.75 s; the scene loads at 1 s, leaving 0.25 s fully covered.
    StartRoutine(Leave(index, fadeTime + loaddelay));
    if (MusicManager* music = engine::FindFirstOfType<MusicManager>()) music->FadeOutToDb(MusicDuckDb);
}

engine::Routine main_menu_controller::Leave(int index, float wait) {
    // Leaves time for the button's click animation before the screen starts to darken.
    co_await engine::WaitForSeconds(LeaveDelay);
    FadeOut();
    engine::Log::Info("WaitFor Fade Corutine");
    co_await engine::WaitForSeconds(wait);
    engine::Runtime::current().LoadScene(index);
}

void main_menu_controller::FadeIn() {
    // The flag tells the direction of the last fade, not that one is running: it stays true after
    // the image is transparent, until FadeOut clears it.
    isFading = true;
    if (engine::Image* fade = Fade.get()) fade->CrossFadeAlpha(0, fadeTime, false);
}

void main_menu_controller::FadeOut() {
    isFading = false;
    // Uses half of fadeTime, so the cover is complete before Leave's longer wait ends.
    if (engine::Image* fade = Fade.get()) fade->CrossFadeAlpha(1, fadeTime / 2, false);
}

// ---- panels ----

void main_menu_controller::PauseGame() {
    SetShown(Pause_Panel.get(), true);
    engine::Time::setTimeScale(0);
    if (PausePanelController* pause = Pause_Panel.get())
        if (engine::Button* cont = pause->continueButton.get())
            if (auto* animator = cont->sceneObject().GetComponent<engine::Animator>())
                animator->SetBool("Pulsate", true);
}

void main_menu_controller::ResumeGame() {
    engine::Time::setTimeScale(1);
    // Reads the scale back from the engine, so the log shows the value in effect.
    engine::Log::Info("Resume Game: " + engine::text::FloatToString(engine::Time::timeScale()));
    SetShown(Pause_Panel.get(), false);
}

void main_menu_controller::OptionsPanelOn() { SetShown(Options_Panel.get(), true); }

void main_menu_controller::OptionsPanelOff() {
    SetShown(Options_Panel.get(), false);
    if (engine::SceneObject* panel = Quest_Panel.get())
        if (QuestGiver* giver = panel->GetComponent<QuestGiver>())
            giver->DisplayQuest(questManager ? questManager->activeQuest() : nullptr);
    RequestSave();
}

void main_menu_controller::BuyGoldPanelOn() {
    SetShown(Buy_Gold_Panel.get(), true);
    SetShown(Not_Enough_Gem.get(), false);
    // Scrolling to the gems must follow the activation above, because the routine measures the
    // opened panel.
    StartRoutine(ScrollBuyGold(true));
}

void main_menu_controller::BuyGoldPanelOff() {
    SetShown(Buy_Gold_Panel.get(), false);
    RequestSave();
    // The gem count may have changed in the shop. The leading :: is needed because the member
    // Options_Panel hides the class of the same name.
    if (::Options_Panel* options = Options_Panel.get()) options->RefreshGemText();
}

engine::Routine main_menu_controller::ScrollBuyGold(bool focusOnGems) {
    // Waits a frame, then forces the canvases and the content's layout up to date. Without this
    // the start position could be read from a layout that is not yet built.
    co_await engine::NextFrame{};
    engine::Canvas::ForceUpdateCanvases();
    engine::Ref<engine::ScrollView> scroll;
    if (engine::SceneObject* panel = Buy_Gold_Panel.get())
        scroll = panel->GetComponentInChildren<engine::ScrollView>(true);
    if (!scroll) co_return;
    if (engine::RectTransform* content = scroll->content.get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    // Normalized positions run from 0 to 1; focusing on the gems means the 1 end.
    const float target = focusOnGems ? 1.f : 0.f;
    const float from = scroll->horizontalNormalizedPosition();
    float elapsed = 0;
    while (elapsed < ScrollSeconds) {
        // Unscaled time keeps the scroll moving even when an open panel has set the time scale to
        // 0.
        elapsed += engine::Time::unscaledDeltaTime();
        float t = std::clamp(elapsed / ScrollSeconds, 0.f, 1.f);
        // Smoothstep: slow at both ends. At t = 0.25 it gives 0.0625 * 2.5 = 0.156, at t = 0.5
        // exactly 0.5, and at t = 1 it gives 1.
        float eased = t * t * (3.f - 2.f * t);
        // The view can be destroyed between frames, so the reference is tested again after each
        // wait before it is used.
        if (!scroll) co_return;
        scroll->setHorizontalNormalizedPosition(from + (target - from) * eased);
        co_await engine::NextFrame{};
    }
    if (!scroll) co_return;
    // Sets the exact target, free of rounding from the interpolation.
    scroll->setHorizontalNormalizedPosition(target);
    engine::Canvas::ForceUpdateCanvases();
}

void main_menu_controller::CloseNotEnoughPanel() { SetShown(Not_Enough_Gem.get(), false); }

void main_menu_controller::OpenDailyRewardPanel() { SetShown(Daily_Reward_Panel.get(), true); }

void main_menu_controller::CloseDailyRewardPanel() {
    SetShown(Daily_Reward_Panel.get(), false);
    // A reward may have been claimed while the panel was open, so the button is evaluated again.
    RefreshDailyRewardButton();
}

void main_menu_controller::RefreshDailyRewardButton() {
    SetShown(Daily_Reward_Button.get(), DailyRewardManager::HasClaimableReward());
}
