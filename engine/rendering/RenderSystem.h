#pragma once
// Internal: the rendering facility of one runtime. Holds the screen, scene render settings, quality table,
// the live cameras and renderers, and the materials and textures code made during the run.
// Game code uses Camera.h, Rendering.h, RenderAssets.h, RenderSettings.h and Screen.h instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/loop/Runtime.h"
#include "engine/rendering/RenderSettings.h"
#include "engine/rendering/Screen.h"

namespace engine {

class Camera;
class Renderer;
class Material;
class RenderPipelineAsset;

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool customSafeArea = false;
    Rect safeArea;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    float dpi = 400;
};

struct FogState {
    bool fog = false;
    int mode = 1;  // FogMode::Linear
    Color color{0.5f, 0.5f, 0.5f, 1};
    float start = 0, end = 300, density = 0.01f;
    Color ambient{0.2f, 0.2f, 0.2f, 1};
};

struct QualityLevel {
    std::string name;
    Ref<RenderPipelineAsset> pipeline;  // none: the default pipeline is in force
};

struct QualityState {
    std::vector<QualityLevel> levels;
    int current = 0;
    Ref<RenderPipelineAsset> defaultPipeline;
    int vSyncCount = 1;
    int targetFrameRate = -1;
    int applyCount = 0;
    int expensiveApplyCount = 0;
};

struct GizmoState {
    Color color = Color::white();
    std::vector<GizmoLine> lines;
};

struct RenderState {
    ScreenState screen;
    FogState fog;
    QualityState quality;
    GizmoState gizmos;
    bool invertCulling = false;
    Event<Camera&> beginCamera;
    Event<Camera&> endCamera;
};

class RenderSystem : public RuntimeSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    RenderState state;
    std::vector<Ref<Camera>> cameras;      // in the order they woke
    std::vector<Ref<Renderer>> renderers;  // in the order they woke
    long passes = 0;

    // Takes ownership of an object code made during the run (copied materials, new textures).
    template <class T>
    T* Own(std::unique_ptr<T> obj) {
        T* raw = obj.get();
        owned_.push_back(std::move(obj));
        return raw;
    }
    // Frees a code-made object early; false when the run does not own it.
    bool Release(Object* obj);

    void OnRender() override;
    // Copied materials that no live renderer uses any more go with the old scene.
    void OnSceneUnloaded() override;

    // Cameras that render this pass: active and enabled, by depth, ties in waking order.
    std::vector<Camera*> RenderingCameras() const;

private:
    std::vector<std::unique_ptr<Object>> owned_;
    std::unique_ptr<RenderPipelineAsset> builtInPipeline_;
};

// The system of the current runtime (made on first use unless create is false), or none outside any runtime.
RenderSystem* CurrentRenderSystem(bool create = true);
// The current runtime's state; outside any runtime one process-wide state that keeps the defaults.
RenderState& CurrentRenderState();

}  // namespace engine
