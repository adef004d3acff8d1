#pragma once
// The hero's health bar on the HUD: a fill that follows the HP at a fixed speed, a damage trail behind it
// that drains more slowly and flashes on a hit, and below a quarter of the maximum a pulse and a warning loop.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Routine.h"
#include "engine/ui/UIRect.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class playerController;

class HPBarUI : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "HPBarUI";
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::RectTransform> hpBarFill;
    Ref<engine::RectTransform> hpDamageFill;
    float startBarLength = 200;
    float hpLerpSpeed = 8;      // bar lengths a second
    float damageLerpSpeed = 4;  // bar lengths a second
    float hpLerpSpeedOriginal = 8;
    bool isloaded = false;
    Ref<playerController> _playerController;
    float displayedHP = 0;
    float damageDisplayedHP = 0;
    float targetHP = 0;
    bool enableCriticalPulse = true;
    float criticalThreshold01 = 0.25f;
    float pulseScaleAmplitude = 0.15f;
    float pulseSpeed = 6;  // radians a second
    float minCriticalAlpha = 0.4f;
    engine::Color hpBarOriginalColor{1, 1, 1, 1};
    engine::Color damageBarOriginalColor{1, 1, 1, 1};
    bool hideDamageBarOnCritical = true;
    Ref<engine::AudioSource> criticalAudioSource;
    Ref<engine::AudioClip> criticalLoopClip;
    bool criticalSoundPlaying = false;
    float FlashTime = 0.12f;
    engine::Color FlashColor{1, 1, 1, 1};
    engine::RoutineHandle flashRoutine;

    // A hit took the HP from oldHP to newHP.
    virtual void OnDamaged(float oldHP, float newHP);
    void StartDamageFlash();
    void UpdateImmediate();

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeTable<HPBarUI>& t);

private:
    bool stopped_ = false;  // a fill is missing: the bar stays unloaded for good
    bool TrySetUp();
    engine::Routine DamageFlash();
};
