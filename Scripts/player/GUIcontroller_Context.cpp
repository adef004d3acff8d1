// The HUD's context panels at chests, valves and dive points, the end-gate panel and the shop button, the
// key and bolt counters, and the inventory button that the enemy count offers and withdraws.
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/GUIcontrollerSlides.h"
#include "Scripts/player/playerController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIText.h"

using hud::Slide;

namespace {
// Item IDs are compared with the ID of each inventory entry. The chest key's is used for the chest
// panel's two labels and for the count in RedrawChestKey, the gate key's for the end gate's
// labels.
constexpr int kChestKeyID = 18;
constexpr int kGateKeyID = 19;
}  // namespace

// Only records what should move; ContextSlideStep does the moving frame by frame. One MovingPanel
// serves chest, valve and dive point, so a panel named while another is up and at rest is placed
// at the end position without a slide.
void GUIcontroller::TriggerPanelOn(engine::RectTransform* panel) {
    MovingPanel = panel;
    // A trigger that fires again while a panel is up must not start the slide over. Direction -1
    // shrinks the offset to 0, which is the on-screen position.
    if (!ChestOpenPanelOnScreen) {
        ChestOpenPanelMoving = true;
        ChestOpenPanelOnScreen = true;
        MoveDirection = -1;
    }
    // The teleport button withdraws while a context panel shows.
    Slide(TeleportsButton.get(), true);
}

// MovingPanel is kept, because ContextSlideStep still has to carry that panel out. With no panel
// up, as when OpenInventory calls this, only the teleport button part has an effect.
void GUIcontroller::TriggerPanelOff() {
    if (ChestOpenPanelOnScreen) {
        ChestOpenPanelMoving = true;
        ChestOpenPanelOnScreen = false;
        MoveDirection = 1;
    }
    // The button comes back only once teleportTutorialIndex has left 0; without a player record it
    // stays withdrawn.
    if (PlayerData* pd = GameProgressHandler::playerData())
        if (pd->teleportTutorialIndex != 0) Slide(TeleportsButton.get(), false);
}

// The key labels are chosen once, on entering. A key gained while the panel is up changes them
// only at the next trigger.
void GUIcontroller::ChestTriggerOn() {
    TriggerPanelOn(ChestGUI.get());
    bool key = hud::Owns(GameProgressHandler::playerData(), kChestKeyID);
    hud::SetActive(ChestGUIKeyTrue.get(), key);
    hud::SetActive(ChestGUIKeyFalse.get(), !key);
}

void GUIcontroller::ChestTriggerOff() { TriggerPanelOff(); }
void GUIcontroller::ValveTriggerOn() { TriggerPanelOn(ValveGUI.get()); }

void GUIcontroller::ValveTriggerOff() {
    TriggerPanelOff();
    engine::Log::Info("ValveTriggerOff", this);
}

void GUIcontroller::DiveTriggerOn() { TriggerPanelOn(DiveGUI.get()); }

void GUIcontroller::DiveTriggerOff() {
    TriggerPanelOff();
    engine::Log::Info("DiveTriggerOff", this);
}

// The end gate does not use MovingPanel or ContextSlideStep: a GUIMover found from the gate panel
// upwards moves it, so its state is independent of ChestOpenPanelOnScreen. EndGateTriggerOff makes
// the opposite call on the same mover.
void GUIcontroller::EndGateTriggerOn() {
    if (engine::RectTransform* gate = LevelEndGateOpenGUI.get())
        if (GUIMover* m = gate->GetComponentInParent<GUIMover>(true)) m->GuiHide();
    bool key = hud::Owns(GameProgressHandler::playerData(), kGateKeyID);
    hud::SetActive(GateGUIKeyTrue.get(), key);
    hud::SetActive(GateGUIKeyFalse.get(), !key);
}

void GUIcontroller::EndGateTriggerOff() {
    if (engine::RectTransform* gate = LevelEndGateOpenGUI.get())
        if (GUIMover* m = gate->GetComponentInParent<GUIMover>(true)) m->GuiUnHide();
}

void GUIcontroller::ShopButtonUnhide() {
    // While the shop is open the button has to stay as ShopButtonOn left it.
    if (shopOpened) return;
    Slide(ShopButton.get(), true);
    if (DisplayInventory* screen = displayInventory.get())
        for (engine::RectTransform* quick : {screen->quickHealingButton.get(), screen->quickStaminaButton.get()})
            if (quick && quick->sceneObject().activeInHierarchy())
                if (GUIMover* m = quick->GetComponent<GUIMover>()) m->GuiHide();
    InventoryButtonOff();
}

