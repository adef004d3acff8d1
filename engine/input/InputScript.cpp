/*
 * Turns a JSON script of timed input into InputEvents and feeds them to the input system as the
 * frame clock reaches them. ParseInputScript checks the whole document and flattens each entry of
 * "events" into one or more Timed events, using one reader function per action key. Helpers report
 * bad data by throwing ScriptError, which ParseInputScript turns into a false return and an error
 * text, so the readers must run inside its try block. The Load functions wrap a parsed script in a
 * ScriptInputSource and hand it to the current runtime's InputSystem. From then on Poll emits what
 * is due and marks it as sent in the script the source owns.
 */
#include "engine/input/InputScript.h"

#include "engine/content/Content.h"
#include "engine/content/JsonText.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

// A parse failure: the key path and what was expected.
struct ScriptError {
    // Dotted path from the document root, such as events[2].touch.phase; empty when the root
    // itself is wrong.
    std::string key;
    std::string what;
};

// Being noreturn lets functions such as Action end on a Fail call without a return statement after
// it.
[[noreturn]] void Fail(const std::string& key, const std::string& what) { throw ScriptError{key, what}; }

const char* Kind(const Json& v) { return detail::JsonKindName(v); }

// Rejects misspelt keys instead of ignoring them. Only the first unknown key is reported, and an
// empty "at" means the document root, where the key stands without a leading dot.
void Keys(const Json& o, const std::string& at, std::initializer_list<const char*> known) {
    std::vector<std::string> unknown = UnknownKeys(o, known);
    if (!unknown.empty()) Fail(at.empty() ? unknown.front() : at + "." + unknown.front(), UnknownKeyText(known));
}

// Returns the same reference it was given, so the result is valid only as long as the parsed
// document is.
const Json& Obj(const Json& v, const std::string& at) {
    if (!v.is_object()) Fail(at, std::string("expected an object, found ") + Kind(v));
    return v;
}

// A number read into a float: one beyond the float range would become infinity and stay there.
float ToFloat(const Json& v, const std::string& at) {
    double d = v.get<double>();
    // Written as a negated <= so that NaN, for which each comparison is false, fails along with
    // values that are too large. For example 1e39 fits a double but exceeds the float maximum of
    // about 3.4e38.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        Fail(at, "expected a number in the float range, got " + v.dump());
    return static_cast<float>(d);
}

// An optional number may be absent, but one that is present with the wrong type still fails; def
// replaces only a missing key.
float Number(const Json& o, const char* key, const std::string& at, bool required, float def = 0) {
    if (!o.contains(key)) {
        if (required) Fail(at + "." + key, "missing (expected a number)");
        return def;
    }
    const Json& v = o[key];
    if (!v.is_number()) Fail(at + "." + key, std::string("expected a number, found ") + Kind(v));
    return ToFloat(v, at + "." + key);
}

int Integer(const Json& o, const char* key, const std::string& at, int def) {
    if (!o.contains(key)) return def;
    const Json& v = o[key];
    if (!v.is_number_integer()) Fail(at + "." + key, std::string("expected an integer, found ") + Kind(v));
    return v.get<int>();
}

std::string String(const Json& o, const char* key, const std::string& at) {
    if (!o.contains(key)) Fail(at + "." + key, "missing (expected a string)");
    const Json& v = o[key];
    if (!v.is_string()) Fail(at + "." + key, std::string("expected a string, found ") + Kind(v));
    return v.get<std::string>();
}

Vector2 Pair(const Json& v, const std::string& at) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(at, "expected [x, y] (two numbers)");
    return {ToFloat(v[0], at), ToFloat(v[1], at)};
}

// "down" / "up" / "tap": the presses an action word stands for.
std::vector<bool> Action(const Json& o, const std::string& at) {
    std::string a = String(o, "action", at);
    if (a == "down") return {true};
    if (a == "up") return {false};
    // A tap yields press then release. Callers make one event per element and all of them share
    // the entry's time, so both halves go out in the same Poll.
    if (a == "tap") return {true, false};
    Fail(at + ".action", "unknown action '" + a + "' (expected down, up or tap)");
}

using K = InputEvent::Kind;

