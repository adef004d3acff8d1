/*
 * Four independent components that keep rectangles, a camera and an effect in step with something
 * else. The text background is event-driven: a pre-render callback records a new width and
 * LateUpdate applies it. The others poll each frame: the safe-area fitter re-anchors when the
 * screen changes, the UI camera copies the main camera's aspect, and the rays follow the player's
 * position.
 */
#include "Scripts/player/LayoutComponents.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/loop/World.h"
#include "engine/rendering/Camera.h"

// ---- AutoSizeBackground ----

float AutoSizeBackground::MeasureTextWidth(const engine::TextInfo& info) {
    const int count = std::min<int>(info.characterCount, static_cast<int>(info.characterInfo.size()));
    float minX = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const auto& c = info.characterInfo[i];
        if (!c.isVisible || c.elementType == engine::TextElementType::Sprite) continue;
        any = true;
        minX = std::min(minX, c.origin);
        maxX = std::max(maxX, c.xAdvance);
    }
    // With nothing counted, as in empty text or sprites alone, the infinities must not reach the
    // subtraction. Origins at 10 and 30 with the last advance at 42 give 32.
    return any ? maxX - minX : 0.f;
}

void AutoSizeBackground::Awake() { backgroundRect = GetComponent<engine::RectTransform>(); }

void AutoSizeBackground::OnEnable() {
    engine::Text* text = targetText.get();
    // A second enable with the same text must not subscribe twice.
    if (!text || listened_ == text) return;
    listened_ = text;
    token_ = text->OnPreRenderText.Add(*this, [this](const engine::TextInfo& info) { OnTextPreRender(info); });
}

void AutoSizeBackground::OnDisable() {
    // listened_ is used only while targetText still resolves to the same text, so a destroyed or
    // replaced one isn't called.
    if (listened_ && targetText.get() == listened_) listened_->OnPreRenderText.Remove(token_);
    listened_ = nullptr;
}

void AutoSizeBackground::Start() {
    engine::Text* text = targetText.get();
    if (!text) return;
    text->ForceMeshUpdate();
    ApplyBackgroundSize(MeasureTextWidth(text->textInfo()));
}

void AutoSizeBackground::OnTextPreRender(const engine::TextInfo& info) {
    const float width = MeasureTextWidth(info);
    if (engine::math::Approximately(width, lastWidth)) return;
    // Only noted here; the resize waits for LateUpdate instead of changing the layout inside the
    // text's pre-render callback.
    pendingWidth = width;
    sizeDirty = true;
}

void AutoSizeBackground::LateUpdate() {
    if (!sizeDirty) return;
    sizeDirty = false;
    ApplyBackgroundSize(pendingWidth);
}

void AutoSizeBackground::ApplyBackgroundSize(float width) {
    // Kept without padding, because OnTextPreRender compares it with a bare text width.
    lastWidth = width;
    if (engine::RectTransform* r = backgroundRect.get())
        r->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, padding + width);
}

// ---- HorizontalSafeAreaFitterWithOffset ----

void HorizontalSafeAreaFitterWithOffset::Awake() {
    rt = GetComponent<engine::RectTransform>();
    ApplySafeArea();
}

void HorizontalSafeAreaFitterWithOffset::Update() {
    if (!(engine::Screen::safeArea() == lastSafeArea) || engine::Screen::width() != lastScreenSize[0] ||
        engine::Screen::height() != lastScreenSize[1] || engine::Screen::orientation() != lastOrientation)
        ApplySafeArea();
}

void HorizontalSafeAreaFitterWithOffset::ApplySafeArea() {
    const engine::Rect safe = engine::Screen::safeArea();
    lastSafeArea = safe;
    lastScreenSize[0] = engine::Screen::width();
    lastScreenSize[1] = engine::Screen::height();
    lastOrientation = engine::Screen::orientation();
    engine::RectTransform* r = rt.get();
    const float W = static_cast<float>(lastScreenSize[0]);
    // A screen with no width has no fractions to take: the rectangle keeps what it has.
    if (!r || W <= 0) return;
    // A negative side offset means the common one applies; 0 is a real offset.
    const float left = safeZoneOffsetLeftPx >= 0 ? safeZoneOffsetLeftPx : safeZoneOffsetPx;
    const float right = safeZoneOffsetRightPx >= 0 ? safeZoneOffsetRightPx : safeZoneOffsetPx;
    // The offset lets the rectangle reach into the unsafe margin, stopping at the screen edge. W =
    // 1000, safe.x = 50 and left = 20 give 0.03; a 900-wide safe area and right = 20 give 0.97.
    const engine::Vector2 min(std::max(safe.x - left, 0.f) / W, 0);
    const engine::Vector2 max(1 - std::max(W - (safe.x + safe.width) - right, 0.f) / W, 1);
    r->setAnchors(min, max);
    r->setOffsetMin(engine::Vector2(0, 0));
    r->setOffsetMax(engine::Vector2(0, 0));
}

// ---- UICameraAspectFollower ----

void UICameraAspectFollower::Awake() {
    uiCamera = GetComponent<engine::Camera>();
    if (!mainCamera.get()) mainCamera = engine::Camera::main();
}

void UICameraAspectFollower::LateUpdate() {
    engine::Camera* m = mainCamera.get();
    engine::Camera* ui = uiCamera.get();
    if (!m || !ui) return;
    const float a = m->aspect();
    // The tolerance avoids setting the aspect again over rounding noise.
    if (std::fabs(ui->aspect() - a) > 1e-4f) ui->setAspect(a);
}

// ---- Level_up_rays ----

void Level_up_rays::Start() { Player = engine::FindObject("Player"); }

void Level_up_rays::Update() {
    // Without a player the rays stay where they are.
    if (engine::SceneObject* p = Player.get()) transform().setPosition(p->transform().position());
}
