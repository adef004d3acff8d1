/*
 * Plays legacy clips by name, with one state per clip holding its time, speed and fade-out. The
 * states are built on first use, and the public calls only switch them on or off; time moves in
 * Animate, which the animation system calls once per frame while the component is enabled. Animate
 * also fires the clip events, ends finished states and starts the next queued clip. Fading mixes
 * nothing here: it is a countdown after which the old state stops.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationDetail.h"
#include "engine/core/Log.h"

namespace engine {

using detail::CollectEvents;
using detail::SafeLength;

// ---------------------------------------------------------------------------------------------------------
// Legacy clip animation

float AnimationState::length() const {
    // No clip gives 0, while a clip with an unusable length gives 1 through SafeLength.
    AnimationClip* c = clip_.get();
    return c ? SafeLength(c->length) : 0.f;
}

// Time is not wrapped for looping states, so this can pass 1: 5 seconds into a 2 second clip reads
// 2.5.
float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0 ? time / len : 0.f;
}

void AnimationState::setNormalizedTime(float n) { time = n * length(); }

Animation::Animation() = default;
Animation::~Animation() = default;

// Runs its body once. The default clip goes in first, and a later clip with a name already taken
// is skipped, so the first one keeps the name.
void Animation::ensureStates() const {
    if (built_) return;
    built_ = true;
    auto add = [&](AnimationClip* c) {
        if (!c || find(c->name())) return;
        auto s = std::make_unique<AnimationState>();
        s->name_ = c->name();
        s->clip_ = c;
        s->loop = c->loop;
        states_.push_back(std::move(s));
    };
    add(clip.get());
    for (const auto& c : clips) add(c.get());
}

AnimationState* Animation::find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

void Animation::AddClip(AnimationClip* c, std::string name) {
    ensureStates();
    if (!c) return;
    // A known name gets the new clip but keeps its time and enabled flag, so a playing state
    // carries on with the other clip.
    if (AnimationState* s = find(name)) {
        s->clip_ = c;
        s->loop = c->loop;
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(name);
    s->clip_ = c;
    s->loop = c->loop;
    states_.push_back(std::move(s));
}

// Only a stopped state is rewound; one that is already playing keeps its time and merely loses its
// fade-out. The inclusive flag lets the first step also fire events placed exactly at the start.
void Animation::startState(AnimationState& s) {
    if (!s.enabled) {
        s.time = 0;
        s.inclusive_ = true;
    }
    s.enabled = true;
    s.fadeOut_ = -1;
}

bool Animation::Play() {
    ensureStates();
    AnimationClip* c = clip.get();
    if (!c) return false;
    // The default clip may have been assigned after the states were built, so it is added here if
    // its name is missing.
    if (!find(c->name())) AddClip(c, c->name());
    return Play(c->name());
}

bool Animation::Play(std::string_view name) {
    ensureStates();
    AnimationState* target = find(name);
    if (!target) {
        Log::Warning("The animation state " + std::string(name) + " could not be played because it couldn't be found", this);
        return false;
    }
    // Reached only when the target exists, so a wrong name leaves whatever is playing untouched.
    for (auto& s : states_)
        if (s.get() != target) {
            s->enabled = false;
            s->time = 0;
            s->fadeOut_ = -1;
        }
    startState(*target);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    ensureStates();
    AnimationState* target = find(name);
    if (!target) {
        Log::Warning("The animation state " + std::string(name) + " could not be played because it couldn't be found", this);
        return;
    }
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        if (fadeLength <= 0) {
            s->enabled = false;
            s->time = 0;
        } else if (s->fadeOut_ < 0 || s->fadeOut_ > fadeLength) {
            // A fade can be shortened but not prolonged: with 0.3 left, a request for 0.1 sets
            // 0.1, and a later one for 0.5 changes nothing.
            s->fadeOut_ = fadeLength;
        }
    }
    startState(*target);
}

bool Animation::PlayQueued(std::string_view name) {
    ensureStates();
    if (!find(name)) {
        Log::Warning("The animation state " + std::string(name) + " could not be queued because it couldn't be found", this);
        return false;
    }
    // The queue moves on only when no state is enabled, so a looping state holds it back until it
    // is stopped or faded out.
    if (!isPlaying()) return Play(name);
    queued_.emplace_back(name);
    return true;
}

void Animation::Stop() {
    ensureStates();
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
        s->fadeOut_ = -1;
    }
    queued_.clear();
}

// Unlike the full stop, this keeps the queue, so a waiting clip can start at the next Animate.
void Animation::Stop(std::string_view name) {
    ensureStates();
    if (AnimationState* s = find(name)) {
        s->enabled = false;
        s->time = 0;
        s->fadeOut_ = -1;
    }
}

bool Animation::isPlaying() const {
    ensureStates();
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    ensureStates();
    AnimationState* s = find(name);
    return s && s->enabled;
}

AnimationState* Animation::GetState(std::string_view name) {
    ensureStates();
    return find(name);
}

std::vector<AnimationState*> Animation::states() {
    ensureStates();
    std::vector<AnimationState*> out;
    for (auto& s : states_) out.push_back(s.get());
    return out;
}

int Animation::GetClipCount() const {
    ensureStates();
    return static_cast<int>(states_.size());
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    ensureStates();
    AnimationState* s = find(name);
    return s ? s->clip() : nullptr;
}

void Animation::OnEnable() {
    Runtime::current().system<AnimationSystem>().Add(this);
    // The default clip starts the first time the component runs.
    if (!autoPlayed_ && playAutomatically && clip) {
        // Set once and not cleared on disable, so enabling the component again does not restart
        // the default clip.
        autoPlayed_ = true;
        Play();
    }
}

void Animation::OnDisable() {
    if (Runtime* rt = Runtime::currentOrNull())
        if (auto* s = rt->findSystem<AnimationSystem>()) s->Remove(this);
}

void Animation::Animate(float deltaTime) {
    ensureStates();
    // An event callback may destroy this component; the reference turns empty then, and the loop
    // returns before touching a member.
    Ref<Animation> self(this);
    std::vector<const AnimationEvent*> due;
    // Walks by index because a callback may add a clip and make the vector reallocate.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState* s = states_[i].get();
        if (!s->enabled) continue;
        AnimationClip* c = s->clip();
        float len = s->length();
        if (!c || len <= 0) continue;
        double from = s->time;
        // Backward play stops at zero and the state stays enabled: from 0.1 with a step of 0.05 at
        // speed -4 the sum is -0.1, stored as 0.
        double to = std::max(0.0, from + static_cast<double>(deltaTime) * s->speed);
        bool ended = false;
        if (!s->loop && to >= len) {
            to = len;
            ended = true;
        }
        bool inclusive = s->inclusive_;
        s->inclusive_ = false;
        s->time = static_cast<float>(to);
        // Events are looked up in clip lengths: a 2 second loop going from 1.9 to 2.1 covers 0.95
        // to 1.05.
        CollectEvents(*c, from / len, to / len, inclusive, s->loop, due);
        for (const AnimationEvent* e : due) {
            DispatchAnimationEvent(sceneObject(), *e, missingReceivers_);
            if (!self) return;
        }
        // The state is ended after its events have fired, so those at the very end of the clip are
        // not lost.
        if (ended) {
            s->enabled = false;
            s->time = 0;
            s->fadeOut_ = -1;
        } else if (s->fadeOut_ >= 0) {
            s->fadeOut_ -= deltaTime;
            if (s->fadeOut_ <= 0) {
                s->enabled = false;
                s->time = 0;
                s->fadeOut_ = -1;
            }
        }
    }
    if (!queued_.empty() && !isPlaying()) {
        // Copied out before the erase, which would destroy the string. One name is taken per call,
        // and its first step comes in the next frame.
        std::string next = queued_.front();
        queued_.erase(queued_.begin());
        Play(next);
    }
}

}  // namespace engine
