// The HUD's creation, its set-up routine, the frame loop and its reflection table.
#include "Scripts/player/GUIcontroller.h"

#include <algorithm>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/Skill.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/WeaponSwapIcon.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/QuestGiver.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/Tutorial_Sequence.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIText.h"

namespace {
// Compared with playerItem::ID in Setup; entries that carry it are dropped when a level is set up.
constexpr int kGateKeyID = 19;
// Setup checks that the container holds more than this many entries before it reads the index, so
// at least eight are needed for the skill to count.
constexpr int kSecondaryAttackSkill = 7;  // index in the hero's Skills_Container

// Accepts null, so callers can pass the get() of an unset reference without a test of their own.
void Deactivate(engine::RectTransform* r) {
    if (r) r->sceneObject().SetActive(false);
}
}  // namespace

GUIcontroller::GUIcontroller() = default;
GUIcontroller::~GUIcontroller() = default;

// ---------------------------------------------------------------- creation and set-up

void GUIcontroller::Awake() {
    // Runs first, so the gaps are in the log before the steps below pass over them.
    ReportMissingReferences();
    // 1.
    if (SceneObject* gen = engine::FindObject("Level_Generator", true)) level_Generator = gen->GetComponent<Level_Generator>();
    // A missing generator does not stop the set-up: EnemyCount then answers 0 instead of asking
    // for a count.
    if (!level_Generator)
        engine::Log::Error("GUIcontroller: no level generator on a scene object \"Level_Generator\"; the HUD counts no enemies", this);
    // 2.
    MovingPanel = ChestGUI;
    ChestOpenPanelMoving = ChestOpenPanelOnScreen = false;
    // 3.
    if (SceneObject* v = globalVolume.get()) v->SetActive(false);
    if (SceneObject* e = exitPanel.get()) e->SetActive(false);
    // 4.
    if (engine::RectTransform* r = Experience_Text.get()) experienceText = r->GetComponent<engine::Text>();
    // Looked up once here and kept. An unset button skips its lookups, so code that uses the kept
    // references tests them for null, as Setup does with specialAttackButtonCircleImage.
    if (engine::RectTransform* r = AttackButton.get()) {
        attackButtonImage = r->GetComponent<engine::Image>();
        attackButtonButton = r->GetComponent<engine::Button>();
    }
    if (engine::RectTransform* r = AttackButtonCircle.get()) attackButtonCircleImage = r->GetComponent<engine::Image>();
    if (engine::RectTransform* r = SpecialAttackButtonCircle.get())
        specialAttackButtonCircleImage = r->GetComponent<engine::Image>();
    // 5.
    Deactivate(Axe_on.get());
    Deactivate(Axe_off.get());
    Deactivate(Crossbow_on.get());
    Deactivate(Crossbow_off.get());
}

