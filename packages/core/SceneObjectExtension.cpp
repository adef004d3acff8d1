/*
 * Walks the transform hierarchy: upward along parent() for the parent searches, the root and the
 * depth, downward by recursion for layers, visits and the child search. Public members check their
 * object first, then the parent searches and Depth pass it to private overloads that rely on that
 * check. Of those, only FindParentWithName uses its start argument, for the error text.
 */
#include "packages/core/SceneObjectExtension.h"

#include <stdexcept>

namespace zorv::Extensions {

using engine::Component;
using engine::SceneObject;
using engine::Transform;
using engine::TypeInfo;

void SceneObjectExtension::TryDestroyComponent(SceneObject* go, Component* component) {
    Require(go);
    // An absent component is skipped quietly, while an absent go has already thrown.
    if (IsPresent(component)) engine::Destroy(component);
}

void SceneObjectExtension::SetLayerRecursively(SceneObject* go, int newLayer) {
    if (!IsPresent(go)) return;
    go->setLayer(newLayer);
    Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(t.GetChild(i)->sceneObjectPtr(), newLayer);
}

void SceneObjectExtension::ForEach(Transform* transform, const std::function<void(Transform*)>& action) {
    Require(transform);
    // A parent is visited before its children, and the child count is read anew on each pass, so
    // children appended by action are visited too.
    detail::Invoke(action, transform);
    for (int i = 0; i < transform->childCount(); ++i) ForEach(transform->GetChild(i), action);
}

SceneObject* SceneObjectExtension::FindParentOfType(SceneObject* go, const TypeInfo& type) {
    // Starting at the parent keeps go out of the result even when it carries the type; a root
    // gives null.
    Transform* parent = Require(go)->transform().parent();
    if (!parent) return nullptr;
    return FindParentOfType(parent->sceneObjectPtr(), go, type);
}

SceneObject* SceneObjectExtension::FindParentOfType(SceneObject* go, SceneObject* start, const TypeInfo& type) {
    (void)start;
    for (Transform* t = &go->transform(); t; t = t->parent())
        if (t->sceneObject().GetComponent(type)) return t->sceneObjectPtr();
    return nullptr;
}

SceneObject* SceneObjectExtension::GetRootSceneObject(SceneObject* go) {
    Transform* t = &Require(go)->transform();
    while (t->parent()) t = t->parent();
    return t->sceneObjectPtr();
}

SceneObject* SceneObjectExtension::FindSceneObjectParentOfType(SceneObject* go, const TypeInfo& type) {
    if (Require(go)->GetComponent(type)) return go;
    return FindSceneObjectParentOfType(go, go, type);
}

// With root > panel > button and the type on root alone, a search from button returns panel. Null
// when no ancestor carries the type.
SceneObject* SceneObjectExtension::FindSceneObjectParentOfType(SceneObject* go, SceneObject* start, const TypeInfo& type) {
    (void)start;
    for (SceneObject* o = go; o;) {
        Transform* parent = o->transform().parent();
        if (!parent) return nullptr;
        if (parent->sceneObject().GetComponent(type)) return o;
        o = parent->sceneObjectPtr();
    }
    return nullptr;
}

SceneObject* SceneObjectExtension::FindParentWithName(SceneObject* go, const std::string& name) {
    return FindParentWithName(Require(go), go, name);
}

SceneObject* SceneObjectExtension::FindParentWithName(SceneObject* go, SceneObject* start, const std::string& name) {
    // A case-sensitive match on any part of the name: "Panel" also stops at "SidePanel", and an
    // empty name matches go itself.
    for (Transform* t = &go->transform(); t; t = t->parent())
        if (t->sceneObject().name().find(name) != std::string::npos) return t->sceneObjectPtr();
    throw std::runtime_error("No " + name + "found in parents name. " + start->name());
}

int SceneObjectExtension::Depth(SceneObject* go) { return Depth(Require(go), 0); }

int SceneObjectExtension::Depth(SceneObject* go, int count) {
    // Two ancestors above a count of 0 give 4; a root gives 0.
    for (Transform* t = go->transform().parent(); t; t = t->parent()) count += 2;
    return count;
}

Transform* SceneObjectExtension::GetFirstChildByNameRecursive(Transform* transform, const std::string& childName) {
    Require(transform);
    // The whole name must match here, unlike in FindParentWithName. The search is depth first, so
    // a match deep under the first child wins over the second child itself.
    if (transform->sceneObject().name() == childName) return transform;
    for (int i = 0; i < transform->childCount(); ++i)
        if (Transform* found = GetFirstChildByNameRecursive(transform->GetChild(i), childName)) return found;
    return nullptr;
}

}  // namespace zorv::Extensions
