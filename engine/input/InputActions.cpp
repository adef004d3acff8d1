/*
 * Turns JSON definitions of input actions into live objects that raise started, performed and
 * canceled events. Reading checks every control path and interaction and keeps them as text;
 * building an action parses that text again into bindings that can be read against an input frame.
 * The input system evaluates each registered set with its current frame, and each enabled action
 * compares the new reading with its previous one to decide which events to raise. Those events are
 * posted to the runtime, while disabling an active action delivers its cancel at once. A shared
 * state block with an owner pointer tells the system and posted callbacks whether the set still
 * exists.
 */
#include "engine/input/InputActions.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Json.h"

namespace engine {

// ---------------- control paths ----------------
struct InputControlPath {
    enum class Dev { None, Gamepad, Keyboard, Mouse, Touch } dev = Dev::None;
    // Decides which of the fields below count; the others keep their defaults and are not read.
    // Nothing is the state of an empty path and reads as 0.
    enum class Kind { Nothing, Stick, StickPart, PadButton, Key, MouseButton, TouchPress } kind = Kind::Nothing;
    int stick = 0;  // 0 left, 1 right
    int part = 0;   // 0 x, 1 y, 2 left, 3 right, 4 up, 5 down
    GamepadButton button = GamepadButton::South;
    std::string key;
    int mouse = 0;

    // Returns one number for the control. Despite the name it can be negative: parts x and y keep
    // their sign, while left, right, up and down give only their own half. With the stick at x =
    // -0.4, part x gives -0.4, left gives 0.4 and right gives 0.
    float magnitude(const InputFrame& f) const {
        switch (kind) {
            case Kind::Nothing: return 0;
            case Kind::Stick: return f.gamepad ? (stick ? f.rightStick : f.leftStick).magnitude() : 0;
            case Kind::StickPart: {
                if (!f.gamepad) return 0;
                Vector2 s = stick ? f.rightStick : f.leftStick;
                switch (part) {
                    case 0: return s.x;
                    case 1: return s.y;
                    case 2: return s.x < 0 ? -s.x : 0;
                    case 3: return s.x > 0 ? s.x : 0;
                    case 4: return s.y > 0 ? s.y : 0;
                    default: return s.y < 0 ? -s.y : 0;
                }
            }
            case Kind::PadButton: return f.gamepad && f.gamepadButtons[static_cast<size_t>(button)].held ? 1.f : 0.f;
            case Kind::Key: return f.keyboard && f.keysHeld.count(key) ? 1.f : 0.f;
            case Kind::MouseButton: return f.mouseButtons[static_cast<size_t>(mouse)].held ? 1.f : 0.f;
            // A touch that ended or was canceled can still be in the frame, so its phase is
            // checked as well as its presence.
            case Kind::TouchPress: {
                const Touch* p = f.primaryTouchId >= 0 ? f.FindTouch(f.primaryTouchId) : nullptr;
                return p && p->phase != TouchPhase::Ended && p->phase != TouchPhase::Canceled ? 1.f : 0.f;
            }
        }
        return 0;
    }
    // Only a whole stick has two axes. Any other control puts its number in x and leaves y at 0,
    // which the plain branch of ResolvedBinding::read relies on.
    Vector2 vector(const InputFrame& f) const {
        if (kind == Kind::Stick) return f.gamepad ? (stick ? f.rightStick : f.leftStick) : Vector2();
        return {magnitude(f), 0};
    }
};

namespace detail {
// One binding in the form that is read for each frame. The composite value selects which controls
// are used: single for 0, negative and positive for 1, the four directions for 2. Controls left
// unset read as 0.
struct ResolvedBinding {
    int composite = 0;  // 0 plain, 1 one-axis, 2 two-axis
    // Used when both sides of a one-axis composite are held: 1 lets positive win, 2 lets negative
    // win, and other values give the midpoint.
    int whichSideWins = 0;
    float minValue = -1, maxValue = 1;
    InputControlPath single;
    InputControlPath negative, positive, up, down, left, right;

