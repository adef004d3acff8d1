#pragma once
// Animation: clips, state-machine controllers and override sets read from content, the animator that runs
// them, state behaviours, animation events, and the legacy clip player.
//
// There is no pose: an animator keeps per layer which state plays and how far (normalized time), fires the
// clips' events as that time passes them, and follows its transitions. Everything runs in the animation
// pass of the frame (after routines, before the late steps) on scaled time, or unscaled time for an
// animator whose updateMode is 1.
//
// How one layer evaluates, in order:
//  1. a Play or CrossFade asked for since the last evaluation takes effect (they never act inside the call);
//  2. the state's normalized time moves on by dt x animator speed x state speed (x its speed parameter) /
//     length; it grows past 1, its integer part counting loops (a non-looping state keeps growing too);
//  3. clip events whose time falls in (before, now] fire, once per loop; a state entered at 0 also fires
//     those at 0. In a cross-fade both states fire theirs. A layer of weight 0 fires them as well;
//  4. a running cross-fade ends after its seconds, or else one transition may start: any-state ones first,
//     then the state's own, in file order. An exit time below 1 is a chance once per loop, one of 1 or more
//     a single chance; the conditions must hold at that moment. A fired transition resets its triggers;
//  5. state behaviours: enter when a state begins (a cross-fade's target at its start), exit when it is
//     left (a cross-fade's source at its end), update on every later evaluation while it plays.
//
// Where the code is: AnimatorController.cpp (clips, controllers, override sets, event dispatch),
// Animator.cpp (binding, parameters, layers, states), AnimatorEvaluation.cpp (the steps above),
// AnimatorContentReader.cpp (the content below), Animation.cpp (legacy clips), AnimationSystem.cpp (the pass).
//
// ---- Content ----------------------------------------------------------------------------------------
// A clip, content/Resources/Clips/<name>.json:
//   {"clip": {"length": 1.0,                  seconds, > 0 (default 1)
//             "loop": true,                   default false
//             "events": [{"time": 0.5,        seconds into the clip, 0..length
//                         "function": "Attack",
//                         "int": 1, "float": 0.5, "string": "x", "object": "SFX/hit" | {"resource": "SFX/hit"}}]}}
//   The clip's name is its file name unless "name" says otherwise.
//
// A controller, content/Resources/Animators/<name>.json:
//   {"animator": {
//     "parameters": {"speed": "float", "IsDead": {"type": "bool", "default": false}, "Kick": "trigger",
//                    "IdleIndex": {"type": "int", "default": 2}},
//     "layers": [{"name": "Base Layer", "weight": 1,          weight: layer 0 defaults to 1, others to 0
//                 "defaultState": "Idle",                     default: the first state
//                 "states": [{"name": "Idle",
//                             "clip": "Clips/Idle" | {inline clip: name, length, loop, events},
//                             "length": 1,                    only for a state without a clip (default 1)
//                             "loop": true,                   overrides the clip's loop flag
//                             "speed": 1, "speedParameter": "ChangeWeaponSpeed",   a float multiplier
//                             "tags": ["Attack"],
//                             "behaviours": ["EndOfAttackBehaviour", {"type": "X", "fields": {...}}],
//                             "transitions": [transition, ...]}],
//                 "anyState": [transition, ...]}]}}
//   A transition: {"to": "Attack",                 a state of the same layer
//                  "conditions": ["Kick", "!IsDead", "speed > 0.1", "RandomAttack < 2", "IdleIndex == 1",
//                                 "IdleIndex != 1", {"parameter": "speed", "mode": "greater", "threshold": 0.1}],
//                  "exitTime": 0.9,                normalized; without it the conditions alone decide
//                  "duration": 0.1,                cross-fade seconds (default 0: a cut)
//                  "offset": 0,                    normalized start time in the destination
//                  "canTransitionToSelf": false}   any-state transitions only (default false)
//   Condition modes: "if", "ifNot" (bool, trigger), "greater", "less" (float, int), "equals", "notEqual" (int).
//   A transition needs conditions, an exit time, or both.
//
// An override set, also an "animator" file: it names a controller (or another override set) and swaps clips
// by the original clip's name:
//   {"animator": {"override": "Animators/Hero", "clips": {"Idle": "Clips/Idle_Sword", "Attack": {inline clip}}}}
//
// A component in a scene or template: {"type": "Animator", "fields": {"controller": {"resource":
// "Animators/Hero"}, "speed": 1, "updateMode": 0}} and {"type": "Animation", "fields": {"clip": {"resource":
// "Clips/Door"}, "clips": [...], "playAutomatically": true}}.
//
// A bad entry is reported with the file and key and left out (a transition to a missing state, an unknown
// parameter, a wrong value kind); the rest of the file still loads.
// -----------------------------------------------------------------------------------------------------
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/content/Resources.h"
#include "engine/loop/Runtime.h"

