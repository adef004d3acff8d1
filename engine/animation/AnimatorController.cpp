/*
 * Looks up states, parameters and clips, maps original clips to their replacements, picks the
 * events a time step passes and calls their handlers. Override controllers form a chain through
 * runtimeAnimatorController; finding the base, resolving a clip and computing the version each
 * walk it recursively and share one depth counter per thread. CollectEvents hands out pointers to
 * events the clip owns, so they are good only while the clip keeps them, and
 * DispatchAnimationEvent delivers one event at a time.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationDetail.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {

const char* TypeWord(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

namespace {
// A huge step over a short looping clip fires at most this many loops of events.
constexpr long kMaxLoopsPerStep = 64;
}  // namespace

// Times are in clip lengths. For a looping clip of length 2 with an event at 0.5 s, a step from
// 0.9 to 1.3 tests 0.25 and 1.25 and picks the second. The start is excluded, so adjoining steps
// do not fire an event twice; inclusive lets a first step catch an event at its very start.
void CollectEvents(const AnimationClip& clip, double from, double to, bool inclusive, bool loop,
                   std::vector<const AnimationEvent*>& out) {
    out.clear();
    if (clip.events.empty() || to < from || (to == from && !inclusive)) return;
    const double len = SafeLength(clip.length);
    long k0 = 0, k1 = 0;
    if (loop) {
        k0 = static_cast<long>(std::floor(from));
        k1 = static_cast<long>(std::floor(to));
        if (k0 < 0) k0 = 0;
        // The latest loops are kept: a step from 0 to 1000 starts at loop 936.
        if (k1 - k0 > kMaxLoopsPerStep) k0 = k1 - kMaxLoopsPerStep;
    }
    for (long k = k0; k <= k1; ++k) {
        for (const auto& e : clip.events) {
            double t = static_cast<double>(k) + static_cast<double>(e->time) / len;
            bool after = inclusive ? t >= from : t > from;
            if (after && t <= to) out.push_back(e.get());
        }
    }
}

// Layers and states are searched in order, so of several clips with one name only the first can be
// reached.
AnimationClip* FindOriginalClip(const AnimatorController* base, std::string_view name) {
    if (!base) return nullptr;
    for (const auto& layer : base->layers)
        for (const auto& s : layer.states)
            if (AnimationClip* c = s.clip.get(); c && c->name() == name) return c;
    return nullptr;
}

}  // namespace detail

using detail::FindOriginalClip;
using detail::GuardedCall;

namespace {

// Override sets may stack; code could make a loop, which must end rather than recurse forever.
thread_local int g_overrideDepth = 0;
// Counts nested calls on this thread. The 17th level is too deep, and each user then returns a
// plain fallback instead of going further down.
struct DepthGuard {
    DepthGuard() { ++g_overrideDepth; }
    ~DepthGuard() { --g_overrideDepth; }
    bool tooDeep() const { return g_overrideDepth > 16; }
};

// Open choice: the payload is one record (int, float, string, object); a handler taking an object gets the
// event's object, or the record itself when there is none, so one handler can read two fields.
MessageArg ArgFor(ArgKind kind, const AnimationEvent& e) {
    switch (kind) {
        case ArgKind::None: return {};
        case ArgKind::Int: return e.intParameter;
        case ArgKind::Float: return e.floatParameter;
        case ArgKind::Bool: return e.intParameter != 0;
        case ArgKind::String: return e.stringParameter;
        case ArgKind::Object:
            if (e.objectReferenceParameter) return e.objectReferenceParameter;
            return Ref<Object>(const_cast<AnimationEvent*>(&e));
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Clips and controllers

AnimationEvent& AnimationClip::AddEvent(float time, std::string function) {
    auto e = std::make_unique<AnimationEvent>();
    e->time = time;
    e->functionName = std::move(function);
    e->clip = this;
    e->setName(e->functionName);
    // Keeps events sorted by time. upper_bound puts an equal time after the existing ones, so
    // events at the same moment are collected in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const std::unique_ptr<AnimationEvent>& x) { return t < x->time; });
    return **events.insert(at, std::move(e));
}

std::vector<AnimationClip*> RuntimeAnimatorController::animationClips() const {
    std::vector<AnimationClip*> out;
    const AnimatorController* base = baseController();
    if (!base) return out;
    for (const auto& layer : base->layers)
        for (const auto& s : layer.states) {
            AnimationClip* c = s.clip.get();
            if (!c) continue;
            AnimationClip* r = ResolveClip(c);
            // A clip used by several states, or one replacement standing in for several originals,
            // is listed once.
            if (r && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
        }
    return out;
}

// Compares the names of the clips after replacement, so a replaced original is not found under its
// own name unless the new clip shares it.
AnimationClip* RuntimeAnimatorController::FindClip(std::string_view name) const {
    for (AnimationClip* c : animationClips())
        if (c->name() == name) return c;
    return nullptr;
}

// Takes the short name or the full path, so "Idle" and "Base Layer.Idle" can both find the same
// state. The result is -1 if nothing matches.
int AnimatorLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n || states[i].fullPath == n) return static_cast<int>(i);
    return -1;
}

int AnimatorLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

const AnimatorController* AnimatorOverrideController::baseController() const {
    DepthGuard g;
    if (g.tooDeep()) return nullptr;
    const RuntimeAnimatorController* p = runtimeAnimatorController.get();
    return p ? p->baseController() : nullptr;
}

AnimationClip* AnimatorOverrideController::ResolveClip(AnimationClip* original) const {
    DepthGuard g;
    if (g.tooDeep()) return original;
    // The set nearest the caller wins. An entry with a null replacement is passed over, and the
    // original then goes on to the next controller in the chain.
    for (const auto& [from, to] : overrides_)
        if (from.get() == original && to) return to.get();
    const RuntimeAnimatorController* p = runtimeAnimatorController.get();
    return p ? p->ResolveClip(original) : original;
}

uint64_t AnimatorOverrideController::version() const {
    DepthGuard g;
    if (g.tooDeep()) return version_;
    const RuntimeAnimatorController* p = runtimeAnimatorController.get();
    // Mixes in the version and instance id of the controller below, so changes further down or a
    // different base show up too. The unsigned arithmetic may wrap, so compare results for
    // equality only, not by size.
    return version_ * 1000003u + (p ? p->version() * 31u + static_cast<uint64_t>(p->GetInstanceID()) : 0u);
}

// Fails only if the base has no clip of that name. A null replacement is stored and makes
// ResolveClip act as if there were no override here.
bool AnimatorOverrideController::SetOverride(std::string_view originalClipName, AnimationClip* replacement) {
    AnimationClip* original = FindOriginalClip(baseController(), originalClipName);
    if (!original) return false;
    ++version_;
    for (auto& [from, to] : overrides_)
        if (from.get() == original) {
            to = replacement;
            return true;
        }
    overrides_.emplace_back(Ref<AnimationClip>(original), Ref<AnimationClip>(replacement));
    return true;
}

// Looks only at this set, not at those below it. Null can mean no entry or one that was cleared.
AnimationClip* AnimatorOverrideController::GetOverride(std::string_view originalClipName) const {
    for (const auto& [from, to] : overrides_)
        if (from && from->name() == originalClipName) return to.get();
    return nullptr;
}

bool AnimatorStateInfo::IsTag(std::string_view t) const {
    return std::find(tags.begin(), tags.end(), t) != tags.end();
}

// ---------------------------------------------------------------------------------------------------------
// Events

void DispatchAnimationEvent(SceneObject& target, const AnimationEvent& e, std::set<std::string>& reported) {
    // keep is tested again before each component and before the report, so target is not touched
    // once a handler has caused the reference to become empty.
    Ref<SceneObject> keep(&target);
    bool found = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; keep && i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        const TypeInfo* t = c->type();
        if (!t) continue;
        const MethodInfo* m = t->FindMethod(e.functionName);
        if (!m) continue;
        found = true;
        MessageArg arg = ArgFor(m->arg, e);
        GuardedCall([&] { InvokeMethod(*c, e.functionName, arg); });
    }
    // Open choice: a missing receiver is an error line (once per name), never a throw.
    if (!found && keep && reported.insert(e.functionName).second) {
        std::string text = "'" + target.name() + "' AnimationEvent '" + e.functionName + "'";
        if (e.clip) text += " on clip '" + e.clip->name() + "'";
        Log::Error(text + " has no receiver");
    }
}

}  // namespace engine
