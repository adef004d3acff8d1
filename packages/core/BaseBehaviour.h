#pragma once
// The library's component base: creation work goes in ZorvAwake; transform and object are cached on first use.
#include "engine/core/Behaviour.h"

namespace zorv {

class BaseBehaviour : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "BaseBehaviour";
    static constexpr const char* FullTypeName = "Zorv.Core.BaseBehaviour";

    void Awake() override { ZorvAwake(); }
    virtual void ZorvAwake() {}

    engine::Transform& cachedTransform() {
        if (!m_isTransformCached) {
            m_cachedTransform = &transform();
            m_isTransformCached = true;
        }
        return *m_cachedTransform;
    }
    engine::SceneObject& cachedSceneObject() {
        if (!m_isSceneObjectCached) {
            m_cachedSceneObject = &sceneObject();
            m_isSceneObjectCached = true;
        }
        return *m_cachedSceneObject;
    }

    static void Describe(engine::TypeTable<BaseBehaviour>&) {}

protected:
    // Both live exactly as long as this component, so plain pointers are safe here.
    bool m_isTransformCached = false;
    engine::Transform* m_cachedTransform = nullptr;
    bool m_isSceneObjectCached = false;
    engine::SceneObject* m_cachedSceneObject = nullptr;
};

}  // namespace zorv
