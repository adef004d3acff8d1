/*
 * Fades a material's alpha with a routine that moves it a little each frame. Every request ends up
 * in StartFadeTo, which takes the material on first need, stops the fade in progress and starts a
 * new one. TakeMaterial runs once, and its result in canFade_ decides whether a fade does
 * anything.
 */
#include "Scripts/player/ObjectFader.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/Rendering.h"

void ObjectFader::Describe(engine::TypeTable<ObjectFader>& t) {
    t.Field("material", &ObjectFader::material)
        .Field("fadeSpeed", &ObjectFader::fadeSpeed)
        .Field("fadeAmount", &ObjectFader::fadeAmount)
        .Field("originalAlpha", &ObjectFader::originalAlpha)
        .Message("StartFadeOut", &ObjectFader::StartFadeOut)
        .Message("StartFadeIn", &ObjectFader::StartFadeIn)
        .Message("StartFadeTo", &ObjectFader::StartFadeTo);
}

void ObjectFader::Start() {
    if (!materialTaken_) TakeMaterial();
}

void ObjectFader::TakeMaterial() {
    // Set before the checks, so a failure is remembered too and its error is logged once, not on
    // each request.
    materialTaken_ = true;
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    engine::Material* m = renderer ? renderer->material() : nullptr;
    if (!m) {
        engine::Log::Error("ObjectFader on '" + sceneObject().name() + "': no renderer with a material to fade; it stays as it is",
                           this);
        return;
    }
    material = m;
    if (!m->HasProperty(AlphaProperty)) {
        engine::Log::Error("ObjectFader on '" + sceneObject().name() + "': material '" + m->name() +
                               "' has no \"_Alpha\"; it stays as it is",
                           this);
        return;
    }
    // Has to be read before a fade writes the property, or a half-faded value would become the one
    // StartFadeIn returns to.
    originalAlpha = m->GetFloat(AlphaProperty);
    canFade_ = true;
}

void ObjectFader::StartFadeOut() { StartFadeTo(fadeAmount); }

void ObjectFader::StartFadeIn() {
    if (!materialTaken_) TakeMaterial();  // before the first frame originalAlpha is not the material's yet
    StartFadeTo(originalAlpha);
}

void ObjectFader::StartFadeTo(float target) {
    if (!materialTaken_) TakeMaterial();
    // Two fades running together would both write the alpha each frame, pulling it toward
    // different targets.
    if (currentRoutine) StopRoutine(currentRoutine);
    engine::RoutineHandle started = StartRoutine(FadeTo(target));
    // A fade already at its target ends inside the start.
    currentRoutine = started.running() ? started : engine::RoutineHandle{};
}

engine::Routine ObjectFader::FadeTo(float target) {
    engine::Material* m = canFade_ ? material.get() : nullptr;
    if (!m) {
        currentRoutine = {};
        co_return;
    }
    float a = m->GetFloat(AlphaProperty);
    while (!engine::math::Approximately(a, target)) {
        // With fadeSpeed 5 and a 0.02 s frame the step is 0.1, so a fade from 1 to 0.3 goes 0.93,
        // 0.867 and slows as it nears. The clamp keeps a long frame from overshooting. At zero
        // delta time the step is 0 and the loop just waits.
        const float step = engine::math::Clamp01(fadeSpeed * engine::Time::deltaTime());
        const float next = a + (target - a) * step;
        // A step too small to change the float would never arrive: it has arrived.
        if (next == a && step > 0) break;
        a = next;
        m->SetFloat(AlphaProperty, a);
        co_await engine::NextFrame{};
        // Fetched again after each wait, because the material may be gone by the next frame.
        m = material.get();
        if (!m) {
            currentRoutine = {};
            co_return;
        }
    }
    // The loop stops when nearly there; this writes the exact target.
    m->SetFloat(AlphaProperty, target);
    currentRoutine = {};
}