void GUIcontroller::ShopButtonHide() {
    Slide(ShopButton.get(), false);
    DisplayInventory* screen = displayInventory.get();
    // A quick button returns only if the inventory holds something for it: ID 3 or 4 for healing,
    // 5 or 6 for stamina. With only an item of ID 5, the stamina button slides back and the
    // healing button stays away.
    if (PlayerData* pd = GameProgressHandler::playerData(); pd && screen)
        for (const auto& item : pd->inventoryContainer) {
            if (!item) continue;
            if (item->ID == 3 || item->ID == 4) Slide(screen->quickHealingButton.get(), false);
            if (item->ID == 5 || item->ID == 6) Slide(screen->quickStaminaButton.get(), false);
        }
    // This is a request, not a certainty: InventoryButtonOn refuses while enemies remain or the
    // tutorial is too early.
    InventoryButtonOn();
}

void GUIcontroller::RedrawChestKey() {
    ::Inventory* inventory = Inventory.get();
    // Must come before ischestkey and isgatekey are read below, as those flags decide which
    // counters show.
    if (inventory) inventory->CheckChestKey();
    PlayerData* pd = GameProgressHandler::playerData();
    // 2. the count: the last chest-key entry wins
    if (engine::RectTransform* counter = Chest_Key_Counter.get())
        if (engine::Transform* child = counter->transform().GetChild(1))
            if (engine::Text* text = child->sceneObject().GetComponent<engine::Text>()) {
                // Written first so that a record without chest keys, or no record at all, reads 0.
                // Entries are not summed: amounts of 5 and then 2 show 2.
                text->setText("0");
                if (pd)
                    for (const auto& item : pd->inventoryContainer)
                        if (item && item->ID == kChestKeyID) text->setText(std::to_string(item->totalAmount));
            }
    // 3., 4. shown while owned, unless a menu is open or the hero is dead
    playerController* hero = _playerController.get();
    // Callers have to set inventoryOpened, shopOpened or IsDead before calling this, and call it
    // again after clearing them, or the counters keep their former state.
    bool withdrawn = inventoryOpened || shopOpened || (hero && hero->IsDead);
    bool chestKey = inventory && inventory->ischestkey;
    bool gateKey = inventory && inventory->isgatekey;
    Slide(Chest_Key_Counter.get(), chestKey && !withdrawn);
    Slide(Gate_Key_Counter.get(), gateKey && !withdrawn);
}

void GUIcontroller::UpdateCrossbowAmmoCounter() {
    engine::RectTransform* counter = crossbowAmmoCounter.get();
    playerController* hero = _playerController.get();
    // The counter needs both crossbow mode and the player in control; in Sentry control it is
    // hidden even if isCrossbowMode is still set.
    if (!(isCrossbowMode && playerController::controlType == ControlType::Player)) {
        hud::SetActive(counter, false);
        return;
    }
    hud::SetActive(counter, true);
    // Stays 0 when there is no hero, no record or no bolt entry. As with the chest keys, the last
    // matching entry gives the number.
    int n = 0;
    if (PlayerData* pd = GameProgressHandler::playerData(); pd && hero)
        for (const auto& item : pd->inventoryContainer)
            if (item && item->ID == hero->crossbowBoltItemID) n = item->totalAmount;
    if (engine::Text* text = crossbowAmmoText.get())
        text->setText("<sprite=\"arrow\" index=0 tint=0>" + std::to_string(n));
}

// The flag given to Slide does not mean visible: true withdraws this button and the teleport
// button, yet brings out the key counters and the inventory panel.
void GUIcontroller::InventoryButtonOff() {
    if (playerController::controlType == ControlType::Sentry) return;
    Slide(Inventory_Button.get(), true);
}

void GUIcontroller::InventoryButtonOn() {
    PlayerData* pd = GameProgressHandler::playerData();
    // Guards each caller alike: the button stays away before tutorialIndex 2 and while an enemy is
    // left, whoever asks for it.
    if (!pd || pd->tutorialIndex < 2 || EnemyCount() > 0) return;
    Slide(Inventory_Button.get(), false);
}

