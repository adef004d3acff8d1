#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationDetail.h"

namespace engine {

using detail::CollectEvents;
using detail::GuardedCall;

namespace {

bool IsKeepTime(float t) { return std::isinf(t) && t < 0; }

// Whether normalized time passed the exit time in (from, to]: every loop below 1, once at or above it.
bool CrossedExitTime(double from, double to, bool inclusive, double exit) {
    if (to < from) return false;
    if (exit < 1) {
        double k = std::ceil(from - exit);
        if (k < 0) k = 0;
        double t = k + exit;
        if (!inclusive && t <= from) t += 1;
        return t <= to;
    }
    return (inclusive ? from <= exit : from < exit) && exit <= to;
}

}  // namespace

// ---- evaluation ----

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamRt& p = params_[c.parameter];
        bool isInt = boundBase_->parameters[c.parameter].type == AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p.b; break;
            case AnimatorConditionMode::IfNot: ok = !p.b; break;
            case AnimatorConditionMode::Greater: ok = isInt ? p.i > c.threshold : p.f > c.threshold; break;
            case AnimatorConditionMode::Less: ok = isInt ? p.i < c.threshold : p.f < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(c.threshold); break;
            case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (boundBase_->parameters[c.parameter].type == AnimatorParameterType::Trigger) params_[c.parameter].b = false;
}

bool Animator::callBehaviours(int layer, int state, double time, Phase phase) {
    if (state < 0 || behaviours_[layer][state].empty()) return true;
    Ref<Animator> self(this);
    const uint64_t gen = bindGeneration_;
    const AnimatorStateInfo si = info(layer, state, time);
    for (size_t i = 0; i < behaviours_[layer][state].size(); ++i) {
        AnimatorStateBehaviour* b = behaviours_[layer][state][i].get();
        GuardedCall([&] {
            switch (phase) {
                case Phase::Enter: b->OnStateEnter(*this, si, layer); break;
                case Phase::Update: b->OnStateUpdate(*this, si, layer); break;
                case Phase::Exit: b->OnStateExit(*this, si, layer); break;
            }
        });
        if (!stillMine(self, gen)) return false;
    }
    return true;
}

bool Animator::fireWindow(int layer, int state, double from, double to, bool inclusive) {
    if (state < 0) return true;
    AnimationClip* clip = stateClip(layer, state);
    if (!clip) return true;
    CollectEvents(*clip, from, to, inclusive, stateLoops(layer, state), eventScratch_);
    if (eventScratch_.empty()) return true;
    Ref<Animator> self(this);
    const uint64_t gen = bindGeneration_;
    std::vector<const AnimationEvent*> due;
    due.swap(eventScratch_);
    for (const AnimationEvent* e : due) {
        DispatchAnimationEvent(sceneObject(), *e, missingReceivers_);
        if (!stillMine(self, gen)) return false;
    }
    due.clear();
    eventScratch_.swap(due);  // keep the buffer for the next window
    return true;
}

// 1. a play or cross-fade asked for since the last evaluation
bool Animator::applyPending(int li, Entered& entered) {
    PendingPlay p = layers_[li].pending;
    layers_[li].hasPending = false;
    LayerRt& r = layers_[li];
    if (!p.crossFade || p.duration <= 0) {
        bool keep = IsKeepTime(p.normalizedTime) && r.current == p.state;
        int oldNext = r.next;
        double oldNextTime = r.nextTime;
        r.next = -1;
        if (keep) {
            if (oldNext >= 0 && !callBehaviours(li, oldNext, oldNextTime, Phase::Exit)) return false;
        } else {
            int old = r.current;
            double oldTime = r.time;
            double t = IsKeepTime(p.normalizedTime) ? 0.0 : static_cast<double>(p.normalizedTime);
            r.current = p.state;
            r.time = t;
            r.inclusive = t == 0;  // jumping into the middle fires nothing at the jump point
            if (oldNext >= 0 && !callBehaviours(li, oldNext, oldNextTime, Phase::Exit)) return false;
            if (old >= 0 && !callBehaviours(li, old, oldTime, Phase::Exit)) return false;
            if (!callBehaviours(li, p.state, t, Phase::Enter)) return false;
            entered.current = true;
        }
    } else {
        int oldNext = r.next;
        double oldNextTime = r.nextTime;
        r.next = p.state;
        r.nextTime = p.normalizedTime;
        r.nextInclusive = p.normalizedTime == 0;
        r.transitionDuration = p.duration;
        r.transitionElapsed = 0;
        if (oldNext >= 0 && !callBehaviours(li, oldNext, oldNextTime, Phase::Exit)) return false;
        if (!callBehaviours(li, p.state, p.normalizedTime, Phase::Enter)) return false;
        entered.next = true;
    }
    return true;
}

