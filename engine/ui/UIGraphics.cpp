/*
 * Runs a graphic's alpha fade, which CrossFadeAlpha records and StepUI advances until it is done,
 * and works out the alpha that results. It also sizes an image to its sprite.
 */
#include "engine/ui/UIGraphics.h"

#include "engine/core/Time.h"

namespace engine {

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // An inactive graphic, or no duration, takes the value at once.
    if (duration <= 0 || !isActiveAndEnabled()) {
        rendererAlpha_ = alpha;
        fade_.active = false;
        return;
    }
    bool wasActive = fade_.active;
    // Starts from the current renderer alpha, so replacing a fade midway causes no jump.
    fade_ = {true, rendererAlpha_, alpha, duration, 0, ignoreTimeScale};
    if (!wasActive) UI().Animate(*this);
}

bool Graphic::StepUI(float unscaledDt) {
    if (!fade_.active) return false;
    float dt = fade_.ignoreTimeScale ? unscaledDt : unscaledDt * Time::timeScale();
    fade_.elapsed += dt;
    float t = math::Clamp01(fade_.elapsed / fade_.duration);
    rendererAlpha_ = math::LerpUnclamped(fade_.from, fade_.to, t);
    if (t >= 1) {
        rendererAlpha_ = fade_.to;
        fade_.active = false;
    }
    return fade_.active;
}

float Graphic::visibleAlpha() const {
    if (!sceneObjectPtr()) return color.a * rendererAlpha_;
    return color.a * rendererAlpha_ * CanvasGroup::GroupAlpha(sceneObject());
}

void Image::SetNativeSize() {
    Sprite* s = sprite.get();
    RectTransform* r = rectTransform();
    if (!s || !r) return;
    // A 64-pixel side at 200 pixels per unit becomes 32; zero or less counts as 100, avoiding a
    // division by zero.
    float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100;
    r->setSizeDelta(s->size * (100.f / ppu));
}

}  // namespace engine