    void read(const InputFrame& f, float& mag, Vector2& vec) const {
        if (composite == 0) {
            vec = single.vector(f);
            // A whole stick reports its length, which has no sign; other plain controls pass their
            // signed number through.
            mag = single.kind == InputControlPath::Kind::Stick ? vec.magnitude() : vec.x;
            return;
        }
        if (composite == 1) {
            float n = negative.magnitude(f), p = positive.magnitude(f);
            // The axis rests at the middle of its range and each side moves it toward its own end.
            // With minValue 0 and maxValue 1 it rests at 0.5, a full positive press gives 1 and a
            // full negative press gives 0.
            float mid = (minValue + maxValue) * 0.5f;
            float v;
            if (n > 0 && p > 0) {
                v = whichSideWins == 1 ? mid + (maxValue - mid) * p : whichSideWins == 2 ? mid - (mid - minValue) * n : mid;
            } else if (p > 0) {
                v = mid + (maxValue - mid) * p;
            } else if (n > 0) {
                v = mid - (mid - minValue) * n;
            } else {
                v = mid;
            }
            mag = v;
            vec = {v, 0};
            return;
        }
        // Opposite directions cancel out. The result is not normalized, so right and up held
        // together give (1, 1) with a magnitude of about 1.41.
        Vector2 v(right.magnitude(f) - left.magnitude(f), up.magnitude(f) - down.magnitude(f));
        vec = v;
        mag = v.magnitude();
    }
};
}  // namespace detail

namespace {

struct Call {
    std::string name;
    std::map<std::string, std::string> params;
};

// "Press(behavior=2)" -> {Press, {behavior: 2}}; several calls separated by ';'.
bool ParseCalls(const std::string& text, std::vector<Call>& out, std::string& err) {
    // Calls are appended to out as they are read, so on failure out may already hold those before
    // the bad one. Empty text succeeds and adds no call.
    size_t i = 0;
    while (i < text.size()) {
        size_t semi = text.find(';', i);
        std::string one = text.substr(i, semi == std::string::npos ? std::string::npos : semi - i);
        i = semi == std::string::npos ? text.size() : semi + 1;
        while (!one.empty() && one.front() == ' ') one.erase(one.begin());
        while (!one.empty() && one.back() == ' ') one.pop_back();
        // A trailing or doubled ';' leaves an empty piece, which is skipped and not treated as an
        // error.
        if (one.empty()) continue;
        Call c;
        size_t open = one.find('(');
        if (open == std::string::npos) {
            c.name = one;
        } else {
            if (one.back() != ')') {
                err = "'" + one + "' lacks its closing ')'";
                return false;
            }
            c.name = one.substr(0, open);
            // Takes what lies between the brackets. For "Press(behavior=2)" the bracket is at 5
            // and the length is 17, so 10 characters are taken from position 6: "behavior=2".
            std::string inner = one.substr(open + 1, one.size() - open - 2);
            size_t j = 0;
            while (j < inner.size()) {
                size_t comma = inner.find(',', j);
                std::string kv = inner.substr(j, comma == std::string::npos ? std::string::npos : comma - j);
                j = comma == std::string::npos ? inner.size() : comma + 1;
                size_t eq = kv.find('=');
                if (eq == std::string::npos) {
                    err = "parameter '" + kv + "' of '" + c.name + "' needs name=value";
                    return false;
                }
                std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
                while (!k.empty() && k.front() == ' ') k.erase(k.begin());
                while (!k.empty() && k.back() == ' ') k.pop_back();
                while (!v.empty() && v.front() == ' ') v.erase(v.begin());
                while (!v.empty() && v.back() == ' ') v.pop_back();
                // If a name is repeated within one call, the last value wins.
                c.params[k] = v;
            }
        }
        out.push_back(std::move(c));
    }
    return true;
}

bool ParseNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The whole string must be consumed, so "2x" is refused. On failure out keeps its old value,
    // which lets callers preset a default.
    if (!end || *end != '\0') return false;
    out = static_cast<float>(d);
    return true;
}

bool ParsePath(const std::string& path, InputControlPath& out, std::string& err) {
    using K = InputControlPath::Kind;
    using D = InputControlPath::Dev;
    // Starts from a blank path so that nothing from an earlier parse remains. On failure out may
    // be partly filled, with the device set but the kind still Nothing.
    out = {};
    if (path.empty()) return true;  // binds nothing
    auto close = path.find('>');
    if (path.front() != '<' || close == std::string::npos || close + 1 >= path.size() || path[close + 1] != '/') {
        err = "control path '" + path + "' must look like <Device>/control";
        return false;
    }
    // For "<Gamepad>/leftStick/x" the '>' is at 8, so the device is the 7 characters from 1,
    // "Gamepad", and the control is everything from 10, "leftStick/x".
    std::string dev = path.substr(1, close - 1);
    std::string ctl = path.substr(close + 2);
    if (dev == "Gamepad") {
        out.dev = D::Gamepad;
        for (int s = 0; s < 2; ++s) {
            std::string stick = s ? "rightStick" : "leftStick";
            if (ctl == stick) {
                out.kind = K::Stick;
                out.stick = s;
                return true;
            }
            // The slash is part of the prefix test, so a control that merely begins with a stick's
            // name falls through to the button lookup below.
            if (ctl.rfind(stick + "/", 0) == 0) {
                // The order must match the numbering of InputControlPath::part, because the index
                // found here is stored directly as the part.
                static const char* parts[] = {"x", "y", "left", "right", "up", "down"};
                std::string p = ctl.substr(stick.size() + 1);
                for (int i = 0; i < 6; ++i)
                    if (p == parts[i]) {
                        out.kind = K::StickPart;
                        out.stick = s;
                        out.part = i;
                        return true;
                    }
                err = "unknown stick part '" + p + "' in '" + path + "' (expected x, y, left, right, up or down)";
                return false;
            }
        }
        if (GamepadButtonFromName(ctl, out.button)) {
            out.kind = K::PadButton;
            return true;
        }
        err = "unknown gamepad control '" + ctl + "' in '" + path + "'";
        return false;
    }
    if (dev == "Keyboard") {
        out.dev = D::Keyboard;
        // The key is stored in its canonical spelling, since magnitude looks up exactly this
        // string among the held keys. An empty result means the name is unknown.
        out.key = CanonicalKeyName(ctl);
        if (out.key.empty()) {
            err = "unknown key '" + ctl + "' in '" + path + "'";
            return false;
        }
        out.kind = K::Key;
        return true;
    }
    if (dev == "Mouse") {
        out.dev = D::Mouse;
        // The index found becomes the index into the frame's mouseButtons, so this order must
        // agree with that array.
        static const char* buttons[] = {"leftButton", "rightButton", "middleButton"};
        for (int i = 0; i < 3; ++i)
            if (ctl == buttons[i]) {
                out.kind = K::MouseButton;
                out.mouse = i;
                return true;
            }
        err = "unknown mouse control '" + ctl + "' in '" + path + "'";
        return false;
    }
    if (dev == "Touchscreen") {
        out.dev = D::Touch;
        if (ctl == "primaryTouch/press" || ctl == "press") {
            out.kind = K::TouchPress;
            return true;
        }
        err = "unknown touchscreen control '" + ctl + "' in '" + path + "'";
        return false;
    }
    err = "unknown device <" + dev + "> in '" + path + "' (expected Gamepad, Keyboard, Mouse or Touchscreen)";
    return false;
}

// The context naming `key` (a path inside the file), for the key check.
LoadContext Keyed(const LoadContext& ctx, const std::string& key) {
    // Works on a copy, so the caller's context keeps its own key.
    LoadContext c = ctx;
    c.key = key;
    return c;
}

std::string Str(const Json& o, const char* key, LoadContext& ctx, const std::string& at, bool required) {
    // An absent optional field comes back as an empty string, so callers cannot tell it from one
    // written as "". The required flag asks only that the field be present.
    if (!o.contains(key)) {
        if (required) {
            LoadContext c = ctx;
            c.key = at + "." + key;
            c.Fail("missing");
        }
        return {};
    }
    LoadContext c = ctx;
    c.key = at + "." + key;
    std::string s;
    FieldCodec<std::string>::read(o[key], s, c);
    return s;
}

// Checks the text while the definition is read, so that the InputAction constructor can parse it
// again without reporting errors. Empty text gives no calls and passes.
void ValidateInteractions(const std::string& text, LoadContext& ctx, const std::string& at) {
    std::vector<Call> calls;
    std::string err;
    LoadContext c = ctx;
    c.key = at;
    if (!ParseCalls(text, calls, err)) c.Fail(err);
    for (auto& call : calls) {
        if (call.name != "Press") c.Fail("unknown interaction '" + call.name + "' (expected Press)");
        for (auto& [k, v] : call.params) {
            float f = 0;
            if ((k != "behavior" && k != "pressPoint") || !ParseNumber(v, f))
                c.Fail("bad parameter '" + k + "=" + v + "' of Press (expected behavior=0|1|2 or pressPoint=number)");
            // Compared as a float against the three whole numbers, so 1.5 is refused here and
            // never reaches the integer cast in the InputAction constructor.
            if (k == "behavior" && f != 0 && f != 1 && f != 2) c.Fail("Press behavior must be 0, 1 or 2");
        }
    }
}

void ValidatePath(const std::string& path, LoadContext& ctx, const std::string& at) {
    // The parsed path is thrown away. Only the text stays in the definition, and Resolve parses it
    // again for each action built.
    InputControlPath p;
    std::string err;
    if (!ParsePath(path, p, err)) {
        LoadContext c = ctx;
        c.key = at;
        c.Fail(err);
    }
}

// Builds the readable form of a binding and ignores parse errors, so it must be given a definition
// that ReadBinding has accepted. In particular, a non-empty composite text must hold a call,
// because the first one is taken without a check.
std::unique_ptr<detail::ResolvedBinding> Resolve(const InputBindingDef& b) {
    auto r = std::make_unique<detail::ResolvedBinding>();
    std::string err;
    if (b.composite.empty()) {
        ParsePath(b.path, r->single, err);
        return r;
    }
    std::vector<Call> calls;
    ParseCalls(b.composite, calls, err);
    const Call& c = calls.front();
    // Every name other than the two axis names becomes a two-axis composite. That is enough
    // because ReadCompositeParts admits only 2DVector and Dpad besides them. A new composite kind
    // needs changes in both places.
    r->composite = (c.name == "1DAxis" || c.name == "Axis") ? 1 : 2;
    // Parameters that are not given keep the defaults of ResolvedBinding: a range of -1 to 1, and
    // the midpoint when both sides are held.
    for (auto& [k, v] : c.params) {
        float f = 0;
        if (!ParseNumber(v, f)) continue;
        if (k == "whichSideWins") r->whichSideWins = static_cast<int>(f);
        if (k == "minValue") r->minValue = f;
        if (k == "maxValue") r->maxValue = f;
    }
    // A part the definition leaves out keeps an empty control and reads as 0, so a composite with
    // only "up" still works.
    for (auto& [part, path] : b.parts) {
        InputControlPath p;
        ParsePath(path, p, err);
        if (part == "negative") r->negative = p;
        else if (part == "positive") r->positive = p;
        else if (part == "up") r->up = p;
        else if (part == "down") r->down = p;
        else if (part == "left") r->left = p;
        else if (part == "right") r->right = p;
    }
    return r;
}

// Runs a callback and logs whatever it throws, so an exception in a listener does not escape into
// the code that raised the event. The std::exception handler comes first because only there are a
// message and the real type name available.
void Guard(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e.what(), detail::DemangledName(typeid(e)));
    } catch (...) {
        Log::Exception("unknown error", "Exception");
    }
}

}  // namespace