namespace engine {

class Animator;
class AnimationClip;

// The record an animation event carries. A handler takes what it declares: nothing, an int, a float, a
// bool (the int != 0), a string, or an object: the event's object when it has one, else this record itself
// (for handlers that read two fields, e.g. an int and a float).
class AnimationEvent : public Object {
public:
    static constexpr const char* TypeName = "AnimationEvent";
    float time = 0;  // seconds into the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
    Ref<Object> objectReferenceParameter;
    const AnimationClip* clip = nullptr;  // the clip it belongs to (none for a hand-made event)
};

class AnimationClip : public Asset {
public:
    static constexpr const char* TypeName = "AnimationClip";
    float length = 1;  // seconds
    bool loop = false;
    std::vector<std::unique_ptr<AnimationEvent>> events;  // in time order

    static void Describe(TypeTable<AnimationClip>& t) { t.Field("length", &AnimationClip::length).Field("loop", &AnimationClip::loop); }

    // Adds an event at a time (seconds) and keeps the list in time order.
    AnimationEvent& AddEvent(float time, std::string function);
};

// A controller as the animator sees it: the state machine of a base controller plus the clips that play.
class AnimatorController;
class RuntimeAnimatorController : public Asset {
public:
    static constexpr const char* TypeName = "RuntimeAnimatorController";
    // The controller whose states and parameters run (itself for a plain controller); none when broken.
    virtual const AnimatorController* baseController() const = 0;
    // The clip that plays in place of a clip of the base controller.
    virtual AnimationClip* ResolveClip(AnimationClip* original) const = 0;
    // Every clip that plays, after overrides, once each, in state order.
    std::vector<AnimationClip*> animationClips() const;
    AnimationClip* FindClip(std::string_view name) const;
    // Moves on whenever the clips that play change.
    virtual uint64_t version() const { return 0; }
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = 0;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized
    float duration = 0;  // seconds
    float offset = 0;    // normalized
    bool canTransitionToSelf = false;
};

class AnimatorStateBehaviour;

struct AnimatorState {
    std::string name;
    std::string fullPath;  // "Layer.State"
    int shortNameHash = 0;
    int fullPathHash = 0;
    Ref<AnimationClip> clip;
    float length = 1;  // without a clip
    bool loopSet = false;
    bool loop = false;
    float speed = 1;
    int speedParameter = -1;  // float parameter index, or -1
    std::vector<std::string> tags;
    std::vector<int> tagHashes;
    std::vector<AnimatorTransition> transitions;
    // One instance of each is made per animator.
    std::vector<std::unique_ptr<AnimatorStateBehaviour>> behaviours;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 0;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int FindState(std::string_view name) const;  // short name or full path; -1 when none
    int FindState(int hash) const;               // short or full path hash
};

class AnimatorController : public RuntimeAnimatorController {
public:
    static constexpr const char* TypeName = "AnimatorController";
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<std::unique_ptr<AnimationClip>> ownedClips;  // clips written inside the controller file

