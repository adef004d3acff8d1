// Cinema mode and withdrawing the HUD around menus, dialogues and cutscenes; the attack button with its
// charge, the special attack with its reload; the swap between melee weapon and crossbow.
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Quick_Potions.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/GUIcontrollerSlides.h"
#include "Scripts/player/WeaponSwapIcon.h"
#include "Scripts/player/playerController.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIGraphics.h"

using hud::Slide;

namespace {
// Asks a potion button to redraw itself. A null reference or an object without Quick_Potions is
// skipped silently, so a HUD lacking the button still works.
void RedrawQuickPotion(engine::RectTransform* button) {
    if (button)
        if (Quick_Potions* q = button->GetComponent<Quick_Potions>()) q->DrawButton();
}
// The special button's own slide, started without activating it.
void SlideInPlace(engine::RectTransform* panel, bool hide) {
    // Unlike hud::Slide, this leaves the object's active state as it was, so hiding or unhiding
    // the HUD never switches the special button on by itself.
    if (!panel) return;
    if (GUIMover* m = panel->GetComponent<GUIMover>()) hide ? m->GuiHide() : m->GuiUnHide();
}
void Clickable(engine::RectTransform* r, bool on) {
    if (r)
        if (engine::Button* b = r->GetComponent<engine::Button>()) b->setInteractable(on);
}
}  // namespace

// ---------------------------------------------------------------- cinema mode and withdrawal

void GUIcontroller::Cinema_On() {
    // The fade bars receive the same GuiHide call as the HUD buttons withdrawn below, and
    // Cinema_Off reverses both with GuiUnHide.
    cinemaMode = true;
    Slide(Cinema_Fade_Top.get(), true);
    Slide(Cinema_Fade_Bottom.get(), true);
    HideAllPanels();
    // The inventory button is touched only once tutorialIndex is above 0. Cinema_Off tests the
    // same condition, so keep the two in step. With no progress record the button is left alone.
    if (PlayerData* pd = GameProgressHandler::playerData(); pd && pd->tutorialIndex > 0) InventoryButtonOff();
}

void GUIcontroller::Cinema_Off() {
    cinemaMode = false;
    Slide(Cinema_Fade_Top.get(), false);
    Slide(Cinema_Fade_Bottom.get(), false);
    UnHideAllPanels();
    if (PlayerData* pd = GameProgressHandler::playerData(); pd && pd->tutorialIndex > 0) InventoryButtonOn();
}

void GUIcontroller::HideAllPanels() {
    PlayerData* pd = GameProgressHandler::playerData();
    RedrawQuickPotion(Quick_Heal_Button.get());
    RedrawQuickPotion(Quick_Stamina_Button.get());
    // Every element but the last gets GuiHide, and the last gets GuiUnHide because it moves the
    // other way. With three elements, indexes 0 and 1 hide while index 2 unhides. Adding an entry
    // at the end of the list therefore changes which one is reversed.
    for (size_t i = 0; i < InventoryHideButtons.size(); ++i)
        Slide(InventoryHideButtons[i].get(), i + 1 < InventoryHideButtons.size());
    // The teleport and special buttons take part only when their tutorial index is exactly 1; at
    // any other value they are not moved.
    if (pd && pd->teleportTutorialIndex == 1) Slide(TeleportsButton.get(), true);
    if (pd && pd->specialAttackTutorialIndex == 1) SlideInPlace(SpecialAttackButton.get(), true);
    UpdateCrossbowAmmoCounter();
}

void GUIcontroller::UnHideAllPanels() {
    PlayerData* pd = GameProgressHandler::playerData();
    RedrawQuickPotion(Quick_Heal_Button.get());
    RedrawQuickPotion(Quick_Stamina_Button.get());
    // Mirror of the loop in HideAllPanels: only the last element gets GuiHide, the others
    // GuiUnHide. An empty list does nothing.
    for (size_t i = 0; i < InventoryHideButtons.size(); ++i)
        Slide(InventoryHideButtons[i].get(), i + 1 == InventoryHideButtons.size());
    if (pd && pd->teleportTutorialIndex == 1) Slide(TeleportsButton.get(), false);
    UpdateCrossbowAmmoCounter();
    if (pd && pd->specialAttackTutorialIndex == 1) SlideInPlace(SpecialAttackButton.get(), false);
}

// ---------------------------------------------------------------- action buttons

bool GUIcontroller::CrossbowLook() const { return isCrossbowMode && playerController::controlType == ControlType::Player; }

