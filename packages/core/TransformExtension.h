#pragma once
// Child look-ups by name, a lazy depth-first walk, bulk destruction of children, path strings and a shake
// of an object's position as a timed routine. The first argument must be present (the null-reference error).
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/loop/Routine.h"
#include "packages/core/Generator.h"
#include "packages/core/SceneObjectExtension.h"

namespace zorv {

// The transform, then each child's whole walk in order. Lazy: the hierarchy is read as the walk advances.
// Every begin() starts a walk of its own; an abandoned walk releases its nested walks with it.
class TransformSequence {
public:
    using Walk = Generator<engine::Transform*>;

    class iterator {
    public:
        using value_type = engine::Transform*;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(Walk walk) : walk_(std::move(walk)), it_(walk_.begin()) {}
        iterator(iterator&&) noexcept = default;
        iterator& operator=(iterator&&) noexcept = default;
        engine::Transform* operator*() const { return *it_; }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& i, std::default_sentinel_t s) { return i.it_ == s; }

    private:
        Walk walk_;
        Walk::iterator it_;
    };

    explicit TransformSequence(engine::Transform* root) : root_(root) {}
    iterator begin() const;
    std::default_sentinel_t end() const { return {}; }

private:
    engine::Transform* root_;
};

class TransformExtension {
public:
    using Transform = engine::Transform;

    static TransformSequence IterateTransformRecursive(Transform* transform);

    // A child by name or "a/b" path below the transform; the found transform (or none) in childTransform.
    static bool TryGetChild(Transform* transform, const std::string& childName, Transform*& childTransform);
    // The same child's first T; true when both exist.
    template <class T>
    static bool TryGetChild(Transform* transform, const std::string& childName, T*& child) {
        child = nullptr;
        Transform* found = nullptr;
        if (!TryGetChild(transform, childName, found)) return false;
        child = found->sceneObject().GetComponent<T>();
        return child != nullptr;
    }
    // TryGetChild on the transform, else on each child's subtree in order; the first success ends it.
    template <class T>
    static bool TryGetChildRecursive(Transform* transform, const std::string& childName, T*& child) {
        if (TryGetChild(transform, childName, child)) return true;
        for (int i = 0; i < transform->childCount(); ++i)
            if (TryGetChildRecursive(transform->GetChild(i), childName, child)) return true;
        child = nullptr;
        return false;
    }

    // Every child's object, last child first, destroyed at the end of the frame. The flag changes nothing.
    static void DestroyAllChildren(Transform* transform, bool allowDestroyingAssets);
    // The same for the children the predicate holds for, asked last child first.
    static void DestroyAllChildren(Transform* transform, const std::function<bool(Transform*)>& predicate);
    // Every child's object destroyed now, last child first.
    static void DestroyAllChildrenOnValidate(Transform* transform);

    // Shakes the world position in the x-y plane for `time` seconds of unscaled time; z goes to 0. The
    // routine is made suspended: the caller starts it. Stopping it leaves the object where it is.
    static engine::Routine Shake(Transform* trans, float time, float ampx, float ampy, float ampDuration,
                                 std::function<void()> OnComplete = {});

    // Names joined with "/" from just below aParent (or the top, when it is not an ancestor) to aChild.
    static std::string GetRelativePath(Transform* aParent, Transform* aChild);
    static std::string GetHierarchyPath(Transform* aChild);

private:
    static engine::Routine ShakeRoutine(engine::Ref<Transform> trans, float time, float ampx, float ampy, float ampDuration,
                                        std::function<void()> onComplete);
};

}  // namespace zorv
