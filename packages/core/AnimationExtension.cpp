/*
 * Splits each waiting call into a plain function that rejects a null animation at the call itself,
 * and a private coroutine that then runs over frames. The coroutines hold a Ref, so an animation
 * destroyed meanwhile ends the wait. SampleEnd does its work at once, without a routine.
 */
#include "packages/core/AnimationExtension.h"

#include "engine/animation/Animator.h"
#include "packages/core/Errors.h"

namespace zorv {

namespace {
engine::Animation* Require(engine::Animation* a) {
    if (!a) throw NullReferenceException("The animation is none.");
    return a;
}
}  // namespace

engine::Routine AnimationExtension::Wait(engine::Animation* animation) { return WaitRoutine(Require(animation)); }

engine::Routine AnimationExtension::WaitRoutine(engine::Ref<engine::Animation> animation) {
    do {
        co_await engine::NextFrame{};
    } while (animation && animation->isPlaying());
}

engine::Routine AnimationExtension::WhilePlaying(engine::Animation* animation, std::string animationName) {
    return WhilePlayingRoutine(Require(animation), std::move(animationName));
}

// The name is taken by value so the coroutine keeps its own copy across suspensions.
engine::Routine AnimationExtension::WhilePlayingRoutine(engine::Ref<engine::Animation> animation, std::string animationName) {
    engine::Animation* a = animation.get();
    if (!a) co_return;
    a->PlayQueued(animationName);
    co_await WaitRoutine(animation);
}

bool AnimationExtension::SampleEnd(engine::Animation* animation, const std::string& animationName) {
    engine::AnimationState* state = Require(animation)->GetState(animationName);
    if (!state) return false;
    animation->Stop();
    animation->Play(animationName);
    // Sample poses from enabled states, so the clip is enabled for that call only and then
    // switched off, leaving the pose.
    state->enabled = true;
    state->setNormalizedTime(1);
    animation->Sample();
    state->enabled = false;
    return true;
}

}  // namespace zorv
