/*
 * Turns raw events from an installable source into one stable input snapshot per frame and answers
 * the game's reads from it. Sample ends the previous frame's edges, applies the releases held back
 * from last time, then applies the newly polled events through apply and the helpers it dispatches
 * to. A release that meets its own press within one sample goes back to the deferred list, so a
 * press is visible for at least one frame. The static legacy reads and the device objects only
 * look at the finished frame: the former find it through the current runtime, the latter through
 * the system they were built with. Key names pass through CanonicalKeyName both when stored and
 * when queried, which is what makes the set lookups match.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keys and values are already lower case without separators, because the lookup happens after
// CanonicalKeyName has stripped the name. It is a single hop, so a value must itself be listed in
// KnownKeys or the alias resolves to nothing.
const std::map<std::string, std::string>& KeyAliases() {
    static const std::map<std::string, std::string> a = {
        {"enter", "return"}, {"esc", "escape"}, {"back", "escape"}, {"spacebar", "space"},
        {"leftarrow", "left"}, {"rightarrow", "right"}, {"uparrow", "up"}, {"downarrow", "down"},
        {"leftcontrol", "leftctrl"}, {"rightcontrol", "rightctrl"}, {"del", "delete"},
    };
    return a;
}

// The closed list of canonical key names; a name missing here is rejected when an event arrives
// and reads as not pressed in queries. A new key needs an entry here, and one in KeyAliases only
// if it has a second spelling.
const std::set<std::string>& KnownKeys() {
    // Built once, on first use, by the immediately called lambda; later calls return the same set.
    static const std::set<std::string> k = [] {
        std::set<std::string> s = {"space", "return", "escape", "backspace", "tab", "left", "right", "up", "down",
                                   "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt", "rightalt",
                                   "delete", "insert", "home", "end", "pageup", "pagedown", "minus", "equals",
                                   "comma", "period", "slash", "semicolon", "quote", "backquote",
                                   "leftbracket", "rightbracket", "backslash"};
        for (char c = 'a'; c <= 'z'; ++c) s.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) s.insert(std::string(1, c));
        for (int i = 1; i <= 12; ++i) s.insert("f" + std::to_string(i));
        return s;
    }();
    return k;
}

struct ButtonName {
    GamepadButton b;
    const char* name;
};
// Both lookup directions scan this one table, so each button and its name stay paired. A new
// enumerator needs a row here, otherwise it prints as "?" and cannot be found by name.
constexpr ButtonName kButtonNames[] = {
    {GamepadButton::South, "buttonSouth"},       {GamepadButton::East, "buttonEast"},
    {GamepadButton::West, "buttonWest"},         {GamepadButton::North, "buttonNorth"},
    {GamepadButton::Start, "start"},             {GamepadButton::Select, "select"},
    {GamepadButton::LeftShoulder, "leftShoulder"}, {GamepadButton::RightShoulder, "rightShoulder"},
    {GamepadButton::LeftTrigger, "leftTrigger"}, {GamepadButton::RightTrigger, "rightTrigger"},
    {GamepadButton::LeftStickPress, "leftStickPress"}, {GamepadButton::RightStickPress, "rightStickPress"},
    {GamepadButton::DpadUp, "dpad/up"},          {GamepadButton::DpadDown, "dpad/down"},
    {GamepadButton::DpadLeft, "dpad/left"},      {GamepadButton::DpadRight, "dpad/right"},
};

// Edges are set only on a real change of state: a second down while held, or an up while not held,
// leaves the button as it is. The edge flags stay set until the next Sample clears them.
void Press(ButtonState& s, bool down) {
    if (down && !s.held) {
        s.held = true;
        s.pressedThisFrame = true;
    } else if (!down && s.held) {
        s.held = false;
        s.releasedThisFrame = true;
    }
}

// Default stream formatting keeps six significant digits, so 0.5 prints as "0.5" and smaller
// differences in large values do not show in the dump.
std::string Num(float f) {
    std::ostringstream o;
    o << f;
    return o.str();
}
std::string Vec(const Vector2& v) { return "(" + Num(v.x) + "," + Num(v.y) + ")"; }

InputSystem* CurrentInput() {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    return &rt->system<InputSystem>();
}
// With no current runtime the reads see a default frame: no keys, touches or buttons, but with the
// default presence flags, so touchSupported still answers true there.
const InputFrame& CurrentFrame() {
    static const InputFrame empty;
    InputSystem* s = CurrentInput();
    return s ? s->frame() : empty;
}

}  // namespace

// ---------------- names ----------------
std::string CanonicalKeyName(std::string_view name) {
    // Example: "Left Control" becomes "leftcontrol", the alias turns it into "leftctrl", and
    // KnownKeys accepts it. The cast to unsigned char is needed because tolower is undefined for
    // negative char values.
    std::string s;
    for (char c : name)
        if (c != ' ' && c != '_' && c != '-') s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // A name made only of separators, such as "-", ends up empty here; the minus key has to be
    // written "minus".
    if (s.empty()) return {};
    auto alias = KeyAliases().find(s);
    if (alias != KeyAliases().end()) s = alias->second;
    // "alpha1" and "keypad" spellings are not needed by anything; keep the table small.
    return KnownKeys().count(s) ? s : std::string();
}

// The match is exact, including case, unlike key names: "buttonSouth" is found, "ButtonSouth" is
// not. On failure out keeps its former value.
bool GamepadButtonFromName(std::string_view name, GamepadButton& out) {
    for (const auto& b : kButtonNames)
        if (name == b.name) {
            out = b.b;
            return true;
        }
    return false;
}

const char* GamepadButtonName(GamepadButton b) {
    for (const auto& e : kButtonNames)
        if (e.b == b) return e.name;
    return "?";
}

// ---------------- test source ----------------
void TestInputSource::MouseButton(int button, bool down) {
    InputEvent e = InputEvent::Make(InputEvent::Kind::MouseButton, button);
    e.down = down;
    push(std::move(e));
}
// The name is queued as given; spelling is checked in applyKey when the event is applied, so an
// unknown key shows up as a warning at the next sample and not at this call.
void TestInputSource::Key(std::string name, bool down) {
    InputEvent e = InputEvent::Make(InputEvent::Kind::Key);
    e.name = std::move(name);
    e.down = down;
    push(std::move(e));
}
void TestInputSource::GamepadConnected(bool connected) {
    InputEvent e = InputEvent::Make(InputEvent::Kind::GamepadConnect);
    e.down = connected;
    push(std::move(e));
}
void TestInputSource::Button(engine::GamepadButton b, bool down) {
    InputEvent e = InputEvent::Make(InputEvent::Kind::GamepadButton);
    e.button = b;
    e.down = down;
    push(std::move(e));
}
void TestInputSource::Gyro(const Quaternion& attitude, const Vector3& rotationRate) {
    InputEvent e = InputEvent::Make(InputEvent::Kind::Gyro);
    e.attitude = attitude;
    e.rotationRate = rotationRate;
    push(std::move(e));
}
void TestInputSource::Click(std::string objectPath) {
    InputEvent e = InputEvent::Make(InputEvent::Kind::Click);
    e.name = std::move(objectPath);
    push(std::move(e));
}
// The whole queue is handed over in one frame, whatever its time. A down and an up queued together
// still span two frames, because the system defers the up.
void TestInputSource::Poll(const InputPollContext&, std::vector<InputEvent>& out) {
    for (auto& e : queued_) out.push_back(std::move(e));
    queued_.clear();
}

// ---------------- frame ----------------
const Touch* InputFrame::FindTouch(int id) const {
    for (const Touch& t : touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

std::string InputFrame::ToString() const {
    // Indexed by the numeric value of TouchPhase, so the order must follow the enum.
    static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
    // For buttons "+" means held, "v" pressed this frame and "^" released this frame. A left click
    // within one sample reads " mb0+v" in its first frame and " mb0^" in the next. Buttons with
    // none of the three are left out, and keys come out sorted because they live in sets.
    std::string s = "frame " + std::to_string(frame) + ":";
    for (const Touch& t : touches)
        s += " touch" + std::to_string(t.fingerId) + "=" + phases[static_cast<int>(t.phase)] + Vec(t.position) +
             "d" + Vec(t.deltaPosition);
    s += " primary=" + std::to_string(primaryTouchId);
    s += " mouse=" + Vec(mousePosition);
    for (int i = 0; i < 3; ++i)
        if (mouseButtons[i].held || mouseButtons[i].pressedThisFrame || mouseButtons[i].releasedThisFrame)
            s += " mb" + std::to_string(i) + (mouseButtons[i].held ? "+" : "") +
                 (mouseButtons[i].pressedThisFrame ? "v" : "") + (mouseButtons[i].releasedThisFrame ? "^" : "");
    for (const auto& k : keysHeld) s += " key:" + k;
    for (const auto& k : keysDown) s += " down:" + k;
    for (const auto& k : keysUp) s += " up:" + k;
    if (gamepad) {
        s += " pad L" + Vec(leftStick) + " R" + Vec(rightStick);
        for (size_t i = 0; i < gamepadButtons.size(); ++i) {
            const ButtonState& b = gamepadButtons[i];
            if (b.held || b.pressedThisFrame || b.releasedThisFrame)
                s += std::string(" ") + GamepadButtonName(static_cast<GamepadButton>(i)) + (b.held ? "+" : "") +
                     (b.pressedThisFrame ? "v" : "") + (b.releasedThisFrame ? "^" : "");
        }
    }
    return s;
}

// ---------------- system ----------------
void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
    // Releases still waiting from the old source are dropped with it, so they cannot reach frames
    // fed by the new one. The current frame is left untouched.
    source_ = std::move(source);
    deferred_.clear();
}

TestInputSource& InputSystem::UseTestSource() {
    auto s = std::make_unique<TestInputSource>();
    // The reference is taken before ownership moves into the system. It stays valid until another
    // source is installed, which destroys this one.
    TestInputSource& ref = *s;
    SetSource(std::move(s));
    return ref;
}

// Order matters throughout: edges are cleared first, then old releases and new events are applied,
// then the primary touch is settled, and only then do actions and listeners see the frame.
void InputSystem::Sample() {
    Runtime* rt = Runtime::currentOrNull();
    long frameNo = rt ? rt->clocks().frameCount : 0;
    // The frame number starts at -1, so frame 0 is still sampled. Without this guard a second call
    // in the same frame would wipe the edges before the game had read them.
    if (frame_.frame == frameNo) return;
    frame_.frame = frameNo;

    // Last frame's edges end; ended touches leave; the rest stand still until moved.
    frame_.keysDown.clear();
    frame_.keysUp.clear();
    for (auto& b : frame_.mouseButtons) b.pressedThisFrame = b.releasedThisFrame = false;
    for (auto& b : frame_.gamepadButtons) b.pressedThisFrame = b.releasedThisFrame = false;
    frame_.primaryPressedThisFrame = false;
    frame_.mouseDelta = {};
    // Touches that ended last frame have been visible for one frame and go now. This must precede
    // the events, so that a finger coming down again gets a new touch instead of meeting its old
    // one.
    std::erase_if(frame_.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : frame_.touches) {
        // MoveTouch turns only Stationary into Moved, so this reset is what lets a move show up in
        // the new frame. It also ends Began, which allows a deferred release to take effect.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    // Deferred releases come first in the list and the source appends after them. A key tapped
    // last frame and pressed again now is therefore released before its new press, and the press
    // counts as a fresh edge.
    std::vector<InputEvent> events = std::move(deferred_);
    deferred_.clear();
    if (source_) {
        InputPollContext ctx;
        ctx.frame = frameNo;
        ctx.time = rt ? rt->clocks().realTime : 0;
        try {
            source_->Poll(ctx, events);
        } catch (const std::exception& e) {
            // A source that throws a standard exception does not stop the frame: the error is
            // logged, and the deferred releases plus whatever it had appended before throwing are
            // still applied.
            Log::Exception(e.what(), "InputSourceError");
        }
    }
    // Collected in a separate list because the loop is iterating over events; appending there
    // would invalidate the iteration and replay the release in the very frame it must skip.
    std::vector<InputEvent> deferred;
    for (const InputEvent& e : events) apply(e, deferred);
    deferred_ = std::move(deferred);

    // The primary touch remains set during the frame in which it ends, so that reads can report
    // the release. It is cleared one sample later, once the touch has left the list.
    if (frame_.primaryTouchId >= 0) {
        const Touch* p = frame_.FindTouch(frame_.primaryTouchId);
        if (!p) frame_.primaryTouchId = -1;
    }
    evaluateActions();
    sampled.Raise(frame_);
}

namespace {
bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// Deltas add up over several moves in one frame: from x 300 to 420 and then 400 gives 120 - 20 =
// 100. A touch that began this frame keeps the phase Began even though its delta grows.
void MoveTouch(Touch& t, const Vector2& to) {
    t.deltaPosition += to - t.position;
    t.position = to;
    if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

// A release that comes in the frame of its press waits for the next frame, so the press is seen.
void PressOrDefer(ButtonState& b, const InputEvent& e, std::vector<InputEvent>& deferred) {
    // The pressed flag is cleared at the start of the next Sample, so the deferred release then
    // goes straight to Press and shows as released, one frame after the press.
    if (!e.down && b.pressedThisFrame) deferred.push_back(e);
    else Press(b, e.down);
}
}  // namespace

// Applies one event at once, so later events in the same sample see its effect. Moves for a finger
// that is not down, or has already lifted this frame, do nothing.
void InputSystem::apply(const InputEvent& e, std::vector<InputEvent>& deferred) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::TouchDown: return applyTouchDown(e, deferred);
        case K::TouchMove:
            for (Touch& t : frame_.touches)
                if (t.fingerId == e.id && !Lifted(t)) MoveTouch(t, e.position);
            return;
        case K::TouchUp:
        case K::TouchCancel: return applyTouchUp(e, deferred);
        case K::PointerMove:
            // Must run before the position is overwritten. Successive moves accumulate, so the
            // delta covers the whole frame's movement.
            frame_.mouseDelta += e.position - frame_.mousePosition;
            frame_.mousePosition = e.position;
            return;
        case K::MouseButton:
            // Only buttons 0 to 2 have a slot; other ids are dropped without a message.
            if (e.id < 0 || e.id > 2) return;
            return PressOrDefer(frame_.mouseButtons[static_cast<size_t>(e.id)], e, deferred);
        case K::Key: return applyKey(e, deferred);
        case K::GamepadConnect:
            frame_.gamepad = e.down;
            if (!e.down) {
                // GetAxis reads the left stick without checking whether a gamepad is present, so a
                // stick left deflected at disconnect would keep steering. Buttons are released
                // directly rather than deferred, so a button pressed in this same frame shows both
                // edges at once.
                frame_.leftStick = frame_.rightStick = {};
                for (auto& b : frame_.gamepadButtons) Press(b, false);
            }
            return;
        case K::GamepadStick:
            // Any stick or button event marks the gamepad present, so a source need not send a
            // connect event first. Stick id 1 is the right stick; every other id goes to the left.
            frame_.gamepad = true;
            (e.id == 1 ? frame_.rightStick : frame_.leftStick) = e.position;
            return;
        case K::GamepadButton:
            frame_.gamepad = true;
            // The array has one slot for each enumerator before Count, so the enum value serves as
            // the index.
            return PressOrDefer(frame_.gamepadButtons[static_cast<size_t>(e.button)], e, deferred);
        case K::Gyro:
            frame_.gyroAttitude = e.attitude;
            frame_.gyroRotationRate = e.rotationRate;
            return;
        case K::Devices: return applyDevices(e);
        case K::Click:
            // The handler runs in the middle of applying events: earlier events of this sample are
            // already in the frame, later ones are not, and actions have not been evaluated yet.
            if (clickHandler) clickHandler(e.name);
            else Log::Warning("Input: click on '" + e.name + "' dropped: no UI is registered");
            return;
    }
}

void InputSystem::applyTouchDown(const InputEvent& e, std::vector<InputEvent>& deferred) {
    // A touch proves there is a touchscreen, even if an earlier Devices event reported none.
    frame_.touchscreen = true;
    for (Touch& t : frame_.touches)
        if (t.fingerId == e.id) {
            if (Lifted(t)) deferred.push_back(e);  // the finger lifted this frame: it comes down again next frame
            else MoveTouch(t, e.position);         // already down: a move
            return;
        }
    // Checked before the new touch is added, or it would count itself. Fingers that lifted this
    // frame do not count: if finger 0 ends and finger 1 lands in one sample, 1 becomes primary at
    // once. If 1 lands while 0 is still down, it does not become primary later when 0 lifts.
    bool anyDown = false;
    for (const Touch& t : frame_.touches) anyDown |= !Lifted(t);
    Touch t;
    t.fingerId = e.id;
    t.position = e.position;
    t.phase = TouchPhase::Began;
    frame_.touches.push_back(t);
    if (!anyDown) {
        frame_.primaryTouchId = e.id;
        frame_.primaryPressedThisFrame = true;
    }
}

void InputSystem::applyTouchUp(const InputEvent& e, std::vector<InputEvent>& deferred) {
    for (Touch& t : frame_.touches)
        if (t.fingerId == e.id) {
            // A touch that began in this sample must be seen as Began first. The whole event is
            // kept, so a cancel is still a cancel next frame. A release carries no position into
            // the touch, which ends where it last was.
            if (t.phase == TouchPhase::Began) {
                deferred.push_back(e);
                return;
            }
            if (!Lifted(t)) t.phase = e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        }
}

void InputSystem::applyKey(const InputEvent& e, std::vector<InputEvent>& deferred) {
    std::string k = CanonicalKeyName(e.name);
    if (k.empty()) {
        Log::Warning("Input: unknown key '" + e.name + "' ignored");
        return;
    }
    if (e.down) {
        // insert reports whether the key was new, so repeated down events for a held key raise no
        // second edge.
        if (frame_.keysHeld.insert(k).second) frame_.keysDown.insert(k);
    } else if (frame_.keysDown.count(k)) {
        deferred.push_back(e);
    } else if (frame_.keysHeld.erase(k)) {
        // Reached only if the key was really held; an up without a press leaves no trace.
        frame_.keysUp.insert(k);
    }
}

// The order of the five flags is fixed by InputEvent::devices. They decide whether each device's
// current() returns anything, while legacy reads such as GetKey do not consult the keyboard and
// mouse flags.
void InputSystem::applyDevices(const InputEvent& e) {
    frame_.touchscreen = e.devices[0];
    frame_.keyboard = e.devices[1];
    frame_.mouse = e.devices[2];
    frame_.gamepad = e.devices[3];
    frame_.gyroSupported = e.devices[4];
    // Keeps the rule that the gyroscope is never switched on while unsupported. If support returns
    // later, the game has to enable it again.
    if (!frame_.gyroSupported) gyroEnabled = false;
}

// ---------------- legacy reads ----------------
InputSystem& Input::system() { return Runtime::current().system<InputSystem>(); }

// An unknown name simply reads false, with no warning, unlike an unknown name in an event.
bool Input::GetKey(std::string_view name) {
    std::string k = CanonicalKeyName(name);
    return !k.empty() && CurrentFrame().keysHeld.count(k);
}
bool Input::GetKeyDown(std::string_view name) {
    std::string k = CanonicalKeyName(name);
    return !k.empty() && CurrentFrame().keysDown.count(k);
}
bool Input::GetKeyUp(std::string_view name) {
    std::string k = CanonicalKeyName(name);
    return !k.empty() && CurrentFrame().keysUp.count(k);
}
// Counts keys, mouse buttons and touches, but not gamepad buttons. Touches that ended this frame
// are still in the count.
bool Input::anyKey() {
    const InputFrame& f = CurrentFrame();
    if (!f.keysHeld.empty()) return true;
    for (const auto& b : f.mouseButtons)
        if (b.held) return true;
    return touchCount() > 0;
}
bool Input::anyKeyDown() {
    const InputFrame& f = CurrentFrame();
    if (!f.keysDown.empty()) return true;
    for (const auto& b : f.mouseButtons)
        if (b.pressedThisFrame) return true;
    // Only a primary touch counts as a new press; a second finger landing beside the first does
    // not.
    return f.primaryPressedThisFrame;
}

namespace {
// The test keeps -1, the mark for no primary touch, from being looked up as a finger id.
const Touch* Primary(const InputFrame& f) { return f.primaryTouchId >= 0 ? f.FindTouch(f.primaryTouchId) : nullptr; }
}  // namespace

bool Input::GetMouseButton(int button) {
    const InputFrame& f = CurrentFrame();
    if (button < 0 || button > 2) return false;
    if (f.mouseButtons[static_cast<size_t>(button)].held) return true;
    // The left button is held while either the mouse button or the primary finger is down; a
    // lifted finger stays listed for one frame and must not count.
    if (button == 0)
        if (const Touch* p = Primary(f)) return p->phase != TouchPhase::Ended && p->phase != TouchPhase::Canceled;
    return false;
}
bool Input::GetMouseButtonDown(int button) {
    const InputFrame& f = CurrentFrame();
    if (button < 0 || button > 2) return false;
    if (f.mouseButtons[static_cast<size_t>(button)].pressedThisFrame) return true;
    return button == 0 && f.primaryPressedThisFrame;
}
bool Input::GetMouseButtonUp(int button) {
    const InputFrame& f = CurrentFrame();
    if (button < 0 || button > 2) return false;
    if (f.mouseButtons[static_cast<size_t>(button)].releasedThisFrame) return true;
    // Works because the ended primary touch stays in the frame until the next Sample.
    if (button == 0)
        if (const Touch* p = Primary(f)) return p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled;
    return false;
}
Vector3 Input::mousePosition() {
    const InputFrame& f = CurrentFrame();
    // In the frame of the lift this is still the touch's last position. After that it returns to
    // the mouse's own position, which touches never change.
    if (const Touch* p = Primary(f)) return Vector3(p->position.x, p->position.y, 0);
    return Vector3(f.mousePosition.x, f.mousePosition.y, 0);
}
int Input::touchCount() { return static_cast<int>(CurrentFrame().touches.size()); }
// A reference into the live frame: its contents change at the next sample, so copy the list to
// compare frames.
const std::vector<Touch>& Input::touches() { return CurrentFrame().touches; }
Touch Input::GetTouch(int index) {
    const auto& t = CurrentFrame().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" + std::to_string(t.size()) +
                   " touches)");
        return {};
    }
    return t[static_cast<size_t>(index)];
}
bool Input::touchSupported() { return CurrentFrame().touchscreen; }

float Input::GetAxis(std::string_view name) {
    const InputFrame& f = CurrentFrame();
    // Takes canonical names only, since it looks straight into the held set.
    auto key = [&](const char* k) { return f.keysHeld.count(k) ? 1.f : 0.f; };
    float v = 0;
    if (name == "Horizontal") {
        // Opposite keys cancel out, and the sum can leave the range: right and d together give 2,
        // clamped to 1 below, while right with the stick at -0.5 gives 0.5.
        v = key("right") + key("d") - key("left") - key("a") + f.leftStick.x;
    } else if (name == "Vertical") {
        v = key("up") + key("w") - key("down") - key("s") + f.leftStick.y;
    } else {
        InputSystem* s = CurrentInput();
        // The set remembers names already reported, so a bad axis polled each frame logs once per
        // input system. Axis names are matched with case.
        if (s && s->warnedAxes_.insert(std::string(name)).second)
            Log::Error("Input axis '" + std::string(name) + "' is not set up");
        return 0;
    }
    return math::Clamp(v, -1.f, 1.f);
}

bool Input::Gyroscope::supported() { return CurrentFrame().gyroSupported; }
bool Input::Gyroscope::enabled() {
    InputSystem* s = CurrentInput();
    return s && s->gyroEnabled;
}
void Input::Gyroscope::setEnabled(bool on) {
    // A request to switch on is refused while the gyroscope is unsupported; switching off works
    // regardless.
    if (InputSystem* s = CurrentInput()) s->gyroEnabled = on && s->frame().gyroSupported;
}
// Events keep updating the stored values while the switch is off; only the reads are masked, so
// enabling shows the latest attitude at once.
Quaternion Input::Gyroscope::attitude() { return enabled() ? CurrentFrame().gyroAttitude : Quaternion::identity(); }
Vector3 Input::Gyroscope::rotationRateUnbiased() { return enabled() ? CurrentFrame().gyroRotationRate : Vector3(); }

// ---------------- devices ----------------
namespace {
bool HasKey(const std::set<std::string>& keys, std::string_view name) {
    std::string k = CanonicalKeyName(name);
    return !k.empty() && keys.count(k);
}
}  // namespace

// Null when there is no runtime or no keyboard, so callers must check. The object belongs to the
// input system, and its reads follow that system even if another runtime becomes current.
KeyboardDevice* KeyboardDevice::current() {
    InputSystem* s = CurrentInput();
    return s && s->frame().keyboard ? &s->keyboard_ : nullptr;
}
bool KeyboardDevice::isPressed(std::string_view key) const { return HasKey(system_->frame().keysHeld, key); }
bool KeyboardDevice::wasPressedThisFrame(std::string_view key) const { return HasKey(system_->frame().keysDown, key); }
bool KeyboardDevice::wasReleasedThisFrame(std::string_view key) const { return HasKey(system_->frame().keysUp, key); }

MouseDevice* MouseDevice::current() {
    InputSystem* s = CurrentInput();
    return s && s->frame().mouse ? &s->mouse_ : nullptr;
}
Vector2 MouseDevice::position() const { return system_->frame().mousePosition; }
Vector2 MouseDevice::delta() const { return system_->frame().mouseDelta; }
// Reports the real mouse only; unlike Input::GetMouseButton, button 0 here does not follow the
// primary touch.
ButtonState MouseDevice::button(int i) const {
    if (i < 0 || i > 2) return {};
    return system_->frame().mouseButtons[static_cast<size_t>(i)];
}

TouchscreenDevice* TouchscreenDevice::current() {
    InputSystem* s = CurrentInput();
    return s && s->frame().touchscreen ? &s->touchscreen_ : nullptr;
}
bool TouchscreenDevice::primaryTouchPressed() const {
    const Touch* p = Primary(system_->frame());
    return p && p->phase != TouchPhase::Ended && p->phase != TouchPhase::Canceled;
}
bool TouchscreenDevice::primaryTouchPressedThisFrame() const { return system_->frame().primaryPressedThisFrame; }
// Still gives the last position in the frame where the touch ends. With no primary touch it
// returns a default vector and does not fall back to the mouse.
Vector2 TouchscreenDevice::primaryTouchPosition() const {
    const Touch* p = Primary(system_->frame());
    return p ? p->position : Vector2();
}
// An empty check on the list would not do, because touches that lifted this frame are still in it.
bool TouchscreenDevice::anyTouchPressed() const {
    for (const Touch& t : system_->frame().touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    return false;
}

GamepadDevice* GamepadDevice::current() {
    InputSystem* s = CurrentInput();
    return s && s->frame().gamepad ? &s->gamepad_ : nullptr;
}
Vector2 GamepadDevice::leftStick() const { return system_->frame().leftStick; }
Vector2 GamepadDevice::rightStick() const { return system_->frame().rightStick; }
ButtonState GamepadDevice::button(GamepadButton b) const {
    return system_->frame().gamepadButtons[static_cast<size_t>(b)];
}

}  // namespace engine
