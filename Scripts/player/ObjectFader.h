#pragma once
// Sits on an occluding object (a pillar, a wall piece) and fades its material's "_Alpha" between the
// material's own value and a faded one. The gameplay camera decides which single occluder is faded.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Routine.h"

namespace engine {
class Material;
}

class ObjectFader : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "ObjectFader";
    static constexpr const char* AlphaProperty = "_Alpha";

    // ---- fields, in declaration order ----
    engine::Ref<engine::Material> material;  // the renderer's own instance
    float fadeSpeed = 5;                     // interpolation rate per second
    float fadeAmount = 0.3f;                 // alpha of the faded state
    float originalAlpha = 1;                 // replaced by the material's own value
    engine::RoutineHandle currentRoutine;    // the fade in progress

    void StartFadeOut();
    void StartFadeIn();
    void StartFadeTo(float target);
    engine::Routine FadeTo(float target);

    static void Describe(engine::TypeTable<ObjectFader>& t);

    void Start() override;

private:
    // The material and its alpha, once: a fade asked for before the first frame takes them then.
    void TakeMaterial();
    bool materialTaken_ = false;
    bool canFade_ = false;
};