// ---------------- definition ----------------
namespace {

// A composite binding: its kind and parameters, then one path per part the kind has.
void ReadCompositeParts(const Json& bj, InputBindingDef& bd, LoadContext& ctx, const std::string& bat) {
    // The code after each Fail counts on it not returning: calls[0] is read straight after the
    // size check.
    std::vector<Call> calls;
    std::string err;
    LoadContext c = ctx;
    c.key = bat + ".composite";
    if (!ParseCalls(bd.composite, calls, err)) c.Fail(err);
    if (calls.size() != 1) c.Fail("expected one composite");
    const std::string& kind = calls[0].name;
    std::vector<std::string> partNames;
    if (kind == "1DAxis" || kind == "Axis") partNames = {"negative", "positive"};
    else if (kind == "2DVector" || kind == "Dpad") partNames = {"up", "down", "left", "right"};
    else c.Fail("unknown composite '" + kind + "' (expected 1DAxis or 2DVector)");
    for (auto& [k, val] : calls[0].params) {
        float f = 0;
        if ((k != "whichSideWins" && k != "minValue" && k != "maxValue" && k != "mode") ||
            !ParseNumber(val, f))
            c.Fail("bad composite parameter '" + k + "=" + val + "'");
    }
    // A path beside a composite is refused because Resolve would never look at it.
    if (!bd.path.empty()) {
        c.key = bat + ".path";
        c.Fail("a composite binding takes its controls from \"parts\", not \"path\"");
    }
    c.key = bat + ".parts";
    if (!bj.contains("parts") || !bj["parts"].is_object()) c.Fail("expected an object of part paths");
    // Names outside the kind are refused, but a part may be missing. Each path is checked under
    // its own key, such as "bindings[0].parts.up", and then stored as text.
    for (auto it = bj["parts"].begin(); it != bj["parts"].end(); ++it) {
        bool known = false;
        for (auto& p : partNames) known |= p == it.key();
        LoadContext pc = ctx;
        pc.key = bat + ".parts." + it.key();
        if (!known) pc.Fail("not a part of " + kind);
        std::string path;
        FieldCodec<std::string>::read(it.value(), path, pc);
        ValidatePath(path, ctx, pc.key);
        bd.parts.emplace_back(it.key(), path);
    }
}

InputBindingDef ReadBinding(const Json& bj, LoadContext& ctx, const std::string& bat) {
    if (!bj.is_object()) {
        LoadContext c = ctx;
        c.key = bat;
        c.Fail("expected an object");
    }
    // An "id" is accepted here, though the binding does not keep it.
    CheckKeys(bj, Keyed(ctx, bat), {"path", "interactions", "groups", "composite", "parts", "id"});
    InputBindingDef bd;
    bd.path = Str(bj, "path", ctx, bat, false);
    bd.interactions = Str(bj, "interactions", ctx, bat, false);
    bd.groups = Str(bj, "groups", ctx, bat, false);
    bd.composite = Str(bj, "composite", ctx, bat, false);
    ValidateInteractions(bd.interactions, ctx, bat + ".interactions");
    // The composite text decides the shape: without it the binding has one path, which may be
    // empty and then binds nothing; with it the controls must come from "parts".
    if (bd.composite.empty()) {
        if (bj.contains("parts")) {
            LoadContext c = ctx;
            c.key = bat + ".parts";
            c.Fail("parts need a \"composite\"");
        }
        ValidatePath(bd.path, ctx, bat + ".path");
    } else {
        ReadCompositeParts(bj, bd, ctx, bat);
    }
    return bd;
}

InputActionDef ReadAction(const Json& aj, LoadContext& ctx, const std::string& aat) {
    if (!aj.is_object()) {
        LoadContext c = ctx;
        c.key = aat;
        c.Fail("expected an object");
    }
    CheckKeys(aj, Keyed(ctx, aat),
              {"name", "id", "type", "expectedControlType", "initialStateCheck", "interactions", "bindings"});
    InputActionDef ad;
    ad.name = Str(aj, "name", ctx, aat, true);
    ad.id = Str(aj, "id", ctx, aat, false);
    std::string type = Str(aj, "type", ctx, aat, false);
    // An action that names no type is a value action. The names are matched exactly, in lower
    // case.
    if (type.empty() || type == "value") ad.type = InputActionType::Value;
    else if (type == "button") ad.type = InputActionType::Button;
    else if (type == "passthrough") ad.type = InputActionType::PassThrough;
    else {
        LoadContext c = ctx;
        c.key = aat + ".type";
        c.Fail("unknown action type '" + type + "' (expected value, button or passthrough)");
    }
    ad.expectedControlType = Str(aj, "expectedControlType", ctx, aat, false);
    if (aj.contains("initialStateCheck")) {
        LoadContext c = ctx;
        c.key = aat + ".initialStateCheck";
        FieldCodec<bool>::read(aj["initialStateCheck"], ad.initialStateCheck, c);
    }
    ad.interactions = Str(aj, "interactions", ctx, aat, false);
    ValidateInteractions(ad.interactions, ctx, aat + ".interactions");
    // A named empty array gives the reference below something that lives as long as it does, and
    // lets an action without bindings go through the same loop.
    const Json empty = Json::array();
    const Json& binds = aj.contains("bindings") ? aj["bindings"] : empty;
    if (!binds.is_array()) {
        LoadContext c = ctx;
        c.key = aat + ".bindings";
        c.Fail("expected an array");
    }
    for (size_t b = 0; b < binds.size(); ++b)
        ad.bindings.push_back(ReadBinding(binds[b], ctx, aat + ".bindings[" + std::to_string(b) + "]"));
    return ad;
}

InputActionMapDef ReadMap(const Json& mj, const std::vector<InputActionMapDef>& earlier, LoadContext& ctx,
                          const std::string& at) {
    if (!mj.is_object()) {
        LoadContext c = ctx;
        c.key = at;
        c.Fail("expected an object");
    }
    CheckKeys(mj, Keyed(ctx, at), {"name", "id", "actions"});
    InputActionMapDef md;
    md.name = Str(mj, "name", ctx, at, true);
    md.id = Str(mj, "id", ctx, at, false);
    // Map names must be unique because FindMap looks them up by name. The caller passes only the
    // maps finished so far, so an error points at the later of two equal names.
    for (auto& other : earlier)
        if (other.name == md.name) {
            LoadContext c = ctx;
            c.key = at + ".name";
            c.Fail("a map named '" + md.name + "' exists already");
        }
    const Json empty = Json::array();
    const Json& acts = mj.contains("actions") ? mj["actions"] : empty;
    if (!acts.is_array()) {
        LoadContext c = ctx;
        c.key = at + ".actions";
        c.Fail("expected an array");
    }
    for (size_t a = 0; a < acts.size(); ++a)
        md.actions.push_back(ReadAction(acts[a], ctx, at + ".actions[" + std::to_string(a) + "]"));
    return md;
}

// Device paths here are stored as text without going through ValidatePath. ParsePath demands a
// control after the device, so it would refuse a bare "<Gamepad>".
InputControlSchemeDef ReadControlScheme(const Json& sj, LoadContext& ctx, const std::string& at) {
    if (!sj.is_object()) {
        LoadContext c = ctx;
        c.key = at;
        c.Fail("expected an object");
    }
    CheckKeys(sj, Keyed(ctx, at), {"name", "bindingGroup", "devices"});
    InputControlSchemeDef sd;
    sd.name = Str(sj, "name", ctx, at, true);
    sd.bindingGroup = Str(sj, "bindingGroup", ctx, at, false);
    if (sj.contains("devices")) {
        const Json& ds = sj["devices"];
        if (!ds.is_array()) {
            LoadContext c = ctx;
            c.key = at + ".devices";
            c.Fail("expected an array");
        }
        for (size_t d = 0; d < ds.size(); ++d) {
            std::string dat = at + ".devices[" + std::to_string(d) + "]";
            if (!ds[d].is_object()) {
                LoadContext c = ctx;
                c.key = dat;
                c.Fail("expected an object");
            }
            CheckKeys(ds[d], Keyed(ctx, dat), {"path", "optional"});
            InputControlSchemeDef::Device dev;
            dev.path = Str(ds[d], "path", ctx, dat, true);
            if (ds[d].contains("optional")) {
                LoadContext c = ctx;
                c.key = dat + ".optional";
                FieldCodec<bool>::read(ds[d]["optional"], dev.optional, c);
            }
            sd.devices.push_back(dev);
        }
    }
    return sd;
}

}  // namespace

