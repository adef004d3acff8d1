// The animator, its controllers and override sets, state behaviours, animation events and the legacy
// clip player, driven frame by frame on the virtual clock.
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {

// Runs animators and legacy clip players in fixed frames of 1/64 s and checks what they call back
// and when. AnimTestReceiver appends handler calls to g_calls with both clocks, while
// AnimTestRecorder appends state callbacks to g_trace. The AnimationTest fixture clears both lists
// and builds a new runtime before each of its tests, so a test can read them as its own record.
// Controllers come from fixture files through Make or from JSON in the test through Inline. The
// parameterised fixtures derive from it and take their expectations from tables.
struct Call {
    std::string who, what;
    float time, unscaled;
};
// Kept outside the components so that entries stay readable after the receiver that wrote them has
// been destroyed, which one of the handler tests does.
std::vector<Call> g_calls;
std::vector<std::string> g_trace;  // state behaviour callbacks; "|" between frames where a test marks them

// Receives animation events. The Take handlers differ in their parameter type, so the text they
// log shows which part of an event reached them. Throws is the one handler that logs nothing.
class AnimTestReceiver : public Behaviour {
public:
    static constexpr const char* TypeName = "AnimTestReceiver";
    std::string label = "r";
    std::function<void(AnimTestReceiver&)> onHalf;  // what a test does inside the OnHalf event

    // Events carry a function name as text, and these entries tie each name to a member. A new
    // handler needs an entry here as well as its function.
    static void Describe(TypeTable<AnimTestReceiver>& t) {
        t.Field("label", &AnimTestReceiver::label)
            .Message("OnHalf", &AnimTestReceiver::OnHalf)
            .Message("Hit", &AnimTestReceiver::Hit)
            .Message("Slash", &AnimTestReceiver::Slash)
            .Message("PainLayerIn", &AnimTestReceiver::PainLayerIn)
            .Message("DoorOpen", &AnimTestReceiver::DoorOpen)
            .Message("SpinTurn", &AnimTestReceiver::SpinTurn)
            .Message("TakeNone", &AnimTestReceiver::TakeNone)
            .Message("TakeInt", &AnimTestReceiver::TakeInt)
            .Message("TakeFloat", &AnimTestReceiver::TakeFloat)
            .Message("TakeBool", &AnimTestReceiver::TakeBool)
            .Message("TakeString", &AnimTestReceiver::TakeString)
            .Message("TakeObject", &AnimTestReceiver::TakeObject)
            .Message("TakeEvent", &AnimTestReceiver::TakeEvent)
            .Message("Throws", &AnimTestReceiver::Throws);
    }
    // Both clocks are stored because scaled time stands still while the game is paused; the test
    // for unscaled mode has to read the other one.
    void Log(const std::string& what) { g_calls.push_back({label, what, Time::time(), Time::unscaledTime()}); }
    void OnHalf(int v) {
        // Logged before the hook runs, since the hook may destroy this component and its label
        // with it. The call is then counted even in that case.
        Log("OnHalf(" + std::to_string(v) + ")");
        if (auto f = onHalf) f(*this);  // a copy: the handler may destroy this component
    }
    void Hit() { Log("Hit"); }
    void Slash() { Log("Slash"); }
    void PainLayerIn() { Log("PainLayerIn"); }
    void DoorOpen() { Log("DoorOpen"); }
    void SpinTurn() { Log("SpinTurn"); }
    void TakeNone() { Log("none"); }
    void TakeInt(int v) { Log("int " + std::to_string(v)); }
    // std::to_string prints six decimals, so 0.25 is logged as "float 0.250000", the form the
    // payload table expects.
    void TakeFloat(float v) { Log("float " + std::to_string(v)); }
    void TakeBool(bool v) { Log(v ? "bool true" : "bool false"); }
    void TakeString(std::string v) { Log("string " + v); }
    void TakeObject(Object* o) { Log(o ? "object " + o->name() : "object none"); }
    // A handler that reads two fields of the record (the int + float case).
    void TakeEvent(AnimationEvent* e) {
        Log(e ? "event " + std::to_string(e->intParameter) + " " + std::to_string(e->floatParameter) : "event none");
    }
    void Throws() { throw std::runtime_error("handler failed"); }
};

// Records the callbacks of one state. The order across states goes to the shared trace under this
// label, while layers and update times stay in the instance, where a test reads them through
// GetBehaviours.
class AnimTestRecorder : public AnimatorStateBehaviour {
public:
    static constexpr const char* TypeName = "AnimTestRecorder";
    std::string label;
    static void Describe(TypeTable<AnimTestRecorder>& t) { t.Field("label", &AnimTestRecorder::label); }
    std::vector<float> updateTimes;
    std::vector<int> layers;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int layer) override {
        g_trace.push_back(label + ":enter");
        layers.push_back(layer);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
        g_trace.push_back(label + ":update");
        updateTimes.push_back(info.normalizedTime);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { g_trace.push_back(label + ":exit"); }
};

// Handed to MakeRuntime as an extra module. Controller files name their state behaviours by type,
// and an unknown type is a content error, so the recorder must be registered before a test loads a
// controller.
void RegisterAnimTest(Runtime& rt) {
    RegisterAnimation(rt);
    TypeRegistry::Add<AnimTestReceiver>();
    TypeRegistry::Add<AnimTestRecorder>();
}

// Compares the whole logged text, argument included: "OnHalf(7)" matches and "OnHalf" does not.
// Calls from different receivers are added together.
int Count(const std::string& what) {
    int n = 0;
    for (const auto& c : g_calls) n += c.what == what;
    return n;
}
// Gives scaled times in the order of the calls. Tests compare them exactly, which works because
// sums of 1/64 s have no rounding error at these sizes.
std::vector<float> TimesOf(const std::string& what) {
    std::vector<float> out;
    for (const auto& c : g_calls)
        if (c.what == what) out.push_back(c.time);
    return out;
}
// Counts a label and callback together, such as "idle:exit", so it covers every recorder that
// shares the label.
int TraceCount(const std::string& what) {
    int n = 0;
    for (const auto& t : g_trace) n += t == what;
    return n;
}

class AnimationTest : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_trace.clear();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterAnimTest);
    }
    // Destroys the runtime at the end of the test body's work, before the fixture itself goes.
    // Pointers to its objects, receiver among them, must not be used afterwards.
    void TearDown() override { rt.reset(); }

    // Creates an object with a receiver and an animator beside it, so the animator's events have
    // somewhere to go. The receiver member is overwritten on each call and refers to the latest
    // object.
    Animator* Make(const std::string& controllerPath, const std::string& name = "Hero") {
        SceneObject* o = rt->CreateObject(name);
        receiver = o->AddComponent<AnimTestReceiver>();
        Animator* a = o->AddComponent<Animator>();
        a->controller = Resources::Load<RuntimeAnimatorController>(controllerPath);
        // An EXPECT is used because GoogleTest's ASSERT macros return without a value and cannot
        // stand in a function that returns one. A failed load is reported and the test goes on.
        EXPECT_NE(a->controller.get(), nullptr) << controllerPath;
        return a;
    }
    // A controller written in the test, registered under a resource path.
    RuntimeAnimatorController* Inline(const std::string& path, const std::string& json) {
        // The file and key given here are the starting point for the places named in error
        // messages, in the style of 'animator.layers[0]'. They let a mistake in the inline text be
        // traced like one in a content file.
        LoadContext ctx;
        ctx.file = "inline/" + path;
        ctx.key = "animator";
        auto obj = ReadAnimatorResource(Json::parse(json), ctx);
        // The cast gives null if the reader produced something other than a controller.
        return dynamic_cast<RuntimeAnimatorController*>(Resources::Add(path, std::move(obj)));
    }
    // Sixty-four frames make exactly one second, the conversion behind the frame counts in these
    // tests.
    void Frames(int n) { rt->RunFrames(n, test::kFrame); }
    // During a cross-fade this is still the state being left; the incoming one is read through
    // GetNextAnimatorStateInfo.
    std::string Current(Animator* a, int layer = 0) { return a->GetCurrentAnimatorStateInfo(layer).name; }

    std::unique_ptr<Runtime> rt;
    // Not owned: the component belongs to an object in rt, and the pointer dangles once that
    // object is destroyed.
    AnimTestReceiver* receiver = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Triggers

