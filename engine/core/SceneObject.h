#pragma once
// Scene objects, their components and the transform hierarchy.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class SceneObject;
class Transform;
class ObjectStore;
class Runtime;

class Component : public Object {
public:
    const std::string& name() const override;
    void setName(std::string n) override;
    SceneObject& sceneObject() const { return *owner_; }
    SceneObject* sceneObjectPtr() const { return owner_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Into the caller's list (emptied first), so a caller that keeps its list allocates nothing.
    template <class T> void GetComponents(std::vector<T*>& results) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    void SendMessage(std::string_view method, MessageArg arg = {}) const;

    // Engine-called lifecycle hooks for every component kind. Behaviour adds the per-frame steps.
    virtual void Awake() {}
    virtual void OnDestroy() {}
    // Called on the components of a watched transform (Transform::AddWatcher) when its world pose may have
    // changed: it or an ancestor moved, turned or scaled, or (reparented) it or an ancestor got a new parent.
    virtual void OnTransformChanged(bool reparented) { (void)reparented; }
    // Called on the component its transform names as local listener (Transform::SetLocalListener) when that
    // transform itself moved, turned, scaled or got a new parent; changes above it are not reported here.
    virtual void OnLocalTransformChanged(bool reparented) { (void)reparented; }
    // Called once the component belongs to its object, before any step of its own.
    virtual void OnAddedToObject() {}

    bool awoken() const { return awoken_; }
    uint64_t creationSerial() const { return serial_; }

    // Bits a facility can test on an object without looking at its components (see SceneObject::kinds).
    virtual uint32_t kindBits() const { return 0; }

    // Whether this kind has an enabled flag, and its value (plain components are always enabled).
    virtual bool hasEnabledFlag() const { return false; }
    virtual bool isEnabled() const { return true; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Runtime;
    friend class ObjectStore;
    SceneObject* owner_ = nullptr;
    bool awoken_ = false;
    uint64_t serial_ = 0;
};

// Position, rotation and scale relative to the parent, and the hierarchy itself.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& v) {
        localPosition_ = v;
        changed(false);
    }
    void setLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        changed(false);
    }
    void setLocalScale(const Vector3& v) {
        localScale_ = v;
        changed(false);
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& v, bool selfSpace = true);
    void Rotate(const Vector3& axis, float degrees, bool selfSpace = true);
    void Rotate(const Vector3& eulers, bool selfSpace = true);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up());
    void LookAt(const Transform& target, const Vector3& up = Vector3::up()) { LookAt(target.position(), up); }

    Transform* parent() const { return parent_; }
    // keepWorld true keeps the world pose; false keeps the local values.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or a "a/b" path of children; inactive children count.
    Transform* Find(std::string_view path) const;
    // Any descendant by name, depth-first; inactive ones count.
    Transform* FindDeep(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    void DetachChildren();
    const std::vector<Transform*>& children() const { return children_; }

    // Watching: a facility that caches world poses (the physics world) watches the transforms of the
    // components it caches, and hears of every change to them through Component::OnTransformChanged. Each
    // transform counts the watchers on itself and below, so a change walks only the watched part of its
    // subtree and costs nothing where nobody watches (UI layout, say). A watcher leaves before its object's
    // hierarchy is taken apart (in OnDestroy).
    void AddWatcher();
    void RemoveWatcher();
    // One component of the object may hear of this transform's own changes (the UI rectangle does).
    void SetLocalListener(Component* c) { localListener_ = c; }
    Component* localListener() const { return localListener_; }

private:
    friend class SceneObject;
    friend class ObjectStore;
    friend class Runtime;
    friend struct SceneObjectAccess;
    void changed(bool reparented) {
        if (localListener_) localListener_->OnLocalTransformChanged(reparented);
        if (watchedBelow_) notifyWatchers(reparented);
    }
    void notifyWatchers(bool reparented);
    void addWatchedBelow(int delta);
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Component* localListener_ = nullptr;
    int watchers_ = 0;      // watching components on this object
    int watchedBelow_ = 0;  // watchers here and on every descendant
};

