#include "Scripts/player/WeaponSwapGesture.h"

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/player/GUIcontroller.h"
#include "engine/core/Time.h"

void WeaponSwapGesture::Awake() {
    // The control sits inside the HUD template; its coordinator is the canvas above it.
    if (!guiController.get()) guiController = sceneObject().GetComponentInParent<GUIcontroller>(true);
    SetSwapVisible(false);
}

void WeaponSwapGesture::OnPointerDown(engine::PointerEventData& eventData) {
    // A new finger on the control restarts the hold for that finger.
    isPressing = true;
    activePointerId = eventData.pointerId;
    pressTime = 0;
    PlayerData* pd = GameProgressHandler::playerData();
    staminaSnapshot = pd ? pd->playerStamina : 0;
    SetSwapVisible(false);
}

void WeaponSwapGesture::OnPointerUp(engine::PointerEventData& eventData) {
    if (!isPressing || eventData.pointerId != activePointerId) return;
    engine::RectTransform* button = weaponSwapButton.get();
    if (swapVisible && button &&
        engine::RectTransformUtility::RectangleContainsScreenPoint(*button, eventData.position,
                                                                   eventData.pressEventCamera.get())) {
        if (GUIcontroller* gui = guiController.get()) gui->PerformWeaponSwap();
        // Stamina spent while the finger was down comes back when the hold ends in a swap.
        PlayerData* pd = GameProgressHandler::playerData();
        if (pd && staminaSnapshot > pd->playerStamina) pd->playerStamina = staminaSnapshot;
    }
    ResetGesture();
}

void WeaponSwapGesture::ResetGesture() {
    isPressing = false;
    pressTime = 0;
    SetSwapVisible(false);
}

void WeaponSwapGesture::OnDisable() { ResetGesture(); }

void WeaponSwapGesture::SetSwapVisible(bool visible) {
    swapVisible = visible;
    if (engine::RectTransform* button = weaponSwapButton.get()) button->sceneObject().SetActive(visible);
}

void WeaponSwapGesture::Update() {
    if (!isPressing) return;
    pressTime += engine::Time::deltaTime();
    GUIcontroller* gui = guiController.get();
    if (!swapVisible && pressTime >= holdThreshold && gui && gui->CanShowWeaponSwap()) SetSwapVisible(true);
}