// Only logs, with one error per unset reference, so a scene with three gaps shows all three in a
// single start. Nothing is disabled, so the methods that use these references still need their own
// null checks.
void GUIcontroller::ReportMissingReferences() const {
    struct Required {
        const char* name;
        // Taken as a plain bool when the table is built, so references of different types fit into
        // one list.
        bool set;
    };
    // InventoryHideButtons is a container and counts as set once it holds an entry; its elements
    // are not checked one by one. References that Describe lists but this table leaves out, such
    // as weaponSwapIcon or crossbowAmmoText, may be empty without a message.
    const Required required[] = {
        {"Joystick_Area", bool(Joystick_Area)}, {"ChestGUI", bool(ChestGUI)},
        {"ChestGUIKeyTrue", bool(ChestGUIKeyTrue)}, {"ChestGUIEnemyWarning", bool(ChestGUIEnemyWarning)},
        {"ChestGUIKeyFalse", bool(ChestGUIKeyFalse)}, {"ValveGUI", bool(ValveGUI)},
        {"ValveGUIEnemyWarning", bool(ValveGUIEnemyWarning)}, {"DiveGUI", bool(DiveGUI)},
        {"GateGUIKeyTrue", bool(GateGUIKeyTrue)}, {"GateGUIKeyFalse", bool(GateGUIKeyFalse)},
        {"LevelEndGateOpenGUI", bool(LevelEndGateOpenGUI)}, {"Chest_Key_Counter", bool(Chest_Key_Counter)},
        {"Gate_Key_Counter", bool(Gate_Key_Counter)}, {"Defeat_Panel", bool(Defeat_Panel)},
        {"Respawn_Panel", bool(Respawn_Panel)}, {"Respawn_Total_Gem", bool(Respawn_Total_Gem)},
        {"Pause_Panel", bool(Pause_Panel)}, {"Pause_Button", bool(Pause_Button)},
        {"Inventory_Panel", bool(Inventory_Panel)}, {"Inventory_Button", bool(Inventory_Button)},
        {"Warning_Panel", bool(Warning_Panel)}, {"Sell_Panel", bool(Sell_Panel)},
        {"Experience_Circle", bool(Experience_Circle)}, {"Experience_Text", bool(Experience_Text)},
        {"skillUpgradeTemplate", bool(skillUpgradeTemplate)}, {"Quick_Heal_Button", bool(Quick_Heal_Button)},
        {"Quick_Stamina_Button", bool(Quick_Stamina_Button)}, {"Inventory", bool(Inventory)},
        {"Axe_on", bool(Axe_on)}, {"Axe_off", bool(Axe_off)}, {"Crossbow_on", bool(Crossbow_on)},
        {"Crossbow_off", bool(Crossbow_off)}, {"AttackButton", bool(AttackButton)},
        {"AttackButtonCircle", bool(AttackButtonCircle)}, {"Special_Axe_on", bool(Special_Axe_on)},
        {"Special_Axe_off", bool(Special_Axe_off)}, {"SpecialAttackButton", bool(SpecialAttackButton)},
        {"SpecialAttackButtonCircle", bool(SpecialAttackButtonCircle)}, {"_playerController", bool(_playerController)},
        {"InventoryHideButtons", !InventoryHideButtons.empty()}, {"Current_Level_GUI", bool(Current_Level_GUI)},
        {"Fade", bool(Fade)}, {"displayInventory", bool(displayInventory)}, {"shopPanel", bool(shopPanel)},
        {"questPanel", bool(questPanel)}, {"OptionsPanel", bool(OptionsPanel)}, {"ShopButton", bool(ShopButton)},
        {"Buy_Gold_Panel", bool(Buy_Gold_Panel)}, {"TeleportGroups", bool(TeleportGroups)},
        {"TeleportsButton", bool(TeleportsButton)}, {"SkillPoint_Rays", bool(SkillPoint_Rays)},
        {"XP_Panel", bool(XP_Panel)}, {"Cinema_Fade_Top", bool(Cinema_Fade_Top)},
        {"Cinema_Fade_Bottom", bool(Cinema_Fade_Bottom)}, {"Skill_Point_Effect", bool(Skill_Point_Effect)},
        {"globalVolume", bool(globalVolume)}, {"AddGold", bool(AddGold)}, {"exitPanel", bool(exitPanel)},
    };
    for (const Required& r : required)
        if (!r.set)
            engine::Log::Error(std::string("GUIcontroller: the required reference '") + r.name +
                                   "' is not set in the scene; what needs it does nothing",
                               this);
}

// Setup has waits in it, so it runs as a routine. Update can therefore run before Setup has
// finished, which is why some of its steps depend on the record being there.
void GUIcontroller::Start() { StartRoutine(Setup()); }

