/*
 * Declares four independent behaviours that share no state with one another; their lifecycle
 * overrides are the entry points. Each Describe registers only some of the fields under string
 * names, and the rest stay private bookkeeping of the running object even where they are public.
 */
#pragma once
// Small layout helpers the HUD places on its elements: a label background that follows its text's width, a
// rectangle held inside the horizontal safe area, the UI camera's aspect kept on the main camera's, and the
// level-up rays kept on the hero.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace engine {
// The name alone is enough for the Ref members of UICameraAspectFollower, so including this header
// does not pull in the camera's.
class Camera;
}

class AutoSizeBackground : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "AutoSizeBackground";

    // ---- fields, in declaration order ----
    engine::Ref<engine::Text> targetText;
    float padding = 20;
    engine::Ref<engine::RectTransform> backgroundRect;
    // Starts at -1, which no measured width of 0 or more can equal, so even an empty text's 0
    // counts as a change.
    float lastWidth = -1;
    bool sizeDirty = false;
    float pendingWidth = 0;

    // Visible, non-sprite characters: last advance minus first origin; 0 with none.
    static float MeasureTextWidth(const engine::TextInfo& info);
    void OnTextPreRender(const engine::TextInfo& info);
    void ApplyBackgroundSize(float width);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Describe(engine::TypeTable<AutoSizeBackground>& t) {
        // backgroundRect, sizeDirty and pendingWidth are not registered, so they cannot be given
        // by name.
        t.Field("targetText", &AutoSizeBackground::targetText)
            .Field("padding", &AutoSizeBackground::padding)
            .Field("lastWidth", &AutoSizeBackground::lastWidth);
    }

private:
    // Held apart from targetText, which is public and can be pointed at another text at any time.
    // The pair starts as null and 0.
    engine::Text* listened_ = nullptr;
    uint64_t token_ = 0;
};

class HorizontalSafeAreaFitterWithOffset : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "HorizontalSafeAreaFitterWithOffset";

    float safeZoneOffsetPx = 0;
    // The -1 lets a side nobody set be told from a side set to an offset of 0.
    float safeZoneOffsetLeftPx = -1;
    float safeZoneOffsetRightPx = -1;
    engine::Ref<engine::RectTransform> rt;
    engine::Rect lastSafeArea;
    // 0 by 0 matches no real screen, so a comparison with the live size differs until this is
    // filled.
    int lastScreenSize[2] = {0, 0};
    engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::LandscapeLeft;

    void ApplySafeArea();

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeTable<HorizontalSafeAreaFitterWithOffset>& t) {
        t.Field("safeZoneOffsetPx", &HorizontalSafeAreaFitterWithOffset::safeZoneOffsetPx)
            .Field("safeZoneOffsetLeftPx", &HorizontalSafeAreaFitterWithOffset::safeZoneOffsetLeftPx)
            .Field("safeZoneOffsetRightPx", &HorizontalSafeAreaFitterWithOffset::safeZoneOffsetRightPx);
    }
};

class UICameraAspectFollower : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "UICameraAspectFollower";

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> uiCamera;

    void Awake() override;
    void LateUpdate() override;

    static void Describe(engine::TypeTable<UICameraAspectFollower>& t) {
        // uiCamera is left out of the table, so it has to be assigned in code.
        t.Field("mainCamera", &UICameraAspectFollower::mainCamera);
    }
};

class Level_up_rays : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Level_up_rays";

    engine::Ref<engine::SceneObject> Player;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeTable<Level_up_rays>& t) { t.Field("Player", &Level_up_rays::Player); }
};
