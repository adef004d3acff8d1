/*
 * Runs a credits panel through a start delay with fade-in, an upward scroll, a hold and a
 * fade-out. Each OnEnable resets the state, so the panel can be shown again; Update then drives
 * delay and scroll and leaves the hold to a routine. The end of the hold, a skip and the
 * FinishCredits message all finish through the same method. Timing is unscaled, so the credits
 * keep moving while game time is stopped. The music goes back in FinishCredits or, if that has not
 * run, in OnDisable.
 */
#include "Scripts/world/RollingCredits.h"

#include <algorithm>

#include "engine/input/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"

void RollingCredits::Describe(engine::TypeTable<RollingCredits>& t) {
    t.Field("creditsTransform", &RollingCredits::creditsTransform)
     .Field("canvasGroup", &RollingCredits::canvasGroup)
     .Field("scrollSpeed", &RollingCredits::scrollSpeed)
     .Field("startDelay", &RollingCredits::startDelay)
     .Field("endHoldTime", &RollingCredits::endHoldTime)
     .Field("scrollExtraMargin", &RollingCredits::scrollExtraMargin)
     .Field("fadeInDuration", &RollingCredits::fadeInDuration)
     .Field("fadeOutDuration", &RollingCredits::fadeOutDuration)
     .Field("disableOnEnd", &RollingCredits::disableOnEnd)
     .Field("allowSkip", &RollingCredits::allowSkip)
     .Field("onCreditsFinished", &RollingCredits::onCreditsFinished)
     .Message("FinishCredits", &RollingCredits::FinishCredits);
}

void RollingCredits::Awake() {
    if (!creditsTransform || !canvasGroup) {
        engine::Log::Error("[RollingCredits] creditsTransform vagy canvasGroup hiányzik!", this);
        setEnabled(false);
        return;
    }
    viewport = creditsTransform->parentRect();
    if (!viewport) {
        engine::Log::Error("[RollingCredits] creditsTransform parentje nem RectTransform!", this);
        setEnabled(false);
        return;
    }
    // Taken once, before any scrolling; OnEnable returns to it because the scroll leaves the text
    // displaced.
    initialAnchoredPos = creditsTransform->anchoredPosition();
    musicManager = engine::FindFirstOfType<MusicManager>();
}

void RollingCredits::OnEnable() {
    if (!creditsTransform || !canvasGroup) return;
    canvasGroup->alpha = 0;
    // The manager may have come into the scene after this panel was created.
    if (!musicManager) musicManager = engine::FindFirstOfType<MusicManager>();
    if (musicManager) musicManager->SwitchToCredits();

    startPos = initialAnchoredPos;
    creditsTransform->setAnchoredPosition(startPos);
    scrolledDistance = 0;
    isScrolling = false;
    isFinished = false;
    holding = false;
    stateTimer = startDelay;
    // A text 2000 high with a margin of 100 travels 2100 units, which takes 42 seconds at a speed
    // of 50.
    scrollDistanceTotal = creditsTransform->rect().height + scrollExtraMargin;

    fadeInRoutine = StartRoutine(FadeIn());
}

// The switch-off at the end of FadeOut also arrives here, but isFinished is set by then and the
// music is not switched back a second time.
void RollingCredits::OnDisable() {
    // Switched off before the end (scene change, panel closed): the music must not stay on the credits.
    if (!isFinished && musicManager) musicManager->SwitchBackFromCredits();
    holding = false;
}

bool RollingCredits::SkipPressed() const {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    engine::TouchscreenDevice* touch = engine::TouchscreenDevice::current();
    return touch && touch->primaryTouchPressedThisFrame();
}

void RollingCredits::Update() {
    if (isFinished || !creditsTransform) return;
    // Tested before the delay and the hold, so a skip works in every phase up to the finish.
    if (allowSkip && SkipPressed()) {
        FinishCredits();
        return;
    }
    float dt = engine::Time::unscaledDeltaTime();
    if (holding) return;
    if (!isScrolling) {
        stateTimer -= dt;
        if (stateTimer <= 0) isScrolling = true;  // the text moves from the next frame on
        return;
    }
    float step = scrollSpeed * dt;
    engine::Vector2 pos = creditsTransform->anchoredPosition();
    pos.y += step;
    creditsTransform->setAnchoredPosition(pos);
    scrolledDistance += step;
    if (scrolledDistance >= scrollDistanceTotal) {
        isScrolling = false;
        holding = true;
        holdRoutine = StartRoutine(HoldThenFinish());
    }
}

engine::Routine RollingCredits::HoldThenFinish() {
    co_await engine::WaitForSecondsRealtime(endHoldTime);
    holding = false;
    FinishCredits();
}

void RollingCredits::FinishCredits() {
    if (isFinished) return;
    // Set before the listeners run: if one of them switches the panel off, OnDisable sees it and
    // leaves the music to the last line here.
    isFinished = true;
    isScrolling = false;
    holding = false;
    StopRoutine(holdRoutine);
    // The fade-out takes over the alpha; a fade-in still running would fight it.
    StopRoutine(fadeInRoutine);
    onCreditsFinished.Invoke();
    // Tested after the listeners, since one of them may have switched the panel off.
    if (sceneObject().activeInHierarchy()) StartRoutine(FadeOut());
    if (musicManager) musicManager->SwitchBackFromCredits();
}

engine::Routine RollingCredits::FadeIn() {
    float elapsed = 0;
    // A duration of zero skips the loop and with it the division, going straight to full alpha.
    while (elapsed < fadeInDuration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
        if (canvasGroup) canvasGroup->alpha = std::clamp(elapsed / fadeInDuration, 0.f, 1.f);
    }
    if (canvasGroup) canvasGroup->alpha = 1;
}

engine::Routine RollingCredits::FadeOut() {
    // Starts from the alpha reached so far, so a skip during the fade-in does not flash the panel.
    float from = canvasGroup ? canvasGroup->alpha : 1.f;
    float elapsed = 0;
    while (elapsed < fadeOutDuration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
        // Starting from an alpha of 0.5, the halfway point gives 0.25.
        if (canvasGroup) canvasGroup->alpha = from * (1 - std::clamp(elapsed / fadeOutDuration, 0.f, 1.f));
    }
    if (canvasGroup) canvasGroup->alpha = 0;
    if (disableOnEnd) sceneObject().SetActive(false);
}