struct TriggerCase {
    const char* name;
    // Runs once the animator has settled in Idle. It may also run frames itself, which the last
    // row uses to set the trigger in the middle of an attack.
    std::function<void(Animator&, Runtime&)> act;
    int attackEntries;
};
// GoogleTest finds this overload by the argument's type and prints the name in reports in place of
// the raw bytes of the struct.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class AnimationTriggers : public AnimationTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(AnimationTriggers, FireOneTransitionAndAreConsumed) {
    Animator* a = Make("AnimTest/Hero");
    // The first frame enters the default state, so the trigger calls that follow start from a
    // known place.
    Frames(1);
    ASSERT_EQ(Current(a), "Idle");
    GetParam().act(*a, *rt);
    Frames(40);  // one attack lasts 0.5 s = 32 frames, then it returns to Idle
    EXPECT_EQ(TraceCount("attack:enter"), GetParam().attackEntries);
    EXPECT_FALSE(a->GetBool("Kick")) << "a fired or reset trigger reads as unset";
}

// The function at the end turns each row's name into the name of its test, so the names must be
// unique within the table.
INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationTriggers,
    testing::Values(
        TriggerCase{"SetOnce", [](Animator& a, Runtime&) { a.SetTrigger("Kick"); }, 1},
        TriggerCase{"SetTwiceBeforeThePass", [](Animator& a, Runtime&) { a.SetTrigger("Kick"); a.SetTrigger("Kick"); }, 1},
        TriggerCase{"ResetBeforeThePass", [](Animator& a, Runtime&) { a.SetTrigger("Kick"); a.ResetTrigger("Kick"); }, 0},
        TriggerCase{"ByHash", [](Animator& a, Runtime&) { a.SetTrigger(Animator::StringToHash("Kick")); }, 1},
        // Set again while attacking: nothing there tests it, so it waits and fires again back in Idle.
        TriggerCase{"SetAgainWhereNoTransitionTestsIt",
                    [](Animator& a, Runtime& rt) {
                        // The frame between the two calls starts the attack, so the second trigger
                        // is set while Attack is current. The test then runs 40 frames, enough for
                        // the 32 of the first attack and the second entry after it.
                        a.SetTrigger("Kick");
                        rt.Frame(test::kFrame);
                        a.SetTrigger("Kick");
                    },
                    2}),
    [](const testing::TestParamInfo<TriggerCase>& i) { return std::string(i.param.name); });

TEST_F(AnimationTest, AnUnusedTriggerStaysSet) {
    Animator* a = Make("AnimTest/Hero");
    a->SetTrigger("Unused");
    // Time alone does not clear a trigger. No transition uses this one up in 100 frames, so it
    // stays set until ResetTrigger.
    Frames(100);
    EXPECT_TRUE(a->GetBool("Unused"));
    a->ResetTrigger("Unused");
    EXPECT_FALSE(a->GetBool("Unused"));
}

// ---------------------------------------------------------------------------------------------------------
// Animation events

TEST_F(AnimationTest, EventAtHalfOfAOneSecondLoopFiresOncePerLoopAtHalfASecond) {
    Animator* a = Make("AnimTest/Hero");
    auto* second = a->sceneObject().AddComponent<AnimTestReceiver>();
    second->label = "second";
    Frames(192);  // 3 s
    std::vector<float> first, other;
    // Splits the calls by label, since both receivers sit on the same object and log the same
    // text.
    for (const auto& c : g_calls)
        if (c.what == "OnHalf(7)") (c.who == "second" ? other : first).push_back(c.time);
    // Half of a 1 s loop is frame 32, and later loops add 64 frames each: 32, 96 and 160 are 0.5,
    // 1.5 and 2.5 s.
    EXPECT_EQ(first, (std::vector<float>{0.5f, 1.5f, 2.5f}));
    EXPECT_EQ(other, first) << "every component with the handler gets each event once";
}

struct PayloadCase {
    const char* function;
    bool withObject;
    const char* expected;
};
void PrintTo(const PayloadCase& c, std::ostream* os) { *os << c.function; }

class AnimationEventPayload : public AnimationTest, public testing::WithParamInterface<PayloadCase> {};

TEST_P(AnimationEventPayload, HandlersReadWhatTheyDeclare) {
    SceneObject* o = rt->CreateObject("Target");
    o->AddComponent<AnimTestReceiver>();
    Animator* a = o->AddComponent<Animator>();
    SceneObject* sound = rt->CreateObject("SFX_hit");
    AnimationEvent e;
    // Fills in the integer, number and text for every row, so the handler's own parameter type
    // decides what it gets. No controller or frame is needed, because FireEvent is called
    // directly.
    e.functionName = GetParam().function;
    e.intParameter = 3;
    e.floatParameter = 0.25f;
    e.stringParameter = "text";
    // Names the event itself, so that a handler taking an object shows when it was given the event
    // in place of a missing reference.
    e.setName("record");
    if (GetParam().withObject) e.objectReferenceParameter = sound;
    a->FireEvent(e);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].what, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Animation, AnimationEventPayload,
                         testing::Values(PayloadCase{"TakeNone", false, "none"}, PayloadCase{"TakeInt", false, "int 3"},
                                         PayloadCase{"TakeFloat", false, "float 0.250000"},
                                         PayloadCase{"TakeBool", false, "bool true"},
                                         PayloadCase{"TakeString", false, "string text"},
                                         PayloadCase{"TakeObject", true, "object SFX_hit"},
                                         PayloadCase{"TakeObject", false, "object record"},  // no object: the record itself
                                         PayloadCase{"TakeEvent", false, "event 3 0.250000"}),
                         [](const testing::TestParamInfo<PayloadCase>& i) {
                             // TakeObject appears twice in the table, with and without an object,
                             // and test names must differ. The suffix separates them as
                             // TakeObjectWithObject and TakeObject.
                             return std::string(i.param.function) + (i.param.withObject ? "WithObject" : "");
                         });