    const AnimatorController* baseController() const override { return this; }
    AnimationClip* ResolveClip(AnimationClip* original) const override { return original; }
    int FindParameter(std::string_view name) const;
    int FindParameter(int hash) const;
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    static constexpr const char* TypeName = "AnimatorOverrideController";
    Ref<RuntimeAnimatorController> runtimeAnimatorController;  // what it overrides
    std::vector<std::unique_ptr<AnimationClip>> ownedClips;

    const AnimatorController* baseController() const override;
    AnimationClip* ResolveClip(AnimationClip* original) const override;
    uint64_t version() const override;
    // By the original clip's name; none restores the original. False when the base has no such clip.
    bool SetOverride(std::string_view originalClipName, AnimationClip* replacement);
    AnimationClip* GetOverride(std::string_view originalClipName) const;
    int overridesCount() const { return static_cast<int>(overrides_.size()); }

private:
    friend struct AnimatorContentReader;
    std::vector<std::pair<Ref<AnimationClip>, Ref<AnimationClip>>> overrides_;  // original, replacement
    uint64_t version_ = 1;
};

// What a layer reports about a state. Empty (hashes 0, no name) when there is none.
struct AnimatorStateInfo {
    std::string name;  // short name
    std::string fullPath;
    int shortNameHash = 0;
    int fullPathHash = 0;
    int nameHash = 0;  // the full path hash
    int tagHash = 0;   // the first tag's
    float normalizedTime = 0;  // grows past 1: the integer part counts loops
    float length = 0;          // seconds at the state's speed
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;
    std::vector<std::string> tags;

    bool IsName(std::string_view n) const { return !name.empty() && (n == name || n == fullPath); }
    bool IsTag(std::string_view t) const;
    bool valid() const { return !name.empty(); }
};

// Attached to a state in the controller file; each animator gets its own instances. Register the class
// with TypeRegistry::Add; its described fields may be set in the file.
class AnimatorStateBehaviour : public Object {
public:
    static constexpr const char* TypeName = "AnimatorStateBehaviour";
    // The state began (by play, cross-fade or transition).
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // Every animator evaluation after the one that entered it, while the state plays.
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // The state was left.
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

// One parameter write, kept for tests and logs.
struct AnimatorParameterWrite {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;  // bools and triggers as 0/1
    bool known = true;
};

class Animator : public Behaviour {
public:
    static constexpr const char* TypeName = "Animator";
    Ref<RuntimeAnimatorController> controller;  // content field "controller"
    int updateMode = 0;                          // 0 scaled time, 1 unscaled time

    static void Describe(TypeTable<Animator>& t) {
        t.Field("controller", &Animator::controller).Field("speed", &Animator::speed_).Field("updateMode", &Animator::updateMode);
    }

    Animator();
    ~Animator() override;

    // The same stable 32-bit hash for parameter, state and tag names in every run.
    static int StringToHash(std::string_view name);

    // ---- controller ----
    RuntimeAnimatorController* runtimeAnimatorController() const { return controller.get(); }
    // The same controller again changes nothing. Another override set of the same base keeps the states,
    // their times and the parameters; a different base starts over. Layer weights return to the defaults.
    void setRuntimeAnimatorController(RuntimeAnimatorController* c);
    bool hasController() const;

    // ---- playback ----
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    // Evaluates now: applies pending plays and advances by deltaTime (0 only applies).
    using Behaviour::Update;
    void Update(float deltaTime);
    // Jumps to the state at the next evaluation (this frame's animation pass, or Update(0)). Without a
    // normalized time a state that already plays keeps its time; another starts at 0. Layer -1: the first
    // layer that has the state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Fades into the state over seconds, starting it at normalizedOffset, at the next evaluation.
    void CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedOffset = 0);
    void CrossFade(int stateHash, float seconds, int layer = -1, float normalizedOffset = 0);
    bool HasState(int layer, std::string_view state) const;
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // ---- state info ----
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty unless in transition
    bool IsInTransition(int layer) const;

