/*
 * Runs the animation pass of each frame over the registered components, animators first and legacy
 * animations second. Components enter and leave through Add and Remove, even from callbacks during
 * the pass, so removal only empties a slot and the lists are compacted at the end.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {

// Clears a flag on the way out, also when something throws.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The animation pass

void AnimationSystem::Add(Animator* a) {
    // Adding the same component twice has no effect.
    for (auto& r : animators_)
        if (r.get() == a) return;
    animators_.emplace_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    // Emptied rather than erased, because erasing would shift the entries that a running pass
    // still has to visit.
    for (auto& r : animators_)
        if (r.get() == a) r.reset();
}

void AnimationSystem::Add(Animation* a) {
    for (auto& r : animations_)
        if (r.get() == a) return;
    animations_.emplace_back(a);
}

void AnimationSystem::Remove(Animation* a) {
    for (auto& r : animations_)
        if (r.get() == a) r.reset();
}

size_t AnimationSystem::animatorCount() const {
    size_t n = 0;
    for (const auto& r : animators_)
        if (r) ++n;
    return n;
}

void AnimationSystem::OnAnimate(float dt) {
    // A callback that triggers another pass gets nothing, so no component advances twice.
    if (running_) return;
    FlagScope running(running_);
    // Ones enabled during the pass wait for the next frame.
    const size_t na = animators_.size();
    for (size_t i = 0; i < na; ++i) {
        // Looked up by index each time, since an Add during Animate may reallocate the vector.
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        // Update mode 1 follows unscaled time and so ignores the time scale.
        a->Animate(a->updateMode == 1 ? Time::unscaledDeltaTime() : dt);
    }
    const size_t nl = animations_.size();
    for (size_t i = 0; i < nl; ++i) {
        Animation* a = animations_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Animate(dt);
    }
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r; }),
                     animators_.end());
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(), [](const Ref<Animation>& r) { return !r; }),
                      animations_.end());
}

}  // namespace engine
