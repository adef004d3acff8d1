// The input stand-in: per-frame device state, legacy reads, action maps from content and input scripts.
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIModule.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {

class InputTestReceiver : public Behaviour {
public:
    static constexpr const char* TypeName = "InputTestReceiver";
    int clicks = 0;
    void Clicked() { ++clicks; }
    // Publishes the method under a name, which is how the button in the replay test finds it: its
    // listener is given as the text "Clicked".
    static void Describe(TypeTable<InputTestReceiver>& t) { t.Message("Clicked", &InputTestReceiver::Clicked); }
};

// Handed to MakeRuntime as the setup step. It adds the UI beside the input system because scripted
// clicks end at a Button, and registers the receiver type so that AddComponent can create it.
void RegisterInputTest(Runtime& rt) {
    RegisterInput(rt);
    RegisterUI(rt);
    TypeRegistry::Add<InputTestReceiver>();
}

// Collects an action's callbacks as "started 0.8", "performed 0", "canceled 0".
struct Recorder {
    std::vector<std::string> seen;
    // The callbacks keep a pointer to this recorder, so it must stay in place for as long as the
    // action can still raise them.
    void Attach(InputAction& a) {
        // The outer lambda fixes the event's name and returns the callback that is actually
        // subscribed, so one body serves all three events.
        auto add = [this](const char* what) {
            return [this, what](InputActionContext c) {
                char buf[64];
                // The short %g form hides float noise: 0.8f widened to double is 0.800000012, yet
                // it prints as "0.8" and matches the expected lines.
                std::snprintf(buf, sizeof buf, "%s %g", what, static_cast<double>(c.ReadValue<float>()));
                seen.emplace_back(buf);
            };
        };
        a.started.Add(add("started"));
        a.performed.Add(add("performed"));
        a.canceled.Add(add("canceled"));
    }
    // Empties the list as it is read, so each check sees only what was raised since the previous
    // one.
    std::vector<std::string> Take() {
        auto s = seen;
        seen.clear();
        return s;
    }
};

using Lines = std::vector<std::string>;

class InputTest : public testing::Test {
protected:
    // Replaces the whole runtime, so a test may call it again to switch content. The test source
    // belongs to the new runtime's input system and has to be fetched anew; the old pointer is
    // useless afterwards.
    void Make(const std::string& content) {
        rt = test::MakeRuntime(content, RegisterInputTest);
        input = &rt->system<InputSystem>().UseTestSource();
    }
    void SetUp() override { Make(test::FixtureContent()); }
    // Device changes made on the test source reach the readers when a frame runs, so tests set the
    // state first, then step, then check.
    void Step() { rt->Frame(test::kFrame); }

    std::unique_ptr<Runtime> rt;
    TestInputSource* input = nullptr;
};

}  // namespace

// ---------------- the shipped gamepad map ----------------
TEST_F(InputTest, GamepadStickRaisesPerformedWithItsValueAndCanceledAtRest) {
    Make(test::ShippedContent());
    auto controls = InputActions::Create("Input/GamepadControls");
    ASSERT_NE(controls, nullptr);
    InputAction* stick = controls->FindAction("Gameplay/Joystick_input");
    ASSERT_NE(stick, nullptr);
    Recorder rec;
    rec.Attach(*stick);
    controls->FindMap("Gameplay")->Enable();
    struct Move {
        float x;
        Lines expect;
    };
    // The rows build on each other. Leaving rest raises started and performed together, another
    // value raises performed alone, and an unchanged value raises nothing, which is why 0.8
    // appears twice.
    const Move steps[] = {
        {0, {}},
        {0.8f, {"started 0.8", "performed 0.8"}},
        {0.8f, {}},
        {0.3f, {"performed 0.3"}},
        {0, {"canceled 0"}},  // the snap back is a cancel, not a performed 0
        {-0.5f, {"started -0.5", "performed -0.5"}},
        {0, {"canceled 0"}},
    };
    for (const Move& s : steps) {
        SCOPED_TRACE(s.x);
        input->Stick(0, {s.x, 0.4f});  // the y part is not bound
        Step();
        EXPECT_EQ(rec.Take(), s.expect);
        // The value can be read on quiet frames too, such as the second 0.8, and is not tied to a
        // callback.
        EXPECT_FLOAT_EQ(stick->ReadValue<float>(), s.x);
    }
}

