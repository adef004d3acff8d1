// The level's menus: the inventory and shop screen, the sell confirmation, the teleport menu, the options
// panel and the level label, the buy panels (which pause the game), the skill panel and its effects.
#include <algorithm>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/Options_Panel.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/Xp_Panel.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/GUIcontrollerSlides.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Exclamation.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/QuestGiver.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/Tutorial_Sequence.h"
#include "Scripts/world/teleport.h"
#include "Scripts/world/teleport_button.h"
#include "Scripts/world/triggerable_object.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/loop/World.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScroll.h"
#include "engine/ui/UIText.h"

using hud::SetActive;
using hud::Slide;

namespace {
// The width of one button's slot. GetPosition uses half of it as the literal 100, so the two have
// to change together.
constexpr float kTeleportSpacing = 200;
constexpr float kTeleportStepSeconds = 0.05f;
constexpr float kScrollSeconds = 1;

// The message is plain text that the compiler cannot check, so spellings such as
// ReleseInventoryPose must stay the same as at the receiver. With no main camera the message is
// dropped.
void ToMainCamera(const char* message) {
    if (engine::Camera* cam = engine::Camera::main()) cam->sceneObject().SendMessage(message);
}

teleport_button* ButtonOf(engine::RectTransform* r) { return r ? r->GetComponent<teleport_button>() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- inventory and shop

void GUIcontroller::OpenInventory() {
    // Cleared first, because CloseInventory uses shopOpened to decide whether to leave the shop or
    // the inventory.
    shopOpened = false;
    SetActive(shopPanel.get(), false);
    SetActive(Pause_Button.get(), false);
    // Set before RedrawChestKey below, which withdraws the key counters on the strength of this
    // flag. The hero's own inventoryopened is a separate flag, and the one OnEnemyCountChanged
    // looks at.
    inventoryOpened = true;
    playerController* hero = _playerController.get();
    if (hero) {
        hero->inventoryopened = true;
        hero->PlayInventoryRotation(true);
    }
    // Sends a chest, valve or dive panel away, so that it does not stay up behind the inventory.
    TriggerPanelOff();
    HideAllPanels();
    InventoryButtonOff();
    Slide(Inventory_Panel.get(), true);
    // CloseInventory reads this type again to decide whether the inventory button comes back.
    if (DisplayInventory* screen = displayInventory.get()) screen->inventoryType = InventoryType::Inventory;
    RedrawChestKey();
    if (engine::RectTransform* gold = AddGold.get())
        if (engine::Animator* anim = gold->GetComponent<engine::Animator>()) anim->SetBool("Pulsate", true);
    Slide(questPanel.get(), false);
    ToMainCamera("GetInventoryPose");
    if (hero) {
        hero->RemoveControl();
        hero->unMoveable = true;
    }
    // A level without the tutorial has no tutorial to tell.
    if (Tutorial_Sequence* tutorial = _tutorialSequence.get()) {
        // The tutorial is told only up to tutorialIndex 7 and only while its isInventoryOpened is
        // unset, so opening the inventory later does not report the step again.
        PlayerData* pd = GameProgressHandler::playerData();
        if (pd && pd->tutorialIndex <= 7 && !tutorial->isInventoryOpened) tutorial->InventoryTutorialFinished();
    }
}

// The common way out of both the inventory and the shop, also taken by OnEnemyCountChanged when
// enemies appear.
void GUIcontroller::CloseInventory() {
    SetActive(Pause_Button.get(), true);
    playerController* hero = _playerController.get();
    if (hero) hero->GiveBackControl();
    PlayerData* pd = GameProgressHandler::playerData();
    if (Tutorial_Sequence* tutorial = _tutorialSequence.get())
        if (!tutorial->isInventoryClosed && pd && pd->tutorialIndex <= 3) tutorial->InventoryCloseFinished();
    // Has to run before both flags are cleared below. The shop branch also resets the shop's
    // trigger area and button, while the other only releases the camera.
    if (shopOpened)
        ShopButtonOff();
    else
        ToMainCamera("ReleseInventoryPose");
    if (hero) {
        hero->inventoryopened = false;
        hero->PlayInventoryRotation(false);
    }
    inventoryOpened = shopOpened = false;
    DisplayInventory* screen = displayInventory.get();
    if (screen) {
        // The screen is tidied while still enabled and switched off last; OpenShop switches it on
        // again.
        screen->SetButtonsAndDescriptionPanel();
        screen->sceneObject().SendMessage("ClearVisibleItems");
        screen->setEnabled(false);
    }
    // Fetched afresh instead of reusing the pointer from before the tutorial and screen calls, as
    // a reset can replace the record.
    pd = GameProgressHandler::playerData();
    if (pd && pd->questisActive) Slide(questPanel.get(), true);
    Slide(Inventory_Panel.get(), false);
    // The type is still the one set on opening, so after the shop this line does not ask for the
    // inventory button.
    if (screen && screen->inventoryType == InventoryType::Inventory) InventoryButtonOn();
    // With an empty inventory container no save is made here.
    if (pd && !pd->inventoryContainer.empty()) GameProgressHandler::SaveGameProgress();
    UnHideAllPanels();
    // Comes after both flags are cleared; any earlier, the key counters would remain withdrawn.
    RedrawChestKey();
}

// Reuses the inventory panel with the shop panel switched on beside it. The screen is enabled and
// given the Shop type before SwitchPanel is called, so it switches panels as a shop.
void GUIcontroller::OpenShop() {
    DisplayInventory* screen = displayInventory.get();
    if (screen) screen->setEnabled(true);
    SetActive(shopPanel.get(), true);
    if (screen) screen->inventoryType = InventoryType::Shop;
    SetActive(Pause_Button.get(), false);
    playerController* hero = _playerController.get();
    if (hero) hero->RemoveControl();
    SetActive(Inventory_Panel.get(), true);
    // Keeps OnEnemyCountChanged from closing the shop when an enemy turns up.
    if (hero) hero->inventoryopened = false;
    if (screen) {
        screen->SwitchPanel("Weapon");
        // During quest 9 the shop opens on the potions.
        if (PlayerData* pd = GameProgressHandler::playerData(); pd && pd->activeQuestIndex == 9) screen->SwitchPanel("Potion");
    }
    // Needed before RedrawChestKey, which hides the key counters while this is set, and by
    // ShopButtonUnhide, which then leaves the button alone.
    shopOpened = true;
    HideAllPanels();
    InventoryButtonOff();
    RedrawChestKey();
    Slide(Inventory_Panel.get(), true);
    Slide(questPanel.get(), false);
}

// The button's entry to the shop: OpenShop does the opening, and this adds the camera pose and
// puts the button away.
void GUIcontroller::ShopButtonOn() {
    shopOpened = true;
    ToMainCamera("GetShopPose");
    OpenShop();
    Slide(ShopButton.get(), false);
}

void GUIcontroller::ShopButtonOff() {
    SceneObject* trigger = engine::FindObject("Shop_Trigger");
    // Without an object named Shop_Trigger in the scene nothing here happens: the camera pose is
    // not released and the button does not move.
    if (!trigger) return;
    ToMainCamera("ReleaseShopPose");
    if (triggerable_object* area = trigger->GetComponent<triggerable_object>()) area->isTriggered = false;
    Slide(ShopButton.get(), true);
}

// ---------------------------------------------------------------- sell

void GUIcontroller::OpenSellWarningPanel() { SetActive(Warning_Panel.get(), true); }
void GUIcontroller::CloseSellWarningPanel() { SetActive(Warning_Panel.get(), false); }

// Fills in the display for the item selected on the inventory screen; it sells nothing itself.
void GUIcontroller::OpenSellPanel() {
    engine::RectTransform* panel = Sell_Panel.get();
    if (!panel) return;
    panel->sceneObject().SetActive(true);
    DisplayInventory* screen = displayInventory.get();
    Item* item = screen ? screen->SelectedItem.get() : nullptr;
    if (!item) {
        engine::Log::Error("GUIcontroller: the sell panel opened with no item selected on the inventory screen", this);
        return;
    }
    // Returns null for an index past the last child, so a shorter panel just leaves that part
    // unfilled. Children 6, 7 and 8 must remain the icon, the price and the currency, as they are
    // found by position alone.
    auto child = [&](int i) -> engine::SceneObject* {
        engine::Transform& tr = panel->transform();
        engine::Transform* c = tr.childCount() > i ? tr.GetChild(i) : nullptr;
        return c ? &c->sceneObject() : nullptr;
    };
    // Legendary items are priced in gems at a tenth of sellPrice: 250 reads as 25 with the gem
    // icon, while any other rarity reads 250 with the gold icon.
    bool legendary = item->rarity == ItemRarity::Legendary;
    if (SceneObject* o = child(6))
        if (engine::Image* icon = o->GetComponent<engine::Image>()) icon->sprite = item->Icon;
    if (SceneObject* o = child(7))
        if (engine::Text* price = o->GetComponent<engine::Text>())
            price->setText(std::to_string(legendary ? item->sellPrice / 10 : item->sellPrice));
    // The screen can be used without a check here, because an item was found and that came from
    // the screen.
    if (SceneObject* o = child(8))
        if (engine::Image* currency = o->GetComponent<engine::Image>())
            currency->sprite = legendary ? screen->icon_gem : screen->icon_gold;
}

void GUIcontroller::CloseSellPanel() { SetActive(Sell_Panel.get(), false); }

// ---------------------------------------------------------------- teleport menu

void GUIcontroller::SetVisibleTelepots() {
    VisibleTeleports.clear();
    PlayerData* pd = GameProgressHandler::playerData();
    int quest = pd ? pd->activeQuestIndex : 0;
    Level_Generator* gen = level_Generator.get();
    for (const Rect& r : Teleports) {
        engine::RectTransform* button = r.get();
        if (!button) continue;
        button->sceneObject().SetActive(false);
        teleport_button* tb = ButtonOf(button);
        // A teleport opens only after its quest is passed: during quest 5, an UnlockQuestindex of
        // 4 is listed and one of 5 is not. Without a record the quest counts as 0.
        if (!tb || tb->UnlockQuestindex >= quest) continue;
        // No portal to the level the hero is in.
        if (gen && tb->ButtonType == gen->levelType) continue;
        // The order of Teleports is kept, and it becomes the order from left to right in the menu.
        VisibleTeleports.push_back(r);
    }
}

void GUIcontroller::OpenTeleportGroup() {
    SetActive(TeleportGroups.get(), true);
    // Clears buttons left over from an earlier opening, including those no longer listed, so that
    // the routine can bring them in one at a time.
    for (const Rect& r : Teleports) SetActive(r.get(), false);
    StartRoutine(DisplayTeleportButtons());
    if (teleport* portal = engine::FindFirstOfType<teleport>()) {
        portal->ScaleDown();
        engine::Log::Info("VAN TELEPORT de kinyirom", this);
    }
    if (Tutorial_Sequence* tutorial = _tutorialSequence.get()) {
        PlayerData* pd = GameProgressHandler::playerData();
        // The tutorial hears of each opening except while teleportTutorialIndex is 1; a missing
        // record does not hold the call back.
        if (!pd || pd->teleportTutorialIndex != 1) tutorial->TeleportUsing();
    }
    if (engine::RectTransform* group = TeleportGroups.get()) {
        engine::Vector2 size = group->sizeDelta();
        // One slot per listed button: three make the group 600 wide, which matches the spread
        // GetPosition gives them. The height is left alone.
        group->setSizeDelta({kTeleportSpacing * static_cast<float>(VisibleTeleports.size()), size.y});
    }
}

engine::Routine GUIcontroller::DisplayTeleportButtons() {
    for (size_t i = 0; i < VisibleTeleports.size(); ++i) {
        // The wait comes before each button, the first included, so five buttons take about a
        // quarter of a second to appear.
        co_await engine::WaitForSeconds(kTeleportStepSeconds);
        if (i >= VisibleTeleports.size()) break;  // the list was rebuilt meanwhile
        if (engine::RectTransform* button = VisibleTeleports[i].get()) {
            button->sceneObject().SetActive(true);
            button->transform().setLocalPosition(GetPosition(static_cast<int>(i)));
        }
    }
}

// Centres the row on the group's origin. Three buttons stand at -200, 0 and 200, four at -300,
// -100, 100 and 300.
engine::Vector3 GUIcontroller::GetPosition(int n) const {
    float count = static_cast<float>(VisibleTeleports.size());
    return {kTeleportSpacing * static_cast<float>(n) - 100 * (count - 1), 0, 0};
}

void GUIcontroller::CloseTeleportGroup() { SetActive(TeleportGroups.get(), false); }

void GUIcontroller::RecalculateAllExclamation() {
    if (Exclamation* marker = engine::FindFirstOfType<Exclamation>()) marker->Recalculate();
    // Inactive children are searched too, since the buttons may be hidden at this moment.
    // Teleports outside the visible list are not recalculated.
    for (const Rect& r : VisibleTeleports)
        if (engine::RectTransform* button = r.get())
            if (Exclamation* marker = button->GetComponentInChildren<Exclamation>(true)) marker->Recalculate();
}

// ---------------------------------------------------------------- options and the level label

void GUIcontroller::OptionsPanelOn() {
    SetActive(OptionsPanel.get(), true);
    // The options and the teleport menu are not shown together; OptionsPanelOff does not bring the
    // teleport menu back.
    SetActive(TeleportGroups.get(), false);
}

// Settings are saved before the panel is switched off. The quest text and the level label are then
// written anew, so a change of language in the options would show in them.
void GUIcontroller::OptionsPanelOff() {
    engine::RectTransform* panel = OptionsPanel.get();
    if (panel)
        if (Options_Panel* options = panel->GetComponent<Options_Panel>()) options->Save();
    SetActive(panel, false);
    if (QuestGiver* giver = questGiver.get())
        if (Quest_Manager* quests = questManager.get())
            if (Quest* quest = quests->activeQuest()) giver->DisplayQuest(quest);
    SetLevelName();
}

// The tutorial gets an empty label and the throne room its name alone. Other levels join name,
// localized word and number, so a name of Cave on level 3 reads Cave level 3 in English.
void GUIcontroller::SetLevelName() {
    engine::Text* label = Current_Level_GUI.get();
    if (!label) return;
    Level_Generator* gen = level_Generator.get();
    if (!gen) return;
    if (gen->levelType == LevelType::Tutorial) {
        label->setText("");
        return;
    }
    std::string name = gen->Level_Name.IsEmpty() ? std::string() : gen->Level_Name.GetLocalizedString();
    if (gen->levelType == LevelType::ThroneRoom) {
        label->setText(name);
        return;
    }
    std::string word = engine::Localization::GetLocalizedString("level");
    label->setText(name + " " + word + " " + std::to_string(currentlevel));
}

// ---------------------------------------------------------------- buy panels

void GUIcontroller::BuyGemPanelOn() { OpenBuyPanel(true); }

void GUIcontroller::BuyGoldPanelOn() { OpenBuyPanel(false); }

// One panel holds both kinds of pack; it opens scrolled to the gem or the gold end.
void GUIcontroller::OpenBuyPanel(bool focusGem) {
    // Set even when the panel is opened from outside the inventory, so a RedrawChestKey during the
    // purchase keeps the key counters away. BuyGoldPanelOff clears it.
    inventoryOpened = true;
    engine::Time::setTimeScale(0);
    SetActive(Buy_Gold_Panel.get(), true);
    if (DisplayInventory* screen = displayInventory.get()) {
        // Hides notices left from a purchase that could not be paid, as the packs that would cover
        // it are now on offer.
        if (SceneObject* o = screen->Not_Enough_Gold.get()) o->SetActive(false);
        if (SceneObject* o = screen->Not_Enough_Gem.get()) o->SetActive(false);
    }
    // Runs while the time scale is 0, so the routine counts frames and unscaled time only; a wait
    // on game time would not end.
    StartRoutine(SetScrollNextFrame(focusGem));
}

engine::Routine GUIcontroller::SetScrollNextFrame(bool focusGem) {
    // The panel has only just been made active. A frame later the layout is forced up to date, so
    // that the scroll position is measured against the content's real width.
    co_await engine::NextFrame{};
    engine::Canvas::ForceUpdateCanvases();
    engine::RectTransform* panel = Buy_Gold_Panel.get();
    engine::ScrollView* scroll = panel ? panel->GetComponentInChildren<engine::ScrollView>(true) : nullptr;
    if (!scroll) co_return;
    // The view may go away between frames. The reference is looked up again after each wait, and
    // the routine ends quietly if nothing is left.
    engine::Ref<engine::ScrollView> keep = scroll;
    if (engine::RectTransform* content = scroll->content.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    float start = scroll->horizontalNormalizedPosition();
    // Gems lie at the right end of the strip, position 1, and gold at the left end, position 0.
    float target = focusGem ? 1.f : 0.f;
    float t = 0;
    while (true) {
        co_await engine::NextFrame{};
        engine::ScrollView* view = keep.get();
        if (!view) co_return;
        t += engine::Time::unscaledDeltaTime();
        // The last step writes the target itself, so the strip ends exactly at 0 or 1 however long
        // the final frame was.
        if (t >= kScrollSeconds) {
            view->setHorizontalNormalizedPosition(target);
            engine::Canvas::ForceUpdateCanvases();
            co_return;
        }
        float p = std::clamp(t / kScrollSeconds, 0.f, 1.f);
        // Eases in and out: a quarter of the way through the time gives about 0.156 of the
        // distance, half the time gives exactly half.
        float eased = 3 * p * p - 2 * p * p * p;
        view->setHorizontalNormalizedPosition(start + (target - start) * eased);
    }
}

// Closes the panel for gems as well as gold, whichever way it was opened. The inventory screen is
// drawn again at the end, so it reflects what was bought.
void GUIcontroller::BuyGoldPanelOff() {
    if (Options_Panel* options = engine::FindFirstOfType<Options_Panel>(true)) options->RefreshGemText();
    SetActive(Buy_Gold_Panel.get(), false);
    inventoryOpened = false;
    engine::Time::setTimeScale(1);
    GameProgressHandler::SaveGameProgress();
    if (DisplayInventory* screen = displayInventory.get()) screen->CreateDisplay();
}

// ---------------------------------------------------------------- skill panel and effects

void GUIcontroller::XPPanelOn() {
    SetActive(XP_Panel.get(), true);
    if (engine::RectTransform* panel = XP_Panel.get())
        if (Xp_Panel* skills = panel->GetComponent<Xp_Panel>()) skills->GenerateSkillPanel();
    // Time stands still while skills are chosen, until XPPanelOff starts it again.
    engine::Time::setTimeScale(0);
}

void GUIcontroller::XPPanelOff() {
    playerController* hero = _playerController.get();
    // Goes before SaveGameProgress, so that the save is made with the skills just chosen.
    if (hero) hero->SkillSave();
    GameProgressHandler::SaveGameProgress();
    // The set-up first: the large-attack mark is placed on the stamina maximum the new skills give.
    if (hero) {
        hero->SkillstSetup();
        hero->CalculateLargeAttackLimit();
    }
    SetActive(XP_Panel.get(), false);
    engine::Time::setTimeScale(1);
}

void GUIcontroller::ResetXP() {
    if (engine::RectTransform* panel = XP_Panel.get())
        if (Xp_Panel* skills = panel->GetComponent<Xp_Panel>()) skills->ResetSkills();
}

void GUIcontroller::SkillPointRaysOn() { SetActive(SkillPoint_Rays.get(), true); }
void GUIcontroller::SkillPointRaysOff() { SetActive(SkillPoint_Rays.get(), false); }

// Works on a copy, so the original stays ready for the next call and several effects can overlap.
// A position of (2, 1, 0) puts the copy at (2, 1, -0.5), turned half round the vertical axis.
void GUIcontroller::SkillPointEffectOn(engine::Vector3 position) {
    SceneObject* fx = Skill_Point_Effect.get();
    if (!fx) return;
    SceneObject* copy = engine::Instantiate(*fx, position + engine::Vector3(0, 0, -0.5f),
                                            engine::Quaternion::Euler({0, 180, 0}));
    if (!copy) return;
    // The original may be kept inactive and a copy would start the same way, so it is switched on
    // here. It is destroyed after 3 seconds.
    copy->SetActive(true);
    engine::Destroy(copy, 3);
}

// Nothing is picked at random: the active quest is reported as completed, whether or not its goal
// was met.
void GUIcontroller::ClickRandomQuestButton() {
    Quest_Manager* quests = questManager.get();
    PlayerData* pd = GameProgressHandler::playerData();
    if (quests && pd) quests->QuestCompleted(pd->activeQuestIndex);
}
