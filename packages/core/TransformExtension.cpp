/*
 * Walks, searches, empties and shakes transforms and builds their path names. Public methods pass
 * the transform they work on through Require, so a missing one ends in NullReferenceException. The
 * shake is split in two: Shake checks its argument, and ShakeRoutine then runs over many frames
 * and looks the transform up again as it goes.
 */
#include "packages/core/TransformExtension.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {
Transform* Require(Transform* t) {
    if (!Extensions::SceneObjectExtension::IsPresent(static_cast<engine::Component*>(t))) throw NullReferenceException();
    return t;
}

// Each level is its own coroutine, freed when its children are done or the walk above it is dropped.
TransformSequence::Walk WalkFrom(Transform* transform) {
    // A transform comes before its children, depth first: A with children B and D, where B holds
    // C, gives A, B, C, D. The child count is read again at each step.
    co_yield transform;
    for (int i = 0; i < transform->childCount(); ++i)
        for (Transform* t : WalkFrom(transform->GetChild(i))) co_yield t;
}
}  // namespace

// Every begin() starts a fresh walk from the root.
TransformSequence::iterator TransformSequence::begin() const { return iterator(WalkFrom(root_)); }

TransformSequence TransformExtension::IterateTransformRecursive(Transform* transform) {
    return TransformSequence(Require(transform));
}

bool TransformExtension::TryGetChild(Transform* transform, const std::string& childName, Transform*& childTransform) {
    // Overwritten on failure too, so the caller's pointer is then null.
    childTransform = Require(transform)->Find(childName);
    return childTransform != nullptr;
}

void TransformExtension::DestroyAllChildren(Transform* transform, bool allowDestroyingAssets) {
    (void)allowDestroyingAssets;  // children are scene objects: the deferred destroy serves either way
    Require(transform);
    for (int i = transform->childCount() - 1; i >= 0; --i) engine::Destroy(transform->GetChild(i)->sceneObjectPtr());
}

void TransformExtension::DestroyAllChildren(Transform* transform, const std::function<bool(Transform*)>& predicate) {
    Require(transform);
    for (int i = transform->childCount() - 1; i >= 0; --i) {
        Transform* child = transform->GetChild(i);
        if (detail::Invoke(predicate, child)) engine::Destroy(child->sceneObjectPtr());
    }
}

void TransformExtension::DestroyAllChildrenOnValidate(Transform* transform) {
    Require(transform);
    // Goes from the last child to the first, so removing one does not shift those still to come.
    // Counting up, removing child 0 of 3 would move child 1 into its place and skip it.
    for (int i = transform->childCount() - 1; i >= 0; --i) engine::DestroyImmediate(transform->GetChild(i)->sceneObjectPtr());
}

engine::Routine TransformExtension::Shake(Transform* trans, float time, float ampx, float ampy, float ampDuration,
                                          std::function<void()> OnComplete) {
    return ShakeRoutine(Require(trans), time, ampx, ampy, ampDuration, std::move(OnComplete));
}

// Holds a Ref rather than a pointer because the transform may go away between frames; it is read
// again before each use after a wait. If it has gone, the routine ends without calling onComplete.
engine::Routine TransformExtension::ShakeRoutine(engine::Ref<Transform> trans, float time, float ampx, float ampy,
                                                 float ampDuration, std::function<void()> onComplete) {
    Transform* t = trans.get();
    if (!t) co_return;
    float totalTime = 0;
    const Vector3 scale = t->lossyScale();
    ampx *= scale.x;
    ampy *= scale.y;
    const Vector3 startPos = t->position();
    const Vector2 start(startPos.x, startPos.y);
    while (totalTime < time) {
        const double segmentStart = engine::Time::realtimeAsDouble();
        const float dx = engine::Random::Range(-ampx, ampx);
        const float dy = engine::Random::Range(-ampy, ampy);
        // The swing shrinks with the time left: an offset of 2 with 0.2 seconds to go moves the
        // target 0.4 from the start.
        const Vector2 target = start + Vector2(dx, dy) * (time - totalTime);
        // Longer moves take proportionally longer: a distance of 0.4 with ampDuration 0.1 lasts
        // 0.04 seconds.
        const float duration = Vector2::Distance(start, target) * ampDuration;
        const Vector3 target3(target.x, target.y, 0);
        float p = 0;
        // A segment runs to its end once begun, so the shake can outlast time slightly.
        while (p < 1) {
            totalTime += engine::Time::unscaledDeltaTime();
            // A segment without length or duration is done at once: 0/0 would put NaN in the position.
            float f = 1;
            if (duration > 0)
                f = engine::math::Clamp01(static_cast<float>((engine::Time::realtimeAsDouble() - segmentStart) / duration));
            const float s = 3 * f * f - 2 * f * f * f;
            // The factor lifts p past 1 just before f reaches 1, so rounding cannot keep the loop
            // going.
            p = 1.01f * s;
            t = trans.get();
            if (!t) co_return;
            // Blends from the current position, not the segment's start, so it closes in faster
            // than the curve alone would.
            t->setPosition(Vector3::Lerp(t->position(), target3, engine::math::Clamp01(p)));
            co_await engine::NextFrame{};
        }
        t = trans.get();
        if (!t) co_return;
    }
    t->setPosition(Vector3(start.x, start.y, 0));
    if (onComplete) onComplete();
}

std::string TransformExtension::GetRelativePath(Transform* aParent, Transform* aChild) {
    Require(aChild);
    std::string path = aChild->sceneObject().name();
    // The name of aParent is left out: for Root/A/B, the path from Root to B is "A/B". If aParent
    // is null or no ancestor, the climb ends at the top and gives "Root/A/B".
    while (aChild->parent() != aParent && aChild->parent() != nullptr) {
        aChild = aChild->parent();
        path = aChild->sceneObject().name() + "/" + path;
    }
    return path;
}

std::string TransformExtension::GetHierarchyPath(Transform* aChild) { return GetRelativePath(nullptr, aChild); }

}  // namespace zorv
