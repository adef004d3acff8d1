#pragma once
// Input scripts: timed input events replayed frame by frame (the runner's --input FILE).
//
// A script is one JSON object:
//   {
//     "devices": {"touchscreen": true, "keyboard": true, "mouse": true, "gamepad": false, "gyroscope": true},
//     "events": [
//       {"t": 0.5,  "touch": {"id": 0, "phase": "down", "x": 300, "y": 200}},
//       {"t": 0.6,  "touch": {"id": 0, "phase": "move", "x": 420, "y": 200}},
//       {"t": 0.8,  "touch": {"id": 0, "phase": "up"}},
//       {"t": 1.0,  "tap": {"x": 2000, "y": 300}},
//       {"t": 1.5,  "pointer": {"x": 100, "y": 100}},
//       {"t": 1.5,  "mouse": {"button": 0, "action": "down"}},
//       {"frame": 120, "key": {"name": "escape", "action": "tap"}},
//       {"t": 2.0,  "gamepad": {"leftStick": [0.8, 0]}},
//       {"t": 2.5,  "gamepad": {"button": "buttonSouth", "action": "down"}},
//       {"t": 3.0,  "gyro": {"attitude": [0, 10, 0], "rotationRate": [0, 0.5, 0]}},
//       {"t": 4.0,  "click": "Canvas/Pause_Panel/Continue"}
//     ]
//   }
// Every event has exactly one of "t" (seconds of real time since start) or "frame" (frame number, 0 = first)
// and exactly one action key:
//   touch    {"id": finger (default 0), "phase": "down"|"move"|"up"|"cancel", "x", "y" (down and move)}
//   tap      {"id" (default 0), "x", "y"}: down at the event's frame, up on the next
//   pointer  {"x", "y"}: the mouse moves there
//   mouse    {"button": 0 left|1 right|2 middle (default 0), "action": "down"|"up"|"tap"}
//   key      {"name": key name (see InputState.h), "action": "down"|"up"|"tap"}
//   gamepad  {"leftStick": [x, y]} | {"rightStick": [x, y]} | {"button": name, "action": "down"|"up"|"tap"}
//            | {"connected": true|false}; button names: buttonSouth, buttonEast, buttonWest, buttonNorth,
//            start, select, leftShoulder, rightShoulder, leftTrigger, rightTrigger, dpad/up ...
//   gyro     {"attitude": [ex, ey, ez] degrees or [x, y, z, w], "rotationRate": [x, y, z]}
//   click    "object path": what is there is clicked as a tap in place would (a button or toggle, pointer
//            bindings, a world object's click step: ClickButtonAtPath in engine/ui/UIControls.h); nothing there
//            to click is a warning
// An event is applied at the start of the first frame whose start time (or number) reaches its own; events of
// one frame apply in file order. Screen positions are pixels from the bottom left. "devices" (optional) says
// which devices the run reports present; a gamepad event also connects the gamepad. Unknown keys, names and
// values are errors that name the file and the key.
#include <string>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {

struct InputScript {
    struct Timed {
        bool byFrame = false;
        double t = 0;
        long frame = 0;
        InputEvent event;
        int order = 0;  // file order, for ties
    };
    std::vector<Timed> events;  // in file order
    bool hasDevices = false;
    bool touchscreen = true, keyboard = true, mouse = true, gamepad = false, gyroscope = true;
};

// Parses a script; false with one error line ("<name>: events[3].touch.phase: ...") on a bad script.
bool ParseInputScript(const std::string& jsonText, const std::string& name, InputScript& out, std::string& error);

// Replays a script: a source for the input system.
class ScriptInputSource : public InputSource {
public:
    explicit ScriptInputSource(InputScript script) : script_(std::move(script)) {}
    void Poll(const InputPollContext& ctx, std::vector<InputEvent>& out) override;
    bool finished() const { return next_ >= script_.events.size(); }

private:
    InputScript script_;
    size_t next_ = 0;
    bool devicesApplied_ = false;
};

// Reads the file and installs it as the current runtime's input source. A missing or malformed file returns
// false with one clear error line naming the file and key, and leaves the current source in place.
bool LoadInputScript(const std::string& path, std::string& error);
// The same from text (tests, embedded scripts); name is used in error lines.
bool LoadInputScriptText(const std::string& jsonText, const std::string& name, std::string& error);

}  // namespace engine
