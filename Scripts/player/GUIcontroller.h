#pragma once
// The in-level HUD coordinator on "Canvas": the references to every HUD panel and button, kept in step with
// the game every frame, and the operations through which triggers, dialogues, cutscenes, items, the hero and
// the HUD's own buttons change what is shown. Its bodies live in one source file per seam:
//   GUIcontroller.cpp           creation, the set-up routine, the frame loop, the menus' declared operations
//   GUIcontroller_Context.cpp   context panels, key and bolt counters, the inventory button
//   GUIcontroller_Buttons.cpp   cinema mode, hiding the HUD, the action buttons, the weapon swap
//
// The progress record is read through GameProgressHandler::playerData() at every use: the loop runs before
// loading ends, and a reset of the progress replaces the record.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Routine.h"
#include "engine/ui/UIRect.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class DisplayInventory;
class Inventory;
class Level_Generator;
class QuestGiver;
class Quest_Manager;
class Tutorial_Sequence;
class WeaponSwapIcon;
class playerController;
class sentry_controller;

class GUIcontroller : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "GUIcontroller";
    template <class T> using Ref = engine::Ref<T>;
    using Rect = Ref<engine::RectTransform>;
    using SceneObject = engine::SceneObject;

    // ---- fields, in declaration order ----
    Rect Joystick_Area;
    Rect ChestGUI;
    Rect ChestGUIKeyTrue;
    Rect ChestGUIEnemyWarning;
    Rect ChestGUIKeyFalse;
    Rect ValveGUI;
    Rect ValveGUIEnemyWarning;
    Rect DiveGUI;
    Rect GateGUIKeyTrue;
    Rect GateGUIKeyFalse;
    Rect LevelEndGateOpenGUI;
    Rect Chest_Key_Counter;  // child 1 carries the count
    Rect Gate_Key_Counter;
    Rect Defeat_Panel;
    Rect Respawn_Panel;
    Ref<engine::Text> Respawn_Total_Gem;
    Rect Pause_Panel;
    Rect Pause_Button;
    Rect Inventory_Panel;
    Rect Inventory_Button;
    Rect Warning_Panel;
    Rect Sell_Panel;
    Rect Experience_Circle;  // drawn by the hero
    Rect Experience_Text;
    Rect skillUpgradeTemplate;
    Rect Quick_Heal_Button;
    Rect Quick_Stamina_Button;
    Ref<::Inventory> Inventory;
    Rect MovingPanel;
    Rect Axe_on, Axe_off, Crossbow_on, Crossbow_off;
    Rect AttackButton;  // animator states "Pressed", "Released"
    Rect AttackButtonCircle;
    Rect Special_Axe_on, Special_Axe_off;
    Rect SpecialAttackButton;
    Rect SpecialAttackButtonCircle;
    float special_circle_fill_value = 0;
    bool special_calculate_fill_value = false;
    float specail_attack_reload_time = 0;
    float circle_fill_value = 0;  // attack charge while the button is held
    bool calculate_fill_value = false;
    float attackstrenght = 0;     // charge at the last release
    bool isCrossbowMode = false;
    Ref<engine::Text> crossbowAmmoText;
    Rect crossbowAmmoCounter;
    Ref<WeaponSwapIcon> weaponSwapIcon;
    float weaponSwapAnimationSpeed = 2;
    bool ChestOpenPanelMoving = false;
    bool ChestOpenPanelOnScreen = false;
    float ChestOpenPanelYPosStart = 0;
    float ChestOpenPanelYPosEnd = 0;
    float ChestOpenPanelYPosDifference = 0;
    float ChestOpenPanelYLerp = 0;
    float ChestOpenPanelYPos = 0;
    float ChestOpenPanelTimer = 0;
    float MoveDirection = 0;
    float SmoothTime = 0;
    float yVelocity = 0;
    Ref<playerController> _playerController;
    bool inventoryOpened = false;
    bool shopOpened = false;
    std::vector<Rect> InventoryHideButtons;  // element 0 the defend button; the last moves the other way
    std::vector<Rect> InventoryHideButtons_copy;
    Ref<engine::Text> Current_Level_GUI;
    int currentlevel = 0;
    Ref<engine::Image> Fade;
    float fadeTime = 2;
    Ref<Tutorial_Sequence> _tutorialSequence;
    bool waitWithFade = false;
    int sceneindex = 0;
    bool isInventoryButtonOn = false;
    Ref<Level_Generator> level_Generator;
    Ref<DisplayInventory> displayInventory;
    Rect shopPanel;
    Rect questPanel;
    Rect OptionsPanel;
    std::vector<Rect> PlayerPanels;
    std::vector<Rect> SentryPanels;
    Ref<sentry_controller> sentry_Controller;
    Ref<Quest_Manager> questManager;
    Ref<QuestGiver> questGiver;
    Rect ShopButton;
    Rect Buy_Gold_Panel;
    std::vector<Rect> Teleports;
    std::vector<Rect> VisibleTeleports;
    Rect TeleportGroups;
    Rect TeleportsButton;
    Rect SkillPoint_Rays;
    Rect XP_Panel;
    Rect Cinema_Fade_Top, Cinema_Fade_Bottom;
    Ref<SceneObject> Skill_Point_Effect;
    Ref<SceneObject> globalVolume;
    Rect AddGold;  // animator bool "Pulsate"
    Ref<SceneObject> exitPanel;
    Ref<engine::Text> experienceText;
    int lastSkillLevel = -1;
    int lastEnemyCount = -1;
    bool lastAttackState = false;
    Ref<engine::Image> attackButtonImage;
    Ref<engine::Button> attackButtonButton;
    Ref<engine::Image> attackButtonCircleImage;
    Ref<engine::Image> specialAttackButtonCircleImage;
    bool cinemaMode = false;

    GUIcontroller();
    ~GUIcontroller() override;
    static void Describe(engine::TypeTable<GUIcontroller>& t);

    // ---- context panels, key counters, the inventory button ----
    void ChestTriggerOn();
    void ChestTriggerOff();
    void ValveTriggerOn();
    void ValveTriggerOff();
    void DiveTriggerOn();
    void DiveTriggerOff();
    void EndGateTriggerOn();
    void EndGateTriggerOff();
    void TriggerPanelOn(engine::RectTransform* panel);
    void TriggerPanelOff();
    void ShopButtonUnhide();
    void ShopButtonHide();
    void RedrawChestKey();
    void UpdateCrossbowAmmoCounter();
    void InventoryButtonOn();
    void InventoryButtonOff();
    void OnEnemyCountChanged(int count);

    // ---- menus: inventory, shop, sell, teleports, options, buy, skills (GUIcontroller_Menus.cpp) ----
    void OpenInventory();
    // Virtual: the enemy count closes the inventory through it, and a stand-in HUD can take the call.
    virtual void CloseInventory();
    void OpenShop();
    // Opens the smith's shop from the world.
    void ShopButtonOn();
    void ShopButtonOff();
    void OpenSellWarningPanel();
    void CloseSellWarningPanel();
    void OpenSellPanel();
    void CloseSellPanel();
    void OpenTeleportGroup();
    void CloseTeleportGroup();
    engine::Routine DisplayTeleportButtons();
    engine::Vector3 GetPosition(int n) const;
    void SetVisibleTelepots();
    void RecalculateAllExclamation();
    void OptionsPanelOn();
    void OptionsPanelOff();
    // Redraws the level-name label in the selected locale.
    void SetLevelName();
    void BuyGemPanelOn();
    void BuyGoldPanelOn();
    void BuyGoldPanelOff();
    engine::Routine SetScrollNextFrame(bool focusGem);
    void XPPanelOn();
    void XPPanelOff();
    void ResetXP();
    void SkillPointRaysOn();
    void SkillPointRaysOff();
    void SkillPointEffectOn(engine::Vector3 position);
    void ClickRandomQuestButton();

    // ---- defeat, respawn, restart, pause, exit, fades (GUIcontroller_Exits.cpp) ----
    void DefeatPanelOn();
    void DefeatPanelOff();
    void BlurOn();
    void BlurOff();
    void RespawnPanelOn();
    void RespawnPanelOff();
    void RestartForGem();
    void RestartLevel();
    void ExitToMainMenu();
    void PauseGame();
    void ResumeGame();
    void ShowExitPanel();
    void HideExitPanel();
    void OnYesButton();
    void OnNoButton();
    void FadeIn();
    void FadeOut();
    engine::Routine WaitforTutorialFade(float time);
    void LoadLevelbyIndex(int index);
    // Starts the fading load (a message can reach it).
    void LoadandWaitForFade(int index);
    void DeleteLevelSave();
    void ResetQuestObjectCounter();
    void ResetGameProgress();

    // ---- cinema mode, hiding the HUD, action buttons, weapon swap ----
    void Cinema_On();
    void Cinema_Off();
    void HideAllPanels();
    void UnHideAllPanels();
    void ChangeAttackButton(bool isAttacking);
    void ChangeSpecialAttackButton(bool istrue);
    void PlayAttackButtonPressed();
    void PlayAttackButtonReleased();
    void SpecialAttackButtonPressed();
    bool CanShowWeaponSwap() const;
    void PerformWeaponSwap();

    // ---- engine steps ----
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Setup();
    engine::Routine FadeThenLoad(int index);
    void OpenBuyPanel(bool focusGem);
    // frame-loop steps
    void BackKeyStep();
    void SkillLevelStep();
    void AttackChargeStep();
    void SpecialReloadStep();
    void ContextWarningStep();
    void ContextSlideStep();
    void AttackButtonStateStep();
    void EnemyCountStep();
    // Whether the crossbow look is on: crossbow mode while the hero is steered.
    bool CrossbowLook() const;
    int EnemyCount() const;
    void ReportMissingReferences() const;
};