std::unique_ptr<InputActionDefinition> InputActionDefinition::Read(const Json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(v));
    auto def = std::make_unique<InputActionDefinition>();
    // Unknown fields are checked before anything is read. Of the four known ones only "maps" must
    // be present.
    CheckKeys(v, Keyed(ctx, ""), {"name", "version", "maps", "controlSchemes"});
    def->definitionName = Str(v, "name", ctx, "", false);
    if (v.contains("version")) {
        LoadContext c = ctx;
        c.key = "version";
        FieldCodec<int>::read(v["version"], def->version, c);
    }
    if (!v.contains("maps") || !v["maps"].is_array()) {
        LoadContext c = ctx;
        c.key = "maps";
        c.Fail("expected an array of maps");
    }
    // The position of each element is built into the key handed down, so a problem deep in the
    // file is reported as, for example, "maps[0].actions[2].bindings[1].path".
    const Json& maps = v["maps"];
    for (size_t m = 0; m < maps.size(); ++m)
        def->maps.push_back(ReadMap(maps[m], def->maps, ctx, "maps[" + std::to_string(m) + "]"));
    if (v.contains("controlSchemes")) {
        const Json& cs = v["controlSchemes"];
        if (!cs.is_array()) {
            LoadContext c = ctx;
            c.key = "controlSchemes";
            c.Fail("expected an array");
        }
        for (size_t i = 0; i < cs.size(); ++i)
            def->controlSchemes.push_back(ReadControlScheme(cs[i], ctx, "controlSchemes[" + std::to_string(i) + "]"));
    }
    return def;
}

