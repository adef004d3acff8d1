/*
 * Animates two stacked bars from the health in PlayerData. Update first retries TrySetUp until the
 * hero, a maximum and the player data exist, then each frame steps the fill towards the real HP
 * and the trail towards the fill, and picks one of three looks: empty, critical pulse or normal.
 * OnDamaged moves the trail's start and launches the flash, but the draining itself stays in
 * Update. The colours read in TrySetUp are the baseline that the pulse, the flash and the recovery
 * work from.
 */
#include "Scripts/player/HPBarUI.h"

#include <algorithm>
#include <cmath>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/playerAudio.h"
#include "Scripts/player/playerController.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/UIGraphics.h"

namespace {
// Moves a towards b by at most s and lands exactly on b once it is within reach, so it can't
// overshoot: Step(0.5, 1, 0.16) gives 0.66, Step(0.9, 1, 0.16) gives 1.
float Step(float a, float b, float s) { return std::abs(b - a) <= s ? b : a + (b > a ? s : -s); }
// A maximum of zero or less gives 0 instead of a division by zero, and HP above the maximum counts
// as a full bar.
float Fraction(float v, float max) { return max > 0 ? std::clamp(v / max, 0.f, 1.f) : 0.f; }
engine::Image* ImageOf(engine::RectTransform* r) { return r ? r->GetComponent<engine::Image>() : nullptr; }
void SetWidth(engine::RectTransform* r, float w) {
    if (r) r->setSizeDelta({w, r->sizeDelta().y});
}
engine::Color Toward(const engine::Color& c, const engine::Color& to, float k) {
    return {c.r + (to.r - c.r) * k, c.g + (to.g - c.g) * k, c.b + (to.b - c.b) * k, c.a + (to.a - c.a) * k};
}
engine::Vector3 Toward(const engine::Vector3& v, const engine::Vector3& to, float k) { return v + (to - v) * k; }
// Widths go to the nearest whole unit, halves to the even neighbour.
float WholeUnits(float w) { return std::nearbyint(w); }
}  // namespace

void HPBarUI::Awake() {
    // The trail is drawn first, behind the fill.
    if (engine::RectTransform* trail = hpDamageFill.get()) trail->transform().SetSiblingIndex(0);
    if (engine::RectTransform* fill = hpBarFill.get()) fill->transform().SetSiblingIndex(1);
    isloaded = false;
    // Update steps the fill with this copy, so a change to hpLerpSpeed after Awake has no effect
    // on it; damageLerpSpeed is read live.
    hpLerpSpeedOriginal = hpLerpSpeed;
    _playerController = GetComponent<playerController>();
}

bool HPBarUI::TrySetUp() {
    playerController* hero = _playerController.get();
    PlayerData* pd = GameProgressHandler::playerData();
    if (!hero || hero->playerHPMaximum == 0 || !pd) return false;
    // A missing rectangle ends the retries for good, whereas the conditions above are tried again
    // next frame.
    if (!hpBarFill || !hpDamageFill) {
        stopped_ = true;
        return false;
    }
    displayedHP = damageDisplayedHP = targetHP = pd->playerHP;
    UpdateImmediate();
    if (engine::Image* i = ImageOf(hpBarFill.get())) hpBarOriginalColor = i->color;
    if (engine::Image* i = ImageOf(hpDamageFill.get())) damageBarOriginalColor = i->color;
    isloaded = true;
    return true;
}

void HPBarUI::UpdateImmediate() {
    playerController* hero = _playerController.get();
    float max = hero ? hero->playerHPMaximum : 0;
    SetWidth(hpBarFill.get(), WholeUnits(startBarLength * Fraction(displayedHP, max)));
    SetWidth(hpDamageFill.get(), WholeUnits(startBarLength * Fraction(damageDisplayedHP, max)));
}