TEST_F(AnimationTest, AMissingReceiverIsOneErrorLineAndAThrowingHandlerIsLogged) {
    Animator* a = Make("AnimTest/Hero");
    LogCapture log;
    AnimationEvent e;
    e.functionName = "Nobody";
    a->FireEvent(e);
    // The same event goes out twice to show that the missing handler is reported the first time
    // and not again.
    a->FireEvent(e);
    EXPECT_EQ(log.count("AnimationEvent 'Nobody'"), 1u);
    // Stops the test here if nothing was logged, because the next line reads the first entry.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);

    auto* second = a->sceneObject().AddComponent<AnimTestReceiver>();
    second->label = "second";
    e.functionName = "Throws";
    EXPECT_NO_THROW(a->FireEvent(e));
    // Both receivers throw during a single FireEvent. Two log lines therefore mean that the first
    // exception was caught before the second receiver was called.
    EXPECT_EQ(log.count("handler failed"), 2u) << "each throwing receiver is logged and the next still runs";
}

// Open choice, documented in the animator: a layer at weight 0 still fires its clips' events.
class AnimationLayerWeight : public AnimationTest, public testing::WithParamInterface<float> {};

TEST_P(AnimationLayerWeight, StillRunsTheLayersEvents) {
    Animator* a = Make("AnimTest/Hero");
    a->SetLayerWeight(a->GetLayerIndex("Pain"), GetParam());
    Frames(128);  // 2 s over a 1 s loop with its event at 0.25 s
    EXPECT_EQ(TimesOf("PainLayerIn"), (std::vector<float>{0.25f, 1.25f}));
    // Reads by index what was set through the name, so "Pain" has to be layer 1. The row with 0.5
    // is the one that would show a weight being rounded to on or off.
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), GetParam());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Flinch"));
}

INSTANTIATE_TEST_SUITE_P(Animation, AnimationLayerWeight, testing::Values(0.f, 0.5f, 1.f));

// ---------------------------------------------------------------------------------------------------------
// Speed, enabled, update mode

struct SpeedCase {
    const char* name;
    // Multiplies with the state's own factor: 2 and 0.5 together give normal speed and the normal
    // event times.
    float animatorSpeed;
    float stateMultiplier;  // the state's speed parameter
    bool enabled;
    // A rate r puts the first event at 0.5 / r seconds and the next ones 1 / r apart. At rate 2
    // that is 0.25, 0.75 and so on up to 2.25; at rate 0.5 it is 1 s, and the next at 3 s lies
    // past the end of the run.
    std::vector<float> halfEvents;  // times of the 0.5 event up to 2.5 s
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class AnimationSpeed : public AnimationTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimationSpeed, ScalesStateTimeAndItsEvents) {
    Animator* a = Make("AnimTest/Hero");
    a->setSpeed(GetParam().animatorSpeed);
    a->SetFloat("Mult", GetParam().stateMultiplier);
    a->setEnabled(GetParam().enabled);
    // 160 frames are 2.5 s, so an event due at exactly 2.5 s falls on the last frame and is
    // counted.
    Frames(160);
    EXPECT_EQ(TimesOf("OnHalf(7)"), GetParam().halfEvents);
}

INSTANTIATE_TEST_SUITE_P(Animation, AnimationSpeed,
                         testing::Values(SpeedCase{"Normal", 1, 1, true, {0.5f, 1.5f, 2.5f}},
                                         SpeedCase{"HalfSpeed", 0.5f, 1, true, {1.f}},
                                         SpeedCase{"StateMultiplier", 1, 2, true, {0.25f, 0.75f, 1.25f, 1.75f, 2.25f}},
                                         SpeedCase{"BothCancel", 2, 0.5f, true, {0.5f, 1.5f, 2.5f}},
                                         SpeedCase{"ZeroFreezes", 0, 1, true, {}},
                                         SpeedCase{"DisabledFreezes", 1, 1, false, {}}),
                         [](const testing::TestParamInfo<SpeedCase>& i) { return std::string(i.param.name); });

TEST_F(AnimationTest, UnscaledModeRunsWhileTheGameIsPaused) {
    Animator* scaled = Make("AnimTest/Hero", "Scaled");
    Animator* unscaled = Make("AnimTest/Hero", "Unscaled");
    // Mode 1 makes this animator follow the unscaled clock, while the other one keeps the mode it
    // was created with.
    unscaled->updateMode = 1;
    Time::setTimeScale(0);
    Frames(64);
    std::vector<float> half;
    // The scaled time of each call would be the same here because that clock is stopped, so the
    // unscaled one is collected.
    for (const auto& c : g_calls)
        if (c.what == "OnHalf(7)") half.push_back(c.unscaled);
    EXPECT_EQ(half, std::vector<float>{0.5f}) << "only the unscaled one, on the unscaled clock";
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f);
    // The time scale is set through a static call and not on an object of this test, so it is put
    // back by hand.
    Time::setTimeScale(1);
}

// ---------------------------------------------------------------------------------------------------------
// State behaviours

TEST_F(AnimationTest, StateBehavioursGetEnterUpdateAndExit) {
    Animator* a = Make("AnimTest/Hero");
    auto frame = [&] {
        rt->Frame(test::kFrame);
        // Marks the end of a frame, so the comparison below checks which callbacks share a frame
        // as well as their order.
        g_trace.push_back("|");
    };
    frame();
    frame();
    a->SetTrigger("Kick");
    frame();
    frame();
    // An instant transition calls the old state's exit and the new state's enter in one frame,
    // with no update for either. The new state's first update comes in the next frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"idle:enter", "|", "idle:update", "|", "idle:exit", "attack:enter", "|",
                                                  "attack:update", "|"}));
    g_trace.clear();
    // The attack lasts 32 frames, so 40 are enough for it to end and for Idle to be entered again.
    Frames(40);
    EXPECT_EQ(TraceCount("attack:exit"), 1);
    EXPECT_EQ(TraceCount("idle:enter"), 1);

    auto attack = a->GetBehaviours(0, "Attack");
    ASSERT_EQ(attack.size(), 1u);
    // The cast relies on the fixture controller giving Attack an AnimTestRecorder. The size check
    // above must come first, since it guards the index.
    auto* rec = static_cast<AnimTestRecorder*>(attack[0]);
    EXPECT_EQ(rec->layers, std::vector<int>{0});
    ASSERT_FALSE(rec->updateTimes.empty());
    // One frame of 1/64 s in a clip of 0.5 s is 1/32 of its length, so the frame that entered the
    // state added no time.
    EXPECT_FLOAT_EQ(rec->updateTimes.front(), 1.f / 32.f) << "the first update comes one frame after the enter";
    EXPECT_TRUE(std::is_sorted(rec->updateTimes.begin(), rec->updateTimes.end()));
}