// ---------------- actions ----------------
InputAction::InputAction(InputActions& set, const InputActionDef& def, std::string mapName)
    : set_(set), def_(def), map_(std::move(mapName)) {
    // The text is parsed once here; each evaluation then reads only the resolved controls.
    for (const auto& b : def_.bindings) bindings_.push_back(Resolve(b));
    // An interaction on the first binding that has one, else the action's own.
    std::string inter = def_.interactions;
    for (const auto& b : def_.bindings)
        if (!b.interactions.empty()) {
            inter = b.interactions;
            break;
        }
    std::vector<Call> calls;
    std::string err;
    // Only the first call in the text takes effect. A Press without parameters has behavior 0 and
    // leaves pressPoint_ at its default. Evaluate takes an interaction_ of 0 or more as the sign
    // that Press is in force.
    if (!inter.empty() && ParseCalls(inter, calls, err) && !calls.empty()) {
        interaction_ = 0;
        for (auto& [k, v] : calls[0].params) {
            float f = 0;
            if (!ParseNumber(v, f)) continue;
            if (k == "behavior") interaction_ = static_cast<int>(f);
            if (k == "pressPoint") pressPoint_ = f;
        }
    }
    // Such an action takes the control's present state as its starting point in Enable, so a
    // button already held then does not count as a new press. Value actions start from 0, so a
    // control already held raises their events on the next evaluation.
    baselineFromControl_ = def_.type != InputActionType::Value && !def_.initialStateCheck;
}