InputEvent Make(K kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

// One reader per action: the events it stands for, in order.
using Events = std::vector<InputEvent>;

Events ReadTouch(const Json& v, const std::string& a) {
    const Json& o = Obj(v, a);
    Keys(o, a, {"id", "phase", "x", "y"});
    std::string phase = String(o, "phase", a);
    InputEvent e;
    if (phase == "down") e.kind = K::TouchDown;
    else if (phase == "move") e.kind = K::TouchMove;
    else if (phase == "up") e.kind = K::TouchUp;
    else if (phase == "cancel") e.kind = K::TouchCancel;
    else Fail(a + ".phase", "unknown phase '" + phase + "' (expected down, move, up or cancel)");
    e.id = Integer(o, "id", a, 0);
    // A finger going down or moving must say where; for up and cancel a missing x or y is read as
    // 0.
    bool needsPos = e.kind == K::TouchDown || e.kind == K::TouchMove;
    e.position = {Number(o, "x", a, needsPos), Number(o, "y", a, needsPos)};
    return {e};
}

// Shorthand for a touch down and up at one point, both sent in the same Poll. Unlike "touch" with
// phase "up", the release here carries no position of its own.
Events ReadTap(const Json& v, const std::string& a) {
    const Json& o = Obj(v, a);
    Keys(o, a, {"id", "x", "y"});
    InputEvent down = Make(K::TouchDown);
    down.id = Integer(o, "id", a, 0);
    down.position = {Number(o, "x", a, true), Number(o, "y", a, true)};
    InputEvent up = Make(K::TouchUp);
    // Both halves need the same id so that the release belongs to the finger that was put down.
    up.id = down.id;
    return {down, up};
}

Events ReadPointer(const Json& v, const std::string& a) {
    const Json& o = Obj(v, a);
    Keys(o, a, {"x", "y"});
    InputEvent e = Make(K::PointerMove);
    e.position = {Number(o, "x", a, true), Number(o, "y", a, true)};
    return {e};
}

Events ReadMouse(const Json& v, const std::string& a) {
    const Json& o = Obj(v, a);
    Keys(o, a, {"button", "action"});
    int b = Integer(o, "button", a, 0);
    if (b < 0 || b > 2) Fail(a + ".button", "expected 0 (left), 1 (right) or 2 (middle)");
    Events out;
    for (bool down : Action(o, a)) {
        InputEvent e = Make(K::MouseButton);
        e.id = b;
        e.down = down;
        out.push_back(e);
    }
    return out;
}

Events ReadKey(const Json& v, const std::string& a) {
    const Json& o = Obj(v, a);
    Keys(o, a, {"name", "action"});
    std::string name = String(o, "name", a);
    // The lookup only validates: the event keeps the name as the script spells it, not the
    // canonical form.
    if (CanonicalKeyName(name).empty()) Fail(a + ".name", "unknown key name '" + name + "'");
    Events out;
    for (bool down : Action(o, a)) {
        InputEvent e = Make(K::Key);
        e.name = name;
        e.down = down;
        out.push_back(e);
    }
    return out;
}

Events ReadGamepad(const Json& v, const std::string& a) {
    const Json& o = Obj(v, a);
    Keys(o, a, {"leftStick", "rightStick", "button", "action", "connected"});
    // Each contains() adds 0 or 1, so the sum counts the forms present. Two sticks in one entry
    // give 2 and fail; moving both takes two entries with the same time.
    int forms = o.contains("leftStick") + o.contains("rightStick") + o.contains("button") + o.contains("connected");
    if (forms != 1) Fail(a, "needs exactly one of leftStick, rightStick, button or connected");
    if (o.contains("leftStick") || o.contains("rightStick")) {
        if (o.contains("action")) Fail(a + ".action", "a stick takes no action");
        InputEvent e = Make(K::GamepadStick);
        // The stick is told apart by id: 0 is left, 1 is right. The error path below relies on the
        // same numbering.
        e.id = o.contains("rightStick") ? 1 : 0;
        e.position = Pair(o.contains("rightStick") ? o["rightStick"] : o["leftStick"],
                          a + (e.id ? ".rightStick" : ".leftStick"));
        return {e};
    }
    if (o.contains("connected")) {
        if (!o["connected"].is_boolean()) Fail(a + ".connected", "expected true or false");
        InputEvent e = Make(K::GamepadConnect);
        e.down = o["connected"].get<bool>();
        return {e};
    }
    std::string name = String(o, "button", a);
    GamepadButton b;
    if (!GamepadButtonFromName(name, b)) Fail(a + ".button", "unknown gamepad button '" + name + "'");
    Events out;
    for (bool down : Action(o, a)) {
        InputEvent e = Make(K::GamepadButton);
        e.button = b;
        e.down = down;
        out.push_back(e);
    }
    return out;
}

// Either key may be left out, in which case that field of the event keeps its default value.
Events ReadGyro(const Json& v, const std::string& a) {
    const Json& o = Obj(v, a);
    Keys(o, a, {"attitude", "rotationRate"});
    InputEvent e = Make(K::Gyro);
    if (o.contains("attitude")) {
        const Json& q = o["attitude"];
        if (!q.is_array() || (q.size() != 3 && q.size() != 4))
            Fail(a + ".attitude", "expected 3 Euler angles in degrees or 4 numbers x, y, z, w");
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < q.size(); ++i) {
            if (!q[i].is_number()) Fail(a + ".attitude", "expected numbers");
            f[i] = ToFloat(q[i], a + ".attitude");
        }
        // The element count picks the meaning: [0, 90, 0] is read as Euler angles in degrees,
        // while [0, 0, 0, 1] is taken as the quaternion's x, y, z, w.
        e.attitude = q.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion(f[0], f[1], f[2], f[3]);
    }
    if (o.contains("rotationRate")) {
        const Json& r = o["rotationRate"];
        if (!r.is_array() || r.size() != 3 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number())
            Fail(a + ".rotationRate", "expected [x, y, z] (three numbers)");
        e.rotationRate = {ToFloat(r[0], a + ".rotationRate"), ToFloat(r[1], a + ".rotationRate"),
                          ToFloat(r[2], a + ".rotationRate")};
    }
    return {e};
}

