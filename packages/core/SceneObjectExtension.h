#pragma once
// Component look-ups up and down a hierarchy, hierarchy walks, layer setting and parent searches over the
// engine's scene objects. An object counts as absent when it is none or has been torn down; a member that
// reads an absent first argument throws the null-reference error unless it has an answer for it. Children
// are visited in hierarchy order, inactive ones too. Interface look-ups are dynamic_casts over the components.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/World.h"
#include "packages/core/ArrayUtilityZorv.h"
#include "packages/core/Errors.h"

namespace zorv::Extensions {

class SceneObjectExtension {
public:
    using SceneObject = engine::SceneObject;
    using Transform = engine::Transform;
    using Component = engine::Component;
    using TypeInfo = engine::TypeInfo;

    static bool IsPresent(const SceneObject* o) { return o && o->alive(); }
    static bool IsPresent(const Component* c) { return c && c->sceneObjectPtr() && c->sceneObject().alive(); }

    // The transform must have a parent.
    template <class T>
    static T* AddComponentInParent(Transform* transform) {
        Transform* parent = Require(transform)->parent();
        if (!parent) throw NullReferenceException("The transform has no parent.");
        return parent->sceneObject().AddComponent<T>();
    }

    template <class T>
    static T* CastOrGetOrAddComponent(SceneObject* go) {
        Require(go);
        if (T* t = go->GetComponent<T>()) return t;
        return go->AddComponent<T>();
    }

    // checkObject itself when it is a T; another component in its place is destroyed and a new T added.
    template <class T>
    static T* CastOrGetOrAddComponent(SceneObject* go, Component* checkObject) {
        if (!IsPresent(checkObject)) return CastOrGetOrAddComponent<T>(go);
        Require(go);
        if (T* t = dynamic_cast<T*>(checkObject)) return t;
        engine::Destroy(checkObject);
        return go->AddComponent<T>();
    }

    // None for an absent object; else the first T on the object or its nearest ancestor.
    template <class T>
    static T* GetComponentInParentOrSelf(SceneObject* go) {
        if (!IsPresent(go)) return nullptr;
        for (Transform* t = &go->transform(); t; t = t->parent())
            if (T* c = t->sceneObject().GetComponent<T>()) return c;
        return nullptr;
    }

    // The same walk for a component that implements T; only a none object gives none at once.
    template <class T>
    static T* GetInterfaceInParentOrSelf(SceneObject* go) {
        if (!go) return nullptr;
        for (Transform* t = &go->transform(); t; t = t->parent())
            if (T* c = t->sceneObject().GetComponent<T>()) return c;
        return nullptr;
    }

    // The first T on an ancestor, the object itself left out.
    template <class T>
    static T* GetComponentInParents(SceneObject* go) {
        Transform* parent = Require(go)->transform().parent();
        return parent ? GetComponentInParents<T>(parent, &go->transform()) : nullptr;
    }

    // The Ts of the direct children, in the order of the engine's search of the object and its descendants.
    template <class T>
    static std::vector<T*> GetComponentsInImmmediateChildren(SceneObject* go, bool includeInactive) {
        const Transform* self = &Require(go)->transform();
        std::vector<T*> all = go->GetComponentsInChildren<T>(includeInactive);
        std::vector<T*> out;
        for (T* c : all)
            if (AsComponent(c)->transform().parent() == self) out.push_back(c);
        return out;
    }

    template <class T>
    static T* GetComponentInImmmediateChildren(SceneObject* go, bool includeInactive) {
        const Transform* self = &Require(go)->transform();
        return ArrayUtilityZorv::Find<T*>(go->GetComponentsInChildren<T>(includeInactive),
                                          [self](T* const& c) { return AsComponent(c)->transform().parent() == self; });
    }

    // Only a first entry on the component's own object is dropped: a second T there stays.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenWithoutSelf(Component* component, bool includeInactive) {
        if (!IsPresent(component)) throw NullReferenceException("The component is none.");
        std::vector<T*> list = component->GetComponentsInChildren<T>(includeInactive);
        if (!list.empty() && AsComponent(list.front())->sceneObjectPtr() == component->sceneObjectPtr())
            list.erase(list.begin());
        return list;
    }

    // The first T of every object, depth first, a parent before its children.
    template <class T>
    static std::vector<T*> FindComponentsInTemplate(Transform* transform) {
        std::vector<T*> list;
        FindComponentsInTemplate(list, Require(transform));
        return list;
    }

    template <class T>
    static T* GetInterface(SceneObject* go) {
        return Require(go)->GetComponent<T>();
    }

    template <class T>
    static void TryDestroyComponent(SceneObject* go) {
        if (T* c = Require(go)->GetComponent<T>()) engine::Destroy(AsComponent(c));
    }
    static void TryDestroyComponent(SceneObject* go, Component* component);

    // Nothing for an absent object.
    static void SetLayerRecursively(SceneObject* go, int newLayer);
    static void ForEach(Transform* transform, const std::function<void(Transform*)>& action);

    // The nearest ancestor (the parent first) with a component of the type.
    static SceneObject* FindParentOfType(SceneObject* go, const TypeInfo& type);
    static SceneObject* GetRootSceneObject(SceneObject* go);
    // The object itself when it or its parent carries the type, else the ancestor whose parent does: the
    // carrier's child on the way up, not the carrier.
    static SceneObject* FindSceneObjectParentOfType(SceneObject* go, const TypeInfo& type);
    // The object or its nearest ancestor whose name holds `name`; none up to the top is an error.
    static SceneObject* FindParentWithName(SceneObject* go, const std::string& name);
    // 2 per ancestor.
    static int Depth(SceneObject* go);
    static Transform* GetFirstChildByNameRecursive(Transform* transform, const std::string& childName);

private:
    template <class T>
    static Component* AsComponent(T* c) {
        if constexpr (std::is_base_of_v<Component, T>) return c;
        else return dynamic_cast<Component*>(c);
    }
    template <class X>
    static X* Require(X* o) {
        if (!IsPresent(o)) throw NullReferenceException();
        return o;
    }
    static Transform* Require(Transform* t) {
        if (!IsPresent(static_cast<Component*>(t))) throw NullReferenceException();
        return t;
    }

    template <class T>
    static T* GetComponentInParents(Transform* transform, Transform* start) {
        (void)start;
        for (Transform* t = transform; t; t = t->parent())
            if (T* c = t->sceneObject().GetComponent<T>()) return c;
        return nullptr;
    }

    template <class T>
    static void FindComponentsInTemplate(std::vector<T*>& list, Transform* transform) {
        if (T* c = transform->sceneObject().GetComponent<T>()) list.push_back(c);
        for (int i = 0; i < transform->childCount(); ++i) FindComponentsInTemplate(list, transform->GetChild(i));
    }

    static SceneObject* FindParentOfType(SceneObject* go, SceneObject* start, const TypeInfo& type);
    static SceneObject* FindSceneObjectParentOfType(SceneObject* go, SceneObject* start, const TypeInfo& type);
    static SceneObject* FindParentWithName(SceneObject* go, SceneObject* start, const std::string& name);
    static int Depth(SceneObject* go, int count);
};

}  // namespace zorv::Extensions