TEST_F(InputTest, GamepadButtonsReportPressAndReleaseAsTheirInteractionsSay) {
    Make(test::ShippedContent());
    auto controls = InputActions::Create("Input/GamepadControls");
    ASSERT_NE(controls, nullptr);
    Recorder attack, north;
    // An action can be looked up by its bare name or, as on the next line, with its map in front.
    attack.Attach(*controls->FindAction("Attack"));
    north.Attach(*controls->FindAction("Gameplay/Open_inventory"));
    controls->FindMap("Gameplay")->Enable();
    input->Button(GamepadButton::South, true);
    input->Button(GamepadButton::North, true);
    Step();
    EXPECT_EQ(attack.Take(), (Lines{"started 1", "performed 1"}));
    EXPECT_EQ(north.Take(), (Lines{"started 1", "performed 1"}));
    EXPECT_TRUE(controls->FindAction("Attack")->WasPressedThisFrame());
    // Stepping without touching the buttons keeps them held, as the source remembers its state
    // from frame to frame.
    Step();
    EXPECT_TRUE(attack.Take().empty()) << "held: nothing new";
    input->Button(GamepadButton::South, false);
    input->Button(GamepadButton::North, false);
    Step();
    EXPECT_EQ(attack.Take(), (Lines{"performed 0"})) << "press-and-release reports the release as performed";
    EXPECT_EQ(north.Take(), (Lines{"canceled 0"}));
    // Only the Gameplay map was enabled, so an action of another map in the same set has to stay
    // disabled.
    EXPECT_EQ(controls->FindAction("Mobile/New action")->phase(), InputActionPhase::Disabled);
}

TEST_F(InputTest, EnablingChecksTheStateAndDisablingCancels) {
    Make(test::ShippedContent());
    auto controls = InputActions::Create("Input/GamepadControls");
    ASSERT_NE(controls, nullptr);
    InputAction* stick = controls->FindAction("Joystick_input");
    Recorder rec;
    rec.Attach(*stick);
    // The stick is pushed before the map is enabled and not moved again, so the later report can
    // come only from looking at the current state, not from a change.
    input->Stick(0, {0.6f, 0});
    Step();
    EXPECT_TRUE(rec.Take().empty()) << "a disabled map reports nothing";
    controls->FindMap("Gameplay")->Enable();
    Step();
    EXPECT_EQ(rec.Take(), (Lines{"started 0.6", "performed 0.6"})) << "an actuated stick reports at enable";
    controls->FindMap("Gameplay")->Disable();
    // Checked without a Step in between: the cancel is raised inside Disable itself and does not
    // wait for the next frame.
    EXPECT_EQ(rec.Take(), (Lines{"canceled 0"})) << "disabling cancels at once";
    Step();
    EXPECT_TRUE(rec.Take().empty());
    controls.reset();  // callbacks of a gone instance are dropped, never called
    // Releasing the stick after the reset would raise a cancel if the set were still connected, so
    // this frame exercises the path of a destroyed set.
    input->Stick(0, {0, 0});
    Step();
}