TEST_F(AnimationTest, ACrossFadeEntersAtItsStartAndLeavesAtItsEnd) {
    Animator* a = Make("AnimTest/Hero");
    Frames(2);
    // Drops the trace of entering Idle, so the counts below cover the transition alone.
    g_trace.clear();
    a->SetFloat("speed", 1);
    Frames(1);  // the 0.25 s transition to Run starts
    // The incoming state is entered at the start of the fade, before the outgoing one updates, and
    // Idle keeps updating because it is still the current state.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"run:enter", "idle:update"}));
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Base Layer.Run"));
    // A fade of 0.25 s takes 16 frames. After 15 more it is still running, and the next one
    // completes it and calls idle:exit.
    Frames(15);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(TraceCount("idle:exit"), 0);
    Frames(1);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).valid());
    EXPECT_EQ(Current(a), "Run");
    EXPECT_EQ(TraceCount("idle:exit"), 1);
    EXPECT_EQ(TraceCount("run:enter"), 1);
    // Seventeen frames have run since the trace was cleared. The first one entered Run, which
    // leaves 16 with an update.
    EXPECT_EQ(TraceCount("run:update"), 16) << "the incoming state updates on every evaluation after its enter";
}

TEST_F(AnimationTest, EachAnimatorHasItsOwnBehaviourInstances) {
    Animator* one = Make("AnimTest/Hero", "One");
    Animator* two = Make("AnimTest/Hero", "Two");
    Frames(1);
    auto b1 = one->GetBehaviours(0, "Idle");
    auto b2 = two->GetBehaviours(0, "Idle");
    ASSERT_EQ(b1.size(), 1u);
    ASSERT_EQ(b2.size(), 1u);
    // Both animators use the controller at the same path. A shared behaviour object would mix the
    // recorded times of two characters, so each animator must have its own copy.
    EXPECT_NE(b1[0], b2[0]);
    EXPECT_EQ(static_cast<AnimTestRecorder*>(b2[0])->label, "idle") << "fields come from the controller file";
}

// ---------------------------------------------------------------------------------------------------------
// Exit-time transitions

struct ExitCase {
    const char* name;
    bool loop;
    // JSON of the one transition out of A, inserted into the controller text as it stands.
    const char* transition;
    int setFlagAfterFrame;  // -1: never
    int arrivesAtFrame;     // first frame after which B is the current state
    int inTransitionFrom = -1;  // first frame in a cross-fade, when the transition has one
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class AnimationExitTime : public AnimationTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(AnimationExitTime, FiresWhenTheStatePassesItsExitTime) {
    const ExitCase& c = GetParam();
    // The text is put together from pieces so that the loop flag and the transition can vary. A
    // lasts 1 s, or 64 frames, so an exit time multiplied by 64 gives the frame at which it is
    // passed.
    std::string json = std::string(R"({"parameters": {"Flag": "bool"}, "layers": [{"states": [
        {"name": "A", "clip": {"length": 1, "loop": )") +
                       (c.loop ? "true" : "false") + R"(}, "transitions": [)" + c.transition + R"(]},
        {"name": "B", "length": 1, "loop": true}]}]})";
    SceneObject* o = rt->CreateObject("Exit");
    Animator* a = o->AddComponent<Animator>();
    a->controller = Inline(std::string("AnimTest/Exit_") + c.name, json);
    // A mistake in the inline text would otherwise show up as a wrong arrival frame, which is
    // harder to trace.
    ASSERT_EQ(rt->contentErrors(), 0);
    int arrived = -1, transitionFrom = -1;
    // The limit lies well past the latest arrival expected, frame 128. A transition that never
    // fires ends the loop there with arrived still at -1.
    for (int f = 1; f <= 200 && arrived < 0; ++f) {
        rt->Frame(test::kFrame);
        // Set after the frame has run, so the animator first sees the flag in the following frame.
        if (f == c.setFlagAfterFrame) a->SetBool("Flag", true);
        if (transitionFrom < 0 && a->IsInTransition(0)) transitionFrom = f;
        if (Current(a) == "B") arrived = f;
    }
    EXPECT_EQ(arrived, c.arrivesAtFrame);
    EXPECT_EQ(transitionFrom, c.inTransitionFrom);
}

// An exit time of 0.75 is frame 48, and 2 is frame 128. With the flag set after frame 38, the pass
// at frame 32 is missed and the next is 64 + 32 = 96. The cross-fade starts at 0.25 * 64 = 16 and
// ends 16 frames later, at 32.
INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationExitTime,
    testing::Values(ExitCase{"LoopAtThreeQuarters", true, R"({"to": "B", "exitTime": 0.75})", -1, 48},
                    // The condition is false when 0.5 passes; the next chance is the next loop's 0.5.
                    ExitCase{"ConditionWaitsForTheNextLoop", true, R"({"to": "B", "exitTime": 0.5, "conditions": ["Flag"]})", 38, 96},
                    ExitCase{"OnceAtTheEnd", false, R"({"to": "B", "exitTime": 1})", -1, 64},
                    ExitCase{"AboveOneOnlyOnce", true, R"({"to": "B", "exitTime": 2})", -1, 128},
                    ExitCase{"ZeroFiresOnEntry", true, R"({"to": "B", "exitTime": 0})", -1, 1},
                    ExitCase{"WithACrossFade", true, R"({"to": "B", "exitTime": 0.25, "duration": 0.25})", -1, 32, 16}),
    [](const testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Play, cross-fade, state info

TEST_F(AnimationTest, PlayJumpsAtTheNextEvaluation) {
    Animator* a = Make("AnimTest/Hero");
    Frames(8);
    a->Play("Dead");
    EXPECT_EQ(Current(a), "Idle") << "a play waits for the next evaluation";
    // An evaluation with no elapsed time applies the pending play without moving the clip, so the
    // state is read at exactly its start.
    a->Update(0);
    AnimatorStateInfo dead = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(dead.IsName("Dead"));
    EXPECT_TRUE(dead.IsName("Base Layer.Dead"));
    // A state can be found by its short name or by its path with the layer name, and each form has
    // its own hash.
    EXPECT_EQ(dead.shortNameHash, Animator::StringToHash("Dead"));
    EXPECT_EQ(dead.fullPathHash, Animator::StringToHash("Base Layer.Dead"));
    EXPECT_FLOAT_EQ(dead.normalizedTime, 0.f);
    EXPECT_FLOAT_EQ(dead.length, 2.f);
    EXPECT_EQ(TraceCount("idle:exit"), 1);

    // The frozen end pose: play at 1, evaluate now, stop the clock.
    a->Play(dead.shortNameHash, 0, 1.f);
    a->Update(0);
    // With speed 0 the ten frames below add no time, so the state stays at the end of its clip.
    a->setSpeed(0);
    Frames(10);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f);
    a->setSpeed(1);

    a->Play("Idle");
    Frames(8);  // the play applies at the first pass, which also moves it on
    // Eight frames are 0.125 s of a 1 s clip, so all eight count, the one that applied the play
    // included. A transition differs: the frame that enters its target adds no time.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    a->Play("Idle");  // already playing, no time given: keeps its time
    a->Update(0);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    // Giving a time, even 0, restarts a state that is already playing, unlike the call without
    // one.
    a->Play("Idle", 0, 0.f);
    a->Update(0);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);

    a->Play("Flinch");  // any layer: found in layer 1
    a->Play("Attack");
    a->Update(0);
    // The two plays were requested before the same evaluation but address different layers, so
    // neither replaces the other.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Attack"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).tagHash, Animator::StringToHash("Attack"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Flinch"));
}