// The one action whose value is a plain string rather than an object. The path is not looked up
// here, so a script naming an object that does not exist still parses.
Events ReadClick(const Json& c, const std::string& a) {
    if (!c.is_string() || c.get<std::string>().empty()) Fail(a, "expected an object path");
    InputEvent e = Make(K::Click);
    e.name = c.get<std::string>();
    return {e};
}

// Ties a JSON key to the function that reads its value.
struct ActionReader {
    const char* key;
    Events (*read)(const Json&, const std::string&);
};
// A new action needs a row here and its key in the list passed to Keys in ReadEvent, otherwise the
// entry is rejected as unknown before this table is consulted.
constexpr ActionReader kActions[] = {
    {"touch", ReadTouch}, {"tap", ReadTap},         {"pointer", ReadPointer}, {"mouse", ReadMouse},
    {"key", ReadKey},     {"gamepad", ReadGamepad}, {"gyro", ReadGyro},       {"click", ReadClick},
};

// When an event happens: "t" seconds or a "frame" number, exactly one of them.
InputScript::Timed ReadWhen(const Json& ej, const std::string& at, int order) {
    InputScript::Timed when;
    // The index in the "events" array, so 0 or more. Poll relies on that, since it uses a negative
    // order to mean already sent.
    when.order = order;
    bool hasT = ej.contains("t"), hasFrame = ej.contains("frame");
    // Equal flags cover both mistakes at once: neither key given, or both.
    if (hasT == hasFrame) Fail(at, "needs exactly one of \"t\" (seconds) or \"frame\"");
    if (hasT) {
        float t = Number(ej, "t", at, true);
        if (!(t >= 0)) Fail(at + ".t", "must be 0 or more");
        when.t = t;
    } else {
        if (!ej["frame"].is_number_integer() || ej["frame"].get<long>() < 0)
            Fail(at + ".frame", "expected a frame number (an integer, 0 or more)");
        when.byFrame = true;
        when.frame = ej["frame"].get<long>();
    }
    return when;
}

void ReadEvent(const Json& ej, const std::string& at, int order, std::vector<InputScript::Timed>& out) {
    // Called only for its check; the key lookups that follow need an object.
    Obj(ej, at);
    Keys(ej, at, {"t", "frame", "touch", "tap", "pointer", "mouse", "key", "gamepad", "gyro", "click"});
    InputScript::Timed when = ReadWhen(ej, at, order);
    int actions = 0;
    for (const ActionReader& r : kActions) actions += ej.contains(r.key);
    if (actions != 1)
        Fail(at, "needs exactly one of touch, tap, pointer, mouse, key, gamepad, gyro or click");
    for (const ActionReader& r : kActions) {
        if (!ej.contains(r.key)) continue;
        for (InputEvent& e : r.read(ej[r.key], at + "." + r.key)) {
            // Each event gets its own copy of the timing, so a tap in entry 4 becomes two Timed
            // items that both have order 4.
            InputScript::Timed t = when;
            t.event = std::move(e);
            out.push_back(std::move(t));
        }
    }
}

}  // namespace

