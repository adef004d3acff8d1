/*
 * Moves the fill's width at a steady rate toward the stamina in the player data and pulses it
 * while low. Update retries TrySetUp until the data, the hero and a nonzero maximum exist; a
 * missing fill or image ends the attempts for good. From then on it works in fractions of the
 * maximum. One timer serves both the entry to and the exit from the pulse, and outside the pulse
 * scale and colour ease back to normal.
 */
#include "Scripts/player/StaminaBarUI.h"

#include <algorithm>
#include <cmath>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/playerController.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/ui/UIGraphics.h"

namespace {
// Moves a toward b by at most s and lands exactly on b, so the bar cannot jitter around its
// target.
float Step(float a, float b, float s) { return std::abs(b - a) <= s ? b : a + (b > a ? s : -s); }
// A maximum of 0 or less gives an empty bar instead of a division by zero.
float Fraction(float v, float max) { return max > 0 ? std::clamp(v / max, 0.f, 1.f) : 0.f; }
}  // namespace

void StaminaBarUI::Awake() {
    _playerController = GetComponent<playerController>();
    // May still find nothing; TrySetUp looks again.
    if (!_playerController) _playerController = engine::FindFirstOfType<playerController>();
}

bool StaminaBarUI::TrySetUp() {
    // Returning false without setting stopped_ means "not yet": Update tries again next frame.
    if (!GameProgressHandler::playerData()) return false;
    if (!_playerController) _playerController = engine::FindFirstOfType<playerController>();
    playerController* hero = _playerController.get();
    if (!hero || hero->playerStaminaMaximum == 0) return false;
    engine::RectTransform* fill = staminaBarFill.get();
    if (!fill) {
        // Waiting will not supply a missing fill, so the search is not repeated.
        stopped_ = true;
        return false;
    }
    // Starts at the real value, so the bar does not sweep up from 0 when it appears.
    displayedStamina = targetStamina = GameProgressHandler::playerData()->playerStamina;
    UpdateImmediate();
    engine::Image* image = fill->GetComponent<engine::Image>();
    if (!image) {
        stopped_ = true;
        return false;
    }
    // Taken before the pulse ever changes the colour; it is both the pulse's brightest alpha and
    // the colour eased back to.
    staminaOriginalColor = image->color;
    ready_ = true;
    return true;
}

void StaminaBarUI::UpdateImmediate() {
    playerController* hero = _playerController.get();
    engine::RectTransform* fill = staminaBarFill.get();
    if (!hero || !fill) return;
    fill->setSizeDelta({startBarLength * Fraction(displayedStamina, hero->playerStaminaMaximum), fill->sizeDelta().y});
}

void StaminaBarUI::Update() {
    if (!ready_) {
        if (stopped_ || !TrySetUp()) return;
    }
    PlayerData* pd = GameProgressHandler::playerData();
    playerController* hero = _playerController.get();
    engine::RectTransform* fill = staminaBarFill.get();
    // The hero or the data can disappear after setup; such frames are skipped and the bar resumes
    // without a new setup.
    if (!pd || !hero || !fill || hero->playerStaminaMaximum <= 0) return;
    float max = hero->playerStaminaMaximum;
    float dt = engine::Time::deltaTime();
    targetStamina = pd->playerStamina;
    // Stepping in fractions makes the speed independent of the maximum. With a maximum of 200, 100
    // shown, 40 real and a 0.016 s frame, 0.5 moves by 0.16 toward 0.2, giving 0.34 and a
    // displayed 68.
    float d = Step(Fraction(displayedStamina, max), Fraction(pd->playerStamina, max), staminaLerpSpeed * dt);
    displayedStamina = d * max;
    fill->setSizeDelta({startBarLength * d, fill->sizeDelta().y});
    engine::Image* image = fill->GetComponent<engine::Image>();
    if (enableLowStaminaPulse) {
        if (!image) return;
        // Tests the displayed fraction, not the real one. The timer counts only time that speaks
        // against the current state, so a brief crossing of the threshold does not switch the
        // pulse.
        if (d <= lowStaminaThreshold01) {
            if (isInLowStaminaPulse) {
                lowPulseTimer = 0;
            } else if ((lowPulseTimer += dt) >= enterPulseDelay) {
                isInLowStaminaPulse = true;
                lowPulseTimer = 0;
            }
        } else if (isInLowStaminaPulse) {
            if ((lowPulseTimer += dt) >= exitPulseDelay) {
                isInLowStaminaPulse = false;
                lowPulseTimer = 0;
            }
        } else {
            // Short dips do not add up: each must last the whole enterPulseDelay by itself.
            lowPulseTimer = 0;
        }
        if (isInLowStaminaPulse) {
            float s = std::sin(engine::Time::time() * pulseSpeed);
            fill->setLocalScale({1 + pulseScaleAmplitude * s, 1 + pulseScaleAmplitude * s, 1});
            engine::Color c = image->color;
            // With an original alpha of 1 and a minimum of 0.4, the alpha swings between 0.4 and 1
            // and is 0.7 where s is 0.
            c.a = minPulseAlpha + (staminaOriginalColor.a - minPulseAlpha) * std::clamp(0.5f * s + 0.5f, 0.f, 1.f);
            image->color = c;
            // The easing below would pull against the pulse.
            return;
        }
    }
    // Also reached with the pulse switched off, so a bar caught mid-pulse still returns to normal.
    // Frames of 0.1 s or longer get there in one step.
    float k = std::clamp(10 * dt, 0.f, 1.f);
    engine::Vector3 sc = fill->localScale();
    fill->setLocalScale(sc + (engine::Vector3{1, 1, 1} - sc) * k);
    if (image) {
        const engine::Color& c = image->color;
        const engine::Color& o = staminaOriginalColor;
        image->color = {c.r + (o.r - c.r) * k, c.g + (o.g - c.g) * k, c.b + (o.b - c.b) * k, c.a + (o.a - c.a) * k};
    }
}

void StaminaBarUI::Describe(engine::TypeTable<StaminaBarUI>& t) {
    using S = StaminaBarUI;
    t.Field("staminaBarFill", &S::staminaBarFill)
        .Field("startBarLength", &S::startBarLength)
        .Field("staminaLerpSpeed", &S::staminaLerpSpeed)
        .Field("_playerController", &S::_playerController)
        .Field("displayedStamina", &S::displayedStamina)
        .Field("targetStamina", &S::targetStamina)
        .Field("enableLowStaminaPulse", &S::enableLowStaminaPulse)
        .Field("lowStaminaThreshold01", &S::lowStaminaThreshold01)
        .Field("pulseScaleAmplitude", &S::pulseScaleAmplitude)
        .Field("pulseSpeed", &S::pulseSpeed)
        .Field("minPulseAlpha", &S::minPulseAlpha)
        .Field("staminaOriginalColor", &S::staminaOriginalColor)
        .Field("enterPulseDelay", &S::enterPulseDelay)
        .Field("exitPulseDelay", &S::exitPulseDelay)
        .Field("isInLowStaminaPulse", &S::isInLowStaminaPulse)
        .Field("lowPulseTimer", &S::lowPulseTimer);
}
