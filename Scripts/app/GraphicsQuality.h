#pragma once
// The player's graphics level: stored in the preference store, applied as frame-rate cap, render scale and
// the two water settings. Live water rebuilds itself on LevelChanged.
#include "engine/core/Event.h"

namespace engine {
class RenderPipelineAsset;
}

enum class GraphicsLevel { High = 0, Medium = 1, Low = 2 };

class GraphicsQuality {
public:
    static constexpr float MediumRenderScaleMul = 0.85f;
    static constexpr float LowRenderScaleMul = 0.7f;
    static constexpr const char* PrefKey = "graphics_level";

    static GraphicsLevel CurrentLevel() { return s().currentLevel; }
    static engine::Event<>& LevelChanged() { return s().levelChanged; }

    static bool WaterRipplesEnabled() { return CurrentLevel() != GraphicsLevel::Low; }
    static int WaterRenderTextureSize();

    // The current quality level's universal pipeline asset, else the project default when universal, else none.
    static engine::RenderPipelineAsset* ActiveUrpAsset();

    static void ApplyFromSave();
    static void Apply(GraphicsLevel level);
    static void ApplyRenderScale(GraphicsLevel level);
    static void SetLevel(GraphicsLevel level);

    static bool renderScaleCaptured() { return s()._renderScaleCaptured; }
    static float originalRenderScale() { return s()._originalRenderScale; }

    static void ResetStatics();

private:
    struct State {
        GraphicsLevel currentLevel = GraphicsLevel::High;
        engine::Event<> levelChanged;
        bool _renderScaleCaptured = false;
        float _originalRenderScale = 1;
    };
    static State& s();
};
