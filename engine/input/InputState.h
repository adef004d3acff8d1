#pragma once
// The per-frame input state: touches, pointer and mouse buttons, keys, gamepad, gyroscope.
//
// A source (a test, an input script, later a device) hands the input system raw events; the system applies
// them once per frame, in RuntimeSystem::OnFrameStart, so every read is stable within a frame.
//  - "Pressed this frame" means went down since the previous sample; "released this frame" likewise.
//  - A release that arrives in the same sample as its press is kept for the next sample, so every press is
//    seen held for at least one frame (touch phases Began, then Ended one frame later).
//  - Touch ids are finger ids; the primary touch is the one that went down while no other touch was down.
//  - Screen coordinates are pixels with the origin at the bottom left.
// Keys are named ("escape", "space", "return", "f12", "k", "left shift"); names ignore case, blanks and
// underscores, so "LeftShift" and "left shift" are one key. "enter" and "esc" are aliases.
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/loop/Runtime.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class GamepadButton {
    South, East, West, North, Start, Select, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
    LeftStickPress, RightStickPress, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

// One raw happening from a source; the system applies them in order.
struct InputEvent {
    enum class Kind {
        TouchDown, TouchMove, TouchUp, TouchCancel,
        PointerMove, MouseButton,
        Key,
        GamepadConnect, GamepadStick, GamepadButton,
        Gyro,
        Click,    // press the UI button at an object path
        Devices,  // which devices are present (devices[]: touchscreen, keyboard, mouse, gamepad, gyroscope)
    };
    Kind kind = Kind::PointerMove;
    int id = 0;              // finger id, mouse button, stick (0 left, 1 right)
    Vector2 position;        // touch or pointer position, or stick value
    bool down = false;       // buttons and keys; GamepadConnect: connected
    std::string name;        // key name, object path
    engine::GamepadButton button = engine::GamepadButton::South;
    Quaternion attitude;
    Vector3 rotationRate;
    std::array<bool, 5> devices{true, true, true, false, true};

    static InputEvent Make(Kind k, int id = 0, Vector2 pos = {}) {
        InputEvent e;
        e.kind = k;
        e.id = id;
        e.position = pos;
        return e;
    }
};

// What the system tells a source when it asks for the events of a frame.
struct InputPollContext {
    long frame = 0;      // the frame about to run (0 = the first)
    double time = 0;     // real time at the start of that frame
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events due at the start of this frame.
    virtual void Poll(const InputPollContext& ctx, std::vector<InputEvent>& out) = 0;
};

// A source the test drives between frames: each call queues an event for the next frame.
class TestInputSource : public InputSource {
public:
    void TouchDown(int id, Vector2 pos) { push(InputEvent::Make(InputEvent::Kind::TouchDown, id, pos)); }
    void TouchMove(int id, Vector2 pos) { push(InputEvent::Make(InputEvent::Kind::TouchMove, id, pos)); }
    void TouchUp(int id) { push(InputEvent::Make(InputEvent::Kind::TouchUp, id)); }
    void TouchCancel(int id) { push(InputEvent::Make(InputEvent::Kind::TouchCancel, id)); }
    void PointerMove(Vector2 pos) { push(InputEvent::Make(InputEvent::Kind::PointerMove, 0, pos)); }
    void MouseButton(int button, bool down);
    void Key(std::string name, bool down);
    void GamepadConnected(bool connected);
    void Stick(int stick, Vector2 value) { push(InputEvent::Make(InputEvent::Kind::GamepadStick, stick, value)); }
    void Button(engine::GamepadButton b, bool down);
    void Gyro(const Quaternion& attitude, const Vector3& rotationRate);
    void Click(std::string objectPath);
    void Push(InputEvent e) { push(std::move(e)); }

    void Poll(const InputPollContext& ctx, std::vector<InputEvent>& out) override;

private:
    void push(InputEvent e) { queued_.push_back(std::move(e)); }
    std::vector<InputEvent> queued_;
};

// Key names: the canonical spelling of a name, or empty when no such key exists.
std::string CanonicalKeyName(std::string_view name);
// Gamepad button names as control paths use them ("buttonSouth", "start", "dpad/up", ...).
bool GamepadButtonFromName(std::string_view name, GamepadButton& out);
const char* GamepadButtonName(GamepadButton b);

struct ButtonState {
    bool held = false, pressedThisFrame = false, releasedThisFrame = false;
};

// Everything read in one frame.
struct InputFrame {
    long frame = -1;
    // devices present
    bool touchscreen = true, keyboard = true, mouse = true, gamepad = false, gyroSupported = true;

    std::vector<Touch> touches;  // live touches and those that ended this frame, in the order they went down
    int primaryTouchId = -1;     // -1: none
    bool primaryPressedThisFrame = false;

    Vector2 mousePosition;
    Vector2 mouseDelta;
    std::array<ButtonState, 3> mouseButtons{};

    std::set<std::string> keysHeld, keysDown, keysUp;

    Vector2 leftStick, rightStick;
    std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> gamepadButtons{};

    Quaternion gyroAttitude;
    Vector3 gyroRotationRate;

    const Touch* FindTouch(int id) const;
    // A readable dump of the frame, one line; equal frames give equal text.
    std::string ToString() const;
};

// Device-style reads, in the manner of the newer input API. Each runtime's input system has its own devices,
// which read that system's frame; current() answers for the current runtime and is none when the device is
// absent.
class InputSystem;

class KeyboardDevice {
public:
    explicit KeyboardDevice(const InputSystem& system) : system_(&system) {}
    static KeyboardDevice* current();
    bool isPressed(std::string_view key) const;
    bool wasPressedThisFrame(std::string_view key) const;
    bool wasReleasedThisFrame(std::string_view key) const;

private:
    const InputSystem* system_;
};

class MouseDevice {
public:
    explicit MouseDevice(const InputSystem& system) : system_(&system) {}
    static MouseDevice* current();
    Vector2 position() const;
    Vector2 delta() const;
    ButtonState leftButton() const { return button(0); }
    ButtonState rightButton() const { return button(1); }
    ButtonState middleButton() const { return button(2); }
    ButtonState button(int i) const;

private:
    const InputSystem* system_;
};

class TouchscreenDevice {
public:
    explicit TouchscreenDevice(const InputSystem& system) : system_(&system) {}
    static TouchscreenDevice* current();
    bool primaryTouchPressed() const;
    bool primaryTouchPressedThisFrame() const;
    Vector2 primaryTouchPosition() const;
    bool anyTouchPressed() const;

private:
    const InputSystem* system_;
};

class GamepadDevice {
public:
    explicit GamepadDevice(const InputSystem& system) : system_(&system) {}
    static GamepadDevice* current();
    Vector2 leftStick() const;
    Vector2 rightStick() const;
    ButtonState button(GamepadButton b) const;

private:
    const InputSystem* system_;
};

namespace detail {
struct ActionSetState;
}

// The input facility of a runtime.
class InputSystem : public RuntimeSystem {
public:
    InputSystem() = default;
    InputSystem(const InputSystem&) = delete;  // its devices point at it
    InputSystem& operator=(const InputSystem&) = delete;

    void OnFrameStart() override { Sample(); }
    void OnSceneUnloaded() override {}

    // Applies this frame's events (once per frame; later calls in the same frame do nothing).
    void Sample();
    const InputFrame& frame() const { return frame_; }

    void SetSource(std::unique_ptr<InputSource> source);
    InputSource* source() const { return source_.get(); }
    // Installs a fresh test-fed source and returns it.
    TestInputSource& UseTestSource();

    // Gyroscope switch kept by the game (rates read zero while off).
    bool gyroEnabled = false;

    // Runs a "click" event (the UI module installs it); without it a click is reported and dropped.
    std::function<void(const std::string& path)> clickHandler;

    // Action sets register themselves; the system evaluates them after each sample.
    void addActionSet(const std::shared_ptr<detail::ActionSetState>& s) { actionSets_.push_back(s); }

    // Raised after each sample, inside the frame's start (no game code should run here).
    Event<const InputFrame&> sampled;

private:
    // One event into the frame; a release that cannot show yet goes to `deferred` for the next frame.
    void apply(const InputEvent& e, std::vector<InputEvent>& deferred);
    void applyTouchDown(const InputEvent& e, std::vector<InputEvent>& deferred);
    void applyTouchUp(const InputEvent& e, std::vector<InputEvent>& deferred);
    void applyKey(const InputEvent& e, std::vector<InputEvent>& deferred);
    void applyDevices(const InputEvent& e);
    void evaluateActions();

    std::unique_ptr<InputSource> source_;
    InputFrame frame_;
    std::vector<InputEvent> deferred_;  // releases that came with their press
    std::set<std::string> warnedAxes_;
    std::vector<std::weak_ptr<detail::ActionSetState>> actionSets_;
    KeyboardDevice keyboard_{*this};
    MouseDevice mouse_{*this};
    TouchscreenDevice touchscreen_{*this};
    GamepadDevice gamepad_{*this};
    friend class Input;
    friend class KeyboardDevice;
    friend class MouseDevice;
    friend class TouchscreenDevice;
    friend class GamepadDevice;
};

// The legacy reads of the current runtime's input.
class Input {
public:
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();
    // Button 0 also follows the primary touch, as touch devices report a simulated mouse.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The primary touch's position while a touch is down, else the mouse's.
    static Vector3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);  // out of range: logs and returns a default touch
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    // "Horizontal" and "Vertical": arrow keys and a/d, w/s, plus the gamepad's left stick, clamped to -1..1.
    // No smoothing: the value is the raw one, so frames replay exactly. Unknown names log once and read 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    struct Gyroscope {
        static bool supported();
        static bool enabled();
        static void setEnabled(bool on);
        static Quaternion attitude();
        static Vector3 rotationRateUnbiased();
        static Vector3 rotationRate() { return rotationRateUnbiased(); }
    };
    static Gyroscope gyro() { return {}; }

    static InputSystem& system();
};

}  // namespace engine
