#include "engine/animation/Animator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr size_t kWriteHistory = 256;
// A huge step over a short looping clip fires at most this many loops of events.
constexpr long kMaxLoopsPerStep = 64;

bool IsKeepTime(float t) { return std::isinf(t) && t < 0; }

float SafeLength(float len) { return len > 0 && std::isfinite(len) ? len : 1.f; }

const char* TypeWord(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// The events of one clip whose normalized times fall in (from, to] (or [from, to]), loop by loop.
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

// Clears a flag on the way out, also when something throws.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

template <class F>
void GuardedCall(F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Exception(ex.what(), detail::DemangledName(typeid(ex)));
    } catch (...) {
        Log::Exception("unknown error", "Exception");
    }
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
            if (r && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
        }
    return out;
}

AnimationClip* RuntimeAnimatorController::FindClip(std::string_view name) const {
    for (AnimationClip* c : animationClips())
        if (c->name() == name) return c;
    return nullptr;
}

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

namespace {
// Override sets may stack; code could make a loop, which must end rather than recurse forever.
thread_local int g_overrideDepth = 0;
struct DepthGuard {
    DepthGuard() { ++g_overrideDepth; }
    ~DepthGuard() { --g_overrideDepth; }
    bool tooDeep() const { return g_overrideDepth > 16; }
};

AnimationClip* FindOriginalClip(const AnimatorController* base, std::string_view name) {
    if (!base) return nullptr;
    for (const auto& layer : base->layers)
        for (const auto& s : layer.states)
            if (AnimationClip* c = s.clip.get(); c && c->name() == name) return c;
    return nullptr;
}
}  // namespace

const AnimatorController* AnimatorOverrideController::baseController() const {
    DepthGuard g;
    if (g.tooDeep()) return nullptr;
    const RuntimeAnimatorController* p = runtimeAnimatorController.get();
    return p ? p->baseController() : nullptr;
}

AnimationClip* AnimatorOverrideController::ResolveClip(AnimationClip* original) const {
    DepthGuard g;
    if (g.tooDeep()) return original;
    for (const auto& [from, to] : overrides_)
        if (from.get() == original && to) return to.get();
    const RuntimeAnimatorController* p = runtimeAnimatorController.get();
    return p ? p->ResolveClip(original) : original;
}

uint64_t AnimatorOverrideController::version() const {
    DepthGuard g;
    if (g.tooDeep()) return version_;
    const RuntimeAnimatorController* p = runtimeAnimatorController.get();
    return version_ * 1000003u + (p ? p->version() * 31u + static_cast<uint64_t>(p->GetInstanceID()) : 0u);
}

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

// ---------------------------------------------------------------------------------------------------------
// Animator

Animator::Animator() = default;
Animator::~Animator() = default;

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::OnEnable() { Runtime::current().system<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
    if (Runtime* rt = Runtime::currentOrNull())
        if (auto* s = rt->findSystem<AnimationSystem>()) s->Remove(this);
}

const AnimatorController* Animator::base() const { return boundBase_; }

bool Animator::ensureBound() const {
    RuntimeAnimatorController* c = controller.get();
    const bool baseGone = boundBase_ && boundBaseAlive_.get() != boundBase_;
    if (needsBind_ || baseGone || bound_.get() != c) {
        RuntimeAnimatorController* was = bound_.get();
        const AnimatorController* b = c ? c->baseController() : nullptr;
        bool same = !needsBind_ && !baseGone && was && b && b == boundBase_;
        bind(same);
    } else if (c) {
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

void Animator::bind(bool keepState) const {
    RuntimeAnimatorController* c = controller.get();
    const AnimatorController* b = c ? c->baseController() : nullptr;
    ++bindGeneration_;
    needsBind_ = false;
    bound_ = c;
    boundBase_ = b;
    boundBaseAlive_ = const_cast<AnimatorController*>(b);
    boundVersion_ = c ? c->version() : 0;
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
                r.current = std::clamp(L.defaultState, 0, static_cast<int>(L.states.size()) - 1);
                r.inclusive = true;
                r.enterPending = true;
            }
            behaviours_[l].resize(L.states.size());
            for (size_t s = 0; s < L.states.size(); ++s)
                for (const auto& proto : L.states[s].behaviours) {
                    const TypeInfo* t = proto->type();
                    if (!t || !t->createObject) continue;
                    std::unique_ptr<Object> made = t->createObject();
                    made->setTypeInfo(t);
                    for (const auto& f : t->fields)
                        if (f.copy) f.copy(static_cast<const Object*>(proto.get()), made.get());
                    auto* sb = dynamic_cast<AnimatorStateBehaviour*>(made.get());
                    if (!sb) continue;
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
        for (size_t s = 0; s < b->layers[l].states.size(); ++s)
            clips_[l][s] = c->ResolveClip(b->layers[l].states[s].clip.get());
    }
}

void Animator::setRuntimeAnimatorController(RuntimeAnimatorController* c) {
    if (c == controller.get() && !needsBind_) return;
    controller = c;
    ensureBound();
}

bool Animator::hasController() const { return ensureBound(); }

void Animator::warnOnce(const std::string& key, const std::string& text) const {
    if (warned_.insert(key).second) Log::Warning(text, this);
}

// Static on purpose: after a callback `this` may be gone, and no member may be reached through it.
bool Animator::stillMine(const Ref<Animator>& self, uint64_t gen) {
    const Animator* a = self.get();
    return a && a->bindGeneration_ == gen;
}

// ---- parameters ----

namespace {
bool TypeFits(AnimatorParameterType have, AnimatorParameterType want) {
    if (have == want) return true;
    // Bool reads and writes reach triggers too.
    return want == AnimatorParameterType::Bool && have == AnimatorParameterType::Trigger;
}
}  // namespace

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
    return paramIndex(boundBase_->parameters[i].name, type, op);
}

