/*
 * Adds the animation types to the type registry and ties the "animator" and "clip" resource kinds
 * to the functions that read them; the runtime argument is not used.
 */
#include "engine/animation/AnimationModule.h"

#include "engine/animation/Animator.h"

namespace engine {

void RegisterAnimation(Runtime&) {
    TypeRegistry::Add<Animator>();
    TypeRegistry::Add<Animation>();
    TypeRegistry::Add<AnimationClip>();
    TypeRegistry::Add<AnimationEvent>();
    TypeRegistry::Add<AnimatorController>();
    TypeRegistry::Add<AnimatorOverrideController>();
    TypeRegistry::Add<RuntimeAnimatorController>();
    TypeRegistry::Add<AnimatorStateBehaviour>();
    Resources::RegisterKind("animator", ReadAnimatorResource);
    Resources::RegisterKind("clip", ReadClipResource);
}

}  // namespace engine