void GUIcontroller::PlayAttackButtonPressed() {
    if (engine::RectTransform* button = AttackButton.get())
        if (engine::Animator* anim = button->GetComponent<engine::Animator>()) anim->Play("Pressed");
    // In the crossbow look the press only plays the animation; no charge is started.
    if (CrossbowLook()) return;
    circle_fill_value = 0;
    attackstrenght = 0;
    calculate_fill_value = true;
}

void GUIcontroller::PlayAttackButtonReleased() {
    if (engine::RectTransform* button = AttackButton.get())
        if (engine::Animator* anim = button->GetComponent<engine::Animator>()) anim->Play("Released");
    // The charge must be copied before the next line clears it. A button held for 0.4 seconds with
    // stamina left has charged to about 0.6, and that becomes attackstrenght. The crossbow look
    // always gives 0.
    attackstrenght = CrossbowLook() ? 0 : circle_fill_value;
    circle_fill_value = 0;
    calculate_fill_value = false;
    if (engine::Image* circle = attackButtonCircleImage.get()) circle->setFillAmount(0);
}

void GUIcontroller::SpecialAttackButtonPressed() {
    // Emptying the fill makes the next SpecialReloadStep show the button as off and unclickable,
    // and the flag lets that step start refilling it.
    special_circle_fill_value = 0;
    special_calculate_fill_value = true;
    if (playerController* hero = _playerController.get()) hero->SpecialAttack();
}

void GUIcontroller::ChangeAttackButton(bool isAttacking) {
    // The look and isAttacking together select exactly one of the four icons. While the sentry is
    // steered the look is false, so the axe pair is used even if isCrossbowMode is set.
    bool look = CrossbowLook();
    hud::SetActive(Axe_on.get(), !look && !isAttacking);
    hud::SetActive(Axe_off.get(), !look && isAttacking);
    hud::SetActive(Crossbow_on.get(), look && !isAttacking);
    hud::SetActive(Crossbow_off.get(), look && isAttacking);
    if (engine::Image* image = attackButtonImage.get()) image->raycastTarget = true;
    if (engine::Button* button = attackButtonButton.get()) button->setInteractable(!isAttacking);
    // The swap icon follows isCrossbowMode itself, not the look, so it keeps the hero's chosen
    // weapon while the sentry is steered.
    if (WeaponSwapIcon* icon = weaponSwapIcon.get()) icon->SetMode(isCrossbowMode);
}

void GUIcontroller::ChangeSpecialAttackButton(bool istrue) {
    PlayerData* pd = GameProgressHandler::playerData();
    // Until the special attack's tutorial index is 1, neither the icons nor the clickability
    // change, whatever the caller passes.
    if (!pd || pd->specialAttackTutorialIndex != 1) return;
    hud::SetActive(Special_Axe_on.get(), istrue);
    hud::SetActive(Special_Axe_off.get(), !istrue);
    Clickable(SpecialAttackButton.get(), istrue);
}

// Frame-loop step 3: the held button charges while the steered character has stamina.
void GUIcontroller::AttackChargeStep() {
    if (!calculate_fill_value) return;
    bool stamina;
    if (playerController::controlType == ControlType::Sentry) {
        sentry_controller* sentry = sentry_Controller.get();
        stamina = sentry && sentry->sentryStamina > 0;
    } else {
        stamina = GameProgressHandler::playerData()->playerStamina > 0;
    }
    // Running out of stamina pauses the charge where it stands; it is not reset, and release still
    // hands it over.
    if (!stamina) return;
    // At 1.5 per second a full charge takes about 0.67 seconds. The limit is tested before adding,
    // so the last step can end slightly above 1: 0.99 plus a 0.02 second frame gives 1.02.
    if (circle_fill_value < 1) circle_fill_value += 1.5f * engine::Time::deltaTime();
    if (engine::Image* circle = attackButtonCircleImage.get()) circle->setFillAmount(circle_fill_value);
}