// Three actions read the same two keys and differ only in which side wins when both are down:
// neither gives 0, positive 1 and negative -1.
TEST_F(InputTest, OneAxisCompositeResolvesBothSidesHeld) {
    auto keys = InputActions::Create("InputTestActions");
    ASSERT_NE(keys, nullptr);
    keys->Enable();
    struct Case {
        bool a, d;
        float neither, positive, negative;
    };
    // In the last row "d" is still held from the row before and "a" is the newcomer, yet Positive
    // stays at 1. The winner follows from the action's setting and not from the order of the
    // presses.
    const Case cases[] = {
        {false, false, 0, 0, 0},
        {true, false, -1, -1, -1},
        {false, true, 1, 1, 1},
        {true, true, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? "a" : "-") + (c.d ? "d" : "-"));
        input->Key("a", c.a);
        input->Key("d", c.d);
        Step();
        EXPECT_FLOAT_EQ(keys->FindAction("Neither")->ReadValue<float>(), c.neither);
        EXPECT_FLOAT_EQ(keys->FindAction("Positive")->ReadValue<float>(), c.positive);
        EXPECT_FLOAT_EQ(keys->FindAction("Negative")->ReadValue<float>(), c.negative);
    }
}

// Shows how the same press and release are reported by three kinds of action. Press-only performs
// on the way down and cancels on the way up, release-only starts first and performs on the way up,
// and pass-through raises performed alone for either change.
TEST_F(InputTest, PressInteractionsAndPassThroughTable) {
    auto set = InputActions::Create("InputTestActions");
    ASSERT_NE(set, nullptr);
    Recorder pressOnly, releaseOnly, through;
    pressOnly.Attach(*set->FindAction("PressOnly"));
    releaseOnly.Attach(*set->FindAction("ReleaseOnly"));
    through.Attach(*set->FindAction("Through"));
    set->Enable();
    input->Key("space", true);
    input->Stick(1, {0, 0.5f});
    Step();
    EXPECT_EQ(pressOnly.Take(), (Lines{"started 1", "performed 1"}));
    EXPECT_EQ(releaseOnly.Take(), (Lines{"started 1"}));
    EXPECT_EQ(through.Take(), (Lines{"performed 0.5"}));
    input->Key("space", false);
    input->Stick(1, {0, 0});
    Step();
    EXPECT_EQ(pressOnly.Take(), (Lines{"canceled 0"}));
    EXPECT_EQ(releaseOnly.Take(), (Lines{"performed 0"}));
    EXPECT_EQ(through.Take(), (Lines{"performed 0"})) << "pass-through reports the return to 0 too";
}

TEST_F(InputTest, BadActionDefinitionsNameTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // Each definition has one mistake, and the error has to give the full path to it with indexes.
    // A composite without parts is reported under the absent key, an unknown key such as "kind"
    // under its own name, and a repeated map name at the second map.
    const Case cases[] = {
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "bindings": [{"path": "<Joystick>/fire"}]}]}]})",
         "maps[0].actions[0].bindings[0].path"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "bindings": [{"path": "<Gamepad>/buttonSouth", "interactions": "Hold"}]}]}]})",
         "maps[0].actions[0].bindings[0].interactions"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "bindings": [{"composite": "1DAxis"}]}]}]})",
         "maps[0].actions[0].bindings[0].parts"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "kind": "value"}]}]})", "maps[0].actions[0].kind"},
        {R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": "trigger"}]}]})", "maps[0].actions[0].type"},
        {R"({"maps": [{"name": "M"}, {"name": "M"}]})", "maps[1].name"},
        {R"({"maps": {}})", "maps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LoadContext ctx;
        ctx.file = "Defs.json";
        try {
            InputActionDefinition::Read(Json::parse(c.json), ctx);
            // Reached only if Read accepts the definition. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Defs.json"), std::string::npos) << what;
            // The quotes around the key matter: without them the short key "maps" would also be
            // found in a longer path such as "maps[0].name".
            EXPECT_NE(what.find(std::string("key '") + c.key + "'"), std::string::npos) << what;
        }
    }
}

