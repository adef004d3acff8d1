#pragma once
// The hero's stamina bar on the HUD: a fill that follows the stamina, pulsing once it has stayed low a moment.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIRect.h"

class playerController;

class StaminaBarUI : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "StaminaBarUI";
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::RectTransform> staminaBarFill;
    float startBarLength = 200;
    float staminaLerpSpeed = 10;  // bar lengths a second
    Ref<playerController> _playerController;
    float displayedStamina = 0;
    float targetStamina = 0;
    bool enableLowStaminaPulse = true;
    float lowStaminaThreshold01 = 0.25f;
    float pulseScaleAmplitude = 0.12f;
    float pulseSpeed = 6;  // radians a second
    float minPulseAlpha = 0.4f;
    engine::Color staminaOriginalColor{1, 1, 1, 1};
    float enterPulseDelay = 0.3f;
    float exitPulseDelay = 0.3f;
    bool isInLowStaminaPulse = false;
    float lowPulseTimer = 0;

    void UpdateImmediate();

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeTable<StaminaBarUI>& t);

private:
    bool ready_ = false;
    bool stopped_ = false;
    bool TrySetUp();
};