void HPBarUI::Update() {
    if (!isloaded) {
        if (stopped_ || !TrySetUp()) return;
    }
    PlayerData* pd = GameProgressHandler::playerData();
    playerController* hero = _playerController.get();
    if (!pd || !hero || hero->playerHPMaximum <= 0) return;
    float max = hero->playerHPMaximum;
    float dt = engine::Time::deltaTime();
    engine::RectTransform* fill = hpBarFill.get();
    engine::RectTransform* trail = hpDamageFill.get();
    if (!fill || !trail) return;
    // 1-3.
    targetHP = pd->playerHP;
    float t = Fraction(pd->playerHP, max);
    // With a maximum of 100, HP falling from 100 to 50 and dt 0.02, the default speeds step the
    // fill by 0.16 to 84 and the trail by 0.08 to 92. The trail aims at d, the fill just stepped,
    // not at the real HP.
    float d = Step(Fraction(displayedHP, max), t, hpLerpSpeedOriginal * dt);
    displayedHP = d * max;
    float g = Step(Fraction(damageDisplayedHP, max), d, damageLerpSpeed * dt);
    damageDisplayedHP = g * max;
    engine::Image* fillImage = ImageOf(fill);
    engine::Image* trailImage = ImageOf(trail);
    // 4. dead or nearly
    if (targetHP <= 0.01f || d <= 0.01f) {
        // targetHP is in health units and d is a fraction, so at a maximum of 100 the bar empties
        // at once when the fill is down to 1 HP.
        displayedHP = damageDisplayedHP = 0;
        SetWidth(fill, 0);
        SetWidth(trail, 0);
        trail->sceneObject().SetActive(false);
        if (enableCriticalPulse) {
            fill->setLocalScale({1, 1, 1});
            trail->setLocalScale({1, 1, 1});
            if (fillImage) fillImage->color = hpBarOriginalColor;
            if (trailImage) trailImage->color = damageBarOriginalColor;
        }
        return;
    }
    // 5.
    UpdateImmediate();
    // 6.
    if (!enableCriticalPulse || !fillImage) return;
    // d is the drawn fill, not the real HP, so the pulse begins when the bar visibly gets there.
    if (d <= criticalThreshold01) {
        // 7.
        if (hideDamageBarOnCritical) trail->sceneObject().SetActive(damageDisplayedHP - displayedHP > 0.01f * max);
        float p = std::sin(engine::Time::time() * pulseSpeed);
        engine::Vector3 scale{1 + pulseScaleAmplitude * p, 1 + pulseScaleAmplitude * p, 1};
        fill->setLocalScale(scale);
        trail->setLocalScale(scale);
        engine::Color c = fillImage->color;
        // Maps the sine from -1..1 to 0..1: with a minimum of 0.4 and an original alpha of 1, p =
        // 0 gives 0.7.
        c.a = minCriticalAlpha + (hpBarOriginalColor.a - minCriticalAlpha) * std::clamp(0.5f * p + 0.5f, 0.f, 1.f);
        fillImage->color = c;
        // Keeps the start to one attempt per critical spell; the flag is cleared when the bar
        // recovers below.
        if (!criticalSoundPlaying) {
            engine::AudioSource* source = criticalAudioSource.get();
            if (source && criticalLoopClip) {
                source->clip = criticalLoopClip;
                source->loop = true;
                source->Play();
            }
            criticalSoundPlaying = true;
        }
        return;
    }
    // 8.
    if (hideDamageBarOnCritical && !trail->sceneObject().activeSelf()) trail->sceneObject().SetActive(true);
    // Covers a share of the remaining distance, a fifth at dt 0.02. The clamp keeps a frame longer
    // than 0.1 s from overshooting.
    float k = std::clamp(10 * dt, 0.f, 1.f);
    fill->setLocalScale(Toward(fill->localScale(), {1, 1, 1}, k));
    trail->setLocalScale(Toward(trail->localScale(), {1, 1, 1}, k));
    fillImage->color = Toward(fillImage->color, hpBarOriginalColor, k);
    if (criticalSoundPlaying) {
        if (engine::AudioSource* source = criticalAudioSource.get()) source->Stop();
        criticalSoundPlaying = false;
    }
}

