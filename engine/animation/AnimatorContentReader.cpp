/*
 * Builds controllers, override controllers and clips out of parsed JSON. The two free functions at
 * the end are the way in: each puts its file on a list of files being read and hands the value to
 * a reader that lives for that one call. The reader works from the top down, and the order
 * matters, because conditions and speed parameters are stored as indices into the parameter list
 * and transitions as indices into the layer's states. References to other resources go through
 * Resources::LoadObject, after a look at the list of files to end loops. A bad entry is mostly
 * dropped or left at its default, so callers can receive a partly filled object.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/animation/AnimationDetail.h"
#include "engine/core/Json.h"

// ---------------------------------------------------------------------------------------------------------
// Content: the "animator" and "clip" resource kinds

namespace engine {

using detail::FindOriginalClip;
using detail::TypeWord;

namespace {
// Files being read by these readers, innermost last: a reference back into one of them is a loop.
std::vector<std::string>& Reading() {
    // A function static is built on first use and outlives the single loads, so nested loads all
    // see the same list.
    static std::vector<std::string> files;
    return files;
}
// Pushing in the constructor and popping in the destructor keeps the list a stack, even when a
// reader is left by an exception. Without the pop, a file that failed once would look like a loop
// to each later reference.
struct ReadingGuard {
    explicit ReadingGuard(const std::string& f) { Reading().push_back(f); }
    ~ReadingGuard() { Reading().pop_back(); }
};

// The casts are needed because std::isspace is undefined for negative values, which the bytes of
// non-ASCII text have where char is signed. A text of blanks only ends with a == b and gives an
// empty string.
std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// Succeeds only if the whole text is one number: "0.5" passes, while "0.5s" fails because p stops
// before the end, and an empty text gives an error code. std::from_chars ignores the locale, so
// the decimal sign is always a point. On failure out is left untouched.
bool ParseNumber(const std::string& text, float& out) {
    double d = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, d);
    // The isfinite test is not redundant, since std::from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || p != end || !std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace

// Reads one file: a wrong entry is reported with the file and key and left out, the rest still loads.
struct AnimatorContentReader {
    // Held by reference, so a reader must not outlive the context of the load it serves.
    LoadContext& ctx;

    // The key must be the full path from the root of the file, since it replaces the context's key
    // rather than extending it. The copy keeps that key out of the shared context, which later
    // messages and nested reads still use.
    void Problem(const std::string& key, const std::string& what) const {
        LoadContext c = ctx;
        c.key = key;
        Runtime::current().ReportContentError(c.where() + ": " + what);
    }

    // Unknown keys are only reported and never stop the read, so a misspelt key shows up as a
    // message while its setting keeps the default. Callers make sure first that obj is an object.
    void CheckKeys(const Json& obj, const std::string& key, std::initializer_list<const char*> allowed) const {
        for (const std::string& k : UnknownKeys(obj, allowed)) Problem(key + "." + k, UnknownKeyText(allowed));
    }

    // Number, Bool and String share one contract: they return true only when out was written. A
    // missing key is silent, a wrong type is reported, and in both cases out keeps the default the
    // caller put there. That is why many callers ignore the result.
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

    // An empty string counts as present and returns true, so callers that need some text test
    // empty() themselves.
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
        // The object form must have "resource" as its only key. A null result has already been
        // reported here, so callers add a message of their own only when an object came back with
        // the wrong type.
        std::string path;
        if (v.is_string()) path = v.get<std::string>();
        else if (v.is_object() && v.size() == 1 && v.contains("resource") && v["resource"].is_string())
            path = v["resource"].get<std::string>();
        else {
            Problem(key, std::string("expected a resource path, found ") + detail::JsonKindName(v));
            return nullptr;
        }
        // The loop test below compares plain text with the ctx.file values pushed by the guards,
        // so this path must be spelled the same way as those. "Clips/Idle" becomes contentDir +
        // "/Resources/Clips/Idle.json".
        std::string file = Runtime::current().options().contentDir + "/Resources/" + path + ".json";
        // The whole chain is searched and not just the innermost file, so a loop over two files,
        // where A names B and B names A, is caught as well as a file naming itself. It has to
        // happen before LoadObject starts the next read.
        for (const auto& f : Reading())
            if (f == file) {
                Problem(key, "'" + path + "' refers back to a file that is being read");
                return nullptr;
            }
        Object* o = Resources::LoadObject(path);
        if (!o) Problem(key, "no resource at '" + path + "'");
        return o;
    }

    // Serves clip files as well as clips written inline in a state or an override set. defaultName
    // stays when the JSON has no name or an empty one: the state's name, the original clip's name,
    // or nothing for a clip file.
    std::unique_ptr<AnimationClip> Clip(const Json& v, const std::string& key, const std::string& defaultName) const {
        auto clip = std::make_unique<AnimationClip>();
        clip->setTypeInfo(&TypeOf<AnimationClip>());
        clip->setName(defaultName);
        CheckKeys(v, key, {"name", "length", "loop", "events"});
        std::string name;
        if (String(v, "name", key, name) && !name.empty()) clip->setName(name);
        float len = 1;
        // The length has to be settled before the events are read, because Event clamps every time
        // to clip.length. A length of 0 or less is not stored, so the clip keeps its initial one.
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

    // Only a missing or unusable function name drops the event. Any other bad field is reported
    // and costs just that field.
    void Event(AnimationClip& clip, const Json& e, const std::string& key) const {
        if (!e.is_object()) {
            Problem(key, std::string("expected an event object, found ") + detail::JsonKindName(e));
            return;
        }
        CheckKeys(e, key, {"time", "function", "int", "float", "string", "object"});
        std::string fn;
        if (!String(e, "function", key, fn)) {
            // String has already reported a function of the wrong type, so only the missing key is
            // reported here. This keeps it to one message per mistake.
            if (!e.contains("function")) Problem(key + ".function", "an event needs a function name");
            return;
        }
        if (fn.empty()) {
            Problem(key + ".function", "an event needs a function name");
            return;
        }
        float t = 0;
        Number(e, "time", key, t);
        // Both ends are allowed. With a length of 2, a time of 2.5 is reported and moved to 2, and
        // -1 is moved to 0, so the event is kept at the nearest valid time.
        if (t < 0 || t > clip.length) {
            float clamped = std::clamp(t, 0.f, clip.length);
            Problem(key + ".time", "expected a time from 0 to the clip's length " + std::to_string(clip.length) +
                                       ", found " + std::to_string(t));
            t = clamped;
        }
        // AddEvent sorts by time, so the file may list its events in any order. The reference
        // points at the event on the heap and not at a slot of the vector, so it can still be
        // filled in after the insertion.
        AnimationEvent& ev = clip.AddEvent(t, fn);
        if (e.contains("int")) {
            // The value is compared as int64_t before it is narrowed: 3000000000 is above the
            // largest int, so it is reported instead of being stored as some other number.
            const Json& v = e["int"];
            if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                v.get<int64_t>() <= std::numeric_limits<int>::max())
                ev.intParameter = static_cast<int>(v.get<int64_t>());
            else
                Problem(key + ".int", std::string("expected an integer, found ") + detail::JsonKindName(v));
        }
        Number(e, "float", key, ev.floatParameter);
        String(e, "string", key, ev.stringParameter);
        // An explicit null means no object and is accepted without a message.
        if (e.contains("object") && !e["object"].is_null()) ev.objectReferenceParameter = Referenced(e["object"], key + ".object");
    }

    std::unique_ptr<Object> Controller(const Json& v) const {
        auto c = std::make_unique<AnimatorController>();
        c->setTypeInfo(&TypeOf<AnimatorController>());
        // Base of the key paths in messages. Each level appends its part, giving for example
        // animator.layers[0].states[Idle].clip.
        const std::string root = ctx.key.empty() ? "animator" : ctx.key;
        CheckKeys(v, root, {"name", "parameters", "layers"});
        std::string name;
        if (String(v, "name", root, name)) c->setName(name);
        if (v.contains("parameters")) Parameters(*c, v["parameters"], root + ".parameters");
        // The controller is still returned, with its name and parameters but no layers, so code
        // that uses a loaded controller must cope with an empty layer list.
        if (!v.contains("layers") || !v["layers"].is_array() || v["layers"].empty()) {
            Problem(root + ".layers", "a controller needs an array of at least one layer");
            return c;
        }
        const Json& layers = v["layers"];
        for (size_t i = 0; i < layers.size(); ++i) Layer(*c, layers[i], root + ".layers[" + std::to_string(i) + "]", i);
        return c;
    }

    // An entry is either a plain type, as in "speed": "float", or an object such as {"type":
    // "float", "default": 1.5}. A parameter's index is its place among the accepted entries, so a
    // skipped entry uses none up.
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
                // If the type is missing or is not a string, type stays empty and the chain of
                // comparisons below rejects the entry.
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
            // A default of the wrong kind is reported but does not drop the parameter, so
            // conditions that name it still resolve. A whole number is fine for a float, while 1.5
            // for an int is refused.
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
        // These defaults hold unless the file overrides them: the first layer has full weight,
        // while a later one has weight 0 and thus needs "weight" to start with any. The third
        // layer, at index 2, is called "Layer 2".
        L.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
        L.defaultWeight = index == 0 ? 1.f : 0.f;
        if (!v.is_object()) {
            Problem(key, std::string("expected a layer object, found ") + detail::JsonKindName(v));
            c.layers.push_back(std::move(L));  // keeps the indices of the layers after it
            return;
        }
        CheckKeys(v, key, {"name", "weight", "defaultState", "states", "anyState"});
        // The name must be final before the states are read, because each state's full path and
        // its hash are built from it.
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
                    // FindState compares full paths too. In a layer called "Base Layer" that
                    // already has Idle, a state named "Base Layer.Idle" therefore counts as a
                    // duplicate.
                    if (L.FindState(name) >= 0) {
                        Problem(sk + ".name", "the state '" + name + "' is declared twice");
                        continue;
                    }
                    AnimatorState st;
                    st.name = name;
                    // Layer "Base Layer" and state "Idle" give "Base Layer.Idle". Both forms are
                    // hashed once here, so that later lookups by hash can match either.
                    st.fullPath = L.name + "." + name;
                    st.shortNameHash = Animator::StringToHash(st.name);
                    st.fullPathHash = Animator::StringToHash(st.fullPath);
                    L.states.push_back(std::move(st));
                    // bodies[i] is the JSON of L.states[i]. The two grow together and only for
                    // accepted entries, so a skipped state does not shift the pairing. The
                    // pointers refer into v, which outlives this call.
                    bodies.push_back(&s);
                }
            }
        }
        // Second pass, once all names of the layer are known. L.states must not grow from here on,
        // because State holds a reference to one of its elements while it also searches L for
        // destinations.
        for (size_t i = 0; i < L.states.size(); ++i) State(c, L, L.states[i], *bodies[i], key + ".states[" + L.states[i].name + "]");
        if (v.contains("anyState")) {
            const Json& list = v["anyState"];
            if (!list.is_array()) Problem(key + ".anyState", std::string("expected an array, found ") + detail::JsonKindName(list));
            else
                for (size_t i = 0; i < list.size(); ++i) {
                    AnimatorTransition t;
                    // A fresh t for every entry matters, since a rejected transition can leave it
                    // partly filled.
                    if (Transition(c, L, list[i], key + ".anyState[" + std::to_string(i) + "]", true, t))
                        L.anyState.push_back(std::move(t));
                }
        }
        std::string def;
        // Without a usable name the layer keeps its initial defaultState. The check has to come
        // after the states are in place, as it stores an index.
        if (String(v, "defaultState", key, def)) {
            int s = L.FindState(def);
            if (s < 0) Problem(key + ".defaultState", "no state '" + def + "' in layer '" + L.name + "'");
            else L.defaultState = s;
        }
        c.layers.push_back(std::move(L));
    }

    // Fills in a state that Layer has already named and placed in L. Errors leave out single
    // settings and never the state itself, so indices that transitions have stored stay right.
    void State(AnimatorController& c, const AnimatorLayer& L, AnimatorState& st, const Json& v, const std::string& key) const {
        CheckKeys(v, key, {"name", "clip", "length", "loop", "speed", "speedParameter", "tags", "behaviours", "transitions"});
        if (v.contains("clip") && !v["clip"].is_null()) {
            const Json& cj = v["clip"];
            // An object whose only key is "resource" is a reference, and any other object is a
            // clip written in place. {"resource": "Clips/Idle"} loads a file, while {"length": 2}
            // makes a new clip named after the state.
            bool reference = cj.is_string() || (cj.is_object() && cj.size() == 1 && cj.contains("resource"));
            if (reference) {
                Object* o = Referenced(cj, key + ".clip");
                auto* clip = dynamic_cast<AnimationClip*>(o);
                if (o && !clip) Problem(key + ".clip", "'" + o->name() + "' is not a clip");
                // After a failed load or a wrong type this is null, and the state stays in the
                // layer without a clip.
                st.clip = clip;
            } else if (cj.is_object()) {
                // The controller owns the inline clips and the state only points at them. The
                // pointer stays good when ownedClips grows, because the clips themselves live on
                // the heap.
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
        // loopSet records that the file gave a value, so that an explicit false can be told from a
        // missing key.
        if (Bool(v, "loop", key, st.loop)) st.loopSet = true;
        Number(v, "speed", key, st.speed);
        std::string sp;
        if (String(v, "speedParameter", key, sp)) {
            int p = c.FindParameter(sp);
            // The sign test must come first, since p is -1 for an unknown name and would index
            // outside the list.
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
                    // tags[i] and tagHashes[i] belong together. Both are pushed only after the
                    // type check, so a skipped entry leaves them in step.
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

    // Creates a behaviour from its registered type name and optionally fills its fields. Null
    // means the entry is left out. Trouble with the fields alone still returns the behaviour, with
    // whatever had been set by then.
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
        // The registry hands out plain Objects of any registered type, so the kind can only be
        // tested on the created instance. On a mismatch obj deletes it again.
        if (!dynamic_cast<AnimatorStateBehaviour*>(obj.get())) {
            Problem(key, "'" + typeName + "' is not a state behaviour");
            return nullptr;
        }
        if (fields) {
            // The fields are read under a copy of the context, so the component name, the resolver
            // and the deferred steps set here do not reach the surrounding load.
            LoadContext sub = ctx;
            sub.component = typeName;
            sub.key.clear();
            // The copy brings along the steps the outer load has deferred so far. They must go, or
            // the loop below would run them as well.
            sub.deferred.clear();
            // Turns a {"resource": path} value into an object for a field. The loaded object is
            // used if accepts takes it; otherwise, for a SceneObject, the first of its components
            // that is accepted. A field wanting a component can thus name the object that carries
            // it.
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
                // Deferred steps run after all fields are read and inside the try, so a
                // ContentError from one of them is reported in the same way as one from
                // ReadFields.
                for (auto& d : sub.deferred) d();
            } catch (const ContentError& e) {
                Runtime::current().ReportContentError(std::string(e.what()) + " (in " + key + ")");
            }
        }
        // The dynamic_cast above has proved the type, so a static_cast is enough. release() passes
        // ownership on without deleting the object.
        return std::unique_ptr<AnimatorStateBehaviour>(static_cast<AnimatorStateBehaviour*>(obj.release()));
    }

    // Accepts text such as "speed > 0.5", "grounded" or "!grounded", or an object with parameter,
    // mode and threshold. Both forms are brought down to the same three values and then share the
    // checks below. out is written only on success.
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
                // In "speed > 0.5" the operator is found at 6, so the name is "speed" and the
                // number 0.5. An operator at position 0 has no name before it and is passed over.
                // "speed >= 1" matches ">" and leaves "= 1", which is not a number, so it is
                // reported.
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
        // Only the object form can arrive here without a mode. A bool or trigger then means "if",
        // while a number parameter keeps the empty mode and is rejected by the chain below.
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
        // If and IfNot need a bool or trigger, Greater and Less a float or int, and Equals and
        // NotEqual an int. So "count == 3" works for an int, but "speed == 1" on a float parameter
        // is refused.
        bool fits = (m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot)
                        ? flag
                        : (m == AnimatorConditionMode::Greater || m == AnimatorConditionMode::Less)
                              ? !flag
                              : type == AnimatorParameterType::Int;
        if (!fits) {
            Problem(key, "the mode '" + mode + "' does not apply to the " + TypeWord(type) + " parameter '" + param + "'");
            return false;
        }
        // Text conditions on numbers always carry a threshold, so this concerns the object form.
        // Without the check a forgotten threshold would quietly compare with 0.
        if (!flag && !hasThreshold) {
            Problem(key, "the condition on '" + param + "' needs a threshold");
            return false;
        }
        out.parameter = p;
        out.mode = m;
        out.threshold = threshold;
        return true;
    }

    // Returns true only when t is complete. On false it may be half filled and must be thrown away
    // by the caller.
    bool Transition(const AnimatorController& c, const AnimatorLayer& L, const Json& v, const std::string& key,
                    bool anyState, AnimatorTransition& t) const {
        if (!v.is_object()) {
            Problem(key, std::string("expected a transition object, found ") + detail::JsonKindName(v));
            return false;
        }
        // canTransitionToSelf is known only in the anyState list. In the transitions of a state it
        // is reported as an unknown key and not read.
        if (anyState) CheckKeys(v, key, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        else CheckKeys(v, key, {"to", "conditions", "exitTime", "duration", "offset"});
        std::string to;
        if (!String(v, "to", key, to)) {
            Problem(key + ".to", "a transition needs a destination state");
            return false;
        }
        // The search covers only L, so a transition cannot leave its layer. Every state of the
        // layer is already in the list, including those further down the file.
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
            // A negative exit time drops the whole transition, whereas a negative duration or
            // offset below is merely replaced by 0.
            if (t.exitTime < 0) {
                Problem(key + ".exitTime", "expected a normalized time of 0 or more");
                return false;
            }
            // A separate flag is needed because 0 is a valid exit time and cannot stand for
            // "none".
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
        // With neither, nothing would say when the transition may fire. An empty conditions array
        // counts the same as a missing one.
        if (t.conditions.empty() && !t.hasExitTime) {
            Problem(key, "a transition needs conditions, an exit time, or both");
            return false;
        }
        return true;
    }

    // Called only when the "override" key exists. That controller is loaded first, because the
    // keys under "clips" are names of clips it contains.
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
        // base may be null after a failed load. The set is still returned, and each entry under
        // "clips" is then reported as unknown, because there is no controller to search.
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
            // baseController() goes through stacked override sets down to the real controller. The
            // keys are therefore names of the original clips, even if the set below already
            // replaces them.
            AnimationClip* original = FindOriginalClip(base ? base->baseController() : nullptr, it.key());
            if (!original) {
                Problem(k, "the controller has no clip '" + it.key() + "'");
                continue;
            }
            const Json& cj = it.value();
            AnimationClip* replacement = nullptr;
            // Null leaves the original clip in use. It is tested after the lookup, so a misspelt
            // name is still reported when its value is null.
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
            // Entries go straight into the list and leave version_ alone, as the set has not been
            // handed out yet. A failed replacement adds no entry, so that clip stays as it was.
            if (replacement) o->overrides_.emplace_back(Ref<AnimationClip>(original), Ref<AnimationClip>(replacement));
        }
        return o;
    }
};

// The mere presence of "override" selects an override controller, even if its value turns out to
// be unusable.
std::unique_ptr<Object> ReadAnimatorResource(const Json& value, LoadContext& ctx) {
    ReadingGuard guard(ctx.file);
    // The reader looks up keys without testing the root again, so it relies on Fail not returning.
    if (!value.is_object()) ctx.Fail(std::string("expected a controller object, found ") + detail::JsonKindName(value));
    AnimatorContentReader r{ctx};
    if (value.contains("override")) return r.Override(value);
    return r.Controller(value);
}

// A clip file without a name yields a clip with an empty name, since there is no state or original
// clip to borrow one from.
std::unique_ptr<Object> ReadClipResource(const Json& value, LoadContext& ctx) {
    ReadingGuard guard(ctx.file);
    if (!value.is_object()) ctx.Fail(std::string("expected a clip object, found ") + detail::JsonKindName(value));
    AnimatorContentReader r{ctx};
    return r.Clip(value, ctx.key.empty() ? "clip" : ctx.key, std::string());
}

}  // namespace engine