TEST_F(AnimationTest, EventsAtZeroFireOnEntryButAJumpFiresNothingWhereItLands) {
    SceneObject* o = rt->CreateObject("Jumper");
    receiver = o->AddComponent<AnimTestReceiver>();
    Animator* a = o->AddComponent<Animator>();
    a->controller = Inline("AnimTest/Jumper", R"({"parameters": {"Go": "trigger"}, "layers": [{"states": [
        {"name": "Wait", "length": 1, "transitions": [{"to": "Spin", "conditions": ["Go"]}]},
        {"name": "Spin", "clip": {"length": 0.5, "loop": true,
         "events": [{"time": 0, "function": "SpinTurn"}, {"time": 0.25, "function": "Hit"}]}}]}]})");
    // Enters Wait, which has no events, so any call counted later comes from Spin.
    Frames(1);
    a->SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(Current(a), "Spin");
    EXPECT_EQ(Count("SpinTurn"), 0) << "the state's time starts with the next evaluation";
    Frames(1);
    EXPECT_EQ(Count("SpinTurn"), 1) << "entered at 0 through a transition";
    // The time is a share of the clip's length: 0.5 of 0.5 s is 0.25 s, the time of the Hit event.
    a->Play("Spin", 0, 0.5f);  // lands exactly on Hit
    a->Update(0);
    Frames(1);
    EXPECT_EQ(Count("Hit"), 0);
    // Together with the frame before, 16 frames or 0.25 s have passed since the jump. That takes
    // the clip from 0.25 s to its end at 0.5 s, where the event at 0 fires for the new loop.
    Frames(15);
    EXPECT_EQ(Count("SpinTurn"), 2) << "the loop boundary";
    // Another 0.25 s reaches Hit by playing through it, and this time the event fires.
    Frames(16);
    EXPECT_EQ(Count("Hit"), 1);
}

TEST_F(AnimationTest, PlayingAnUnknownStateWarnsOnceAndChangesNothing) {
    Animator* a = Make("AnimTest/Hero");
    Frames(1);
    LogCapture log;
    a->Play("laying_idle");
    a->Play("laying_idle");
    // Uses the same unknown name as the two plays, to show that the warning is kept apart for each
    // kind of call.
    a->CrossFade("laying_idle", 0.2f);
    a->Update(0);
    EXPECT_EQ(log.count("'laying_idle' could not be found"), 2u) << "one line for Play, one for CrossFade";
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimationTest, CrossFadeByNameBlendsIntoTheState) {
    Animator* a = Make("AnimTest/Hero");
    Frames(1);
    a->CrossFade("Run", 0.25f);
    // The fade is a request like Play and starts with the next evaluation. An update of zero
    // starts it without using up any of its 0.25 s.
    a->Update(0);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    EXPECT_EQ(Current(a), "Idle");
    Frames(16);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(a), "Run");
    // Run advances while it is being faded in: 16 frames of its 32 have passed when the fade ends,
    // so it becomes current halfway through.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 16.f / 32.f);
}

TEST_F(AnimationTest, TestsCanForceStates) {
    Animator* a = Make("AnimTest/Hero");
    Frames(1);
    g_trace.clear();
    // Takes effect at once, with no evaluation in between, unlike Play and CrossFade. The empty
    // trace is checked first because a later frame could add callbacks.
    a->ForceState(0, "Attack", 0.5f, "Idle", 0.25f);
    EXPECT_TRUE(g_trace.empty()) << "forcing calls no state behaviours";
    EXPECT_EQ(Current(a), "Attack");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Idle"));
}

// ---------------------------------------------------------------------------------------------------------
// Parameters

TEST_F(AnimationTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    Animator* a = Make("AnimTest/Hero");
    LogCapture log;
    a->SetFloat("nope", 1);
    // Writes the unknown name a second time. The warning must not repeat, yet the write counter
    // checked below must reach 2.
    a->SetFloat("nope", 2);
    EXPECT_EQ(a->GetFloat("nope"), 0.f);
    EXPECT_EQ(log.count("'nope' does not exist"), 1u);
    EXPECT_FALSE(a->HasParameter("nope"));

    // A write of the wrong type is refused and not converted. Had the 1 been taken as true, the
    // any-state transition on IsDead would have led to Dead.
    a->SetFloat("IsDead", 1);
    EXPECT_EQ(log.count("is a bool, not a float"), 1u);
    EXPECT_FALSE(a->GetBool("IsDead"));
    Frames(2);
    EXPECT_EQ(Current(a), "Idle");

    a->SetBool("Kick", true);  // bool writes reach triggers
    Frames(1);
    EXPECT_EQ(Current(a), "Attack");

    auto writes = a->recentWrites();
    // Two writes to "nope", one to "IsDead" and one to "Kick" make four, so refused writes are
    // recorded too. Reads are not.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].name, "nope");
    EXPECT_FALSE(writes[0].known);
    EXPECT_EQ(a->writeCount("nope"), 2);
    EXPECT_EQ(a->writeCount("Kick"), 1);
}