    // ---- layers ----
    int layerCount() const;
    int GetLayerIndex(std::string_view name) const;  // -1 when none
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // ---- parameters (unknown name: one warning per name, nothing changes) ----
    int parameterCount() const;
    const std::vector<AnimatorParameter>& parameters() const;
    bool HasParameter(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Damped toward value with a critically damped spring (one velocity per parameter).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;  // a trigger reads as set or not
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // Stays set until a transition that tests it fires, or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // ---- what tests look at ----
    // The last writes (at most 256, oldest first) and how often a name was written in all.
    std::vector<AnimatorParameterWrite> recentWrites() const;
    int writeCount(std::string_view name) const;
    void ClearWrites();
    // Dispatches an event to this object's components now, as a clip would.
    void FireEvent(const AnimationEvent& e);
    // Puts a layer straight into a state (and into a transition toward next when given), without callbacks.
    void ForceState(int layer, std::string_view current, float normalizedTime = 0, std::string_view next = {},
                    float transitionSeconds = 0.25f, float nextNormalizedTime = 0);
    // The behaviour instances on a state of this animator.
    std::vector<AnimatorStateBehaviour*> GetBehaviours(int layer, std::string_view state) const;

    // Internal: the animation pass.
    void Animate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerRt;
    struct ParamRt {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // damped sets
    };
    struct PendingPlay {
        int state = -1;
        float normalizedTime = kKeepTime;
        bool crossFade = false;
        float duration = 0;
    };
    struct LayerRt {
        float weight = 0;
        int current = -1;
        double time = 0;  // normalized
        bool inclusive = false;  // the next window includes its start (a state entered at 0)
        int next = -1;
        double nextTime = 0;
        bool nextInclusive = false;
        float transitionDuration = 0;
        float transitionElapsed = 0;
        bool hasPending = false;
        PendingPlay pending;
        bool enterPending = false;  // the default state's enter callbacks are still due
    };

    bool ensureBound() const;
    void bind(bool keepState) const;
    const AnimatorController* base() const;
    // One layer's evaluation, in the order of the header comment.
    struct Entered {  // states that began in this evaluation: they get no update call
        bool current = false;
        bool next = false;
    };
    struct LayerStep {  // the window the playing state moved through
        int current = -1;
        double from = 0, to = 0;
        bool inclusive = false;
        int next = -1;
    };
    bool evaluateLayer(int li, float dt);
    bool applyPending(int li, Entered& entered);
    bool advanceLayer(int li, float dt, LayerStep& step);
    bool finishCrossFade(int li, float dt, Entered& entered);
    const AnimatorTransition* findTransition(int li, const LayerStep& step) const;
    bool startTransition(int li, const LayerStep& step, Entered& entered);
    int paramIndex(std::string_view name, AnimatorParameterType type, const char* op) const;
    int paramIndex(int id, AnimatorParameterType type, const char* op) const;
    std::string paramName(int id) const;
    void record(std::string_view name, AnimatorParameterType type, float value, bool known);
    void setFloatAt(int index, float v);
    void requestPlay(int layer, int state, PendingPlay p);
    int resolveLayer(int layer, std::string_view state, int hash, int& stateIndex, const char* op) const;
    AnimatorStateInfo info(int layer, int state, double time) const;
    float stateLength(int layer, int state) const;
    bool stateLoops(int layer, int state) const;
    float stateSpeed(int layer, int state) const;
    AnimationClip* stateClip(int layer, int state) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    // Calls the behaviours of a state; false when the animator went away or was rebound meanwhile.
    enum class Phase { Enter, Update, Exit };
    bool callBehaviours(int layer, int state, double time, Phase phase);
    bool fireWindow(int layer, int state, double from, double to, bool inclusive);
    static bool stillMine(const Ref<Animator>& self, uint64_t gen);
    void warnOnce(const std::string& key, const std::string& text) const;

    float speed_ = 1;
    // The runtime state lives outside the described fields: a copy starts fresh.
    mutable Ref<RuntimeAnimatorController> bound_;
    mutable const AnimatorController* boundBase_ = nullptr;
    mutable Ref<AnimatorController> boundBaseAlive_;  // tells when the base itself went away
    mutable uint64_t boundVersion_ = 0;
    mutable bool needsBind_ = true;
    mutable std::vector<ParamRt> params_;
    mutable std::vector<LayerRt> layers_;
    mutable std::vector<std::vector<Ref<AnimationClip>>> clips_;  // [layer][state], after overrides
    mutable std::vector<std::vector<std::vector<std::unique_ptr<AnimatorStateBehaviour>>>> behaviours_;
    mutable std::set<std::string> warned_;
    std::set<std::string> missingReceivers_;
    mutable uint64_t bindGeneration_ = 0;
    bool evaluating_ = false;
    std::vector<const AnimationEvent*> eventScratch_;
    std::vector<AnimatorParameterWrite> writes_;  // ring of the last 256
    size_t writeHead_ = 0;
    std::vector<std::pair<std::string, int>> writeCounts_;
};

// ---- legacy clip animation ----
class AnimationState {
public:
    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_.get(); }
    float length() const;
    float time = 0;  // seconds
    float speed = 1;
    float weight = 1;
    bool enabled = false;  // playing
    bool loop = false;
    float normalizedTime() const;
    void setNormalizedTime(float n);

private:
    friend class Animation;
    std::string name_;
    Ref<AnimationClip> clip_;
    float fadeOut_ = -1;  // seconds left of a cross-fade out; < 0 when not fading
    bool inclusive_ = false;
};

class Animation : public Behaviour {
public:
    static constexpr const char* TypeName = "Animation";
    Ref<AnimationClip> clip;  // the default clip
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;

