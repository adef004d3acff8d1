/*
 * Holds the runtime side of an animator: the binding to a controller, the parameter values, the
 * layers and the requests to change state. Public calls go through ensureBound, which compares the
 * assigned controller with the bound one and rebuilds the tables when they differ, so the indices
 * used afterwards fit the current controller. Play and CrossFade only leave a request on the
 * layer, whereas ForceState writes the layer at once. Parameter writes are also logged, including
 * those that fail. A generation number tells running code that a callback has rebound or forced
 * the animator.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationDetail.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

using detail::SafeLength;
using detail::TypeWord;

namespace {

// Number of parameter writes kept before the oldest is overwritten.
constexpr size_t kWriteHistory = 256;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Animator

Animator::Animator() = default;
Animator::~Animator() = default;

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
    // Bytes are taken as unsigned so that characters above 127 hash alike on every platform, and
    // the product wraps at 32 bits. The result may be negative: "a" gives 0xE40C292C, which is
    // -468965076 as an int.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::OnEnable() { Runtime::current().system<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
    // Disabling can happen when no runtime exists any more, so neither the runtime nor the system
    // is taken for granted.
    if (Runtime* rt = Runtime::currentOrNull())
        if (auto* s = rt->findSystem<AnimationSystem>()) s->Remove(this);
}

const AnimatorController* Animator::base() const { return boundBase_; }

bool Animator::ensureBound() const {
    RuntimeAnimatorController* c = controller.get();
    // The raw pointer would still look valid after the controller is destroyed; the reference
    // beside it turns empty, and the mismatch shows that the base is gone.
    const bool baseGone = boundBase_ && boundBaseAlive_.get() != boundBase_;
    if (needsBind_ || baseGone || bound_.get() != c) {
        RuntimeAnimatorController* was = bound_.get();
        const AnimatorController* b = c ? c->baseController() : nullptr;
        // State survives a swap only between two controllers that share one living base, such as
        // two overrides of the same state machine. An animator keeps its current state and
        // parameters then, and just plays other clips.
        bool same = !needsBind_ && !baseGone && was && b && b == boundBase_;
        bind(same);
    } else if (c) {
        // The assigned controller is the same object but now rests on another base, so the old
        // state and parameter indices mean nothing and everything starts afresh.
        if (c->baseController() != boundBase_) {
            bind(false);
        } else if (c->version() != boundVersion_) {
            // Same state machine, other clips: only the clip table changes.
            boundVersion_ = c->version();
            for (size_t l = 0; l < clips_.size(); ++l)
                for (size_t s = 0; s < clips_[l].size(); ++s)
                    clips_[l][s] = c->ResolveClip(boundBase_->layers[l].states[s].clip.get());
        }
    }
    return boundBase_ != nullptr;
}

// Rebuilds the tables for the assigned controller. Parameters, layers and behaviours are reset
// unless keepState holds and the counts still match; layer weights and clips are refreshed in
// either case. It is const because reading calls bind lazily too.
void Animator::bind(bool keepState) const {
    RuntimeAnimatorController* c = controller.get();
    const AnimatorController* b = c ? c->baseController() : nullptr;
    // Raised on each bind, also when the state is kept, so code holding an older number knows that
    // its view of the tables is out of date.
    ++bindGeneration_;
    needsBind_ = false;
    bound_ = c;
    boundBase_ = b;
    boundBaseAlive_ = const_cast<AnimatorController*>(b);
    boundVersion_ = c ? c->version() : 0;
    // Without a base the tables are emptied, and ensureBound reports false, which keeps callers
    // from indexing them.
    if (!b) {
        params_.clear();
        layers_.clear();
        clips_.clear();
        behaviours_.clear();
        return;
    }
    if (!keepState || params_.size() != b->parameters.size() || layers_.size() != b->layers.size()) {
        params_.assign(b->parameters.size(), ParamRt{});
        for (size_t i = 0; i < b->parameters.size(); ++i) {
            const AnimatorParameter& p = b->parameters[i];
            params_[i].f = p.defaultFloat;
            params_[i].i = p.defaultInt;
            params_[i].b = p.defaultBool;
        }
        layers_.assign(b->layers.size(), LayerRt{});
        behaviours_.clear();
        behaviours_.resize(b->layers.size());
        for (size_t l = 0; l < b->layers.size(); ++l) {
            const AnimatorLayer& L = b->layers[l];
            LayerRt& r = layers_[l];
            if (!L.states.empty()) {
                // An out-of-range default is pulled to the nearest state: with 3 states, 7 becomes
                // 2 and -1 becomes 0. A layer without states skips this and keeps the initial
                // layer values.
                r.current = std::clamp(L.defaultState, 0, static_cast<int>(L.states.size()) - 1);
                r.inclusive = true;
                r.enterPending = true;
            }
            behaviours_[l].resize(L.states.size());
            for (size_t s = 0; s < L.states.size(); ++s)
                for (const auto& proto : L.states[s].behaviours) {
                    const TypeInfo* t = proto->type();
                    if (!t || !t->createObject) continue;
                    // Each animator gets its own copy of the behaviours, made from the type
                    // information and filled field by field, so values changed on one animator do
                    // not reach the controller or other animators. Fields without a copy function
                    // keep what the new object starts with.
                    std::unique_ptr<Object> made = t->createObject();
                    made->setTypeInfo(t);
                    for (const auto& f : t->fields)
                        if (f.copy) f.copy(static_cast<const Object*>(proto.get()), made.get());
                    auto* sb = dynamic_cast<AnimatorStateBehaviour*>(made.get());
                    if (!sb) continue;
                    // Ownership moves to the list only after the cast has succeeded; an object of
                    // another type is still held by the unique_ptr and is destroyed by it.
                    made.release();
                    behaviours_[l][s].emplace_back(sb);
                }
        }
    }
    // A new controller brings its own layer weights, even over the same state machine.
    for (size_t l = 0; l < b->layers.size(); ++l) layers_[l].weight = b->layers[l].defaultWeight;
    clips_.assign(b->layers.size(), {});
    for (size_t l = 0; l < b->layers.size(); ++l) {
        clips_[l].resize(b->layers[l].states.size());
        // The controller decides which clip a state plays, so an override can replace the one
        // written in the base.
        for (size_t s = 0; s < b->layers[l].states.size(); ++s)
            clips_[l][s] = c->ResolveClip(b->layers[l].states[s].clip.get());
    }
}

void Animator::setRuntimeAnimatorController(RuntimeAnimatorController* c) {
    // Assigning the controller already in place is a no-op, so it does not restart the state
    // machine.
    if (c == controller.get() && !needsBind_) return;
    controller = c;
    ensureBound();
}

bool Animator::hasController() const { return ensureBound(); }

void Animator::warnOnce(const std::string& key, const std::string& text) const {
    // The key, not the text, decides whether a warning repeats. It is remembered per animator, so
    // a call made each frame with a wrong name logs once.
    if (warned_.insert(key).second) Log::Warning(text, this);
}

// Static on purpose: after a callback `this` may be gone, and no member may be reached through it.
bool Animator::stillMine(const Ref<Animator>& self, uint64_t gen) {
    const Animator* a = self.get();
    // False when the animator is destroyed or its generation has moved on; in both cases the
    // caller must stop using the indices it holds.
    return a && a->bindGeneration_ == gen;
}

// ---- parameters ----

namespace {
bool TypeFits(AnimatorParameterType have, AnimatorParameterType want) {
    // The exception works in one direction: SetBool on a trigger passes, SetTrigger on a bool
    // parameter is refused.
    if (have == want) return true;
    // Bool reads and writes reach triggers too.
    return want == AnimatorParameterType::Bool && have == AnimatorParameterType::Trigger;
}
}  // namespace

// Gives the index into params_, or -1 after a warning when there is no controller, no such name or
// a type that does not fit. Callers must check for -1 before indexing.
int Animator::paramIndex(std::string_view name, AnimatorParameterType type, const char* op) const {
    if (!ensureBound()) {
        warnOnce("#nocontroller", "Animator on '" + sceneObject().name() + "' has no controller (" + op + " '" +
                                      std::string(name) + "')");
        return -1;
    }
    int i = boundBase_->FindParameter(name);
    if (i < 0) {
        warnOnce("param:" + std::string(name),
                 "Parameter '" + std::string(name) + "' does not exist on the animator of '" + sceneObject().name() + "'");
        return -1;
    }
    if (!TypeFits(boundBase_->parameters[i].type, type)) {
        warnOnce("type:" + std::string(name), std::string(op) + ": parameter '" + std::string(name) + "' is a " +
                                                  TypeWord(boundBase_->parameters[i].type) + ", not a " + TypeWord(type));
        return -1;
    }
    return i;
}

int Animator::paramIndex(int id, AnimatorParameterType type, const char* op) const {
    if (!ensureBound()) {
        warnOnce("#nocontroller", "Animator on '" + sceneObject().name() + "' has no controller (" + op + ")");
        return -1;
    }
    int i = boundBase_->FindParameter(id);
    if (i < 0) {
        warnOnce("param#" + std::to_string(id), "Parameter with hash " + std::to_string(id) +
                                                    " does not exist on the animator of '" + sceneObject().name() + "'");
        return -1;
    }
    // The hash only finds the name; the type check and its warning are left to the overload by
    // name.
    return paramIndex(boundBase_->parameters[i].name, type, op);
}

// Logs a write whether or not the parameter was found, with known telling the two apart. The
// history is a ring, while the counts per name go on growing after old entries have been
// overwritten.
void Animator::record(std::string_view name, AnimatorParameterType type, float value, bool known) {
    AnimatorParameterWrite w{std::string(name), type, value, known};
    if (writes_.size() < kWriteHistory) {
        writes_.push_back(std::move(w));
    } else {
        // Once full, the head marks the oldest entry: write 257 replaces slot 0 and moves the head
        // to 1, and after slot 255 it returns to 0.
        writes_[writeHead_] = std::move(w);
        writeHead_ = (writeHead_ + 1) % kWriteHistory;
    }
    for (auto& [n, count] : writeCounts_)
        if (n == name) {
            ++count;
            return;
        }
    writeCounts_.emplace_back(std::string(name), 1);
}

std::vector<AnimatorParameterWrite> Animator::recentWrites() const {
    if (writes_.size() < kWriteHistory) return writes_;
    std::vector<AnimatorParameterWrite> out;
    out.reserve(writes_.size());
    // Unrolls the ring from oldest to newest. With the head at 1 the order is slots 1 to 255, then
    // 0; before the ring is full the vector is already in order.
    for (size_t i = 0; i < writes_.size(); ++i) out.push_back(writes_[(writeHead_ + i) % kWriteHistory]);
    return out;
}

int Animator::writeCount(std::string_view name) const {
    for (const auto& [n, count] : writeCounts_)
        if (n == name) return count;
    return 0;
}

void Animator::ClearWrites() {
    writes_.clear();
    writeHead_ = 0;
    writeCounts_.clear();
}

namespace {
std::string HashName(int id) { return "#" + std::to_string(id); }
}  // namespace

std::string Animator::paramName(int id) const {
    // Does not bind by itself; the setters call paramIndex first, which has done so. An unknown
    // hash is logged as its number, such as "#42".
    int i = boundBase_ ? boundBase_->FindParameter(id) : -1;
    return i >= 0 ? boundBase_->parameters[i].name : HashName(id);
}

int Animator::parameterCount() const { return ensureBound() ? static_cast<int>(boundBase_->parameters.size()) : 0; }

const std::vector<AnimatorParameter>& Animator::parameters() const {
    // A static empty list, so that a reference can be returned when there is no controller.
    static const std::vector<AnimatorParameter> none;
    return ensureBound() ? boundBase_->parameters : none;
}

bool Animator::HasParameter(std::string_view name) const { return ensureBound() && boundBase_->FindParameter(name) >= 0; }

// No range check: the index must come from a successful paramIndex.
void Animator::setFloatAt(int index, float v) { params_[index].f = v; }

void Animator::SetFloat(std::string_view name, float value) {
    int i = paramIndex(name, AnimatorParameterType::Float, "SetFloat");
    record(name, AnimatorParameterType::Float, value, i >= 0);
    if (i >= 0) setFloatAt(i, value);
}
void Animator::SetFloat(int id, float value) {
    int i = paramIndex(id, AnimatorParameterType::Float, "SetFloat");
    // Evaluated after paramIndex, so the name is looked up in the controller that is bound now.
    record(paramName(id), AnimatorParameterType::Float, value, i >= 0);
    if (i >= 0) setFloatAt(i, value);
}

// Open choice: the damped set is the critically damped spring of the math helpers, one velocity per parameter.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    int i = paramIndex(name, AnimatorParameterType::Float, "SetFloat");
    if (i < 0) {
        record(name, AnimatorParameterType::Float, value, false);
        return;
    }
    ParamRt& p = params_[i];
    // Moves the value part of the way and updates the velocity kept with the parameter, so the
    // call has to be repeated each frame to reach the target. The log gets the value reached, not
    // the target.
    p.f = math::SmoothDamp(p.f, value, p.velocity, dampTime, deltaTime);
    record(name, AnimatorParameterType::Float, p.f, true);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    int i = paramIndex(id, AnimatorParameterType::Float, "SetFloat");
    if (i < 0) {
        record(HashName(id), AnimatorParameterType::Float, value, false);
        return;
    }
    // The overload by name does the logging from here on; the branch above logs only because it
    // returns early.
    SetFloat(boundBase_->parameters[i].name, value, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    // Reads warn like writes do but are not logged, and a missing parameter reads as 0.
    int i = paramIndex(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? params_[i].f : 0.f;
}
float Animator::GetFloat(int id) const {
    int i = paramIndex(id, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? params_[i].f : 0.f;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = paramIndex(name, AnimatorParameterType::Bool, "SetBool");
    record(name, AnimatorParameterType::Bool, value ? 1.f : 0.f, i >= 0);
    if (i >= 0) params_[i].b = value;
}
void Animator::SetBool(int id, bool value) {
    int i = paramIndex(id, AnimatorParameterType::Bool, "SetBool");
    record(paramName(id), AnimatorParameterType::Bool, value ? 1.f : 0.f, i >= 0);
    if (i >= 0) params_[i].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    int i = paramIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && params_[i].b;
}
bool Animator::GetBool(int id) const {
    int i = paramIndex(id, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && params_[i].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = paramIndex(name, AnimatorParameterType::Int, "SetInteger");
    // The log holds floats, so integers beyond 2^24 may be rounded there; the parameter itself
    // keeps the exact value.
    record(name, AnimatorParameterType::Int, static_cast<float>(value), i >= 0);
    if (i >= 0) params_[i].i = value;
}
void Animator::SetInteger(int id, int value) {
    int i = paramIndex(id, AnimatorParameterType::Int, "SetInteger");
    record(paramName(id), AnimatorParameterType::Int, static_cast<float>(value), i >= 0);
    if (i >= 0) params_[i].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    int i = paramIndex(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? params_[i].i : 0;
}
int Animator::GetInteger(int id) const {
    int i = paramIndex(id, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? params_[i].i : 0;
}

void Animator::SetTrigger(std::string_view name) {
    int i = paramIndex(name, AnimatorParameterType::Trigger, "SetTrigger");
    record(name, AnimatorParameterType::Trigger, 1.f, i >= 0);
    // Triggers use the same field as bools, which is why GetBool can read one.
    if (i >= 0) params_[i].b = true;
}
void Animator::SetTrigger(int id) {
    int i = paramIndex(id, AnimatorParameterType::Trigger, "SetTrigger");
    record(paramName(id), AnimatorParameterType::Trigger, 1.f, i >= 0);
    if (i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    int i = paramIndex(name, AnimatorParameterType::Trigger, "ResetTrigger");
    record(name, AnimatorParameterType::Trigger, 0.f, i >= 0);
    if (i >= 0) params_[i].b = false;
}
void Animator::ResetTrigger(int id) {
    int i = paramIndex(id, AnimatorParameterType::Trigger, "ResetTrigger");
    record(paramName(id), AnimatorParameterType::Trigger, 0.f, i >= 0);
    if (i >= 0) params_[i].b = false;
}

// ---- layers ----

int Animator::layerCount() const { return ensureBound() ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(std::string_view name) const {
    if (!ensureBound()) return -1;
    for (size_t i = 0; i < boundBase_->layers.size(); ++i)
        if (boundBase_->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return boundBase_->layers[layer].name;
}

float Animator::GetLayerWeight(int layer) const {
    if (!ensureBound()) return 0;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        // The key is the same as in SetLayerWeight, so one wrong index is reported once for both
        // calls together, under the name of whichever came first.
        warnOnce("layer" + std::to_string(layer), "GetLayerWeight: no layer " + std::to_string(layer) +
                                                      " on the animator of '" + sceneObject().name() + "'");
        return 0;
    }
    return layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!ensureBound()) return;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        warnOnce("layer" + std::to_string(layer), "SetLayerWeight: no layer " + std::to_string(layer) +
                                                      " on the animator of '" + sceneObject().name() + "'");
        return;
    }
    // Stored as given, without limiting it to 0 to 1.
    layers_[layer].weight = weight;
}

// ---- states ----

AnimationClip* Animator::stateClip(int layer, int state) const { return clips_[layer][state].get(); }

// A clip takes priority over the length written on the state. The result is always positive and
// finite, so it can be divided by: a clip of length 0 counts as 1 second.
float Animator::stateLength(int layer, int state) const {
    if (AnimationClip* c = stateClip(layer, state)) return SafeLength(c->length);
    return SafeLength(boundBase_->layers[layer].states[state].length);
}

bool Animator::stateLoops(int layer, int state) const {
    const AnimatorState& s = boundBase_->layers[layer].states[state];
    // A loop setting on the state overrules the clip; without either, the state does not loop.
    if (s.loopSet) return s.loop;
    AnimationClip* c = stateClip(layer, state);
    return c && c->loop;
}

float Animator::stateSpeed(int layer, int state) const {
    const AnimatorState& s = boundBase_->layers[layer].states[state];
    // A speed of 2 with a parameter at 0.5 gives 1. A negative index means that no parameter is
    // attached.
    float m = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.f;
    return s.speed * m;
}

// Builds a snapshot for callers; later changes to the layer do not reach it. A negative state, as
// in a layer without states, gives the default info.
AnimatorStateInfo Animator::info(int layer, int state, double time) const {
    AnimatorStateInfo i;
    if (state < 0) return i;
    const AnimatorState& s = boundBase_->layers[layer].states[state];
    i.name = s.name;
    i.fullPath = s.fullPath;
    i.shortNameHash = s.shortNameHash;
    i.fullPathHash = s.fullPathHash;
    i.nameHash = s.fullPathHash;
    // Only the first tag has its hash here; the full list is in tags.
    i.tagHash = s.tagHashes.empty() ? 0 : s.tagHashes.front();
    i.tags = s.tags;
    i.normalizedTime = static_cast<float>(time);
    i.speed = s.speed;
    i.speedMultiplier = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.f;
    float len = stateLength(layer, state);
    float sp = std::fabs(s.speed * i.speedMultiplier);
    // The length is the real playing time: 2 seconds at speed -4 lasts 0.5. At speed 0 the plain
    // length is used, which avoids a division by zero.
    i.length = sp > 0 ? len / sp : len;
    i.loop = stateLoops(layer, state);
    return i;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return info(layer, layers_[layer].current, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const LayerRt& r = layers_[layer];
    return r.next >= 0 ? info(layer, r.next, r.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    // A next state of 0 or more is the sole sign of a running transition.
    return layers_[layer].next >= 0;
}

bool Animator::HasState(int layer, std::string_view state) const {
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return boundBase_->layers[layer].FindState(state) >= 0;
}

// Returns the layer and puts the state's index in stateIndex, or returns -1 after a warning. An
// empty name means that the hash is searched for instead.
int Animator::resolveLayer(int layer, std::string_view name, int hash, int& stateIndex, const char* op) const {
    stateIndex = -1;
    std::string label = name.empty() ? "#" + std::to_string(hash) : std::string(name);
    if (!ensureBound()) {
        warnOnce("#nocontroller", "Animator on '" + sceneObject().name() + "' has no controller (" + op + " '" + label + "')");
        return -1;
    }
    auto find = [&](const AnimatorLayer& L) { return name.empty() ? L.FindState(hash) : L.FindState(name); };
    if (layer < 0) {
        // A negative layer searches all of them in order, and the first match wins when several
        // layers have such a state.
        for (size_t l = 0; l < boundBase_->layers.size(); ++l)
            if ((stateIndex = find(boundBase_->layers[l])) >= 0) return static_cast<int>(l);
    } else if (layer < static_cast<int>(boundBase_->layers.size())) {
        if ((stateIndex = find(boundBase_->layers[layer])) >= 0) return layer;
    }
    warnOnce(std::string(op) + ":" + label + ":" + std::to_string(layer),
             std::string(op) + ": state '" + label + "' could not be found on the animator of '" + sceneObject().name() +
                 "'" + (layer >= 0 ? " (layer " + std::to_string(layer) + ")" : ""));
    return -1;
}

// Both indices must come from resolveLayer, as nothing is checked here. The layer's current state
// stays as it is until the request is taken up.
void Animator::requestPlay(int layer, int state, PendingPlay p) {
    p.state = state;
    LayerRt& r = layers_[layer];
    r.hasPending = true;
    r.pending = p;  // the last request before an evaluation wins
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s;
    // An empty name would switch resolveLayer to searching by hash 0, so a placeholder is passed,
    // which also appears in the warning.
    int l = resolveLayer(layer, state.empty() ? std::string_view("<empty>") : state, 0, s, "Play");
    if (l >= 0) requestPlay(l, s, PendingPlay{s, normalizedTime, false, 0});
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int s;
    int l = resolveLayer(layer, {}, stateHash, s, "Play");
    if (l >= 0) requestPlay(l, s, PendingPlay{s, normalizedTime, false, 0});
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedOffset) {
    int s;
    int l = resolveLayer(layer, state.empty() ? std::string_view("<empty>") : state, 0, s, "CrossFade");
    // Differs from Play only in the fade flag and the seconds that go with it.
    if (l >= 0) requestPlay(l, s, PendingPlay{s, normalizedOffset, true, seconds});
}

void Animator::CrossFade(int stateHash, float seconds, int layer, float normalizedOffset) {
    int s;
    int l = resolveLayer(layer, {}, stateHash, s, "CrossFade");
    if (l >= 0) requestPlay(l, s, PendingPlay{s, normalizedOffset, true, seconds});
}

// Sets a layer directly, past requests and transitions. An unknown current state changes nothing,
// while an unknown next state is logged and the current one is still forced, without a transition.
void Animator::ForceState(int layer, std::string_view current, float normalizedTime, std::string_view next,
                          float transitionSeconds, float nextNormalizedTime) {
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    const AnimatorLayer& L = boundBase_->layers[layer];
    int c = L.FindState(current);
    if (c < 0) {
        Log::Warning("ForceState: no state '" + std::string(current) + "'", this);
        return;
    }
    int n = next.empty() ? -1 : L.FindState(next);
    if (!next.empty() && n < 0) Log::Warning("ForceState: no state '" + std::string(next) + "'", this);
    LayerRt& r = layers_[layer];
    r.current = c;
    r.time = normalizedTime;
    r.inclusive = false;
    // The forced state is not marked for entering, unlike the default state after a bind.
    r.enterPending = false;
    r.next = n;
    r.nextTime = nextNormalizedTime;
    r.nextInclusive = false;
    r.transitionDuration = transitionSeconds;
    r.transitionElapsed = 0;
    // Drops a waiting Play or CrossFade, which would otherwise replace the forced state.
    r.hasPending = false;
    ++bindGeneration_;  // an evaluation running now stops here
}

std::vector<AnimatorStateBehaviour*> Animator::GetBehaviours(int layer, std::string_view state) const {
    std::vector<AnimatorStateBehaviour*> out;
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return out;
    int s = boundBase_->layers[layer].FindState(state);
    if (s < 0) return out;
    // The animator keeps ownership; the pointers become invalid once a bind rebuilds the
    // behaviours, for example after a change to a controller with another base.
    for (auto& b : behaviours_[layer][s]) out.push_back(b.get());
    return out;
}

// Sends an event by hand along the path that legacy animations use, without any state having to
// reach it.
void Animator::FireEvent(const AnimationEvent& e) { DispatchAnimationEvent(sceneObject(), e, missingReceivers_); }


}  // namespace engine
