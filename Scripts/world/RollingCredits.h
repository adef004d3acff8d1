#pragma once
// The credits panel: fades in, waits, scrolls the credits text up until it has passed, holds, fades out
// and switches itself off. A tap or click skips to the end. Runs on unscaled time, so a paused game
// still shows the credits; the music plays the credits track meanwhile.
#include "Scripts/world/MusicManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIRect.h"

class RollingCredits : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "RollingCredits";

    engine::Vector2 initialAnchoredPos;
    engine::Ref<engine::RectTransform> creditsTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float scrollSpeed = 50;
    float startDelay = 1;
    float endHoldTime = 1;
    float scrollExtraMargin = 100;
    float fadeInDuration = 1;
    float fadeOutDuration = 1;
    bool disableOnEnd = true;
    bool allowSkip = true;
    engine::UICallbacks<> onCreditsFinished;
    engine::Ref<engine::RectTransform> viewport;
    engine::Vector2 startPos;
    float stateTimer = 0;
    bool isScrolling = false;
    bool isFinished = false;
    float scrollDistanceTotal = 0;
    float scrolledDistance = 0;
    engine::Ref<MusicManager> musicManager;

    void FinishCredits();

    // True between the end of the scroll and the end of the hold.
    bool isHolding() const { return holding; }

    static void Describe(engine::TypeTable<RollingCredits>& t);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    engine::Routine HoldThenFinish();
    bool SkipPressed() const;

    bool holding = false;
    engine::RoutineHandle fadeInRoutine;
    engine::RoutineHandle holdRoutine;
};
