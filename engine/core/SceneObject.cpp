/*
 * Implements the object tree: scene objects own their components, the transform among them, while
 * transforms link to parent and children by plain pointers. Poses are stored relative to the
 * parent, and world values are computed by walking up on each call, so moving a parent needs no
 * update below it. Pose setters end in changed(), which informs listeners. Changes of active state
 * or parent end in refreshActiveInHierarchy, which hands each object that flips to the runtime and
 * then goes on to its children.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"

namespace engine {

// ---------------- Component ----------------
const std::string& Component::name() const { return owner_ ? owner_->name() : name_; }
// An attached component has no name of its own: renaming it renames the object. name_ serves while
// there is no owner.
void Component::setName(std::string n) {
    if (owner_) owner_->setName(std::move(n));
    else name_ = std::move(n);
}
// This and the forwards below dereference owner_, so the component must already be on an object.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }
void Component::SendMessage(std::string_view method, MessageArg arg) const { owner_->SendMessage(method, std::move(arg)); }

// ---------------- SceneObject ----------------
SceneObject::SceneObject(std::string name) {
    name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    t->setTypeInfo(&TypeOf<Transform>());
    t->owner_ = this;
    transform_ = t.get();
    // Added directly rather than through addComponentRaw, so the transform is the first entry and
    // exists before any other component's hook can ask for it.
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

// Changes the object's own switch. Under an inactive parent that is all that happens: the combined
// state stays false, and the object comes on later with its parent.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent_;
    // A root has no parent to ask, so its live_ flag stands in for the parent's state.
    refreshActiveInHierarchy(p ? p->sceneObject().activeInHierarchy_ : live_);
}

Runtime* SceneObject::runtime() const { return runtime_ ? runtime_ : Runtime::currentOrNull(); }

void SceneObject::notifyChanged() {
    if (isTemplate_) return;
    if (Runtime* rt = runtime()) rt->NotifyChanged(*this);
}

void SceneObject::refreshActiveInHierarchy(bool parentActive, bool top) {
    bool now = parentActive && activeSelf_ && live_ && !isTemplate_ && !dead_;
    // Children derive their state from this one, so if it does not flip, the subtree needs no
    // visit.
    if (now == activeInHierarchy_) return;
    if (top) notifyChanged();  // once for the subtree that flips
    // Set before the runtime is called, so code run by the activation steps already reads the new
    // state.
    activeInHierarchy_ = now;
    if (Runtime* rt = runtime()) {
        Runtime::CurrentScope scope(*rt);
        if (now) rt->onActivated(*this);
        else rt->onDeactivated(*this);
    }
    // The steps above may have changed the hierarchy; walk a copy.
    auto kids = transform_->children_;
    // Passes the member, not the local result: a step above may have switched this object again.
    // If activation turned it straight off, the children must get false, or they would come on
    // under an inactive parent.
    for (Transform* c : kids) c->sceneObject().refreshActiveInHierarchy(activeInHierarchy_, false);
}

// Attaches without running the creation step, which is what loaders need for objects that are not
// live yet. Owner, kind bits and serial are set and the component is in the list before
// OnAddedToObject, so the hook can already find it through its object.
void SceneObject::addComponentRaw(std::unique_ptr<Component> c) {
    c->owner_ = this;
    uint32_t kinds = c->kindBits();
    kinds_ |= kinds;
    if (Runtime* rt = runtime()) c->serial_ = rt->nextSerial();
    Component* raw = c.get();
    components_.push_back(std::move(c));
    raw->OnAddedToObject();
    if (kinds & kKindUI) notifyChanged();
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    addComponentRaw(std::move(c));
    if (activeInHierarchy_) {
        // On an active object the new component's creation step has run when the call returns.
        if (Runtime* rt = runtime()) {
            Runtime::CurrentScope scope(*rt);
            rt->onComponentActivated(*this, *raw);
        }
    }
    return raw;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) {
        Log::Error("Cannot add component of type '" + type.name + "': it cannot be created");
        return nullptr;
    }
    auto c = type.createComponent();
    // Set before attaching, so lookups made from the component's own hooks can match it by its
    // table.
    c->setTypeInfo(&type);
    return AddComponentInstance(std::move(c));
}

// Matches the exact type. Unlike the GetComponent<T> template, it does not accept a component of a
// derived class.
Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_) {
        const TypeInfo* t = c->type();
        // Small ids decide when both tables have one; a table made by hand has id 0, and then the
        // C++ type ids are compared.
        if (t == &type || (t && (t->typeId && type.typeId ? t->typeId == type.typeId : t->id == type.id)))
            return c.get();
    }
    return nullptr;
}

// Returns whether any component has the method. A receiver that throws a std::exception still
// counts, and the components after it still get the message. The size is read anew on each round,
// so a component added by a receiver is reached too.
bool SceneObject::deliver(std::string_view method, const MessageArg& arg) const {
    bool found = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const TypeInfo* t = c->type();
        if (!t) continue;
        if (const MethodInfo* m = t->FindMethod(method)) {
            found = true;
            try {
                m->call(static_cast<Object*>(c), arg);
            } catch (const std::exception& e) {
                Log::Exception(e.what(), detail::DemangledName(typeid(e)));
            }
        }
    }
    return found;
}

void SceneObject::SendMessage(std::string_view method, MessageArg arg) const {
    if (!activeInHierarchy_) return;  // inactive objects get no messages
    if (!deliver(method, arg)) Log::Error("SendMessage " + std::string(method) + " has no receiver");
}

// Every level repeats the active test, so an inactive child cuts off its whole branch.
void SceneObject::BroadcastMessage(std::string_view method, MessageArg arg) const {
    if (!activeInHierarchy_) return;
    deliver(method, arg);
    // A copy, because a receiver may reparent children and change the list during the walk.
    auto kids = transform_->children_;
    for (Transform* c : kids) c->sceneObject().BroadcastMessage(method, arg);
}

// ---------------- Transform ----------------
namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Per-axis division that gives 0 for a zero divisor, since a flattened axis has no inverse and a
// plain quotient would put infinity or NaN into the pose. {4, 6, 8} by {2, 0, 4} gives {2, 0, 2}.
Vector3 Div(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return y == 0.f ? 0.f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

// Scale, then rotation, then offset, and the same again in each ancestor. For an unrotated root at
// x = 10 with scale 2, local x = 3 becomes 10 + 2 * 3 = 16.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localPosition_ + localRotation_ * Mul(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse: the ancestors come off first, then this level's offset,
// rotation and scale. In the example above, 16 goes back to (16 - 10) / 2 = 3.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Div(Quaternion::Inverse(localRotation_) * (q - localPosition_), localScale_);
}

// Like TransformPoint without the offsets: a vector is scaled and turned but does not depend on
// where the object is.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * Mul(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

// localPosition_ is already in the parent's space, so this transform's own rotation and scale take
// no part.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies scales axis by axis and ignores rotation, so it is not exact when a turned child sits
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const { return parent_ ? Mul(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::setPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    changed(false);
}

void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local part is the parent's inverse * q; the order
    // of the factors matters.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    changed(false);
}

// TransformDirection turns v but does not scale it, so in self space a v of length 2 still means 2
// world units on an object scaled by 3.
void Transform::Translate(const Vector3& v, bool selfSpace) {
    setPosition(position() + (selfSpace ? TransformDirection(v) : v));
}

void Transform::Rotate(const Vector3& axis, float degrees, bool selfSpace) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (selfSpace) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::Rotate(const Vector3& eulers, bool selfSpace) {
    Quaternion r = Quaternion::Euler(eulers);
    if (selfSpace) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - position();
    // Compares the squared length: a target closer than about 1e-6 gives no usable direction, and
    // the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so it refuses this transform as well as its descendants. Such a
    // link would close a loop that the upward walks never leave.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("Cannot make '" + sceneObject().name() + "' a child of its own descendant");
            return;
        }
    // Read before unlinking, because world values are computed through the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    sceneObject().notifyChanged();  // the place it leaves
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // Each ancestor's count includes this subtree. If 3 watchers sit here and below, the old
        // chain drops by 3 and the new chain gains 3.
        if (watchedBelow_) parent_->addWatchedBelow(-watchedBelow_);
    }
    parent_ = newParent;
    SceneObject& me = sceneObject();
    if (newParent) {
        newParent->children_.push_back(this);
        if (watchedBelow_) newParent->addWatchedBelow(watchedBelow_);
        me.scene_ = newParent->sceneObject().scene_;
    }
    if (keepWorld) {
        localPosition_ = newParent ? newParent->InverseTransformPoint(wp) : wp;
        localRotation_ = newParent ? Quaternion::Inverse(newParent->rotation()) * wr : wr;
        // World scale 3 under a parent of world scale 2 is stored as 1.5.
        localScale_ = newParent ? Div(ws, newParent->lossyScale()) : ws;
    }
    changed(true);
    me.notifyChanged();  // the place it joins
    // Comes last because it can run component steps, which then find the new parent and pose in
    // place.
    me.refreshActiveInHierarchy(newParent ? newParent->sceneObject().activeInHierarchy_ : me.live_);
}

void Transform::AddWatcher() {
    ++watchers_;
    addWatchedBelow(1);
}

// Surplus calls are ignored, so they cannot push the ancestors' counts below the real number of
// watchers.
void Transform::RemoveWatcher() {
    if (watchers_ <= 0) return;
    --watchers_;
    addWatchedBelow(-1);
}

// Keeps the rule that a transform with count 0 has no watcher in its subtree, which lets changed()
// and notifyWatchers skip it.
void Transform::addWatchedBelow(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::notifyWatchers(bool reparented) {
    if (watchers_) {
        const auto& list = sceneObject().components_;
        // Watchers are counted, not remembered by name, so every component of the object is told.
        for (size_t i = 0; i < list.size(); ++i) list[i]->OnTransformChanged(reparented);
    }
    for (Transform* child : children_)
        if (child->watchedBelow_) child->notifyWatchers(reparented);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        Log::Error("Child index " + std::to_string(index) + " out of range on '" + sceneObject().name() + "'");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Follows the path one part at a time. An empty path gives this transform, and "a/" gives the same
// as "a". Among siblings of one name the first is taken without backtracking, so the result is
// null if that one lacks the next part.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->sceneObject().name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        // The last part has no slash: npos + 1 wraps to 0 and would remove nothing, so the loop
        // has to end here.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Checks each child before that child's own descendants, and never this transform itself.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->sceneObject().name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots: order among the roots of the runtime.
        if (Runtime* rt = sceneObject().runtime()) {
            auto roots = rt->RootObjects();
            for (size_t i = 0; i < roots.size(); ++i)
                if (&roots[i]->transform() == this) return static_cast<int>(i);
        }
        // Reached without a runtime, or when this root is not in its list.
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts positions after this transform is taken out. With A, B, C, moving A to 2 leaves
// B, C and then gives B, C, A. Does nothing on a root.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The full count is one past the last valid index once this transform is removed; the clamp
    // brings it back to the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// True for the transform itself and at any depth below other, not just for direct children.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop needs its own copy.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