InputAction::~InputAction() = default;

void InputAction::read(const InputFrame& f, float& mag, Vector2& vec) const {
    mag = 0;
    vec = {};
    // Starting below zero lets the first binding win even when it reads 0. After that only a
    // strictly larger size replaces it, so ties go to the earlier binding. Readings of 0.5 and
    // -0.8 yield -0.8, sign included.
    float best = -1;
    for (const auto& b : bindings_) {
        float m = 0;
        Vector2 v;
        b->read(f, m, v);
        if (std::fabs(m) > best) {
            best = std::fabs(m);
            mag = m;
            vec = v;
        }
    }
}

void InputAction::Enable() {
    // Enabling twice must not reset the phase, or an action in progress would start again without
    // having been canceled.
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    last_ = 0;
    pressed_ = false;
    if (baselineFromControl_) {
        // Without a runtime or an input system there is no frame to read, and the baseline stays
        // at 0 and not pressed.
        if (Runtime* rt = Runtime::currentOrNull()) {
            if (InputSystem* in = rt->findSystem<InputSystem>()) {
                Vector2 v;
                read(in->frame(), last_, v);
                pressed_ = std::fabs(last_) >= pressPoint_;
            }
        }
    }
}

void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    // Must be worked out before the phase is overwritten. Only an action that has started or
    // performed owes its listeners a cancel.
    bool active = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    phase_ = InputActionPhase::Disabled;
    value_ = 0;
    vector_ = {};
    pressed_ = false;
    // Raised last and delivered at once, so a listener sees the action already disabled with its
    // values cleared, and has run before Disable returns.
    if (active) raise(Which::Canceled, 0, {}, true);
}

