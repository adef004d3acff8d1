#pragma once
// The hold gesture of touch play that changes between melee weapon and crossbow: held for half a second, the
// swap button shows; letting go over it swaps through the HUD.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRect.h"

class GUIcontroller;

class WeaponSwapGesture : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    static constexpr const char* TypeName = "WeaponSwapGesture";

    engine::Ref<GUIcontroller> guiController;
    engine::Ref<engine::RectTransform> weaponSwapButton;
    float holdThreshold = 0.5f;
    bool isPressing = false;
    int activePointerId = 0;
    float pressTime = 0;
    bool swapVisible = false;
    float staminaSnapshot = 0;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void ResetGesture();
    void SetSwapVisible(bool visible);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(engine::TypeTable<WeaponSwapGesture>& t) {
        t.Field("guiController", &WeaponSwapGesture::guiController)
            .Field("weaponSwapButton", &WeaponSwapGesture::weaponSwapButton)
            .Field("holdThreshold", &WeaponSwapGesture::holdThreshold)
            .Message("ResetGesture", &WeaponSwapGesture::ResetGesture);
    }
};
