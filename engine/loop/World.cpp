/*
 * Thin free functions over the current Runtime: creating, copying and destroying objects are
 * forwarded to it, while the tag lookups walk its object list here. The destroy calls alone accept
 * that no runtime exists and then do nothing.
 */
#include "engine/loop/World.h"

namespace engine {

SceneObject* CreateObject(std::string name) { return Runtime::current().CreateObject(std::move(name)); }

SceneObject* Instantiate(const SceneObject& source) {
    // Null position and rotation pointers tell the runtime that the caller gave no pose; the
    // overload with a pose passes addresses instead.
    return Runtime::current().Instantiate(source, nullptr, nullptr, nullptr, false);
}
SceneObject* Instantiate(const SceneObject& source, Transform* parent, bool keepWorld) {
    return Runtime::current().Instantiate(source, nullptr, nullptr, parent, keepWorld);
}
SceneObject* Instantiate(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    return Runtime::current().Instantiate(source, &position, &rotation, parent, true);
}

void Destroy(Object* obj, float delay) {
    if (Runtime* rt = Runtime::currentOrNull()) rt->Destroy(obj, delay);
}
void DestroyImmediate(Object* obj) {
    if (Runtime* rt = Runtime::currentOrNull()) rt->DestroyImmediate(obj);
}
void DontDestroyOnLoad(SceneObject& obj) { Runtime::current().DontDestroyOnLoad(obj); }

SceneObject* FindObject(std::string_view name, bool includeInactive) {
    return Runtime::current().FindObject(name, includeInactive);
}
SceneObject* FindWithTag(std::string_view tag) {
    // Templates and inactive objects are passed over, so the first match in list order wins; with
    // no match the result is null.
    for (auto& o : Runtime::current().allObjects())
        if (!o->isTemplate() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}
std::vector<SceneObject*> FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (auto& o : Runtime::current().allObjects())
        if (!o->isTemplate() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

}  // namespace engine