TEST_F(AnimationTest, ParametersByHashAndDefaults) {
    EXPECT_EQ(Animator::StringToHash("speed"), 2072037248) << "the same number in every run";
    Animator* a = Make("AnimTest/Hero");
    // The six are speed, Mult, Mode, IsDead, Kick and Unused, so adding a parameter to the fixture
    // controller means changing this count.
    EXPECT_EQ(a->parameterCount(), 6);
    EXPECT_EQ(a->GetInteger("Mode"), 2);
    EXPECT_FLOAT_EQ(a->GetFloat("Mult"), 1.f);
    a->SetInteger(Animator::StringToHash("Mode"), 5);
    a->SetFloat(Animator::StringToHash("speed"), 0.25f);
    a->SetBool(Animator::StringToHash("IsDead"), true);
    EXPECT_EQ(a->GetInteger("Mode"), 5);
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("speed")), 0.25f);
    // A write made by hash is recorded under the parameter's name.
    EXPECT_EQ(a->recentWrites().back().name, "IsDead");
    Frames(1);
    EXPECT_EQ(Current(a), "Dead") << "any-state transition on a bool";
    Frames(5);
    // Five frames are 5/64 s, and over the 2 s of Dead that is 5/128. IsDead stays true the whole
    // time, so a transition that could lead back to its own state would hold the time near zero.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 5.f / 128.f)
        << "the any-state transition does not restart the state it leads to";
}

TEST_F(AnimationTest, DampedFloatFollowsTheSpringPerParameter) {
    Animator* a = Make("AnimTest/Hero");
    // Follows the animator's damping step by step from the same start, a value of 0 at rest. Both
    // numbers carry over between steps, as the animator must carry its own.
    float expected = 0, velocity = 0;
    for (int i = 0; i < 20; ++i) {
        a->SetFloat("speed", 1.f, 0.1f, test::kFrame);
        expected = math::SmoothDamp(expected, 1.f, velocity, 0.1f, test::kFrame);
        // Stops at the first step that differs, since a wrong velocity would spoil the later steps
        // as well.
        ASSERT_FLOAT_EQ(a->GetFloat("speed"), expected) << "step " << i;
    }
    // Mult starts from its default of 1. The speed parameter has just built up a velocity, and
    // sharing it would give a different first step.
    a->SetFloat("Mult", 0.f, 0.1f, test::kFrame);  // its own velocity, starting at rest
    float v2 = 0;
    EXPECT_FLOAT_EQ(a->GetFloat("Mult"), math::SmoothDamp(1.f, 0.f, v2, 0.1f, test::kFrame));
}

// ---------------------------------------------------------------------------------------------------------
// Controllers and override sets

TEST_F(AnimationTest, ControllersListTheirClipsAfterOverrides) {
    auto* base = Resources::Load<RuntimeAnimatorController>("AnimTest/Hero");
    auto* sword = Resources::Load<AnimatorOverrideController>("AnimTest/Hero_Sword");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(sword, nullptr);
    // Puts name and length into one text, so a single comparison covers the order, the choice of
    // clip and its data.
    auto describe = [](const RuntimeAnimatorController* c) {
        std::vector<std::string> out;
        for (AnimationClip* clip : c->animationClips()) out.push_back(clip->name() + " " + std::to_string(clip->length));
        return out;
    };
    EXPECT_EQ(describe(base), (std::vector<std::string>{"Loop_Clip 1.000000", "Attack 0.500000", "Run 0.500000",
                                                        "Flinch 1.000000"}));
    // A replacement takes the place of the clip it replaces, and clips without an override pass
    // through from the base controller.
    EXPECT_EQ(describe(sword), (std::vector<std::string>{"Loop_Clip_Slow 2.000000", "Attack_Sword 2.000000",
                                                         "Run 0.500000", "Flinch 1.000000"}));
    EXPECT_EQ(sword->baseController(), base);
    EXPECT_EQ(sword->overridesCount(), 2);
    EXPECT_EQ(sword->GetOverride("Attack")->name(), "Attack_Sword");
    EXPECT_EQ(sword->FindClip("Attack"), nullptr) << "the swapped-out clip no longer plays";
    EXPECT_FLOAT_EQ(base->FindClip("Attack")->length, 0.5f);
    EXPECT_EQ(rt->contentErrors(), 0);
}

TEST_F(AnimationTest, SwappingToAnOverrideSetKeepsStatesAndSwapsClips) {
    Animator* a = Make("AnimTest/Hero");
    auto* base = a->runtimeAnimatorController();
    auto* sword = Resources::Load<AnimatorOverrideController>("AnimTest/Hero_Sword");
    // Sixteen frames bring the 1 s idle clip to 0.25 of its length, the place that has to survive
    // the swap.
    Frames(16);
    a->SetLayerWeight(1, 0.7f);
    a->SetFloat("speed", 0.3f);
    a->setRuntimeAnimatorController(sword);
    AnimatorStateInfo idle = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    // What is kept is the share of the clip and not the seconds. In the 2 s clip 0.25 means 0.5 s
    // in.
    EXPECT_FLOAT_EQ(idle.normalizedTime, 0.25f) << "the state keeps its place";
    EXPECT_FLOAT_EQ(idle.length, 2.f) << "the slow clip plays now";
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.3f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.f) << "weights return to the controller's defaults";

    a->SetLayerWeight(1, 0.4f);
    // Sets the controller that is already in use. The weight of 0.4 would fall back to 0 if this
    // were handled as a change.
    a->setRuntimeAnimatorController(sword);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.4f) << "the same controller again changes nothing";

    a->SetTrigger("Kick");
    // 100 frames are about 1.56 s, less than the 2 s of Attack_Sword, so the one Slash comes from
    // a single pass through the clip.
    Frames(100);
    EXPECT_EQ(Count("Slash"), 1) << "the override clip's event";
    EXPECT_EQ(Count("Hit"), 0) << "the replaced clip's event is gone";

    // A null clip removes the override, and the base clip of 0.5 s plays again. The animator
    // follows without having its controller set again.
    sword->SetOverride("Attack", nullptr);
    a->Play("Attack", 0, 0.f);
    a->Update(0);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f) << "an override removed at run time";

    // Returns to the base controller, which has the same states, so Attack stays current as in the
    // first swap.
    a->setRuntimeAnimatorController(base);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(1).length, 1.f);
}

TEST_F(AnimationTest, AControllerWithAnotherStateMachineStartsOver) {
    Animator* a = Make("AnimTest/Hero");
    a->SetFloat("speed", 0.3f);
    Frames(10);
    a->setRuntimeAnimatorController(Inline("AnimTest/Other", R"({"parameters": {"speed": "float"},
        "layers": [{"states": [{"name": "Stand", "length": 1}]}]})"));
    // The new default state is current at once, with no frame run since the change.
    EXPECT_EQ(Current(a), "Stand");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.f) << "parameters start from the new controller's defaults";
    EXPECT_EQ(a->layerCount(), 1);
    EXPECT_FALSE(a->HasParameter("Kick"));

    // Setting no controller is allowed. The calls that follow must then log a message and return
    // an invalid state info.
    a->setRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(a->hasController());
    LogCapture log;
    a->SetTrigger("Kick");
    Frames(1);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).valid());
    EXPECT_TRUE(log.contains("has no controller"));
}