    static void Describe(TypeTable<Animation>& t) {
        t.Field("clip", &Animation::clip).Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
    }

    Animation();
    ~Animation() override;

    // The default clip; false without one. A clip that already plays keeps its time; the others stop.
    bool Play();
    bool Play(std::string_view name);
    // The clip starts (or keeps playing) and the others fade out over fadeLength seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Starts once every clip playing now has finished (at once when none plays).
    bool PlayQueued(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Applies the current pose now: there is none here, so only pending state is settled.
    void Sample() {}
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    std::vector<AnimationState*> states();
    int GetClipCount() const;
    AnimationClip* GetClip(std::string_view name) const;
    void AddClip(AnimationClip* c, std::string name);

    // Internal: the animation pass.
    void Animate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ensureStates() const;
    AnimationState* find(std::string_view name) const;
    void startState(AnimationState& s);
    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable bool built_ = false;
    std::vector<std::string> queued_;
    bool autoPlayed_ = false;
    std::set<std::string> missingReceivers_;
};

// Advances every enabled animator and clip animation in the animation pass, in the order they were enabled.
class AnimationSystem : public RuntimeSystem {
public:
    void OnAnimate(float dt) override;
    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(Animation* a);
    void Remove(Animation* a);
    size_t animatorCount() const;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    bool running_ = false;
};

// Calls the event's function on every component of the object. A function no component has is logged as
// an error once per name in `reported`.
void DispatchAnimationEvent(SceneObject& target, const AnimationEvent& e, std::set<std::string>& reported);

// The readers of the "animator" and "clip" resource kinds (also usable on JSON built in code).
std::unique_ptr<Object> ReadAnimatorResource(const Json& value, LoadContext& ctx);
std::unique_ptr<Object> ReadClipResource(const Json& value, LoadContext& ctx);

}  // namespace engine