// Returns false with error filled in on failure. The result is built in a local and moved to out
// only at the end, so a failed parse leaves out untouched.
bool ParseInputScript(const std::string& jsonText, const std::string& name, InputScript& out, std::string& error) {
    Json doc;
    try {
        doc = content::ParseJsonText(jsonText, name);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    InputScript script;
    try {
        if (!doc.is_object()) Fail("", "a script is an object with an \"events\" array");
        Keys(doc, "", {"events", "devices"});
        if (!doc.contains("events") || !doc["events"].is_array()) Fail("events", "missing or not an array");
        if (doc.contains("devices")) {
            const Json& d = Obj(doc["devices"], "devices");
            Keys(d, "devices", {"touchscreen", "keyboard", "mouse", "gamepad", "gyroscope"});
            auto flag = [&](const char* k, bool& f) {
                // A device that is not mentioned keeps the default from InputScript.
                if (!d.contains(k)) return;
                if (!d[k].is_boolean()) Fail(std::string("devices.") + k, "expected true or false");
                f = d[k].get<bool>();
            };
            flag("touchscreen", script.touchscreen);
            flag("keyboard", script.keyboard);
            flag("mouse", script.mouse);
            flag("gamepad", script.gamepad);
            flag("gyroscope", script.gyroscope);
            // Set even for an empty "devices" object, so the source then announces the default set
            // of devices.
            script.hasDevices = true;
        }
        const Json& events = doc["events"];
        for (size_t i = 0; i < events.size(); ++i)
            ReadEvent(events[i], "events[" + std::to_string(i) + "]", static_cast<int>(i), script.events);
    } catch (const ScriptError& e) {
        // Gives for example "demo.json: events[2].t: must be 0 or more"; without a key the middle
        // part is dropped.
        error = name + ": " + (e.key.empty() ? std::string() : e.key + ": ") + e.what;
        return false;
    }
    out = std::move(script);
    return true;
}

void ScriptInputSource::Poll(const InputPollContext& ctx, std::vector<InputEvent>& out) {
    if (!devicesApplied_) {
        // Set before looking at the script, so the device event is considered on the first Poll
        // only, and it precedes every scripted event.
        devicesApplied_ = true;
        if (script_.hasDevices) {
            InputEvent d;
            d.kind = InputEvent::Kind::Devices;
            // Filled by position, so this order has to match that of the devices type.
            d.devices = {script_.touchscreen, script_.keyboard, script_.mouse, script_.gamepad, script_.gyroscope};
            out.push_back(d);
        }
    }
    // Every due event, in file order within the frame.
    std::vector<InputScript::Timed*> due;
    for (auto& e : script_.events) {
        if (e.order < 0) continue;  // already sent
        // Comparing with <= means an event is not lost when its exact moment is skipped: one for
        // frame 5 goes out at frame 7 if the polls came at 4 and 7. The 1e-9 lets a clock that is
        // a rounding error short of t still count. Entries are not sorted, so if t 2 is listed
        // before t 1 and both are due at once, t 2 is sent first.
        bool ready = e.byFrame ? e.frame <= ctx.frame : e.t <= ctx.time + 1e-9;
        if (ready) due.push_back(&e);
    }
    for (InputScript::Timed* e : due) {
        out.push_back(e->event);
        // The entry stays in the vector and is only marked, which keeps the pointers in due valid
        // and stops later polls from sending it again.
        e->order = -1;
        // Counts the events sent. It is not an index, because with entries out of time order the
        // sent ones need not be the first ones.
        ++next_;
    }
}

// Parses before it touches the runtime, so a bad script never replaces the input source in use. A
// current Runtime must exist by the time of the call, otherwise this returns false even for a
// valid script.
bool LoadInputScriptText(const std::string& jsonText, const std::string& name, std::string& error) {
    InputScript script;
    if (!ParseInputScript(jsonText, name, script, error)) return false;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) {
        error = name + ": no runtime to install the input script in";
        return false;
    }
    rt->system<InputSystem>().SetSource(std::make_unique<ScriptInputSource>(std::move(script)));
    return true;
}

bool LoadInputScript(const std::string& path, std::string& error) {
    std::string text;
    if (!content::ReadTextFile(path, text, error)) return false;
    // The path doubles as the script's name, so it prefixes the error messages.
    return LoadInputScriptText(text, path, error);
}

}  // namespace engine
