#pragma once
// Reuses the copies of one placed scene object. The template itself is the first copy handed out; further
// copies are cloned next to it, under its parent. An instance is idle (inactive, on the stack) or in use
// (active, listed in hand-out order). Copies are never destroyed here: they live and die with their scene,
// so an idle instance that has gone with its scene is dropped instead of handed out.
//
// A plain record: a component field of this type reads its Template from content.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "packages/core/Errors.h"

namespace zorv {

// The editor's save bits of Object::hideFlags (kept, but nothing saves headless).
struct HideFlagBits {
    static constexpr int DontSaveInEditor = 4;
    static constexpr int DontSaveInBuild = 16;
    static constexpr int DontUnloadUnusedAsset = 32;
    static constexpr int DontSave = DontSaveInEditor | DontSaveInBuild | DontUnloadUnusedAsset;
};

class TemplatePool {
public:
    engine::Ref<engine::SceneObject> Template;

    static void Describe(engine::TypeTable<TemplatePool>& t) { t.Field("Template", &TemplatePool::Template); }

    TemplatePool() = default;

    // Hands out an instance (the idle one given back last, else a new copy), last among its siblings, listed
    // and active, and returns its T: none when it has no T (it stays listed) or when nothing can be handed out.
    template <class T>
    T* Get() {
        engine::SceneObject* instance = Take();
        return instance ? instance->GetComponent<T>() : nullptr;
    }

    // The object must exist: none is the null-reference error, and nothing changes.
    void Release(engine::SceneObject* element);
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    void Release(T* element) {
        if (!element) throw NullReferenceException("The released component is none.");
        Release(element->sceneObjectPtr());
    }

    // Gives back every instance in use, in list order; one that has gone with its scene is skipped.
    void Reset();

    // The in-use list itself, not a copy.
    std::vector<engine::Ref<engine::SceneObject>>& GetUsedElements() { return m_InUseStack; }

    // Copies made; the template is pooled without being counted, so countActive reads one low once it is.
    int countAll() const { return countAll_; }
    int countActive() const { return countAll_ - countInactive(); }
    int countInactive() const;

private:
    void Init();
    engine::SceneObject* Take();
    engine::SceneObject* CreateNew();

    std::vector<engine::Ref<engine::SceneObject>> m_Stack;  // idle; the top is the back
    std::vector<engine::Ref<engine::SceneObject>> m_InUseStack;
    bool _initialized = false;
    int countAll_ = 0;
};

}  // namespace zorv