void HPBarUI::OnDamaged(float oldHP, float newHP) {
    if (playerAudio* audio = GetComponentInChildren<playerAudio>(true)) audio->PlayDamageTaken();
    playerController* hero = _playerController.get();
    if (!hero || hero->playerHPMaximum == 0) return;
    float max = hero->playerHPMaximum;
    // Clamped fractions are compared, so a drop from 120 to 110 at a maximum of 100 shows no trail
    // or flash.
    if (Fraction(newHP, max) < Fraction(oldHP, max)) {
        damageDisplayedHP = oldHP;  // the trail starts at the health before the hit
        StartDamageFlash();
    }
}

void HPBarUI::StartDamageFlash() {
    // Two flashes at once would both write the trail's colour, so the running one is stopped
    // first.
    if (flashRoutine) StopRoutine(flashRoutine);
    flashRoutine = StartRoutine(DamageFlash());
}

engine::Routine HPBarUI::DamageFlash() {
    engine::Ref<engine::RectTransform> trail = hpDamageFill;
    if (!ImageOf(trail.get())) co_return;
    float t = 0;
    while (true) {
        t += engine::Time::deltaTime();
        // Looked up again after each wait, since the trail may be gone by then.
        engine::Image* image = ImageOf(trail.get());
        if (!image) co_return;
        if (t >= FlashTime) {
            image->color = damageBarOriginalColor;
            co_return;
        }
        // x runs from 0 to 2 over FlashTime and p folds it into a rise and fall: with 0.12, t =
        // 0.03 gives 0.5, 0.06 gives 1, and 0.09 gives 0.5 again. Alpha stays the original.
        float x = std::fmod(2 * t / FlashTime, 2.f);
        float p = std::clamp(x > 1 ? 2 - x : x, 0.f, 1.f);
        const engine::Color& o = damageBarOriginalColor;
        image->color = {o.r + (FlashColor.r - o.r) * p, o.g + (FlashColor.g - o.g) * p, o.b + (FlashColor.b - o.b) * p, o.a};
        co_await engine::NextFrame{};
    }
}

void HPBarUI::Describe(engine::TypeTable<HPBarUI>& t) {
    using H = HPBarUI;
    t.Field("hpBarFill", &H::hpBarFill)
        .Field("hpDamageFill", &H::hpDamageFill)
        .Field("startBarLength", &H::startBarLength)
        .Field("hpLerpSpeed", &H::hpLerpSpeed)
        .Field("damageLerpSpeed", &H::damageLerpSpeed)
        .Field("hpLerpSpeedOriginal", &H::hpLerpSpeedOriginal)
        .Field("isloaded", &H::isloaded)
        .Field("_playerController", &H::_playerController)
        .Field("displayedHP", &H::displayedHP)
        .Field("damageDisplayedHP", &H::damageDisplayedHP)
        .Field("targetHP", &H::targetHP)
        .Field("enableCriticalPulse", &H::enableCriticalPulse)
        .Field("criticalThreshold01", &H::criticalThreshold01)
        .Field("pulseScaleAmplitude", &H::pulseScaleAmplitude)
        .Field("pulseSpeed", &H::pulseSpeed)
        .Field("minCriticalAlpha", &H::minCriticalAlpha)
        .Field("hpBarOriginalColor", &H::hpBarOriginalColor)
        .Field("damageBarOriginalColor", &H::damageBarOriginalColor)
        .Field("hideDamageBarOnCritical", &H::hideDamageBarOnCritical)
        .Field("criticalAudioSource", &H::criticalAudioSource)
        .Field("criticalLoopClip", &H::criticalLoopClip)
        .Field("criticalSoundPlaying", &H::criticalSoundPlaying)
        .Field("FlashTime", &H::FlashTime)
        .Field("FlashColor", &H::FlashColor);
}