void Animator::record(std::string_view name, AnimatorParameterType type, float value, bool known) {
    AnimatorParameterWrite w{std::string(name), type, value, known};
    if (writes_.size() < kWriteHistory) {
        writes_.push_back(std::move(w));
    } else {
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
    int i = boundBase_ ? boundBase_->FindParameter(id) : -1;
    return i >= 0 ? boundBase_->parameters[i].name : HashName(id);
}

int Animator::parameterCount() const { return ensureBound() ? static_cast<int>(boundBase_->parameters.size()) : 0; }

const std::vector<AnimatorParameter>& Animator::parameters() const {
    static const std::vector<AnimatorParameter> none;
    return ensureBound() ? boundBase_->parameters : none;
}

bool Animator::HasParameter(std::string_view name) const { return ensureBound() && boundBase_->FindParameter(name) >= 0; }

void Animator::setFloatAt(int index, float v) { params_[index].f = v; }

void Animator::SetFloat(std::string_view name, float value) {
    int i = paramIndex(name, AnimatorParameterType::Float, "SetFloat");
    record(name, AnimatorParameterType::Float, value, i >= 0);
    if (i >= 0) setFloatAt(i, value);
}
void Animator::SetFloat(int id, float value) {
    int i = paramIndex(id, AnimatorParameterType::Float, "SetFloat");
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
    p.f = math::SmoothDamp(p.f, value, p.velocity, dampTime, deltaTime);
    record(name, AnimatorParameterType::Float, p.f, true);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    int i = paramIndex(id, AnimatorParameterType::Float, "SetFloat");
    if (i < 0) {
        record(HashName(id), AnimatorParameterType::Float, value, false);
        return;
    }
    SetFloat(boundBase_->parameters[i].name, value, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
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
    layers_[layer].weight = weight;
}

// ---- states ----

AnimationClip* Animator::stateClip(int layer, int state) const { return clips_[layer][state].get(); }

float Animator::stateLength(int layer, int state) const {
    if (AnimationClip* c = stateClip(layer, state)) return SafeLength(c->length);
    return SafeLength(boundBase_->layers[layer].states[state].length);
}

bool Animator::stateLoops(int layer, int state) const {
    const AnimatorState& s = boundBase_->layers[layer].states[state];
    if (s.loopSet) return s.loop;
    AnimationClip* c = stateClip(layer, state);
    return c && c->loop;
}

float Animator::stateSpeed(int layer, int state) const {
    const AnimatorState& s = boundBase_->layers[layer].states[state];
    float m = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.f;
    return s.speed * m;
}

AnimatorStateInfo Animator::info(int layer, int state, double time) const {
    AnimatorStateInfo i;
    if (state < 0) return i;
    const AnimatorState& s = boundBase_->layers[layer].states[state];
    i.name = s.name;
    i.fullPath = s.fullPath;
    i.shortNameHash = s.shortNameHash;
    i.fullPathHash = s.fullPathHash;
    i.nameHash = s.fullPathHash;
    i.tagHash = s.tagHashes.empty() ? 0 : s.tagHashes.front();
    i.tags = s.tags;
    i.normalizedTime = static_cast<float>(time);
    i.speed = s.speed;
    i.speedMultiplier = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.f;
    float len = stateLength(layer, state);
    float sp = std::fabs(s.speed * i.speedMultiplier);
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
    return layers_[layer].next >= 0;
}

bool Animator::HasState(int layer, std::string_view state) const {
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return boundBase_->layers[layer].FindState(state) >= 0;
}

int Animator::resolveLayer(int layer, std::string_view name, int hash, int& stateIndex, const char* op) const {
    stateIndex = -1;
    std::string label = name.empty() ? "#" + std::to_string(hash) : std::string(name);
    if (!ensureBound()) {
        warnOnce("#nocontroller", "Animator on '" + sceneObject().name() + "' has no controller (" + op + " '" + label + "')");
        return -1;
    }
    auto find = [&](const AnimatorLayer& L) { return name.empty() ? L.FindState(hash) : L.FindState(name); };
    if (layer < 0) {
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

void Animator::requestPlay(int layer, int state, PendingPlay p) {
    p.state = state;
    LayerRt& r = layers_[layer];
    r.hasPending = true;
    r.pending = p;  // the last request before an evaluation wins
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s;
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
    if (l >= 0) requestPlay(l, s, PendingPlay{s, normalizedOffset, true, seconds});
}

void Animator::CrossFade(int stateHash, float seconds, int layer, float normalizedOffset) {
    int s;
    int l = resolveLayer(layer, {}, stateHash, s, "CrossFade");
    if (l >= 0) requestPlay(l, s, PendingPlay{s, normalizedOffset, true, seconds});
}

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
    r.enterPending = false;
    r.next = n;
    r.nextTime = nextNormalizedTime;
    r.nextInclusive = false;
    r.transitionDuration = transitionSeconds;
    r.transitionElapsed = 0;
    r.hasPending = false;
    ++bindGeneration_;  // an evaluation running now stops here
}

std::vector<AnimatorStateBehaviour*> Animator::GetBehaviours(int layer, std::string_view state) const {
    std::vector<AnimatorStateBehaviour*> out;
    if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return out;
    int s = boundBase_->layers[layer].FindState(state);
    if (s < 0) return out;
    for (auto& b : behaviours_[layer][s]) out.push_back(b.get());
    return out;
}

void Animator::FireEvent(const AnimationEvent& e) { DispatchAnimationEvent(sceneObject(), e, missingReceivers_); }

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

// Open choice: a layer of weight 0 still runs its states, transitions and events. Clips on such layers
// raise their own layer's weight from an event (the defence and pain layers), so they must fire.
bool Animator::evaluateLayer(int li, float dt) {
    const AnimatorLayer& L = boundBase_->layers[li];
    if (L.states.empty()) return true;
    Ref<Animator> self(this);
    const uint64_t gen = bindGeneration_;
    auto mine = [&] { return stillMine(self, gen); };

    bool enteredCurrent = false, enteredNext = false;
    if (layers_[li].enterPending) {
        layers_[li].enterPending = false;
        if (!callBehaviours(li, layers_[li].current, layers_[li].time, Phase::Enter)) return false;
        enteredCurrent = true;
    }

    // 1. a play or cross-fade asked for since the last evaluation
    if (layers_[li].hasPending) {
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
                enteredCurrent = true;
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
            enteredNext = true;
        }
    }

    // 2. time moves on for the playing state and, in a cross-fade, the incoming one
    auto advance = [&](int state, double t) {
        double d = static_cast<double>(dt) * speed_ * stateSpeed(li, state) / stateLength(li, state);
        return std::max(0.0, t + d);
    };
    LayerRt& r = layers_[li];
    const int cur = r.current;
    const double prev = r.time;
    const bool inclusive = r.inclusive;
    r.time = advance(cur, prev);
    r.inclusive = false;
    const double now = r.time;
    const int nxt = r.next;
    const double nprev = r.nextTime;
    const bool ninclusive = r.nextInclusive;
    if (nxt >= 0) {
        r.nextTime = advance(nxt, nprev);
        r.nextInclusive = false;
    }
    const double nnow = r.nextTime;

    // 3. events of both: the outgoing state of a cross-fade still fires its own
    if (!fireWindow(li, cur, prev, now, inclusive)) return false;
    if (nxt >= 0 && !fireWindow(li, nxt, nprev, nnow, ninclusive)) return false;

    // 4. the cross-fade finishes, or a transition starts
    LayerRt& s = layers_[li];
    if (s.current != cur || s.next != nxt) return mine();  // changed under us by a test hook
    if (s.next >= 0) {
        s.transitionElapsed += dt * std::max(0.f, speed_);
        if (s.transitionElapsed >= s.transitionDuration) {
            int from = s.current;
            double fromTime = s.time;
            s.current = s.next;
            s.time = s.nextTime;
            s.inclusive = s.nextInclusive;
            s.next = -1;
            enteredCurrent = enteredNext;
            enteredNext = false;
            if (!callBehaviours(li, from, fromTime, Phase::Exit)) return false;
        }
    } else {
        const AnimatorTransition* fire = nullptr;
        auto eligible = [&](const AnimatorTransition& t) {
            if (t.hasExitTime && !CrossedExitTime(prev, now, inclusive, t.exitTime)) return false;
            return conditionsHold(t);
        };
        for (const auto& t : L.anyState) {
            if (t.destination == cur && !t.canTransitionToSelf) continue;
            if (eligible(t)) {
                fire = &t;
                break;
            }
        }
        if (!fire)
            for (const auto& t : L.states[cur].transitions)
                if (eligible(t)) {
                    fire = &t;
                    break;
                }
        if (fire) {
            consumeTriggers(*fire);
            if (fire->duration <= 0) {
                s.current = fire->destination;
                s.time = fire->offset;
                s.inclusive = fire->offset == 0;
                if (!callBehaviours(li, cur, now, Phase::Exit)) return false;
                if (!callBehaviours(li, fire->destination, fire->offset, Phase::Enter)) return false;
                enteredCurrent = true;
            } else {
                s.next = fire->destination;
                s.nextTime = fire->offset;
                s.nextInclusive = fire->offset == 0;
                s.transitionDuration = fire->duration;
                s.transitionElapsed = 0;
                if (!callBehaviours(li, fire->destination, fire->offset, Phase::Enter)) return false;
                enteredNext = true;
            }
        }
    }

    // 5. updates of the states still playing that did not begin in this evaluation
    if (!enteredCurrent && !callBehaviours(li, layers_[li].current, layers_[li].time, Phase::Update)) return false;
    if (layers_[li].next >= 0 && !enteredNext &&
        !callBehaviours(li, layers_[li].next, layers_[li].nextTime, Phase::Update))
        return false;
    return mine();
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

// ---------------------------------------------------------------------------------------------------------
// Legacy clip animation

float AnimationState::length() const {
    AnimationClip* c = clip_.get();
    return c ? SafeLength(c->length) : 0.f;
}

float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0 ? time / len : 0.f;
}

void AnimationState::setNormalizedTime(float n) { time = n * length(); }

Animation::Animation() = default;
Animation::~Animation() = default;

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
    Ref<Animation> self(this);
    std::vector<const AnimationEvent*> due;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState* s = states_[i].get();
        if (!s->enabled) continue;
        AnimationClip* c = s->clip();
        float len = s->length();
        if (!c || len <= 0) continue;
        double from = s->time;
        double to = std::max(0.0, from + static_cast<double>(deltaTime) * s->speed);
        bool ended = false;
        if (!s->loop && to >= len) {
            to = len;
            ended = true;
        }
        bool inclusive = s->inclusive_;
        s->inclusive_ = false;
        s->time = static_cast<float>(to);
        CollectEvents(*c, from / len, to / len, inclusive, s->loop, due);
        for (const AnimationEvent* e : due) {
            DispatchAnimationEvent(sceneObject(), *e, missingReceivers_);
            if (!self) return;
        }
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
        std::string next = queued_.front();
        queued_.erase(queued_.begin());
        Play(next);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The animation pass

void AnimationSystem::Add(Animator* a) {
    for (auto& r : animators_)
        if (r.get() == a) return;
    animators_.emplace_back(a);
}

void AnimationSystem::Remove(Animator* a) {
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
    if (running_) return;
    FlagScope running(running_);
    // Ones enabled during the pass wait for the next frame.
    const size_t na = animators_.size();
    for (size_t i = 0; i < na; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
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

// ---------------------------------------------------------------------------------------------------------
// Content: the "animator" and "clip" resource kinds

namespace engine {

namespace {
// Files being read by these readers, innermost last: a reference back into one of them is a loop.
std::vector<std::string>& Reading() {
    static std::vector<std::string> files;
    return files;
}
struct ReadingGuard {
    explicit ReadingGuard(const std::string& f) { Reading().push_back(f); }
    ~ReadingGuard() { Reading().pop_back(); }
};

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

bool ParseNumber(const std::string& text, float& out) {
    double d = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, d);
    if (ec != std::errc() || p != end || !std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace

// Reads one file: a wrong entry is reported with the file and key and left out, the rest still loads.
struct AnimatorContentReader {
    LoadContext& ctx;

    void Problem(const std::string& key, const std::string& what) const {
        LoadContext c = ctx;
        c.key = key;
        Runtime::current().ReportContentError(c.where() + ": " + what);
    }

    void CheckKeys(const Json& obj, const std::string& key, std::initializer_list<const char*> allowed) const {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) Problem(key + "." + it.key(), "unknown key");
        }
    }

    bool Number(const Json& obj, const char* name, const std::string& key, float& out) const {
        if (!obj.contains(name)) return false;
        const Json& v = obj[name];
        if (!v.is_number()) {
            Problem(key + "." + name, std::string("expected a number, found ") + detail::JsonKindName(v));
            return false;
        }
        double d = v.get<double>();
        if (!std::isfinite(d)) {
            Problem(key + "." + name, "expected a finite number");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    bool Bool(const Json& obj, const char* name, const std::string& key, bool& out) const {
        if (!obj.contains(name)) return false;
        const Json& v = obj[name];
        if (!v.is_boolean()) {
            Problem(key + "." + name, std::string("expected true or false, found ") + detail::JsonKindName(v));
            return false;
        }
        out = v.get<bool>();
        return true;
    }

    bool String(const Json& obj, const char* name, const std::string& key, std::string& out) const {
        if (!obj.contains(name)) return false;
        const Json& v = obj[name];
        if (!v.is_string()) {
            Problem(key + "." + name, std::string("expected a string, found ") + detail::JsonKindName(v));
            return false;
        }
        out = v.get<std::string>();
        return true;
    }

    // A resource named by path ("Clips/Idle" or {"resource": "Clips/Idle"}).
    Object* Referenced(const Json& v, const std::string& key) const {
        std::string path;
        if (v.is_string()) path = v.get<std::string>();
        else if (v.is_object() && v.size() == 1 && v.contains("resource") && v["resource"].is_string())
            path = v["resource"].get<std::string>();
        else {
            Problem(key, std::string("expected a resource path, found ") + detail::JsonKindName(v));
            return nullptr;
        }
        std::string file = Runtime::current().options().contentDir + "/Resources/" + path + ".json";
        for (const auto& f : Reading())
            if (f == file) {
                Problem(key, "'" + path + "' refers back to a file that is being read");
                return nullptr;
            }
        Object* o = Resources::LoadObject(path);
        if (!o) Problem(key, "no resource at '" + path + "'");
        return o;
    }

    std::unique_ptr<AnimationClip> Clip(const Json& v, const std::string& key, const std::string& defaultName) const {
        auto clip = std::make_unique<AnimationClip>();
        clip->setTypeInfo(&TypeOf<AnimationClip>());
        clip->setName(defaultName);
        CheckKeys(v, key, {"name", "length", "loop", "events"});
        std::string name;
        if (String(v, "name", key, name) && !name.empty()) clip->setName(name);
        float len = 1;
        if (Number(v, "length", key, len)) {
            if (len > 0) clip->length = len;
            else Problem(key + ".length", "expected a length above 0, found " + std::to_string(len) + "; 1 is used");
        }
        Bool(v, "loop", key, clip->loop);
        if (v.contains("events")) {
            const Json& list = v["events"];
            if (!list.is_array()) {
                Problem(key + ".events", std::string("expected an array, found ") + detail::JsonKindName(list));
            } else {
                for (size_t i = 0; i < list.size(); ++i) Event(*clip, list[i], key + ".events[" + std::to_string(i) + "]");
            }
        }
        return clip;
    }

    void Event(AnimationClip& clip, const Json& e, const std::string& key) const {
        if (!e.is_object()) {
            Problem(key, std::string("expected an event object, found ") + detail::JsonKindName(e));
            return;
        }
        CheckKeys(e, key, {"time", "function", "int", "float", "string", "object"});
        std::string fn;
        if (!String(e, "function", key, fn)) {
            if (!e.contains("function")) Problem(key + ".function", "an event needs a function name");
            return;
        }
        if (fn.empty()) {
            Problem(key + ".function", "an event needs a function name");
            return;
        }
        float t = 0;
        Number(e, "time", key, t);
        if (t < 0 || t > clip.length) {
            float clamped = std::clamp(t, 0.f, clip.length);
            Problem(key + ".time", "expected a time from 0 to the clip's length " + std::to_string(clip.length) +
                                       ", found " + std::to_string(t));
            t = clamped;
        }
        AnimationEvent& ev = clip.AddEvent(t, fn);
        if (e.contains("int")) {
            const Json& v = e["int"];
            if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                v.get<int64_t>() <= std::numeric_limits<int>::max())
                ev.intParameter = static_cast<int>(v.get<int64_t>());
            else
                Problem(key + ".int", std::string("expected an integer, found ") + detail::JsonKindName(v));
        }
        Number(e, "float", key, ev.floatParameter);
        String(e, "string", key, ev.stringParameter);
        if (e.contains("object") && !e["object"].is_null()) ev.objectReferenceParameter = Referenced(e["object"], key + ".object");
    }

    std::unique_ptr<Object> Controller(const Json& v) const {
        auto c = std::make_unique<AnimatorController>();
        c->setTypeInfo(&TypeOf<AnimatorController>());
        const std::string root = ctx.key.empty() ? "animator" : ctx.key;
        CheckKeys(v, root, {"name", "parameters", "layers"});
        std::string name;
        if (String(v, "name", root, name)) c->setName(name);
        if (v.contains("parameters")) Parameters(*c, v["parameters"], root + ".parameters");
        if (!v.contains("layers") || !v["layers"].is_array() || v["layers"].empty()) {
            Problem(root + ".layers", "a controller needs an array of at least one layer");
            return c;
        }
        const Json& layers = v["layers"];
        for (size_t i = 0; i < layers.size(); ++i) Layer(*c, layers[i], root + ".layers[" + std::to_string(i) + "]", i);
        return c;
    }

    void Parameters(AnimatorController& c, const Json& v, const std::string& key) const {
        if (!v.is_object()) {
            Problem(key, std::string("expected an object of name: type, found ") + detail::JsonKindName(v));
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            std::string k = key + "." + it.key();
            const Json& d = it.value();
            std::string type;
            if (d.is_string()) {
                type = d.get<std::string>();
            } else if (d.is_object()) {
                CheckKeys(d, k, {"type", "default"});
                String(d, "type", k, type);
            } else {
                Problem(k, std::string("expected a type name or {\"type\", \"default\"}, found ") + detail::JsonKindName(d));
                continue;
            }
            AnimatorParameter p;
            p.name = it.key();
            p.nameHash = Animator::StringToHash(p.name);
            if (type == "float") p.type = AnimatorParameterType::Float;
            else if (type == "int") p.type = AnimatorParameterType::Int;
            else if (type == "bool") p.type = AnimatorParameterType::Bool;
            else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
            else {
                Problem(k, "expected the type float, int, bool or trigger, found '" + type + "'");
                continue;
            }
            if (c.FindParameter(p.name) >= 0) {
                Problem(k, "the parameter is declared twice");
                continue;
            }
            if (d.is_object() && d.contains("default")) {
                const Json& def = d["default"];
                if (p.type == AnimatorParameterType::Float && def.is_number()) p.defaultFloat = def.get<float>();
                else if (p.type == AnimatorParameterType::Int && def.is_number_integer()) p.defaultInt = def.get<int>();
                else if ((p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) && def.is_boolean())
                    p.defaultBool = def.get<bool>();
                else
                    Problem(k + ".default", std::string("expected a value of type ") + TypeWord(p.type) + ", found " +
                                                detail::JsonKindName(def));
            }
            c.parameters.push_back(std::move(p));
        }
    }

    void Layer(AnimatorController& c, const Json& v, const std::string& key, size_t index) const {
        AnimatorLayer L;
        L.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
        L.defaultWeight = index == 0 ? 1.f : 0.f;
        if (!v.is_object()) {
            Problem(key, std::string("expected a layer object, found ") + detail::JsonKindName(v));
            c.layers.push_back(std::move(L));  // keeps the indices of the layers after it
            return;
        }
        CheckKeys(v, key, {"name", "weight", "defaultState", "states", "anyState"});
        String(v, "name", key, L.name);
        Number(v, "weight", key, L.defaultWeight);
        // Names first: transitions may point at states further down.
        std::vector<const Json*> bodies;
        if (v.contains("states")) {
            const Json& states = v["states"];
            if (!states.is_array()) {
                Problem(key + ".states", std::string("expected an array, found ") + detail::JsonKindName(states));
            } else {
                for (size_t i = 0; i < states.size(); ++i) {
                    std::string sk = key + ".states[" + std::to_string(i) + "]";
                    const Json& s = states[i];
                    std::string name;
                    if (!s.is_object() || !String(s, "name", sk, name) || name.empty()) {
                        Problem(sk + ".name", "a state needs a name");
                        continue;
                    }
                    if (L.FindState(name) >= 0) {
                        Problem(sk + ".name", "the state '" + name + "' is declared twice");
                        continue;
                    }
                    AnimatorState st;
                    st.name = name;
                    st.fullPath = L.name + "." + name;
                    st.shortNameHash = Animator::StringToHash(st.name);
                    st.fullPathHash = Animator::StringToHash(st.fullPath);
                    L.states.push_back(std::move(st));
                    bodies.push_back(&s);
                }
            }
        }
        for (size_t i = 0; i < L.states.size(); ++i) State(c, L, L.states[i], *bodies[i], key + ".states[" + L.states[i].name + "]");
        if (v.contains("anyState")) {
            const Json& list = v["anyState"];
            if (!list.is_array()) Problem(key + ".anyState", std::string("expected an array, found ") + detail::JsonKindName(list));
            else
                for (size_t i = 0; i < list.size(); ++i) {
                    AnimatorTransition t;
                    if (Transition(c, L, list[i], key + ".anyState[" + std::to_string(i) + "]", true, t))
                        L.anyState.push_back(std::move(t));
                }
        }
        std::string def;
        if (String(v, "defaultState", key, def)) {
            int s = L.FindState(def);
            if (s < 0) Problem(key + ".defaultState", "no state '" + def + "' in layer '" + L.name + "'");
            else L.defaultState = s;
        }
        c.layers.push_back(std::move(L));
    }

    void State(AnimatorController& c, const AnimatorLayer& L, AnimatorState& st, const Json& v, const std::string& key) const {
        CheckKeys(v, key, {"name", "clip", "length", "loop", "speed", "speedParameter", "tags", "behaviours", "transitions"});
        if (v.contains("clip") && !v["clip"].is_null()) {
            const Json& cj = v["clip"];
            bool reference = cj.is_string() || (cj.is_object() && cj.size() == 1 && cj.contains("resource"));
            if (reference) {
                Object* o = Referenced(cj, key + ".clip");
                auto* clip = dynamic_cast<AnimationClip*>(o);
                if (o && !clip) Problem(key + ".clip", "'" + o->name() + "' is not a clip");
                st.clip = clip;
            } else if (cj.is_object()) {
                c.ownedClips.push_back(Clip(cj, key + ".clip", st.name));
                st.clip = c.ownedClips.back().get();
            } else {
                Problem(key + ".clip", std::string("expected a clip path or a clip object, found ") + detail::JsonKindName(cj));
            }
        }
        float len = 1;
        if (Number(v, "length", key, len)) {
            if (len > 0) st.length = len;
            else Problem(key + ".length", "expected a length above 0");
        }
        if (Bool(v, "loop", key, st.loop)) st.loopSet = true;
        Number(v, "speed", key, st.speed);
        std::string sp;
        if (String(v, "speedParameter", key, sp)) {
            int p = c.FindParameter(sp);
            if (p < 0 || c.parameters[p].type != AnimatorParameterType::Float)
                Problem(key + ".speedParameter", "no float parameter '" + sp + "'");
            else
                st.speedParameter = p;
        }
        if (v.contains("tags")) {
            const Json& tags = v["tags"];
            if (!tags.is_array()) Problem(key + ".tags", std::string("expected an array of names, found ") + detail::JsonKindName(tags));
            else
                for (size_t i = 0; i < tags.size(); ++i) {
                    if (!tags[i].is_string()) {
                        Problem(key + ".tags[" + std::to_string(i) + "]", "expected a tag name");
                        continue;
                    }
                    st.tags.push_back(tags[i].get<std::string>());
                    st.tagHashes.push_back(Animator::StringToHash(st.tags.back()));
                }
        }
        if (v.contains("behaviours")) {
            const Json& list = v["behaviours"];
            if (!list.is_array()) Problem(key + ".behaviours", std::string("expected an array, found ") + detail::JsonKindName(list));
            else
                for (size_t i = 0; i < list.size(); ++i)
                    if (auto b = StateBehaviour(list[i], key + ".behaviours[" + std::to_string(i) + "]")) st.behaviours.push_back(std::move(b));
        }
        if (v.contains("transitions")) {
            const Json& list = v["transitions"];
            if (!list.is_array()) Problem(key + ".transitions", std::string("expected an array, found ") + detail::JsonKindName(list));
            else
                for (size_t i = 0; i < list.size(); ++i) {
                    AnimatorTransition t;
                    if (Transition(c, L, list[i], key + ".transitions[" + std::to_string(i) + "]", false, t))
                        st.transitions.push_back(std::move(t));
                }
        }
    }

    std::unique_ptr<AnimatorStateBehaviour> StateBehaviour(const Json& v, const std::string& key) const {
        std::string typeName;
        const Json* fields = nullptr;
        if (v.is_string()) {
            typeName = v.get<std::string>();
        } else if (v.is_object()) {
            CheckKeys(v, key, {"type", "fields"});
            String(v, "type", key, typeName);
            if (v.contains("fields")) fields = &v["fields"];
        } else {
            Problem(key, std::string("expected a type name or {\"type\", \"fields\"}, found ") + detail::JsonKindName(v));
            return nullptr;
        }
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->createObject) {
            Problem(key, "unknown state behaviour type '" + typeName + "'");
            return nullptr;
        }
        std::unique_ptr<Object> obj = type->createObject();
        obj->setTypeInfo(type);
        if (!dynamic_cast<AnimatorStateBehaviour*>(obj.get())) {
            Problem(key, "'" + typeName + "' is not a state behaviour");
            return nullptr;
        }
        if (fields) {
            LoadContext sub = ctx;
            sub.component = typeName;
            sub.key.clear();
            sub.deferred.clear();
            sub.resolve = [](const Json& r, const std::function<bool(Object*)>& accepts) -> Object* {
                if (!r.is_object()) return nullptr;
                Object* o = Resources::LoadObject(r.value("resource", std::string()));
                if (o && accepts(o)) return o;
                if (auto* so = dynamic_cast<SceneObject*>(o))
                    for (auto& comp : so->components())
                        if (accepts(comp.get())) return comp.get();
                return nullptr;
            };
            try {
                content::ReadFields(*obj, *fields, sub);
                for (auto& d : sub.deferred) d();
            } catch (const ContentError& e) {
                Runtime::current().ReportContentError(std::string(e.what()) + " (in " + key + ")");
            }
        }
        return std::unique_ptr<AnimatorStateBehaviour>(static_cast<AnimatorStateBehaviour*>(obj.release()));
    }

    bool Condition(const AnimatorController& c, const Json& v, const std::string& key, AnimatorCondition& out) const {
        std::string param, mode;
        float threshold = 0;
        bool hasThreshold = false;
        if (v.is_string()) {
            std::string s = Trim(v.get<std::string>());
            static const char* ops[] = {"==", "!=", ">", "<"};
            size_t at = std::string::npos;
            std::string op;
            for (const char* o : ops) {
                size_t p = s.find(o);
                if (p != std::string::npos && p > 0) {
                    at = p;
                    op = o;
                    break;
                }
            }
            if (at != std::string::npos) {
                param = Trim(s.substr(0, at));
                if (!ParseNumber(Trim(s.substr(at + op.size())), threshold)) {
                    Problem(key, "expected 'name " + op + " number', found '" + s + "'");
                    return false;
                }
                hasThreshold = true;
                mode = op == "==" ? "equals" : op == "!=" ? "notEqual" : op == ">" ? "greater" : "less";
            } else if (!s.empty() && s[0] == '!') {
                param = Trim(s.substr(1));
                mode = "ifNot";
            } else {
                param = s;
                mode = "if";
            }
        } else if (v.is_object()) {
            CheckKeys(v, key, {"parameter", "mode", "threshold"});
            String(v, "parameter", key, param);
            String(v, "mode", key, mode);
            hasThreshold = Number(v, "threshold", key, threshold);
        } else {
            Problem(key, std::string("expected a condition text or object, found ") + detail::JsonKindName(v));
            return false;
        }
        int p = c.FindParameter(param);
        if (p < 0) {
            Problem(key, "no parameter '" + param + "'");
            return false;
        }
        AnimatorParameterType type = c.parameters[p].type;
        bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        if (mode.empty()) mode = flag ? "if" : "";
        AnimatorConditionMode m;
        if (mode == "if") m = AnimatorConditionMode::If;
        else if (mode == "ifNot") m = AnimatorConditionMode::IfNot;
        else if (mode == "greater") m = AnimatorConditionMode::Greater;
        else if (mode == "less") m = AnimatorConditionMode::Less;
        else if (mode == "equals") m = AnimatorConditionMode::Equals;
        else if (mode == "notEqual") m = AnimatorConditionMode::NotEqual;
        else {
            Problem(key, "expected the mode if, ifNot, greater, less, equals or notEqual, found '" + mode + "'");
            return false;
        }
        bool fits = (m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot)
                        ? flag
                        : (m == AnimatorConditionMode::Greater || m == AnimatorConditionMode::Less)
                              ? !flag
                              : type == AnimatorParameterType::Int;
        if (!fits) {
            Problem(key, "the mode '" + mode + "' does not apply to the " + TypeWord(type) + " parameter '" + param + "'");
            return false;
        }
        if (!flag && !hasThreshold) {
            Problem(key, "the condition on '" + param + "' needs a threshold");
            return false;
        }
        out.parameter = p;
        out.mode = m;
        out.threshold = threshold;
        return true;
    }

    bool Transition(const AnimatorController& c, const AnimatorLayer& L, const Json& v, const std::string& key,
                    bool anyState, AnimatorTransition& t) const {
        if (!v.is_object()) {
            Problem(key, std::string("expected a transition object, found ") + detail::JsonKindName(v));
            return false;
        }
        if (anyState) CheckKeys(v, key, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        else CheckKeys(v, key, {"to", "conditions", "exitTime", "duration", "offset"});
        std::string to;
        if (!String(v, "to", key, to)) {
            Problem(key + ".to", "a transition needs a destination state");
            return false;
        }
        int dest = L.FindState(to);
        if (dest < 0) {
            Problem(key + ".to", "no state '" + to + "' in layer '" + L.name + "'");
            return false;
        }
        t.destination = dest;
        if (v.contains("conditions")) {
            const Json& list = v["conditions"];
            if (!list.is_array()) {
                Problem(key + ".conditions", std::string("expected an array, found ") + detail::JsonKindName(list));
                return false;
            }
            for (size_t i = 0; i < list.size(); ++i) {
                AnimatorCondition cond;
                // One bad condition drops the transition: without it the transition would fire too often.
                if (!Condition(c, list[i], key + ".conditions[" + std::to_string(i) + "]", cond)) return false;
                t.conditions.push_back(cond);
            }
        }
        if (Number(v, "exitTime", key, t.exitTime)) {
            if (t.exitTime < 0) {
                Problem(key + ".exitTime", "expected a normalized time of 0 or more");
                return false;
            }
            t.hasExitTime = true;
        }
        if (Number(v, "duration", key, t.duration) && t.duration < 0) {
            Problem(key + ".duration", "expected seconds of 0 or more; 0 is used");
            t.duration = 0;
        }
        if (Number(v, "offset", key, t.offset) && t.offset < 0) {
            Problem(key + ".offset", "expected a normalized time of 0 or more; 0 is used");
            t.offset = 0;
        }
        if (anyState) Bool(v, "canTransitionToSelf", key, t.canTransitionToSelf);
        if (t.conditions.empty() && !t.hasExitTime) {
            Problem(key, "a transition needs conditions, an exit time, or both");
            return false;
        }
        return true;
    }

    std::unique_ptr<Object> Override(const Json& v) const {
        auto o = std::make_unique<AnimatorOverrideController>();
        o->setTypeInfo(&TypeOf<AnimatorOverrideController>());
        const std::string root = ctx.key.empty() ? "animator" : ctx.key;
        CheckKeys(v, root, {"name", "override", "clips"});
        std::string name;
        if (String(v, "name", root, name)) o->setName(name);
        Object* b = Referenced(v["override"], root + ".override");
        auto* base = dynamic_cast<RuntimeAnimatorController*>(b);
        if (b && !base) Problem(root + ".override", "'" + b->name() + "' is not an animator controller");
        o->runtimeAnimatorController = base;
        if (!v.contains("clips")) return o;
        const Json& clips = v["clips"];
        if (!clips.is_object()) {
            Problem(root + ".clips", std::string("expected an object of original clip name: clip, found ") +
                                         detail::JsonKindName(clips));
            return o;
        }
        for (auto it = clips.begin(); it != clips.end(); ++it) {
            std::string k = root + ".clips." + it.key();
            AnimationClip* original = FindOriginalClip(base ? base->baseController() : nullptr, it.key());
            if (!original) {
                Problem(k, "the controller has no clip '" + it.key() + "'");
                continue;
            }
            const Json& cj = it.value();
            AnimationClip* replacement = nullptr;
            if (cj.is_null()) continue;
            bool reference = cj.is_string() || (cj.is_object() && cj.size() == 1 && cj.contains("resource"));
            if (reference) {
                Object* r = Referenced(cj, k);
                replacement = dynamic_cast<AnimationClip*>(r);
                if (r && !replacement) Problem(k, "'" + r->name() + "' is not a clip");
            } else if (cj.is_object()) {
                o->ownedClips.push_back(Clip(cj, k, it.key()));
                replacement = o->ownedClips.back().get();
            } else {
                Problem(k, std::string("expected a clip path or a clip object, found ") + detail::JsonKindName(cj));
            }
            if (replacement) o->overrides_.emplace_back(Ref<AnimationClip>(original), Ref<AnimationClip>(replacement));
        }
        return o;
    }
};

std::unique_ptr<Object> ReadAnimatorResource(const Json& value, LoadContext& ctx) {
    ReadingGuard guard(ctx.file);
    if (!value.is_object()) ctx.Fail(std::string("expected a controller object, found ") + detail::JsonKindName(value));
    AnimatorContentReader r{ctx};
    if (value.contains("override")) return r.Override(value);
    return r.Controller(value);
}

std::unique_ptr<Object> ReadClipResource(const Json& value, LoadContext& ctx) {
    ReadingGuard guard(ctx.file);
    if (!value.is_object()) ctx.Fail(std::string("expected a clip object, found ") + detail::JsonKindName(value));
    AnimatorContentReader r{ctx};
    return r.Clip(value, ctx.key.empty() ? "clip" : ctx.key, std::string());
}

}  // namespace engine