// The context is filled in now and copied into the callback, so a posted event carries the values
// of the moment it was raised, even if the action changes before delivery.
void InputAction::raise(Which which, float value, Vector2 vec, bool now) {
    InputActionContext ctx;
    ctx.action = this;
    ctx.phase = which == Which::Started ? InputActionPhase::Started
              : which == Which::Performed ? InputActionPhase::Performed
                                          : InputActionPhase::Canceled;
    ctx.value = value;
    ctx.vector = vec;
    auto deliver = [this, which, ctx] {
        Event<InputActionContext>& ev = which == Which::Started ? started : which == Which::Performed ? performed : canceled;
        ev.Raise(ctx);
    };
    if (now) {
        Guard(deliver);
        return;
    }
    // The callback holds a raw pointer to this action, so it also carries a weak reference to the
    // set's state. It touches the action only if that state still has an owner. The enabled flag
    // is not checked, so an event already posted still arrives after Disable.
    std::weak_ptr<detail::ActionSetState> alive = set_.state();
    Runtime* rt = Runtime::currentOrNull();
    // With no current runtime there is no queue to post to, and the event is dropped.
    if (!rt) return;
    rt->Post([alive, deliver] {
        auto s = alive.lock();
        if (!s || !s->owner) return;  // the instance went away before its callbacks
        Guard(deliver);
    });
}

void InputAction::evaluate(const InputFrame& f) {
    // Set before the enabled check, so a disabled action still follows the frame number.
    frame_ = f.frame;
    if (!enabled_) return;
    float v = 0;
    Vector2 vec;
    read(f, v, vec);
    float mag = std::fabs(v);
    // The size is compared, not the signed value, so -0.8 counts as pressed when the press point
    // is 0.5.
    bool nowPressed = mag >= pressPoint_;
    // Both edges compare with the result of the previous evaluation, so they must be computed
    // before pressed_ is updated below.
    bool pressEdge = nowPressed && !pressed_;
    bool releaseEdge = !nowPressed && pressed_;
    if (pressEdge) pressedFrame_ = frame_;
    if (releaseEdge) releasedFrame_ = frame_;
    pressed_ = nowPressed;
    value_ = v;
    vector_ = vec;

    auto perform = [&](float val) {
        performedFrame_ = frame_;
        raise(Which::Performed, val, vec, false);
    };

    // A Press interaction takes over from the action type. Over one press and release, behavior 0
    // raises Started, Performed, then Canceled; behavior 1 raises Started, then Performed on
    // release; behavior 2 raises Started, Performed, then Performed again on release.
    if (interaction_ >= 0) {
        if (pressEdge) {
            phase_ = InputActionPhase::Started;
            raise(Which::Started, v, vec, false);
            if (interaction_ == 0 || interaction_ == 2) {
                phase_ = InputActionPhase::Performed;
                perform(v);
            }
        } else if (releaseEdge) {
            if (interaction_ == 0) {
                phase_ = InputActionPhase::Waiting;
                raise(Which::Canceled, v, vec, false);
            } else {
                // The release event carries the reading at release, often 0, so listeners cannot
                // take a Performed value to mean that the control is held.
                perform(v);
                phase_ = InputActionPhase::Waiting;
            }
        }
        last_ = v;
        return;
    }

    switch (def_.type) {
        case InputActionType::PassThrough:
            // Posts Performed when the number differs from the last one, a return to 0 included.
            // This type raises neither Started nor Canceled here.
            if (v != last_) {
                phase_ = InputActionPhase::Performed;
                perform(v);
            }
            break;
        case InputActionType::Button:
            // Only crossing the press point matters. With a press point of 0.5, moving from 0.6 to
            // 0.9 raises nothing, and falling to 0.4 raises Canceled.
            if (pressEdge) {
                phase_ = InputActionPhase::Started;
                raise(Which::Started, v, vec, false);
                phase_ = InputActionPhase::Performed;
                perform(v);
            } else if (releaseEdge) {
                phase_ = InputActionPhase::Waiting;
                raise(Which::Canceled, v, vec, false);
            }
            break;
        case InputActionType::Value:
            if (v != last_) {
                // Zero is the resting value here, and the press point plays no part. Readings of
                // 0, 0.3, 0.7, 0 raise Started and Performed with 0.3, Performed with 0.7, then
                // Canceled with 0.
                if (v != 0) {
                    if (phase_ == InputActionPhase::Waiting) {
                        phase_ = InputActionPhase::Started;
                        raise(Which::Started, v, vec, false);
                    }
                    phase_ = InputActionPhase::Performed;
                    perform(v);
                } else if (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed) {
                    phase_ = InputActionPhase::Waiting;
                    raise(Which::Canceled, 0, {}, false);
                }
            }
            break;
    }
    last_ = v;
}