// 2. time moves on for the playing state and, in a cross-fade, the incoming one;
// 3. events of both: the outgoing state of a cross-fade still fires its own
bool Animator::advanceLayer(int li, float dt, LayerStep& step) {
    auto advance = [&](int state, double t) {
        double d = static_cast<double>(dt) * speed_ * stateSpeed(li, state) / stateLength(li, state);
        return std::max(0.0, t + d);
    };
    LayerRt& r = layers_[li];
    step.current = r.current;
    step.from = r.time;
    step.inclusive = r.inclusive;
    r.time = advance(step.current, step.from);
    r.inclusive = false;
    step.to = r.time;
    step.next = r.next;
    const double nprev = r.nextTime;
    const bool ninclusive = r.nextInclusive;
    if (step.next >= 0) {
        r.nextTime = advance(step.next, nprev);
        r.nextInclusive = false;
    }
    const double nnow = r.nextTime;

    if (!fireWindow(li, step.current, step.from, step.to, step.inclusive)) return false;
    if (step.next >= 0 && !fireWindow(li, step.next, nprev, nnow, ninclusive)) return false;
    return true;
}

// 4a. a running cross-fade ends after its seconds
bool Animator::finishCrossFade(int li, float dt, Entered& entered) {
    LayerRt& s = layers_[li];
    s.transitionElapsed += dt * std::max(0.f, speed_);
    if (s.transitionElapsed < s.transitionDuration) return true;
    int from = s.current;
    double fromTime = s.time;
    s.current = s.next;
    s.time = s.nextTime;
    s.inclusive = s.nextInclusive;
    s.next = -1;
    entered.current = entered.next;
    entered.next = false;
    return callBehaviours(li, from, fromTime, Phase::Exit);
}

// Any-state transitions first, then the playing state's own, in file order.
const AnimatorTransition* Animator::findTransition(int li, const LayerStep& step) const {
    const AnimatorLayer& L = boundBase_->layers[li];
    auto eligible = [&](const AnimatorTransition& t) {
        if (t.hasExitTime && !CrossedExitTime(step.from, step.to, step.inclusive, t.exitTime)) return false;
        return conditionsHold(t);
    };
    for (const auto& t : L.anyState) {
        if (t.destination == step.current && !t.canTransitionToSelf) continue;
        if (eligible(t)) return &t;
    }
    for (const auto& t : L.states[step.current].transitions)
        if (eligible(t)) return &t;
    return nullptr;
}

// 4b. or else one transition may start
bool Animator::startTransition(int li, const LayerStep& step, Entered& entered) {
    const AnimatorTransition* fire = findTransition(li, step);
    if (!fire) return true;
    LayerRt& s = layers_[li];
    consumeTriggers(*fire);
    if (fire->duration <= 0) {
        s.current = fire->destination;
        s.time = fire->offset;
        s.inclusive = fire->offset == 0;
        if (!callBehaviours(li, step.current, step.to, Phase::Exit)) return false;
        if (!callBehaviours(li, fire->destination, fire->offset, Phase::Enter)) return false;
        entered.current = true;
    } else {
        s.next = fire->destination;
        s.nextTime = fire->offset;
        s.nextInclusive = fire->offset == 0;
        s.transitionDuration = fire->duration;
        s.transitionElapsed = 0;
        if (!callBehaviours(li, fire->destination, fire->offset, Phase::Enter)) return false;
        entered.next = true;
    }
    return true;
}

// Open choice: a layer of weight 0 still runs its states, transitions and events. Clips on such layers
// raise their own layer's weight from an event (the defence and pain layers), so they must fire.
// Every step returns false when a callback destroyed or rebound the animator: nothing more may run then.
bool Animator::evaluateLayer(int li, float dt) {
    const AnimatorLayer& L = boundBase_->layers[li];
    if (L.states.empty()) return true;
    Ref<Animator> self(this);
    const uint64_t gen = bindGeneration_;

    Entered entered;
    if (layers_[li].enterPending) {
        layers_[li].enterPending = false;
        if (!callBehaviours(li, layers_[li].current, layers_[li].time, Phase::Enter)) return false;
        entered.current = true;
    }
    if (layers_[li].hasPending && !applyPending(li, entered)) return false;

    LayerStep step;
    if (!advanceLayer(li, dt, step)) return false;

    const LayerRt& s = layers_[li];
    if (s.current != step.current || s.next != step.next) return stillMine(self, gen);  // changed under us by a test hook
    if (s.next >= 0) {
        if (!finishCrossFade(li, dt, entered)) return false;
    } else if (!startTransition(li, step, entered)) {
        return false;
    }

    // 5. updates of the states still playing that did not begin in this evaluation
    if (!entered.current && !callBehaviours(li, layers_[li].current, layers_[li].time, Phase::Update)) return false;
    if (layers_[li].next >= 0 && !entered.next &&
        !callBehaviours(li, layers_[li].next, layers_[li].nextTime, Phase::Update))
        return false;
    return stillMine(self, gen);
}

void Animator::Update(float deltaTime) { Animate(deltaTime); }

void Animator::Animate(float deltaTime) {
    if (evaluating_) return;  // a callback asked to evaluate again: the running evaluation covers it
    if (!ensureBound()) return;
    Ref<Animator> self(this);
    evaluating_ = true;
    try {
        for (size_t li = 0; li < layers_.size(); ++li) {
            const uint64_t gen = bindGeneration_;
            if (!evaluateLayer(static_cast<int>(li), deltaTime)) {
                if (!self) return;  // destroyed by a callback: nothing of it may be touched
                if (bindGeneration_ != gen) break;  // rebound by a callback: the rest waits for the next pass
            }
        }
    } catch (...) {
        if (self) evaluating_ = false;
        throw;
    }
    evaluating_ = false;
}

}  // namespace engine
