#pragma once
// Scene render settings (fog, ambient light), the global culling switch, the quality table with its
// render-pipeline assets and render scale, the frame-rate cap, and the debug drawing calls (only gizmo lines are
// kept, nothing is drawn).
//
// Everything here belongs to the current runtime: a new runtime starts from the defaults.
// Quality table: unless a test or the runner sets another, three levels "Low", "Medium", "High" with
// "High" in force, no pipeline asset of their own, and a project default pipeline asset of the universal
// kind at render scale 1.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/content/Resources.h"
#include "engine/core/SceneObject.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
inline EnumNameList EnumNames(FogMode) {
    static constexpr EnumName names[] = {
        {"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential},
        {"ExponentialSquared", FogMode::ExponentialSquared}};
    return names;
}

class RenderSettings {
public:
    static bool fog();
    static void setFog(bool on);
    static FogMode fogMode();
    static void setFogMode(FogMode m);
    static Color fogColor();
    static void setFogColor(const Color& c);
    static float fogStartDistance();
    static void setFogStartDistance(float d);
    static float fogEndDistance();
    static void setFogEndDistance(float d);
    static float fogDensity();
    static void setFogDensity(float d);
    static Color ambientLight();
    static void setAmbientLight(const Color& c);
    // Back to the engine defaults; a non-additive scene load does this before the new scene's settings apply.
    static void Reset();
};

// A scene's render settings, placed on any object of the scene; applied when the object wakes.
class SceneRenderSettings : public Component {
public:
    static constexpr const char* TypeName = "SceneRenderSettings";
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    static void Describe(TypeTable<SceneRenderSettings>& t) {
        t.Field("fog", &SceneRenderSettings::fog)
            .Field("fogMode", &SceneRenderSettings::fogMode)
            .Field("fogColor", &SceneRenderSettings::fogColor)
            .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
            .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
            .Field("fogDensity", &SceneRenderSettings::fogDensity)
            .Field("ambientLight", &SceneRenderSettings::ambientLight);
    }
    void Awake() override;
};

class Graphics {
public:
    // Flips which triangle faces count as front; mirrored views turn it on around their render.
    static bool invertCulling();
    static void setInvertCulling(bool on);
};

// The render pipeline's settings asset: {"asset": {"type": "RenderPipelineAsset", "fields": {...}}}.
class RenderPipelineAsset : public Asset {
public:
    static constexpr const char* TypeName = "RenderPipelineAsset";
    static constexpr const char* kUniversal = "Universal";
    std::string pipeline = kUniversal;  // which pipeline the asset configures
    float renderScale = 1;
    bool isUniversal() const { return pipeline == kUniversal; }
    static void Describe(TypeTable<RenderPipelineAsset>& t) {
        t.Field("pipeline", &RenderPipelineAsset::pipeline).Field("renderScale", &RenderPipelineAsset::renderScale);
    }
};

class QualitySettings {
public:
    static int GetQualityLevel();
    // An index outside the table is an error and changes nothing. Each call counts as an application,
    // and with applyExpensiveChanges also as an expensive one.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static std::vector<std::string> names();
    static int levelCount();
    // Replaces the table; the current level is clamped into it.
    static void SetLevels(const std::vector<std::string>& names, int current);
    // The current level's own pipeline asset (may be none).
    static RenderPipelineAsset* renderPipeline();
    static RenderPipelineAsset* GetRenderPipelineAssetAt(int index);
    static void SetRenderPipelineAssetAt(int index, RenderPipelineAsset* asset);
    // The project's default pipeline asset (may be none).
    static RenderPipelineAsset* defaultRenderPipeline();
    static void setDefaultRenderPipeline(RenderPipelineAsset* asset);

    static int vSyncCount();
    static void setVSyncCount(int count);
    // The application's frame-rate cap; -1 leaves it to the platform.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    static int applyCount();
    static int expensiveApplyCount();
};

// Debug lines and rays draw nothing in a headless run.
class DebugDraw {
public:
    static void Line(const Vector3&, const Vector3&, const Color& = Color::white(), float = 0) {}
    static void Ray(const Vector3&, const Vector3&, const Color& = Color::white(), float = 0) {}
};

// One line of the debug drawing, in the colour in force when it was drawn.
struct GizmoLine {
    Vector3 from, to;
    Color color;
};
// Lines are kept (the oldest dropped past a few thousand) so tests can see what was drawn; the other shapes
// draw nothing.
class Gizmos {
public:
    static Color color();  // white until set
    static void setColor(const Color& c);
    static void DrawLine(const Vector3& from, const Vector3& to);
    static const std::vector<GizmoLine>& drawnLines();
    static void ClearDrawnLines();
    static void DrawRay(const Vector3&, const Vector3&) {}
    static void DrawSphere(const Vector3&, float) {}
    static void DrawWireSphere(const Vector3&, float) {}
    static void DrawCube(const Vector3&, const Vector3&) {}
    static void DrawWireCube(const Vector3&, const Vector3&) {}
};

}  // namespace engine