TEST_F(AnimationTest, ATemplateCopyRunsItsOwnAnimator) {
    SceneObject* tpl = Resources::LoadTemplate("AnimTest/Animated_Template");
    ASSERT_NE(tpl, nullptr);
    SceneObject* copy = Instantiate(*tpl);
    Animator* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // The copy refers to the same loaded controller as the template, not to a duplicate of it.
    EXPECT_EQ(a->runtimeAnimatorController(), Resources::Load<RuntimeAnimatorController>("AnimTest/Hero"));
    EXPECT_FLOAT_EQ(a->speed(), 2.f);
    Frames(32);
    // At the template's speed of 2, the event at 0.5 s of the clip comes after 0.25 s. The 32
    // frames cover 1 s of the clip, so it fires once.
    EXPECT_EQ(TimesOf("OnHalf(7)"), (std::vector<float>{0.25f}));
    EXPECT_EQ(rt->system<AnimationSystem>().animatorCount(), 1u) << "the template itself never runs";
}

// ---------------------------------------------------------------------------------------------------------
// Handlers that change the animator under its feet

struct TeardownCase {
    const char* name;
    std::function<void(AnimTestReceiver&)> onHalf;
    int halfEvents;  // in 3 s
};
void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.name; }

class AnimationHandlerChanges : public AnimationTest, public testing::WithParamInterface<TeardownCase> {};

TEST_P(AnimationHandlerChanges, AreSafe) {
    Make("AnimTest/Hero");
    // Make has just set receiver to the component beside the new animator. The hook runs inside
    // the event, while the animator is still in the middle of its evaluation.
    receiver->onHalf = GetParam().onHalf;
    Frames(192);
    // Only the global log is read here, because one row destroys the object and leaves receiver
    // dangling.
    EXPECT_EQ(Count("OnHalf(7)"), GetParam().halfEvents);
}

INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationHandlerChanges,
    testing::Values(
        TeardownCase{"DisablesTheAnimator", [](AnimTestReceiver& r) { r.GetComponent<Animator>()->setEnabled(false); }, 1},
        TeardownCase{"DropsTheController",
                     [](AnimTestReceiver& r) { r.GetComponent<Animator>()->setRuntimeAnimatorController(nullptr); }, 1},
        TeardownCase{"DestroysTheObjectAtOnce", [](AnimTestReceiver& r) { DestroyImmediate(r.sceneObjectPtr()); }, 1},
        TeardownCase{"PlaysAnotherState", [](AnimTestReceiver& r) { r.GetComponent<Animator>()->Play("Dead"); }, 1},
        TeardownCase{"EvaluatesAgain", [](AnimTestReceiver& r) { r.GetComponent<Animator>()->Update(0.5f); }, 3}),
    [](const testing::TestParamInfo<TeardownCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Loading

struct LoadErrorCase {
    const char* resource;
    // Part of the quoted key in the error line. Some rows give only its end, which is enough to
    // tell the place apart.
    const char* key;
    const char* message;
    bool loads;  // the rest of the file still gives a resource
};
void PrintTo(const LoadErrorCase& c, std::ostream* os) { *os << c.key; }

class AnimationLoadErrors : public AnimationTest, public testing::WithParamInterface<LoadErrorCase> {};

TEST_P(AnimationLoadErrors, NameTheFileAndTheKey) {
    const LoadErrorCase& c = GetParam();
    LogCapture log;
    Object* o = Resources::LoadObject(c.resource);
    EXPECT_EQ(o != nullptr, c.loads);
    std::string file = std::string(c.resource) + ".json";
    bool found = false;
    // File, key and message must stand in the same error line. Finding them spread over several
    // lines would not show that the message names the right place.
    for (const auto& line : log.lines())
        found = found || (line.level == LogLevel::Error && line.text.find(file) != std::string::npos &&
                          line.text.find(c.key) != std::string::npos && line.text.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << "no error line with " << file << " / " << c.key << " / " << c.message;
    // The error must be counted as well as logged, since other tests rely on the counter to detect
    // bad content.
    EXPECT_GT(rt->contentErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationLoadErrors,
    testing::Values(
        LoadErrorCase{"AnimTest/Bad_Transition", "key 'animator.layers[0].states[A].transitions[0].to'", "no state 'Nowhere'", true},
        LoadErrorCase{"AnimTest/Bad_Transition", "transitions[1].conditions[0]'", "no parameter 'Missing'", true},
        LoadErrorCase{"AnimTest/Bad_Transition", "transitions[2].conditions[0]'", "does not apply to the float parameter 'speed'", true},
        LoadErrorCase{"AnimTest/Bad_Transition", "transitions[3]'", "needs conditions, an exit time, or both", true},
        LoadErrorCase{"AnimTest/Bad_Transition", "states[B].speeed'", "unknown key", true},
        LoadErrorCase{"AnimTest/Bad_Clip", "key 'clip.length'", "expected a length above 0", true},
        LoadErrorCase{"AnimTest/Bad_Clip", "key 'clip.events[0].time'", "expected a time from 0", true},
        LoadErrorCase{"AnimTest/Bad_Clip", "key 'clip.events[1].function'", "needs a function name", true},
        LoadErrorCase{"AnimTest/Bad_Clip", "key 'clip.events[2].int'", "expected an integer", true},
        LoadErrorCase{"AnimTest/Bad_Root", "key 'animator'", "expected a controller object", false},
        LoadErrorCase{"AnimTest/Bad_Behaviour", "states[A].behaviours[0]'", "unknown state behaviour type 'NoSuchBehaviour'", true},
        LoadErrorCase{"AnimTest/Bad_Behaviour", "states[A].clip'", "no resource at 'AnimTest/No_Such_Clip'", true},
        LoadErrorCase{"AnimTest/Bad_Self_Override", "key 'animator.override'", "refers back", true},
        LoadErrorCase{"AnimTest/Bad_Parameter", "key 'animator.parameters.x'", "expected the type float, int, bool or trigger", true},
        LoadErrorCase{"AnimTest/Bad_Parameter", "key 'animator.parameters.y.default'", "expected a value of type int", true},
        LoadErrorCase{"AnimTest/Bad_Parameter", "key 'animator.layers[0].defaultState'", "no state 'Z'", true}),
    [](const testing::TestParamInfo<LoadErrorCase>& i) {
        // Cuts off the nine characters of "AnimTest/", because a slash is not allowed in a test
        // name. The row number keeps rows on the same file apart, as in "Bad_Clip_5".
        std::string s = std::string(i.param.resource).substr(9) + "_" + std::to_string(i.index);
        return s;
    });

TEST_F(AnimationTest, WhatIsLeftOfABadFileStillWorks) {
    Animator* a = Make("AnimTest/Bad_Transition");
    a->SetTrigger("Go");
    Frames(1);
    // The faulty transitions beside it were reported and must not keep the remaining one from
    // firing.
    EXPECT_EQ(Current(a), "B") << "the one good transition";

    auto* clip = Resources::Load<AnimationClip>("AnimTest/Bad_Clip");
    ASSERT_NE(clip, nullptr);
    // The file's own length is refused as not above 0, and the clip still loads with a length of
    // 1.
    EXPECT_FLOAT_EQ(clip->length, 1.f);
    // One faulty event is dropped without taking the others with it, while a time outside the clip
    // is corrected and the event kept.
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0]->functionName, "Ok");
    EXPECT_EQ(clip->events[1]->functionName, "Late");
    EXPECT_FLOAT_EQ(clip->events[1]->time, 1.f) << "clamped into the clip";

    auto* self = Resources::Load<RuntimeAnimatorController>("AnimTest/Bad_Self_Override");
    ASSERT_NE(self, nullptr);
    // An override set that refers back to itself ends up with no base. Its clip list is then
    // empty, where following the reference would never end.
    EXPECT_EQ(self->baseController(), nullptr);
    EXPECT_TRUE(self->animationClips().empty());
}

TEST(AnimationShippedContent, ExamplesLoadWithoutErrors) {
    auto rt = test::MakeRuntime(test::ShippedContent(), RegisterAnimTest);
    // The later check compares against this count, so it covers the errors added by the loads
    // below and not any reported while the runtime was set up.
    const int errorsBefore = rt->contentErrors();
    auto* clip = Resources::Load<AnimationClip>("Clips/Example_Clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 1.f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0]->functionName, "Attack");
    EXPECT_EQ(clip->events[0]->intParameter, 1);
    EXPECT_FLOAT_EQ(clip->events[0]->time, 0.5f);

    auto* controller = Resources::Load<RuntimeAnimatorController>("Animators/Example_Controller");
    ASSERT_NE(controller, nullptr);
    // Compares pointers: the controller must use the clip loaded above and not a second copy of
    // it.
    EXPECT_EQ(controller->FindClip("Example_Clip"), clip);
    EXPECT_EQ(rt->contentErrors(), errorsBefore);

    SceneObject* o = rt->CreateObject("Example");
    Animator* a = o->AddComponent<Animator>();
    a->controller = controller;
    a->SetTrigger("Attack");
    // Two frames leave the cross-fade still running, so Attack is looked up as the next state and
    // not as the current one.
    rt->RunFrames(2, test::kFrame);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsTag("Attack"));
}

// ---------------------------------------------------------------------------------------------------------
// Legacy clip animation

class AnimationLegacy : public AnimationTest {
protected:
    // Builds a door with a default clip and one extra clip, which together make the two that
    // GetClipCount reports.
    Animation* MakeDoor() {
        SceneObject* o = rt->CreateObject("Door", false);  // fields first, as content does
        receiver = o->AddComponent<AnimTestReceiver>();
        Animation* anim = o->AddComponent<Animation>();
        anim->clip = Resources::Load<AnimationClip>("AnimTest/Door_Clip");
        anim->clips = {Resources::Load<AnimationClip>("AnimTest/Spin_Clip")};
        // Activation starts the default clip: isPlaying is true right after this call, before any
        // frame. The clips must therefore be assigned first.
        o->SetActive(true);
        return anim;
    }
};

TEST_F(AnimationLegacy, PlaysTheDefaultClipOnceAndStops) {
    Animation* door = MakeDoor();
    EXPECT_TRUE(door->isPlaying()) << "plays automatically";
    EXPECT_TRUE(door->IsPlaying("Door_Clip"));
    EXPECT_EQ(door->GetClipCount(), 2);
    EXPECT_FLOAT_EQ(door->GetState("Door_Clip")->length(), 1.f);
    EXPECT_FLOAT_EQ(door->GetClip("Spin_Clip")->length, 0.5f);
    Frames(32);
    // The index operator gives the state for a clip name, like GetState. 32 frames are half of the
    // 1 s clip.
    EXPECT_FLOAT_EQ((*door)["Door_Clip"]->normalizedTime(), 0.5f);
    // Stops one frame short of the end, at frame 63, to show that the clip plays its full length.
    // The next frame ends it.
    Frames(31);
    EXPECT_TRUE(door->isPlaying());
    Frames(1);
    EXPECT_FALSE(door->isPlaying());
    // The event lies at the very end of the clip, so it has to fire in the same frame that stops
    // the playback.
    EXPECT_EQ(TimesOf("DoorOpen"), (std::vector<float>{1.f}));
    Frames(64);
    EXPECT_EQ(Count("DoorOpen"), 1);
}

TEST_F(AnimationLegacy, LoopsCrossFadesQueuesAndFreezes) {
    Animation* door = MakeDoor();
    // A plain Play replaces the door clip at once, where the CrossFade below keeps both playing
    // for a while.
    door->Play("Spin_Clip");
    EXPECT_FALSE(door->IsPlaying("Door_Clip"));
    Frames(64);
    EXPECT_EQ(Count("SpinTurn"), 3) << "at 0, 0.5 and 1.0 s of a 0.5 s loop";

    door->CrossFade("Door_Clip", 0.25f);
    // The fade of 0.25 s lasts 16 frames. Both clips count as playing through the fifteenth, and
    // the next one stops the old clip.
    Frames(15);
    EXPECT_TRUE(door->IsPlaying("Spin_Clip"));
    EXPECT_TRUE(door->IsPlaying("Door_Clip"));
    Frames(1);
    EXPECT_FALSE(door->IsPlaying("Spin_Clip"));

    EXPECT_TRUE(door->PlayQueued("Spin_Clip"));
    EXPECT_FALSE(door->IsPlaying("Spin_Clip")) << "waits for the door";
    // The door clip has been running since the fade began, so 16 of its 64 frames are used. The
    // remaining 48 finish it, and the queued clip starts in that frame.
    Frames(48);
    EXPECT_TRUE(door->IsPlaying("Spin_Clip"));
    EXPECT_FALSE(door->IsPlaying("Door_Clip"));

    float t = door->GetState("Spin_Clip")->time;
    door->setEnabled(false);
    // Disabling holds the clip at its present time; it does not stop or rewind it.
    Frames(10);
    EXPECT_FLOAT_EQ(door->GetState("Spin_Clip")->time, t);
    door->setEnabled(true);
    door->Stop();
    EXPECT_FALSE(door->isPlaying());

    LogCapture log;
    // An unknown clip name is reported through the return value and the log, not by an exception.
    EXPECT_FALSE(door->Play("Wall_Door"));
    EXPECT_TRUE(log.contains("Wall_Door could not be played"));
}

}  // namespace