void InputActionMap::Enable() {
    enabled_ = true;
    // Actions that were enabled one by one are left as they are, because InputAction::Enable
    // returns early for them.
    for (auto& a : actions_) a->Enable();
}
void InputActionMap::Disable() {
    enabled_ = false;
    // Listeners of active actions are called from inside this loop, since Disable delivers its
    // cancel directly.
    for (auto& a : actions_) a->Disable();
}
// The pointer returned is still owned by the map; null means no action has that name.
InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

// ---------------- instances ----------------
std::unique_ptr<InputActions> InputActions::Create(const std::string& resourcePath) {
    auto* def = Resources::Load<InputActionDefinition>(resourcePath);
    if (!def) {
        Log::Error("Input actions '" + resourcePath + "' not found (expected content/Resources/" + resourcePath +
                   ".json holding {\"inputactions\": ...})");
        return nullptr;
    }
    return std::make_unique<InputActions>(*def);
}

InputActions::InputActions(const InputActionDefinition& def)
    : name_(def.definitionName), state_(std::make_shared<detail::ActionSetState>()) {
    // The state names its owner before any action is built, and each action reaches it through the
    // set when it posts an event.
    state_->owner = this;
    for (const auto& md : def.maps) {
        auto m = std::make_unique<InputActionMap>();
        m->name_ = md.name;
        for (const auto& ad : md.actions) m->actions_.push_back(std::make_unique<InputAction>(*this, ad, md.name));
        maps_.push_back(std::move(m));
    }
    // The system is handed the shared state, not the set, so it never owns the set. A set built
    // while no runtime is current is not registered, and the system does not evaluate it.
    if (Runtime* rt = Runtime::currentOrNull()) rt->system<InputSystem>().addActionSet(state_);
}

// Clearing the owner is what stops later evaluations and posted callbacks, since the state block
// itself may still be held by someone who has locked it.
InputActions::~InputActions() { state_->owner = nullptr; }

InputActionMap* InputActions::FindMap(std::string_view name) const {
    for (auto& m : maps_)
        if (m->name() == name) return m.get();
    return nullptr;
}

InputAction* InputActions::FindAction(std::string_view path) const {
    // "Gameplay/Jump" looks for Jump in the map Gameplay only, and an unknown map gives null. A
    // bare "Jump" searches the maps in definition order and returns the first match.
    auto slash = path.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* m = FindMap(path.substr(0, slash));
        return m ? m->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (auto& m : maps_)
        if (InputAction* a = m->FindAction(path)) return a;
    return nullptr;
}

void InputActions::Enable() {
    for (auto& m : maps_) m->Enable();
}
void InputActions::Disable() {
    for (auto& m : maps_) m->Disable();
}

void InputActions::evaluate(const InputFrame& f) {
    // Disabled actions are visited too; they note the frame number and return.
    for (auto& m : maps_)
        for (auto& a : m->actions()) a->evaluate(f);
}

void InputSystem::evaluateActions() {
    // Sets register themselves but never unregister, so entries whose set is gone are removed here
    // before each round.
    std::erase_if(actionSets_, [](const std::weak_ptr<detail::ActionSetState>& w) {
        auto s = w.lock();
        return !s || !s->owner;
    });
    auto sets = actionSets_;  // an evaluation never adds sets, but stay safe
    for (auto& w : sets)
        if (auto s = w.lock())
            if (s->owner) s->owner->evaluate(frame_);
}

}  // namespace engine