// ---------------- legacy reads ----------------
TEST_F(InputTest, KeysAreDownHeldAndUpOnTheirFrames) {
    struct Frame {
        const char* event;  // "+x" press, "-x" release, "" nothing
        bool down, held, up;
    };
    // A key is down for one frame, held until released and up for one frame, so the down and up
    // flags both clear on the following quiet frame.
    const Frame frames[] = {
        {"+escape", true, true, false},
        {"", false, true, false},
        {"-escape", false, false, true},
        {"", false, false, false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.event);
        // The first character gives the direction and the rest is the key's name. An empty event
        // leaves the source alone, so the key keeps its state.
        if (f.event[0]) input->Key(f.event + 1, f.event[0] == '+');
        Step();
        EXPECT_EQ(Input::GetKeyDown("escape"), f.down);
        // The three reads spell the key differently on purpose of the check: "escape", "Escape"
        // and "esc" have to mean the same key.
        EXPECT_EQ(Input::GetKey("Escape"), f.held);
        EXPECT_EQ(Input::GetKeyUp("esc"), f.up);
        EXPECT_EQ(KeyboardDevice::current()->wasPressedThisFrame("escape"), f.down);
    }
    // A press and release between two frames: down in the first, up in the next.
    input->Key("space", true);
    // If only the final state were sampled, this tap would vanish. The release is held back for
    // one frame, so the first Step shows the key down and held and the second shows it up.
    input->Key("space", false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    Step();
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("space"));
}

TEST_F(InputTest, TouchesAxesAndPointerReads) {
    input->TouchDown(4, {100, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The finger keeps its own id of 4 although it is the first and only touch and therefore sits
    // at index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the primary touch stands in for the mouse button";
    EXPECT_TRUE(TouchscreenDevice::current()->primaryTouchPressedThisFrame());
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    input->TouchMove(4, {130, 180});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The movement is measured from the previous frame: 130 - 100 is 30 and 180 - 200 is -20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));
    // A frame without a new event turns the touch to Stationary, and it still counts as held.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(TouchscreenDevice::current()->primaryTouchPressedThisFrame());
    input->TouchUp(4);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The ended touch is listed for exactly one frame, so that readers can see the release, and is
    // dropped in this one.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    struct Axis {
        const char* keys;
        float stickX;
        float horizontal;
    };
    // Opposite keys cancel to 0, and the stick counts when no key is held. With "d" and a stick at
    // 0.5 the result is 1, not 1.5, so the axis never leaves its range here.
    const Axis axes[] = {{"", 0, 0}, {"d", 0, 1}, {"a", 0, -1}, {"ad", 0, 0}, {"", 0.25f, 0.25f}, {"d", 0.5f, 1}};
    for (const Axis& a : axes) {
        SCOPED_TRACE(std::string(a.keys) + " " + std::to_string(a.stickX));
        // Sets both keys in every row, pressed or not, so a key held in the row before is let go
        // when this row does not name it.
        for (const char* k : {"a", "d"}) input->Key(k, std::string(a.keys).find(k) != std::string::npos);
        input->Stick(0, {a.stickX, 0});
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), a.horizontal);
    }
    // Capturing starts before the first read, since the message comes with that read and the
    // second adds nothing.
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Mouse Wheel"), 0);
    EXPECT_EQ(Input::GetAxis("Mouse Wheel"), 0);
    EXPECT_EQ(log.count("Mouse Wheel"), 1u) << "an unknown axis is reported once";
}

// Until it is enabled the gyroscope gives a zero rate, even though the source has data and the
// device reports itself as supported. Enabling shows the data of the last frame at once, without
// another Step.
TEST_F(InputTest, GyroscopeReadsOnlyWhileEnabled) {
    input->Gyro(Quaternion::Euler(0, 90, 0), {0, 1, 0});
    Step();
    EXPECT_TRUE(Input::Gyroscope::supported());
    EXPECT_EQ(Input::Gyroscope::rotationRateUnbiased(), Vector3());
    Input::Gyroscope::setEnabled(true);
    EXPECT_EQ(Input::Gyroscope::rotationRateUnbiased(), Vector3(0, 1, 0));
    EXPECT_EQ(Input::Gyroscope::attitude(), Quaternion::Euler(0, 90, 0));
}