// isInventoryButtonOn remembers which side of zero was handled last, so the button is moved on a
// change and not on each report. Starting with it set, counts of 3, 2, 0, 0 withdraw the button at
// 3 and ask for it back at the first 0. InventoryButtonOn reads EnemyCount() itself, so that must
// already be 0 when the 0 is reported here.
void GUIcontroller::OnEnemyCountChanged(int count) {
    if (ChestOpenPanelOnScreen) {
        hud::SetActive(ChestGUIEnemyWarning.get(), count > 0);
        hud::SetActive(ValveGUIEnemyWarning.get(), count > 0);
    }
    bool sentry = playerController::controlType == ControlType::Sentry;
    if (count <= 0) {
        // Under Sentry control the flag is left unset, so a later report of 0 can still bring the
        // button back.
        if (!isInventoryButtonOn && !sentry) {
            isInventoryButtonOn = true;
            InventoryButtonOn();
        }
        return;
    }
    if (isInventoryButtonOn) {
        isInventoryButtonOn = false;
        InventoryButtonOff();
    }
    // Checked at every positive count, not just the first. OpenShop leaves hero->inventoryopened
    // false, so enemies close the inventory but not the shop; a dive jump also keeps it open.
    if (playerController* hero = _playerController.get())
        if (hero->inventoryopened && !hero->isdivejump) CloseInventory();
}

// ---------------------------------------------------------------- frame-loop steps 5 and 6

void GUIcontroller::ContextWarningStep() {
    // OnEnemyCountChanged acts only when a count is reported. This step also covers a panel that
    // came up with enemies already present.
    if (!ChestOpenPanelOnScreen) return;
    bool enemies = EnemyCount() > 0;
    hud::SetActive(ChestGUIEnemyWarning.get(), enemies);
    hud::SetActive(ValveGUIEnemyWarning.get(), enemies);
}

void GUIcontroller::ContextSlideStep() {
    engine::RectTransform* panel = MovingPanel.get();
    if (!ChestOpenPanelMoving) {
        // At rest the panel is pinned to the exact coordinate, which also closes the small gap a
        // finished slide may leave.
        if (panel) panel->setAnchoredPosition({0, ChestOpenPanelOnScreen ? ChestOpenPanelYPosEnd : ChestOpenPanelYPosStart});
        return;
    }
    // The target moves on unscaled time, the panel follows on scaled time: paused, it stands still.
    ChestOpenPanelYLerp += ChestOpenPanelTimer * engine::Time::unscaledDeltaTime() * MoveDirection * 10000;
    // The offset runs from 0, on screen, to ChestOpenPanelYPosDifference, off screen. The clamp
    // lets the large step above overshoot harmlessly, and the exact end values it yields are what
    // the test for the end of the slide compares with.
    ChestOpenPanelYLerp = engine::math::Clamp(ChestOpenPanelYLerp, 0.f, ChestOpenPanelYPosDifference);
    ChestOpenPanelYPos = ChestOpenPanelYPosEnd + ChestOpenPanelYLerp;
    // Without a panel the target still advances, but the slide stays marked as moving until there
    // is one to place.
    if (!panel) return;
    // The scaled step is also tested below: when paused, y equals before simply because no time
    // passed, and that must not count as the end of the slide.
    float dt = engine::Time::deltaTime();
    float before = panel->anchoredPosition().y;
    // yVelocity carries the speed from one step to the next, so a slide reversed halfway turns
    // round without a jump.
    float y = engine::math::SmoothDamp(before, ChestOpenPanelYPos, yVelocity, SmoothTime, engine::math::Infinity, dt);
    panel->setAnchoredPosition({0, y});
    // Read back, so that the tests below judge the position the panel really holds.
    y = panel->anchoredPosition().y;
    if (y == ChestOpenPanelYPosEnd || y == ChestOpenPanelYPosStart) {
        ChestOpenPanelMoving = false;
    } else if (dt > 0 && y == before &&
               (ChestOpenPanelYLerp == 0 || ChestOpenPanelYLerp == ChestOpenPanelYPosDifference)) {
        // The smoothing comes to rest a few float steps short of its end and never equals it (nor is the
        // off-screen target 230 exactly): with its target at the end and no step left, the slide is over.
        ChestOpenPanelMoving = false;
    }
}