// Works in two parts around WaitForEndOfFrame. The first needs loading to be over and sets the
// starting values and the fade; the second switches the panels off and settles the level name and
// the teleport button. Code that relies on those panels being closed belongs after that wait.
engine::Routine GUIcontroller::Setup() {
    // 1.
    while (!GameProgressHandler::IsLoaded()) co_await engine::NextFrame{};
    // The record may still be null after the wait, so the uses below test it. The erase goes by ID
    // alone: a matching entry is removed whatever its totalAmount, and null entries stay in the
    // container.
    PlayerData* pd = GameProgressHandler::playerData();
    // 2. gate keys never outlive a level
    if (pd)
        std::erase_if(pd->inventoryContainer, [](const std::unique_ptr<playerItem>& item) { return item && item->ID == kGateKeyID; });
    // 3.
    if (SceneObject* fx = Skill_Point_Effect.get()) fx->SetActive(false);
    // 4. the special attack starts the level ready
    if (pd && pd->specialAttackTutorialIndex != 0) special_circle_fill_value = 1;
    // No refill runs at the start. When there is no record, or specialAttackTutorialIndex is 0,
    // special_circle_fill_value keeps the value it had.
    special_calculate_fill_value = false;
    // 5.
    float skillValue = 0;
    int skillLevel = 0;
    // If the hero, the slot or the skill itself is missing, both values stay 0 and the reload time
    // comes out as the full 15.
    if (playerController* hero = _playerController.get())
        if (static_cast<int>(hero->Skills_Container.size()) > kSecondaryAttackSkill)
            if (Skill* s = hero->Skills_Container[kSecondaryAttackSkill].get()) {
                skillValue = s->value;
                skillLevel = s->skill_level;
            }
    // Each skill level takes skillValue off the 15: a value of 0.5 at level 4 gives 15 - 2 = 13.
    specail_attack_reload_time = 15 - skillValue * static_cast<float>(skillLevel);
    // 6.
    if (engine::Image* fade = Fade.get()) fade->sceneObject().SetActive(true);
    // Describe lists SmoothTime and the panel positions as fields, but they are assigned here
    // again, so a value set in the scene does not last past this point.
    SmoothTime = 0.3f;
    yVelocity = 0;
    ChestOpenPanelYPosStart = 230;
    ChestOpenPanelYPosEnd = -247.86f;
    // Start minus end: 230 - (-247.86) = 477.86. It is written out, so a change to either position
    // has to be carried over here and to ChestOpenPanelYLerp, which starts at the same distance.
    ChestOpenPanelYPosDifference = 477.86f;
    ChestOpenPanelYLerp = 477.86f;
    // 7.
    waitWithFade = true;
    // The fade image has been activated and waitWithFade raised by the time this is called; keep
    // both ahead of it.
    FadeIn();
    // 8.
    inventoryOpened = shopOpened = false;
    RedrawChestKey();
    // 9.
    sceneindex = engine::Runtime::current().activeScene().buildIndex;
    // 10.
    if (engine::Image* circle = specialAttackButtonCircleImage.get()) circle->setFillAmount(1);
    // 11.
    co_await engine::WaitForEndOfFrame{};
    // 12.
    for (engine::RectTransform* r : {Pause_Panel.get(), Warning_Panel.get(), Sell_Panel.get(), Buy_Gold_Panel.get(),
                                     XP_Panel.get(), Respawn_Panel.get(), TeleportGroups.get(),
                                     skillUpgradeTemplate.get(), Inventory_Panel.get()})
        Deactivate(r);
    // 13.
    SetLevelName();
    // 14.
    pd = GameProgressHandler::playerData();
    // The record was fetched again just above because it may have been replaced during the wait;
    // the pointer from before the wait is not used past it.
    if (engine::RectTransform* teleports = TeleportsButton.get()) {
        // Needs teleportTutorialIndex to be exactly 1 and activeQuestIndex to be 8 or higher. A
        // quest index of 7 still hides the button, and so does a missing record.
        if (pd && pd->teleportTutorialIndex == 1 && pd->activeQuestIndex > 7) {
            teleports->sceneObject().SetActive(true);
            // GuiUnHide heads for the position GUIMover stored in its Awake. The slide advances
            // only while the object is active, so SetActive(true) comes first.
            if (GUIMover* m = teleports->GetComponent<GUIMover>()) m->GuiUnHide();
        } else {
            teleports->sceneObject().SetActive(false);
            // GUIMover slides from the current anchored position, so a later slide begins at (700,
            // 130) unless something moves the button in between.
            teleports->setAnchoredPosition({700, 130});
        }
    }
    // 15.
    SetVisibleTelepots();
    ChangeAttackButton(false);
}

