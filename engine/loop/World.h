#pragma once
// Creating, copying, destroying and finding scene objects in the current runtime.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/Runtime.h"

namespace engine {

SceneObject* CreateObject(std::string name);
// Copies a template or a live object with its descendants and their described fields. The copy is named
// with "(Clone)" appended; references into the source's own hierarchy point at the copy's counterparts.
// Creation and enable steps run inside the call when the copy is active; its first frame comes later.
SceneObject* Instantiate(const SceneObject& source);
SceneObject* Instantiate(const SceneObject& source, Transform* parent, bool keepWorld = false);
SceneObject* Instantiate(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    SceneObject* copy = Instantiate(component.sceneObject(), position, rotation, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool keepWorld = false) {
    SceneObject* copy = parent ? Instantiate(component.sceneObject(), parent, keepWorld) : Instantiate(component.sceneObject());
    return copy ? copy->GetComponent<T>() : nullptr;
}

namespace detail {
// Copies source and its descendants into out (the root first), outside the runtime and not yet live;
// references into the source's own tree point at the copies. Returns the root's copy, named as the source.
SceneObject* CopyHierarchy(const SceneObject& source, std::vector<std::unique_ptr<SceneObject>>& out);
}  // namespace detail

// Deferred to the end of the frame (a delay counts scaled time; the earliest schedule wins).
void Destroy(Object* obj, float delay = 0);
inline void Destroy(Object& obj, float delay = 0) { Destroy(&obj, delay); }
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(SceneObject& obj);

// Lookups over the loaded scenes and the persistent set, in creation order. Inactive objects are skipped
// unless includeInactive says otherwise; templates are never found.
SceneObject* FindObject(std::string_view name, bool includeInactive = false);
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

template <class T>
T* FindFirstOfType(bool includeInactive = false) {
    for (auto& o : Runtime::current().allObjects()) {
        if (o->isTemplate() || !o->alive()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindAllOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& o : Runtime::current().allObjects()) {
        if (o->isTemplate() || !o->alive()) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
