#pragma once
// The main menu on "Canvas_Main_Menu": fades the map in, marks the tutorial finished, opens and closes the
// menu's panels and loads the chosen level behind a short fade with the music ducked.
#include <vector>

#include "Scripts/app/MenuButtonType.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIGraphics.h"

class playerController;
class Quest_Manager;
class PausePanelController;
class Options_Panel;

class main_menu_controller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "main_menu_controller";
    static constexpr float FadeInDelay = 0.2f;
    static constexpr float LeaveDelay = 0.5f;
    static constexpr float MusicDuckDb = -40.f;
    static constexpr float ScrollSeconds = 1.f;
    static constexpr const char* ButtonClickState = "main_menu_button_click";

    engine::Ref<playerController> _playerController;
    bool isFading = false;
    engine::Ref<engine::Image> Fade;
    float fadeTime = 2;
    float loaddelay = 0;
    std::vector<engine::Ref<engine::SceneObject>> ButtonList;
    MenuButtonType menuButtonType = MenuButtonType::Throne;
    engine::Ref<engine::Animator> ButtonThroneRoom, ButtonSpider, ButtonGoblinsCave, ButtonDwarvenRooms,
        ButtonEternalForge, ButtonVerdantDepths;
    engine::Ref<Quest_Manager> questManager;
    engine::Ref<engine::SceneObject> king;
    engine::Ref<PausePanelController> Pause_Panel;
    engine::Ref<::Options_Panel> Options_Panel;
    engine::Ref<engine::SceneObject> Quest_Panel;
    engine::Ref<engine::SceneObject> Debug_Quest_Index;
    engine::Ref<engine::SceneObject> exitPanel;
    engine::Ref<engine::SceneObject> KavriDialogue;
    engine::Ref<engine::SceneObject> Not_Enough_Gem;  // pop-up: gems missing
    engine::Ref<engine::SceneObject> Buy_Gold_Panel, Daily_Reward_Panel, Daily_Reward_Button;

    void Loadlevel(int index);
    void ShowExitPanel();
    void HideExitPanel();
    void OnYesButton();
    void OnNoButton();
    void PauseGame();
    void ResumeGame();
    void OptionsPanelOn();
    void OptionsPanelOff();
    void BuyGoldPanelOn();
    void BuyGoldPanelOff();
    void CloseNotEnoughPanel();
    void OpenDailyRewardPanel();
    void CloseDailyRewardPanel();
    void RefreshDailyRewardButton();
    void FadeIn();
    void FadeOut();

    // The record's active quest, 0 without a record (the menu booted without the start-up).
    static int ActiveQuestIndex();
    // The map button that loads a build index; none for other scenes.
    engine::Animator* ButtonForScene(int index) const;

    static void Describe(engine::TypeTable<main_menu_controller>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine FadeInAfterDelay();
    engine::Routine Leave(int index, float wait);
    engine::Routine ScrollBuyGold(bool focusOnGems);
    static void RequestSave();
};