// ---------------------------------------------------------------- frame loop

void GUIcontroller::Update() {
    // Runs without the record check, so the exit panel can be opened before Setup has finished.
    BackKeyStep();
    // The steps that read the record wait for it, remembering nothing, so the first frame with a record
    // still sees every value as new.
    bool record = GameProgressHandler::playerData() != nullptr;
    // The record is looked up once for the frame and the result guards four steps. SkillLevelStep
    // dereferences the record without a test of its own and relies on this check.
    if (record) SkillLevelStep();
    if (record) AttackChargeStep();
    if (record) SpecialReloadStep();
    // Called with or without a record, as are the two steps after it, so anything they read from
    // the record has to be tested for null first.
    ContextWarningStep();
    ContextSlideStep();
    AttackButtonStateStep();
    // Comes last, so OnEnemyCountChanged runs after the slide and button steps of the same frame.
    if (record) EnemyCountStep();
}

void GUIcontroller::BackKeyStep() {
    engine::KeyboardDevice* keyboard = engine::KeyboardDevice::current();
    // The press is reported for one frame, so holding the key does not flip the panel over and
    // over. With no keyboard present the step ends here.
    if (!keyboard || !keyboard->wasPressedThisFrame("escape")) return;
    SceneObject* exit = exitPanel.get();
    // activeInHierarchy is also false when a parent is switched off, so a panel hidden that way
    // counts as closed and the key asks to show it. An unset exitPanel takes the same path.
    if (exit && exit->activeInHierarchy()) {
        HideExitPanel();
    } else {
        ShowExitPanel();
        // Saves when the panel is opened, not when it is closed, so the save is requested before
        // the player answers the panel.
        GameProgressHandler::SaveGameProgress();
    }
}

void GUIcontroller::SkillLevelStep() {
    // Not tested for null, because Update calls this only with a record. Another caller would have
    // to check first.
    PlayerData* pd = GameProgressHandler::playerData();
    // The label is rebuilt only when the level changes, which spares a string and a text update in
    // the other frames.
    if (pd->playerSkillLevel == lastSkillLevel) return;
    // Remembered even when the label is missing, so a label that turns up later is filled at the
    // next level change.
    lastSkillLevel = pd->playerSkillLevel;
    if (engine::Text* label = experienceText.get()) label->setText("LV " + std::to_string(lastSkillLevel));
}

void GUIcontroller::EnemyCountStep() {
    int count = EnemyCount();
    // Turns the polled count into an event: counts of 3, 3 and 2 in successive frames, after some
    // other value, call OnEnemyCountChanged for the first 3 and for the 2.
    if (count == lastEnemyCount) return;
    // Stored before the call, so the same count is not reported again if the handler leads back
    // into this step.
    lastEnemyCount = count;
    OnEnemyCountChanged(count);
}

// The count comes from a static method, so level_Generator serves here only as the test that the
// level has a generator; without one the answer is 0.
int GUIcontroller::EnemyCount() const { return level_Generator ? Level_Generator::LiveOnScreenEnemyCount() : 0; }

// ---------------------------------------------------------------- reflection