// ---------------- input scripts ----------------
TEST_F(InputTest, ScriptReplaysTheSameFramesOnTwoRuns) {
    const std::string path = test::FixtureContent() + "/InputTestScript.json";
    std::vector<std::vector<std::string>> runs;
    std::vector<int> clicks;
    // Both runs start from a new runtime, so nothing carries over and equal results show that the
    // replay depends on the script alone.
    for (int run = 0; run < 2; ++run) {
        Make(test::FixtureContent());
        SceneObject* canvas = rt->CreateObject("Canvas");
        auto* receiver = canvas->AddComponent<InputTestReceiver>();
        SceneObject* ok = rt->CreateObject("Ok");
        ok->transform().SetParent(&canvas->transform(), false);
        // The receiver counts clicks that go through the button's listener, so the test follows a
        // scripted input right to its effect.
        ok->AddComponent<Button>()->onClick.SetPersistentListener(0, receiver, "Clicked");
        std::string error;
        ASSERT_TRUE(LoadInputScript(path, error)) << error;
        std::vector<std::string> frames;
        // Entry i of frames holds the state after step i + 1, so the index used in the checks
        // below counts frames from 0.
        for (int i = 0; i < 13; ++i) {
            Step();
            // The legacy read is added to the frame's text, so the comparison also covers what
            // game code sees and not just the device state.
            frames.push_back(rt->system<InputSystem>().frame().ToString() +
                             (Input::GetKeyDown("escape") ? " [escape down]" : ""));
        }
        runs.push_back(frames);
        clicks.push_back(receiver->clicks);
    }
    // Once both runs are known to be equal as text, it is enough to examine the first one in
    // detail.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(clicks, (std::vector<int>{1, 1}));
    const auto& f = runs[0];
    EXPECT_EQ(f[1].find("touch"), std::string::npos) << f[1];
    EXPECT_NE(f[2].find("touch0=began(300,200)"), std::string::npos) << f[2];
    // The offset in the text is the step from the frame before: 340 - 300 is 40 and 210 - 200 is
    // 10.
    EXPECT_NE(f[3].find("touch0=moved(340,210)d(40,10)"), std::string::npos) << f[3];
    EXPECT_NE(f[3].find("[escape down]"), std::string::npos) << f[3];
    EXPECT_NE(f[4].find("touch0=ended"), std::string::npos) << f[4];
    EXPECT_NE(f[4].find("up:escape"), std::string::npos) << f[4];
    EXPECT_NE(f[5].find("buttonSouth+v"), std::string::npos) << f[5];
    EXPECT_NE(f[6].find("buttonSouth^"), std::string::npos) << f[6];
    EXPECT_NE(f[6].find("touch1=began(50,60)"), std::string::npos) << f[6];
    EXPECT_NE(f[7].find("touch1=ended"), std::string::npos) << f[7];
    EXPECT_NE(f[8].find("pad L(0.8,0)"), std::string::npos) << f[8];
    EXPECT_NE(f[9].find("pad L(0,0)"), std::string::npos) << f[9];
    EXPECT_NE(f[9].find("mb0^"), std::string::npos) << f[9];
}