// Frame-loop step 4: the special attack reloads on the hero's stamina.
void GUIcontroller::SpecialReloadStep() {
    PlayerData* pd = GameProgressHandler::playerData();
    if (pd->specialAttackTutorialIndex == 0) return;
    playerController* hero = _playerController.get();
    bool dead = hero && hero->IsDead;
    if (special_calculate_fill_value && hero && !dead) {
        if (special_circle_fill_value < 1 && pd->playerStamina > 0) {
            float dt = engine::Time::deltaTime();
            if (specail_attack_reload_time > 0) {
                // For a reload time R the fill gains 1/R per second while stamina drains at R/2
                // per second. With R = 4 the reload lasts 4 seconds and costs 2 per second, 8 in
                // total. If stamina reaches 0, the fill waits until some returns.
                special_circle_fill_value += dt / specail_attack_reload_time;
                pd->playerStamina = engine::math::Clamp(pd->playerStamina - specail_attack_reload_time * 0.5f * dt, 0.f,
                                                        hero->playerStaminaMaximum);
            } else {
                // A skill past the full reload time leaves no reload to run, and nothing to drain.
                special_circle_fill_value = 1;
            }
        }
        if (special_circle_fill_value >= 1) special_calculate_fill_value = false;
        if (engine::Image* circle = specialAttackButtonCircleImage.get()) circle->setFillAmount(special_circle_fill_value);
    }
    ChangeSpecialAttackButton(special_circle_fill_value >= 1);
    // This must follow the call above, so that death overrides a full reload and keeps the button
    // off.
    if (dead) ChangeSpecialAttackButton(false);
}

// Frame-loop step 7.
void GUIcontroller::AttackButtonStateStep() {
    bool busy = false;
    playerController* hero = _playerController.get();
    if (playerController::controlType == ControlType::Sentry) {
        sentry_controller* sentry = sentry_Controller.get();
        busy = sentry && sentry->attacking;
    } else if (hero) {
        // Without a crossbow the button is busy while the hero attacks. With one, death blocks it,
        // a ready shot frees it, and otherwise it stays usable only if the hero can kick.
        if (!hero->isCrossbowEquipped) busy = hero->attacking;
        else if (hero->IsDead) busy = true;
        else if (hero->crossbowCanFire) busy = false;
        else busy = !hero->CanKick();
    }
    lastAttackState = busy;
    ChangeAttackButton(busy);
}

// ---------------------------------------------------------------- weapon swap

bool GUIcontroller::CanShowWeaponSwap() const {
    // A swap is offered only for a living, steered hero with both a weapon and a crossbow
    // equipped.
    if (playerController::controlType == ControlType::Sentry) return false;
    playerController* hero = _playerController.get();
    if (!hero || hero->IsDead) return false;
    Equip* equip = hero->GetComponent<Equip>();
    return equip && equip->equipedWeapon && equip->equipedCrossbow;
}

void GUIcontroller::PerformWeaponSwap() {
    playerController* hero = _playerController.get();
    Equip* equip = hero ? hero->GetComponent<Equip>() : nullptr;
    if (!equip) return;
    // The pending attack and the collected charge are dropped before the switch, so a button held
    // during the swap carries no strength over to the other weapon.
    hero->CancelPendingAttack();
    circle_fill_value = 0;
    attackstrenght = 0;
    calculate_fill_value = false;
    if (engine::Image* circle = attackButtonCircleImage.get()) circle->setFillAmount(0);
    PlayerData* pd = GameProgressHandler::playerData();
    // The choice is kept in three places that must agree: the Equip component, the progress record
    // (0 for the weapon, 8 for the crossbow) and isCrossbowMode, which the HUD reads. Any active
    // type other than the crossbow switches to the crossbow.
    if (equip->activeWeaponType == ItemType::Crossbow) {
        equip->activeWeaponType = ItemType::Weapon;
        if (pd) pd->activeWeaponType = 0;
        isCrossbowMode = false;
    } else {
        equip->activeWeaponType = ItemType::Crossbow;
        if (pd) pd->activeWeaponType = 8;
        isCrossbowMode = true;
    }
    UpdateCrossbowAmmoCounter();
    hero->StartRoutine(hero->LerpIdleLayerWeight(2, 4));
    if (engine::Animator* anim = hero->myAnim.get()) {
        // The layer gets full weight before the trigger fires, since an animation on a layer with
        // zero weight would not show.
        anim->SetLayerWeight(hero->changeWeaponLayerIndex, 1);
        anim->SetFloat("ChangeWeaponSpeed", weaponSwapAnimationSpeed);
        anim->SetTrigger("ChangeWeapon");
    }
    // The weapon-change animation's state hook swaps the hand models.
    equip->setWeaponPending = true;
    lastAttackState = false;
    // Redraws the icons at once from the new isCrossbowMode, instead of waiting for
    // AttackButtonStateStep.
    ChangeAttackButton(false);
}
