/*
 * Turns a graphics level into engine settings and remembers the choice. SetLevel writes it to the
 * preference store and hands it to Apply; ApplyFromSave reads it back and goes the same way. Apply
 * records the level first and raises levelChanged last, so a listener that asks for the current
 * level or the water texture size gets the new values. The level, the event and the captured
 * render scale share one static State.
 */
#include "Scripts/app/GraphicsQuality.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/PreferenceStore.h"
#include "engine/rendering/RenderSettings.h"

GraphicsQuality::State& GraphicsQuality::s() {
    static State state;
    return state;
}

// Forgets the captured scale as well, so the next ApplyRenderScale takes the asset's scale at that
// moment as the full one.
void GraphicsQuality::ResetStatics() { s() = State{}; }

int GraphicsQuality::WaterRenderTextureSize() {
    switch (CurrentLevel()) {
        case GraphicsLevel::Low: return 4;
        case GraphicsLevel::Medium: return 128;
        default: return 256;
    }
}

engine::RenderPipelineAsset* GraphicsQuality::ActiveUrpAsset() {
    engine::RenderPipelineAsset* own = engine::QualitySettings::renderPipeline();
    if (own && own->isUniversal()) return own;
    engine::RenderPipelineAsset* def = engine::QualitySettings::defaultRenderPipeline();
    if (def && def->isUniversal()) return def;
    return nullptr;
}

void GraphicsQuality::ApplyFromSave() {
    // With nothing stored the default 0 selects High.
    int stored = engine::PreferenceStore::GetInt(PrefKey, 0);
    // A value from another build or a hand-edited file must not select a level that does not exist.
    if (stored < 0 || stored > static_cast<int>(GraphicsLevel::Low)) stored = static_cast<int>(GraphicsLevel::High);
    Apply(static_cast<GraphicsLevel>(stored));
}

void GraphicsQuality::Apply(GraphicsLevel level) {
    s().currentLevel = level;
    engine::QualitySettings::setVSyncCount(0);
    engine::QualitySettings::setTargetFrameRate(level == GraphicsLevel::Low ? 30 : 60);
    ApplyRenderScale(level);
    if (!s().levelChanged.empty()) s().levelChanged.Raise();
}

namespace {
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger value; the tiny floor keeps it above zero, so
    // that 0 and 0 still count as equal.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               std::numeric_limits<float>::denorm_min() * 8.f);
    return std::fabs(b - a) < tolerance;
}
}  // namespace

void GraphicsQuality::ApplyRenderScale(GraphicsLevel level) {
    engine::RenderPipelineAsset* asset = ActiveUrpAsset();
    if (!asset) return;
    State& st = s();
    // Every level is a fraction of the scale found first, so switching back and forth never compounds.
    if (!st._renderScaleCaptured) {
        st._originalRenderScale = asset->renderScale;
        st._renderScaleCaptured = true;
    }
    float mul = level == GraphicsLevel::Low ? LowRenderScaleMul : level == GraphicsLevel::Medium ? MediumRenderScaleMul : 1.f;
    // With a captured scale of 1, Low gives 0.7 and a later switch to Medium gives 0.85, not 0.7 *
    // 0.85.
    float target = st._originalRenderScale * mul;
    if (!Approximately(target, asset->renderScale)) {
        asset->renderScale = target;
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::GetQualityLevel(), true);
    }
}

void GraphicsQuality::SetLevel(GraphicsLevel level) {
    engine::PreferenceStore::SetInt(PrefKey, static_cast<int>(level));
    engine::PreferenceStore::Save();
    Apply(level);
}