TEST_F(InputTest, MalformedScriptsGiveOneErrorNamingFileAndKey) {
    struct Case {
        // A std::string rather than a plain literal, because the deeply nested row is put together
        // at run time.
        std::string json;
        const char* expect;
    };
    // Each script has one mistake, and the message names its place. Numbers must fit a float, so
    // 1e39 is refused although a double holds it. In the nested row 42 characters and three levels
    // come before the brackets, so the 254th bracket opens level 257 at column 42 + 254 = 296.
    const Case cases[] = {
        {R"({"events": [{"t": 1, "tuch": {}}]})", "events[0].tuch: unknown key"},
        {R"({"events": [{"touch": {"phase": "down", "x": 1, "y": 2}}]})", "events[0]: needs exactly one of \"t\""},
        {R"({"events": [{"t": 1, "frame": 2, "tap": {"x": 1, "y": 2}}]})", "events[0]: needs exactly one of \"t\""},
        {R"({"events": [{"t": 1, "touch": {"phase": "press", "x": 1, "y": 2}}]})", "events[0].touch.phase: unknown phase"},
        {R"({"events": [{"t": 1, "touch": {"phase": "down", "x": 1}}]})", "events[0].touch.y: missing"},
        {R"({"events": [{"t": 1, "key": {"name": "escpe", "action": "down"}}]})", "events[0].key.name: unknown key name"},
        {R"({"events": [{"t": 1, "key": {"name": "k", "action": "hold"}}]})", "events[0].key.action: unknown action"},
        {R"({"events": [{"t": 1, "gamepad": {"button": "buttonA", "action": "down"}}]})", "events[0].gamepad.button"},
        {R"({"events": [{"t": 1, "gamepad": {"leftStick": [1]}}]})", "events[0].gamepad.leftStick: expected [x, y]"},
        {R"({"events": [{"t": -1, "click": "A/B"}]})", "events[0].t: must be 0 or more"},
        {R"({"events": [{"frame": 1.5, "click": "A/B"}]})", "events[0].frame"},
        {R"({"events": [], "speed": 2})", "speed: unknown key"},
        {R"({"events": {}})", "events: missing or not an array"},
        {R"({"events": [)", "broken JSON"},
        // Numbers beyond the float range would become infinities.
        {R"({"events": [{"t": 1e39, "click": "A/B"}]})", "events[0].t: expected a number in the float range"},
        {R"({"events": [{"t": 1, "tap": {"x": -1e39, "y": 2}}]})", "events[0].tap.x: expected a number in the float range"},
        {R"({"events": [{"t": 1, "gamepad": {"leftStick": [0, 1e300]}}]})", "events[0].gamepad.leftStick: expected a number"},
        {R"({"events": [{"t": 1, "gyro": {"attitude": [0, 1e39, 0]}}]})", "events[0].gyro.attitude: expected a number"},
        {R"({"events": [{"t": 1, "gyro": {"rotationRate": [0, 0, 4e38]}}]})", "events[0].gyro.rotationRate: expected"},
        // A number beyond a double, and nesting deeper than any reader allows.
        {R"({"events": [{"t": 1e400, "click": "A/B"}]})", "broken JSON: [json.exception.out_of_range.406] number overflow"},
        {R"({"events": [{"t": 1, "click": "A/B", "x": )" + std::string(300, '[') + std::string(300, ']') + "}]}",
         "nested deeper than 256 levels (line 1, column 296)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(LoadInputScriptText(c.json, "demo.json", error));
        // A search limited to position 0 tests for a prefix, so the file name has to open the
        // message.
        EXPECT_EQ(error.rfind("demo.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        // Parser messages are passed on inside the error and must not bring line breaks with them.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    // The source in place stays: the test source still feeds the frames.
    input->Key("k", true);
    Step();
    EXPECT_TRUE(Input::GetKey("k"));

    std::string error;
    EXPECT_FALSE(LoadInputScript("/no/such/dir/input.json", error));
    // A file that cannot be read gives its path and nothing about JSON, so it is told apart from a
    // broken script.
    EXPECT_EQ(error, "/no/such/dir/input.json: cannot be read");
}

TEST_F(InputTest, ScriptClickOnAMissingButtonWarns) {
    std::string error;
    // Loading succeeds, since the button's path is looked up when the click is played and not when
    // the script is read.
    ASSERT_TRUE(LoadInputScriptText(R"({"events": [{"frame": 0, "click": "Nowhere/Ok"}]})", "clicks.json", error));
    // Opened after loading, so the warning found below can come only from the frame that plays the
    // click.
    LogCapture log;
    Step();
    EXPECT_TRUE(log.contains("Nowhere/Ok"));
}
