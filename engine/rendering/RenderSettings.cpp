/*
 * Gives static access to the fog, ambient light, gizmo, culling and quality values of the current
 * runtime's RenderState. Nothing is stored here: each call asks CurrentRenderState afresh, so it
 * reaches whichever runtime is current, or a process-wide state when there is none. A scene's
 * settings flow from a SceneRenderSettings component through the RenderSettings setters as it
 * wakes. Quality calls that take a level index check it against the table first.
 */
#include "engine/rendering/RenderSettings.h"

#include "engine/core/Log.h"
#include "engine/rendering/RenderSystem.h"

namespace engine {
namespace {
FogState& Fog() { return CurrentRenderState().fog; }
QualityState& Q() { return CurrentRenderState().quality; }
// With three levels 0 to 2 pass, while -1 and 3 do not; an empty table accepts no index.
bool ValidLevel(int i) { return i >= 0 && i < static_cast<int>(Q().levels.size()); }
}  // namespace

// ---------------- scene render settings ----------------
bool RenderSettings::fog() { return Fog().fog; }
void RenderSettings::setFog(bool on) { Fog().fog = on; }
FogMode RenderSettings::fogMode() { return static_cast<FogMode>(Fog().mode); }
void RenderSettings::setFogMode(FogMode m) { Fog().mode = static_cast<int>(m); }
Color RenderSettings::fogColor() { return Fog().color; }
void RenderSettings::setFogColor(const Color& c) { Fog().color = c; }
float RenderSettings::fogStartDistance() { return Fog().start; }
void RenderSettings::setFogStartDistance(float d) { Fog().start = d; }
float RenderSettings::fogEndDistance() { return Fog().end; }
void RenderSettings::setFogEndDistance(float d) { Fog().end = d; }
float RenderSettings::fogDensity() { return Fog().density; }
void RenderSettings::setFogDensity(float d) { Fog().density = d; }
Color RenderSettings::ambientLight() { return Fog().ambient; }
void RenderSettings::setAmbientLight(const Color& c) { Fog().ambient = c; }
// Ambient light is part of FogState and goes back with the fog; quality, gizmos and culling are
// untouched.
void RenderSettings::Reset() { Fog() = FogState{}; }

// Writes all seven values, those left at their defaults included, so with two such components the
// one that wakes last decides everything.
void SceneRenderSettings::Awake() {
    RenderSettings::setFog(fog);
    RenderSettings::setFogMode(fogMode);
    RenderSettings::setFogColor(fogColor);
    RenderSettings::setFogStartDistance(fogStartDistance);
    RenderSettings::setFogEndDistance(fogEndDistance);
    RenderSettings::setFogDensity(fogDensity);
    RenderSettings::setAmbientLight(ambientLight);
}

// ---------------- gizmos ----------------
namespace {
constexpr size_t kMaxGizmoLines = 4096;
}
Color Gizmos::color() { return CurrentRenderState().gizmos.color; }
void Gizmos::setColor(const Color& c) { CurrentRenderState().gizmos.color = c; }
// At 4096 stored lines the oldest 2048 go before the new one is added, leaving 2049. Dropping half
// at once keeps the costly shift of the vector to one call in 2048.
void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    GizmoState& g = CurrentRenderState().gizmos;
    if (g.lines.size() >= kMaxGizmoLines)
        g.lines.erase(g.lines.begin(), g.lines.begin() + static_cast<long>(kMaxGizmoLines / 2));
    g.lines.push_back({from, to, g.color});
}
// This is the live list: a later DrawLine or ClearDrawnLines changes it and can invalidate
// iterators into it.
const std::vector<GizmoLine>& Gizmos::drawnLines() { return CurrentRenderState().gizmos.lines; }
void Gizmos::ClearDrawnLines() { CurrentRenderState().gizmos.lines.clear(); }

bool Graphics::invertCulling() { return CurrentRenderState().invertCulling; }
void Graphics::setInvertCulling(bool on) { CurrentRenderState().invertCulling = on; }

// ---------------- quality ----------------
int QualitySettings::GetQualityLevel() { return Q().current; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (!ValidLevel(index)) {
        Log::Error("Quality level " + std::to_string(index) + " does not exist (" + std::to_string(levelCount()) +
                   " levels)");
        return;
    }
    QualityState& q = Q();
    q.current = index;
    ++q.applyCount;
    if (applyExpensiveChanges) ++q.expensiveApplyCount;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (auto& l : Q().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::levelCount() { return static_cast<int>(Q().levels.size()); }

// The new levels start without a pipeline asset, even where a name was in the old table.
void QualitySettings::SetLevels(const std::vector<std::string>& names, int current) {
    QualityState& q = Q();
    q.levels.clear();
    for (auto& n : names) q.levels.push_back({n, {}});
    // A current of 5 with three names becomes 2. The empty table is handled apart because its
    // upper bound would be -1, below the lower one.
    q.current = q.levels.empty() ? 0 : math::Clamp(current, 0, static_cast<int>(q.levels.size()) - 1);
}

// Null when the level has no asset of its own; the default is not substituted here. With an empty
// table the index is 0, which the range check also turns into null.
RenderPipelineAsset* QualitySettings::renderPipeline() { return GetRenderPipelineAssetAt(Q().current); }

RenderPipelineAsset* QualitySettings::GetRenderPipelineAssetAt(int index) {
    if (!ValidLevel(index)) return nullptr;
    return Q().levels[static_cast<size_t>(index)].pipeline.get();
}

void QualitySettings::SetRenderPipelineAssetAt(int index, RenderPipelineAsset* asset) {
    if (!ValidLevel(index)) {
        Log::Error("Quality level " + std::to_string(index) + " does not exist; pipeline asset not set");
        return;
    }
    Q().levels[static_cast<size_t>(index)].pipeline = asset;
}

RenderPipelineAsset* QualitySettings::defaultRenderPipeline() { return Q().defaultPipeline.get(); }
void QualitySettings::setDefaultRenderPipeline(RenderPipelineAsset* asset) { Q().defaultPipeline = asset; }

int QualitySettings::vSyncCount() { return Q().vSyncCount; }
void QualitySettings::setVSyncCount(int count) { Q().vSyncCount = count < 0 ? 0 : count; }
int QualitySettings::targetFrameRate() { return Q().targetFrameRate; }
// Zero and negatives are all stored as -1, so a cap of 0 cannot be set.
void QualitySettings::setTargetFrameRate(int fps) { Q().targetFrameRate = fps <= 0 ? -1 : fps; }

int QualitySettings::applyCount() { return Q().applyCount; }
int QualitySettings::expensiveApplyCount() { return Q().expensiveApplyCount; }

}  // namespace engine