// Kinds of component a facility scans for every frame; an object carries the union of its components' bits.
enum ComponentKindBits : uint32_t { kKindUI = 1u << 0 };

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "New Object");
    ~SceneObject() override;

    Transform& transform() const { return *transform_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l & 31; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Adds a component; its creation step runs inside the call when the object is active.
    template <class T> T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponentInstance(std::unique_ptr<Component> c);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Into the caller's list (emptied first), so a caller that keeps its list allocates nothing.
    template <class T> void GetComponents(std::vector<T*>& results) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method registered under this name on every component of this object.
    void SendMessage(std::string_view method, MessageArg arg = {}) const;
    // The same on this object and all its descendants, depth-first; never logs a missing receiver.
    void BroadcastMessage(std::string_view method, MessageArg arg = {}) const;

    // What bound calls may reach on the object itself.
    static void Describe(TypeTable<SceneObject>& t) { t.Message("SetActive", &SceneObject::SetActive); }

    // Scene the object belongs to (build index), or -1 for the persistent set; templates are not in any scene.
    int scene() const { return scene_; }
    bool isTemplate() const { return isTemplate_; }
    // False once torn down (destroyed at once, or at the end of the frame); lookups never return it.
    bool alive() const { return !dead_; }
    // The runtime that owns the object (the current one for an object no runtime owns); its steps run there.
    Runtime* runtime() const;
    // The union of kindBits() of every component ever added (never cleared: a quick "may have" test).
    uint32_t kinds() const { return kinds_; }
    uint64_t creationSerial() const { return serial_; }
    // Tells the runtime's change listener that something at or under this object may move a layout.
    void notifyChanged();

private:
    friend class Transform;
    friend class ObjectStore;
    friend class Runtime;
    friend class Component;
    friend struct SceneObjectAccess;
    void addComponentRaw(std::unique_ptr<Component> c);
    void refreshActiveInHierarchy(bool parentActive, bool top = true);
    bool deliver(std::string_view method, const MessageArg& arg) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until placed in a live store
    bool isTemplate_ = false;
    bool live_ = false;  // placed in the runtime and past loading
    bool dead_ = false;  // torn down, freed at the end of the destroy pass
    int scene_ = -1;
    uint64_t serial_ = 0;
    uint32_t kinds_ = 0;
    Runtime* runtime_ = nullptr;  // the runtime that owns it
};

// Internal: what the loaders need of an object before it is live.
struct SceneObjectAccess {
    static void SetScene(SceneObject& o, int scene) { o.scene_ = scene; }
    static void SetActiveSelfRaw(SceneObject& o, bool a) { o.activeSelf_ = a; }
    static void SetLive(SceneObject& o) { o.live_ = true; }
    static void SetTemplate(SceneObject& o) { o.isTemplate_ = true; o.scene_ = -2; }
    static void AttachRaw(Transform& child, Transform& parent) {
        child.parent_ = &parent;
        parent.children_.push_back(&child);
        if (child.watchedBelow_) parent.addWatchedBelow(child.watchedBelow_);
    }
    static void AddRaw(SceneObject& o, std::unique_ptr<Component> c) { o.addComponentRaw(std::move(c)); }
};

// ---- templates ----
template <class T>
T* SceneObject::AddComponent() {
    auto c = std::make_unique<T>();
    c->setTypeInfo(&TypeOf<T>());
    return static_cast<T*>(AddComponentInstance(std::move(c)));
}
namespace detail {
// Components are matched by their type's id; an interface (a class that is no component) by a cast.
template <class T>
bool IsComponentOf(const Component& c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        const TypeInfo& want = TypeOf<T>();
        const TypeInfo* t = c.typeInfoSet();
        if (t == &want) return true;
        return t ? t->DerivesFrom(want, c) : want.isInstance(c);
    } else {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
}
template <class T>
T* AsComponent(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (detail::IsComponentOf<T>(*c)) return detail::AsComponent<T>(c.get());
    return nullptr;
}
template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (detail::IsComponentOf<T>(*c)) out.push_back(detail::AsComponent<T>(c.get()));
    return out;
}
template <class T>
void SceneObject::GetComponents(std::vector<T*>& results) const {
    results.clear();
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) results.push_back(t);
}
template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children_)
        if (T* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children_) {
        auto sub = child->sceneObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}
template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent_) {
        const SceneObject& o = t->sceneObject();
        if (!includeInactive && !o.activeInHierarchy_ && !o.isTemplate_) continue;
        if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T> void Component::GetComponents(std::vector<T*>& results) const { owner_->GetComponents<T>(results); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return owner_->GetComponentInParent<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return owner_->GetComponentsInChildren<T>(inc);
}

}  // namespace engine
