#pragma once
// Action maps defined in content (resource kind "inputactions") and their live instances.
//
// A definition file content/Resources/<path>.json:
//   {"inputactions": {"name": "GamepadControls", "version": 1,
//     "maps": [{"name": "Gameplay", "actions": [
//        {"name": "Joystick_input", "type": "value", "expectedControlType": "Axis", "initialStateCheck": true,
//         "bindings": [{"composite": "1DAxis(whichSideWins=1)", "groups": "Gamepad",
//                       "parts": {"negative": "<Gamepad>/leftStick/left", "positive": "<Gamepad>/leftStick/right"}}]},
//        {"name": "Attack", "type": "button", "expectedControlType": "Button",
//         "bindings": [{"path": "<Gamepad>/buttonSouth", "interactions": "Press(behavior=2)", "groups": "Gamepad"}]}]}],
//     "controlSchemes": [{"name": "Gamepad", "bindingGroup": "Gamepad",
//                         "devices": [{"path": "<Gamepad>", "optional": true}]}]}}
// Types: "value", "button", "passthrough". Control paths: <Gamepad>/leftStick (and /x /y /left /right /up /down),
// <Gamepad>/rightStick..., <Gamepad>/buttonSouth|buttonEast|buttonWest|buttonNorth|start|select|leftShoulder|
// rightShoulder|leftTrigger|rightTrigger|dpad/up..., <Keyboard>/<key name>, <Mouse>/leftButton|rightButton|
// middleButton, <Touchscreen>/primaryTouch/press; an empty path binds nothing. Composites: "1DAxis" (parts
// negative, positive; whichSideWins 0 neither, 1 positive, 2 negative) and "2DVector" (up, down, left, right).
// Interactions: "Press(behavior=0|1|2, pressPoint=0.5)".
//
// Phases, evaluated once per frame right after input sampling:
//  - value: a change to a non-zero value raises started (first actuation) and performed; every further change
//    raises performed; the return to 0 raises canceled with value 0 (not performed). Value actions compare with
//    0 when enabled, so a control already actuated reports at once (initial state check).
//  - button: press (>= 0.5) raises started and performed with 1; release raises canceled with 0.
//  - passthrough: every change raises performed, 0 included.
//  - Press(behavior=0): press raises started and performed, release canceled. behavior=1: press raises started,
//    release performed with 0. behavior=2: press raises started and performed with 1, release performed with 0
//    (no canceled).
// No dead-zone processing. Several bindings on one action: the most actuated control wins.
// Callbacks run in the frame's main-loop pass (Runtime::Post), each guarded, never inside the frame start.
// Disabling an action that is started or performed raises canceled at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputState.h"
#include "engine/content/Resources.h"

namespace engine {

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct InputControlPath;  // a parsed control path (internal)

struct InputBindingDef {
    std::string path;          // or empty for a composite
    std::string interactions;  // "Press(behavior=2)"
    std::string groups;
    std::string composite;     // "1DAxis(whichSideWins=1)"; empty for a plain binding
    std::vector<std::pair<std::string, std::string>> parts;  // composite part name -> path
};

struct InputActionDef {
    std::string name;
    std::string id;
    InputActionType type = InputActionType::Value;
    std::string expectedControlType;
    bool initialStateCheck = false;
    std::string interactions;
    std::vector<InputBindingDef> bindings;
};

struct InputActionMapDef {
    std::string name;
    std::string id;
    std::vector<InputActionDef> actions;
};

struct InputControlSchemeDef {
    struct Device {
        std::string path;
        bool optional = false;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<Device> devices;
};

// The definition as loaded from content; shared by every instance made from it.
class InputActionDefinition : public Asset {
public:
    static constexpr const char* TypeName = "InputActionDefinition";
    std::string definitionName;
    int version = 1;
    std::vector<InputActionMapDef> maps;
    std::vector<InputControlSchemeDef> controlSchemes;

    // Reads {"name": ..., "maps": [...]} (the value under "inputactions"); fails through ctx with file and key.
    static std::unique_ptr<InputActionDefinition> Read(const Json& value, LoadContext& ctx);
};

class InputAction;
class InputActions;

struct InputActionContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    float value = 0;
    Vector2 vector;
    float ReadValueFloat() const { return value; }
    Vector2 ReadValueVector2() const { return vector; }
    template <class T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, Vector2>) return vector;
        else return static_cast<T>(value);
    }
};

namespace detail {
struct ActionSetState {
    InputActions* owner = nullptr;
};
struct ResolvedBinding;
}  // namespace detail

class InputAction {
public:
    InputAction(InputActions& set, const InputActionDef& def, std::string mapName);
    ~InputAction();
    InputAction(const InputAction&) = delete;

    const std::string& name() const { return def_.name; }
    const std::string& mapName() const { return map_; }
    InputActionType type() const { return def_.type; }
    const InputActionDef& definition() const { return def_; }

    Event<InputActionContext> started, performed, canceled;

    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }
    InputActionPhase phase() const { return phase_; }

    float ReadValueFloat() const { return value_; }
    Vector2 ReadValueVector2() const { return vector_; }
    template <class T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, Vector2>) return vector_;
        else return static_cast<T>(value_);
    }
    bool triggered() const { return performedFrame_ >= 0 && performedFrame_ == frame_; }
    bool IsPressed() const { return pressed_; }
    bool WasPressedThisFrame() const { return pressedFrame_ >= 0 && pressedFrame_ == frame_; }
    bool WasReleasedThisFrame() const { return releasedFrame_ >= 0 && releasedFrame_ == frame_; }

    // Internal: one evaluation against this frame's input.
    void evaluate(const InputFrame& f);

private:
    enum class Which { Started, Performed, Canceled };
    void raise(Which which, float value, Vector2 vec, bool now);
    void read(const InputFrame& f, float& magnitude, Vector2& vec) const;

    InputActions& set_;
    InputActionDef def_;
    std::string map_;
    std::vector<std::unique_ptr<detail::ResolvedBinding>> bindings_;
    int interaction_ = -1;   // -1 none, else press behaviour 0..2
    float pressPoint_ = 0.5f;
    bool enabled_ = false;
    bool baselineFromControl_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    float value_ = 0;
    Vector2 vector_;
    bool pressed_ = false;
    float last_ = 0;  // last value compared against
    long frame_ = -1, performedFrame_ = -1, pressedFrame_ = -1, releasedFrame_ = -1;
};

class InputActionMap {
public:
    const std::string& name() const { return name_; }
    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

private:
    friend class InputActions;
    std::string name_;
    bool enabled_ = false;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

// One live instance of a definition: its maps start disabled.
class InputActions {
public:
    // From content/Resources/<path>.json; none (with an error line) when the resource is missing or not a definition.
    static std::unique_ptr<InputActions> Create(const std::string& resourcePath);
    explicit InputActions(const InputActionDefinition& def);
    ~InputActions();
    InputActions(const InputActions&) = delete;

    const std::string& name() const { return name_; }
    InputActionMap* FindMap(std::string_view name) const;
    // "Map/Action", or an action name searched in every map.
    InputAction* FindAction(std::string_view path) const;
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
    void Enable();
    void Disable();

    // Internal.
    const std::shared_ptr<detail::ActionSetState>& state() const { return state_; }
    void evaluate(const InputFrame& f);

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::shared_ptr<detail::ActionSetState> state_;
};

}  // namespace engine