void GUIcontroller::Describe(engine::TypeTable<GUIcontroller>& t) {
    using G = GUIcontroller;
    // The type table knows a field by its string, so renaming a member does not rename its entry.
    // Spellings such as specail_attack_reload_time and attackstrenght are keys as they stand;
    // changing one also means changing whatever looks the field up by that name.
    t.Field("Joystick_Area", &G::Joystick_Area)
        .Field("ChestGUI", &G::ChestGUI)
        .Field("ChestGUIKeyTrue", &G::ChestGUIKeyTrue)
        .Field("ChestGUIEnemyWarning", &G::ChestGUIEnemyWarning)
        .Field("ChestGUIKeyFalse", &G::ChestGUIKeyFalse)
        .Field("ValveGUI", &G::ValveGUI)
        .Field("ValveGUIEnemyWarning", &G::ValveGUIEnemyWarning)
        .Field("DiveGUI", &G::DiveGUI)
        .Field("GateGUIKeyTrue", &G::GateGUIKeyTrue)
        .Field("GateGUIKeyFalse", &G::GateGUIKeyFalse)
        .Field("LevelEndGateOpenGUI", &G::LevelEndGateOpenGUI)
        .Field("Chest_Key_Counter", &G::Chest_Key_Counter)
        .Field("Gate_Key_Counter", &G::Gate_Key_Counter)
        .Field("Defeat_Panel", &G::Defeat_Panel)
        .Field("Respawn_Panel", &G::Respawn_Panel)
        .Field("Respawn_Total_Gem", &G::Respawn_Total_Gem)
        .Field("Pause_Panel", &G::Pause_Panel)
        .Field("Pause_Button", &G::Pause_Button)
        .Field("Inventory_Panel", &G::Inventory_Panel)
        .Field("Inventory_Button", &G::Inventory_Button)
        .Field("Warning_Panel", &G::Warning_Panel)
        .Field("Sell_Panel", &G::Sell_Panel)
        .Field("Experience_Circle", &G::Experience_Circle)
        .Field("Experience_Text", &G::Experience_Text)
        .Field("skillUpgradeTemplate", &G::skillUpgradeTemplate)
        .Field("Quick_Heal_Button", &G::Quick_Heal_Button)
        .Field("Quick_Stamina_Button", &G::Quick_Stamina_Button)
        .Field("Inventory", &G::Inventory)
        .Field("MovingPanel", &G::MovingPanel)
        .Field("Axe_on", &G::Axe_on)
        .Field("Axe_off", &G::Axe_off)
        .Field("Crossbow_on", &G::Crossbow_on)
        .Field("Crossbow_off", &G::Crossbow_off)
        .Field("AttackButton", &G::AttackButton)
        .Field("AttackButtonCircle", &G::AttackButtonCircle)
        .Field("Special_Axe_on", &G::Special_Axe_on)
        .Field("Special_Axe_off", &G::Special_Axe_off)
        .Field("SpecialAttackButton", &G::SpecialAttackButton)
        .Field("SpecialAttackButtonCircle", &G::SpecialAttackButtonCircle)
        .Field("special_circle_fill_value", &G::special_circle_fill_value)
        .Field("special_calculate_fill_value", &G::special_calculate_fill_value)
        .Field("specail_attack_reload_time", &G::specail_attack_reload_time)
        .Field("circle_fill_value", &G::circle_fill_value)
        .Field("calculate_fill_value", &G::calculate_fill_value)
        .Field("attackstrenght", &G::attackstrenght)
        .Field("isCrossbowMode", &G::isCrossbowMode)
        .Field("crossbowAmmoText", &G::crossbowAmmoText)
        .Field("crossbowAmmoCounter", &G::crossbowAmmoCounter)
        .Field("weaponSwapIcon", &G::weaponSwapIcon)
        .Field("weaponSwapAnimationSpeed", &G::weaponSwapAnimationSpeed)
        .Field("ChestOpenPanelMoving", &G::ChestOpenPanelMoving)
        .Field("ChestOpenPanelOnScreen", &G::ChestOpenPanelOnScreen)
        .Field("ChestOpenPanelYPosStart", &G::ChestOpenPanelYPosStart)
        .Field("ChestOpenPanelYPosEnd", &G::ChestOpenPanelYPosEnd)
        .Field("ChestOpenPanelYPosDifference", &G::ChestOpenPanelYPosDifference)
        .Field("ChestOpenPanelYLerp", &G::ChestOpenPanelYLerp)
        .Field("ChestOpenPanelYPos", &G::ChestOpenPanelYPos)
        .Field("ChestOpenPanelTimer", &G::ChestOpenPanelTimer)
        .Field("MoveDirection", &G::MoveDirection)
        .Field("SmoothTime", &G::SmoothTime)
        .Field("yVelocity", &G::yVelocity)
        .Field("_playerController", &G::_playerController)
        .Field("inventoryOpened", &G::inventoryOpened)
        .Field("shopOpened", &G::shopOpened)
        .Field("InventoryHideButtons", &G::InventoryHideButtons)
        .Field("InventoryHideButtons_copy", &G::InventoryHideButtons_copy)
        .Field("Current_Level_GUI", &G::Current_Level_GUI)
        .Field("currentlevel", &G::currentlevel)
        .Field("Fade", &G::Fade)
        .Field("fadeTime", &G::fadeTime)
        .Field("_tutorialSequence", &G::_tutorialSequence)
        .Field("waitWithFade", &G::waitWithFade)
        .Field("sceneindex", &G::sceneindex)
        .Field("isInventoryButtonOn", &G::isInventoryButtonOn)
        .Field("level_Generator", &G::level_Generator)
        .Field("displayInventory", &G::displayInventory)
        .Field("shopPanel", &G::shopPanel)
        .Field("questPanel", &G::questPanel)
        .Field("OptionsPanel", &G::OptionsPanel)
        .Field("PlayerPanels", &G::PlayerPanels)
        .Field("SentryPanels", &G::SentryPanels)
        .Field("sentry_Controller", &G::sentry_Controller)
        .Field("questManager", &G::questManager)
        .Field("questGiver", &G::questGiver)
        .Field("ShopButton", &G::ShopButton)
        .Field("Buy_Gold_Panel", &G::Buy_Gold_Panel)
        .Field("Teleports", &G::Teleports)
        .Field("VisibleTeleports", &G::VisibleTeleports)
        .Field("TeleportGroups", &G::TeleportGroups)
        .Field("TeleportsButton", &G::TeleportsButton)
        .Field("SkillPoint_Rays", &G::SkillPoint_Rays)
        .Field("XP_Panel", &G::XP_Panel)
        .Field("Cinema_Fade_Top", &G::Cinema_Fade_Top)
        .Field("Cinema_Fade_Bottom", &G::Cinema_Fade_Bottom)
        .Field("Skill_Point_Effect", &G::Skill_Point_Effect)
        .Field("globalVolume", &G::globalVolume)
        .Field("AddGold", &G::AddGold)
        .Field("exitPanel", &G::exitPanel)
        .Field("experienceText", &G::experienceText)
        .Field("lastSkillLevel", &G::lastSkillLevel)
        .Field("lastEnemyCount", &G::lastEnemyCount)
        .Field("lastAttackState", &G::lastAttackState)
        .Field("attackButtonImage", &G::attackButtonImage)
        .Field("attackButtonButton", &G::attackButtonButton)
        .Field("attackButtonCircleImage", &G::attackButtonCircleImage)
        .Field("specialAttackButtonCircleImage", &G::specialAttackButtonCircleImage)
        .Field("cinemaMode", &G::cinemaMode);
    // What messages, buttons and bound calls may reach.
    t.Message("ChestTriggerOn", &G::ChestTriggerOn)
        .Message("ChestTriggerOff", &G::ChestTriggerOff)
        .Message("ValveTriggerOn", &G::ValveTriggerOn)
        .Message("ValveTriggerOff", &G::ValveTriggerOff)
        .Message("DiveTriggerOn", &G::DiveTriggerOn)
        .Message("DiveTriggerOff", &G::DiveTriggerOff)
        .Message("EndGateTriggerOn", &G::EndGateTriggerOn)
        .Message("EndGateTriggerOff", &G::EndGateTriggerOff)
        .Message("ShopButtonUnhide", &G::ShopButtonUnhide)
        .Message("ShopButtonHide", &G::ShopButtonHide)
        .Message("RedrawChestKey", &G::RedrawChestKey)
        .Message("UpdateCrossbowAmmoCounter", &G::UpdateCrossbowAmmoCounter)
        .Message("InventoryButtonOn", &G::InventoryButtonOn)
        .Message("InventoryButtonOff", &G::InventoryButtonOff)
        .Message("OpenInventory", &G::OpenInventory)
        .Message("CloseInventory", &G::CloseInventory)
        .Message("OpenShop", &G::OpenShop)
        .Message("ShopButtonOn", &G::ShopButtonOn)
        .Message("ShopButtonOff", &G::ShopButtonOff)
        .Message("OpenSellWarningPanel", &G::OpenSellWarningPanel)
        .Message("CloseSellWarningPanel", &G::CloseSellWarningPanel)
        .Message("OpenSellPanel", &G::OpenSellPanel)
        .Message("CloseSellPanel", &G::CloseSellPanel)
        .Message("OpenTeleportGroup", &G::OpenTeleportGroup)
        .Message("CloseTeleportGroup", &G::CloseTeleportGroup)
        .Message("OptionsPanelOn", &G::OptionsPanelOn)
        .Message("OptionsPanelOff", &G::OptionsPanelOff)
        .Message("BuyGemPanelOn", &G::BuyGemPanelOn)
        .Message("BuyGoldPanelOn", &G::BuyGoldPanelOn)
        .Message("BuyGoldPanelOff", &G::BuyGoldPanelOff)
        .Message("XPPanelOn", &G::XPPanelOn)
        .Message("XPPanelOff", &G::XPPanelOff)
        .Message("ResetXP", &G::ResetXP)
        .Message("SkillPointRaysOn", &G::SkillPointRaysOn)
        .Message("SkillPointRaysOff", &G::SkillPointRaysOff)
        .Message("ClickRandomQuestButton", &G::ClickRandomQuestButton)
        .Message("DefeatPanelOn", &G::DefeatPanelOn)
        .Message("DefeatPanelOff", &G::DefeatPanelOff)
        .Message("RespawnPanelOn", &G::RespawnPanelOn)
        .Message("RespawnPanelOff", &G::RespawnPanelOff)
        .Message("RestartForGem", &G::RestartForGem)
        .Message("RestartLevel", &G::RestartLevel)
        .Message("ExitToMainMenu", &G::ExitToMainMenu)
        .Message("PauseGame", &G::PauseGame)
        .Message("ResumeGame", &G::ResumeGame)
        .Message("ShowExitPanel", &G::ShowExitPanel)
        .Message("HideExitPanel", &G::HideExitPanel)
        .Message("OnYesButton", &G::OnYesButton)
        .Message("OnNoButton", &G::OnNoButton)
        .Message("LoadLevelbyIndex", &G::LoadLevelbyIndex)
        .Message("LoadandWaitForFade", &G::LoadandWaitForFade)
        .Message("DeleteLevelSave", &G::DeleteLevelSave)
        .Message("ResetQuestObjectCounter", &G::ResetQuestObjectCounter)
        .Message("ResetGameProgress", &G::ResetGameProgress)
        .Message("Cinema_On", &G::Cinema_On)
        .Message("Cinema_Off", &G::Cinema_Off)
        .Message("HideAllPanels", &G::HideAllPanels)
        .Message("UnHideAllPanels", &G::UnHideAllPanels)
        .Message("PlayAttackButtonPressed", &G::PlayAttackButtonPressed)
        .Message("PlayAttackButtonReleased", &G::PlayAttackButtonReleased)
        .Message("SpecialAttackButtonPressed", &G::SpecialAttackButtonPressed)
        .Message("PerformWeaponSwap", &G::PerformWeaponSwap);
}
