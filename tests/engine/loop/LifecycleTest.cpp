// The engine contract later code relies on: step order, creation and first-frame timing, enable/disable,
// deferred destruction, physics steps and time scale.
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Shared by all probes and by the local behaviours in the tests, so entries from different objects
// appear in the order their steps ran. SetUp clears it, and Take empties it between checks.
std::vector<std::string> g_trace;

// Records each step as "label:Step". The label is read when the step runs, so steps that come
// before a test assigns one show the default "p".
class Probe : public Behaviour {
public:
    static constexpr const char* TypeName = "Probe";
    std::string label = "p";
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    // Listing Ping here lets SendMessage and BroadcastMessage find it by name. "Pong" is not
    // listed and serves as the message without a receiver.
    static void Describe(TypeTable<Probe>& t) { t.Field("label", &Probe::label).Message("Ping", &Probe::Ping); }
    void Ping() { g_trace.push_back(label + ":Ping"); }
    void Awake() override { g_trace.push_back(label + ":Awake"); }
    void OnEnable() override { g_trace.push_back(label + ":OnEnable"); }
    void Start() override { g_trace.push_back(label + ":Start"); }
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside a physics step deltaTime must be the fixed step, not the length of the frame;
        // these values let a test check that.
        fixedDeltas.push_back(Time::deltaTime());
        g_trace.push_back(label + ":FixedUpdate");
    }
    void Update() override { g_trace.push_back(label + ":Update"); }
    void LateUpdate() override { g_trace.push_back(label + ":LateUpdate"); }
    void OnDisable() override { g_trace.push_back(label + ":OnDisable"); }
    void OnDestroy() override { g_trace.push_back(label + ":OnDestroy"); }
};

void RegisterProbe(Runtime&) { TypeRegistry::Add<Probe>(); }

class Lifecycle : public testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        rt = test::MakeRuntime(test::FixtureContent(), RegisterProbe);
        // Steps and frame times in these tests are mostly powers of two, which floats hold and add
        // exactly. Step counts therefore come out exact, with no tolerance needed.
        rt->clocks().fixedStep = 1.f / 64.f;
    }
    // AddComponent runs Awake and OnEnable at once on an active object, before the label is set.
    // Those two are traced as "p:Awake" and "p:OnEnable", and everything later under the given
    // label.
    Probe* Make(const std::string& label, bool active = true) {
        SceneObject* o = rt->CreateObject(label, active);
        auto* p = o->AddComponent<Probe>();
        p->label = label;
        return p;
    }
    // Returns the trace and empties it, so each check sees only the steps since the previous one.
    std::vector<std::string> Take() {
        auto t = g_trace;
        g_trace.clear();
        return t;
    }
    std::unique_ptr<Runtime> rt;
};
}  // namespace

TEST_F(Lifecycle, OneFrameRunsStepsInOrder) {
    Probe* p = Make("a");
    // add-component runs the creation and enable steps at once, with the default label.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    rt->clocks().fixedStep = 1.f / 64.f;
    // 1/32 s holds two steps of 1/64 s. Start runs once, ahead of the first physics step, and the
    // physics steps come before Update.
    rt->Frame(1.f / 32.f);  // two fixed steps
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:FixedUpdate", "a:Update",
                                                "a:LateUpdate"}));
    EXPECT_EQ(p->fixedDeltas, (std::vector<float>{1.f / 64.f, 1.f / 64.f}));
    // Destroy only marks the object. It still gets Update and LateUpdate in the next frame and is
    // disabled and destroyed at that frame's end.
    Destroy(p->sceneObjectPtr());
    rt->Frame(1.f / 128.f);  // half a step: no physics step this frame
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

// A copy gets Awake and OnEnable inside Instantiate, and Start only in the next frame. Its trace
// begins with "t:Awake", not "p:Awake", so the template's field values are already copied when
// Awake runs.
TEST_F(Lifecycle, InstantiateRunsCreationInsideButFirstFrameLater) {
    SceneObject* tpl = rt->CreateTemplateRoot("Crate");
    tpl->AddComponent<Probe>()->label = "t";
    EXPECT_TRUE(Take().empty()) << "templates never run steps";

    SceneObject* copy = Instantiate(*tpl);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(Take(), (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
    rt->Frame(test::kFrame);
    auto t = Take();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "t:Start");

    // The suffix is added to the source's current name, so a copy of a copy carries it twice.
    SceneObject* copy2 = Instantiate(*copy);
    EXPECT_EQ(copy2->name(), "Crate(Clone)(Clone)");
}

// Awake depends on the object being active, OnEnable and Start also on the component being
// enabled. Activating the object with the component off gives Awake alone, and the three frames
// after it add nothing. Enabling gives OnEnable at once and Start in the following frame.
TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    SceneObject* o = rt->CreateObject("o", false);
    auto* p = o->AddComponent<Probe>();
    p->label = "d";
    p->setEnabled(false);
    EXPECT_TRUE(Take().empty()) << "an object never active gets no creation step";
    o->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"d:Awake"}));
    rt->RunFrames(3, test::kFrame);
    EXPECT_TRUE(Take().empty());
    p->setEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"d:OnEnable"}));
    rt->Frame(test::kFrame);
    EXPECT_EQ(Take().front(), "d:Start");
}

TEST_F(Lifecycle, ObjectsCreatedInUpdateGetTheirFirstFrameNextFrame) {
    struct Spawner : Behaviour {
        Runtime* rt = nullptr;
        bool spawned = false;
        void Update() override {
            // Limits the spawner to one object, since its Update runs again in the second frame.
            if (spawned) return;
            spawned = true;
            rt->CreateObject("late")->AddComponent<Probe>()->label = "late";
        }
    };
    auto* s = rt->CreateObject("s")->AddComponent<Spawner>();
    // Set before the first frame, because Update uses the pointer without a check.
    s->rt = rt.get();
    rt->Frame(test::kFrame);
    auto t = Take();
    // An object made during Update gets no Start, Update or LateUpdate in the same frame, although
    // LateUpdate is still to come at that point.
    EXPECT_EQ(t, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    rt->Frame(test::kFrame);
    t = Take();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0], "late:Start");
    EXPECT_NE(std::find(t.begin(), t.end(), "late:Update"), t.end());
}

// Between Destroy and the end of the frame the object is fully usable: references hold, lookups
// find it, and only isDestroyPending tells the difference. Afterwards the references read as empty
// instead of dangling.
TEST_F(Lifecycle, DestroyedRefReadsNoneFromTheEndOfThatFrame) {
    Probe* p = Make("x");
    Ref<Probe> ref(p);
    Ref<SceneObject> obj(&p->sceneObject());
    Destroy(p->sceneObjectPtr());
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(obj->isDestroyPending());
    EXPECT_EQ(FindObject("x"), obj.get()) << "still found by lookups";
    rt->Frame(test::kFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_EQ(FindObject("x"), nullptr);
}

// Two delays on one object do not replace each other; the shorter one counts. 16 frames of 1/32 s
// make 0.5 s, at which point the 1.0 s request alone would have left the object alive.
TEST_F(Lifecycle, DelayedDestroyCountsScaledTimeAndEarliestWins) {
    Probe* p = Make("x");
    Ref<Probe> ref(p);
    Destroy(p->sceneObjectPtr(), 1.0f);
    Destroy(p->sceneObjectPtr(), 0.5f);
    rt->RunFrames(16, 1.f / 32.f);  // 0.5 s
    EXPECT_FALSE(ref);

    Probe* q = Make("y");
    Ref<Probe> qref(q);
    Destroy(q->sceneObjectPtr(), 0.25f);
    Time::setTimeScale(0);
    // 64 frames are 2 s of real time but 0 s of scaled time, so the 0.25 s delay has not moved.
    // The 8 frames after the pause add exactly 0.25 s.
    rt->RunFrames(64, 1.f / 32.f);
    EXPECT_TRUE(qref) << "a paused game holds delayed destroys";
    Time::setTimeScale(1);
    rt->RunFrames(8, 1.f / 32.f);
    EXPECT_FALSE(qref);
}

// Only the parent is destroyed explicitly, and the child's reference is empty by the end of the
// same frame.
TEST_F(Lifecycle, ChildrenGoWithTheirParent) {
    Probe* parent = Make("parent");
    Probe* child = Make("child");
    child->transform().SetParent(&parent->transform());
    Ref<Probe> c(child);
    Destroy(parent->sceneObjectPtr());
    rt->Frame(test::kFrame);
    EXPECT_FALSE(c);
}

// Physics steps consume scaled time. At scale 0 ten frames add nothing, so the count stays at 1.
// At 0.5 each 1/64 s frame adds 1/128 s, and two of them fill one step.
TEST_F(Lifecycle, PhysicsStepsStopAtTimeScaleZero) {
    Probe* p = Make("p");
    rt->Frame(1.f / 64.f);
    EXPECT_EQ(p->fixedSteps, 1);
    Time::setTimeScale(0);
    // Drops the entries of the first frame, so the count of ten covers the paused frames only.
    Take();
    rt->RunFrames(10, 1.f / 64.f);
    EXPECT_EQ(p->fixedSteps, 1);
    auto t = Take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "p:Update"), 10) << "frame steps go on while paused";
    Time::setTimeScale(0.5f);
    rt->RunFrames(2, 1.f / 64.f);
    EXPECT_EQ(p->fixedSteps, 2) << "half speed: one step per two frames";
}

// Deactivating a parent leaves the child's own flag set: activeSelf stays true while
// activeInHierarchy becomes false. That is why reactivating the parent alone enables both again,
// the parent first each time.
TEST_F(Lifecycle, DeactivatingRunsDisableDownTheTree) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    b->transform().SetParent(&a->transform());
    Take();
    a->sceneObject().SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable", "b:OnDisable"}));
    EXPECT_FALSE(b->sceneObject().activeInHierarchy());
    EXPECT_TRUE(b->sceneObject().activeSelf());
    a->sceneObject().SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable", "b:OnEnable"}));
}

// SendMessage reaches the components of the one object, in the order they were added.
// BroadcastMessage goes on to the children after that.
TEST_F(Lifecycle, MessagesReachEveryComponentAndBroadcastReachesChildren) {
    SceneObject* o = rt->CreateObject("o");
    o->AddComponent<Probe>()->label = "one";
    o->AddComponent<Probe>()->label = "two";
    Probe* kid = Make("kid");
    kid->transform().SetParent(&o->transform());
    kid->setEnabled(false);  // disabled components still receive messages
    Take();
    o->SendMessage("Ping");
    EXPECT_EQ(Take(), (std::vector<std::string>{"one:Ping", "two:Ping"}));
    o->BroadcastMessage("Ping");
    EXPECT_EQ(Take(), (std::vector<std::string>{"one:Ping", "two:Ping", "kid:Ping"}));

    LogCapture log;
    o->SendMessage("Pong");
    EXPECT_TRUE(log.containsExact(LogLevel::Error, "SendMessage Pong has no receiver"));
    o->BroadcastMessage("Pong");
    // The log still holds the one line from SendMessage, so a count of 1 means the broadcast added
    // none.
    EXPECT_EQ(log.lines().size(), 1u) << "a broadcast never logs a missing receiver";
}

TEST_F(Lifecycle, LookupsSkipInactiveObjectsButChildLookupsIncludeThem) {
    struct Case {
        const char* what;
        bool active;
        bool expectFound;
    };
    for (Case c : {Case{"active", true, true}, Case{"inactive", false, false}}) {
        SCOPED_TRACE(c.what);
        // Each case gets a new runtime while the fixture's own still exists. The global lookups
        // below have to answer from the newer one.
        auto local = test::MakeRuntime(test::FixtureContent(), RegisterProbe);
        SceneObject* root = local->CreateObject("Root");
        SceneObject* o = local->CreateObject("Target", c.active);
        o->setTag("Enemy");
        o->AddComponent<Probe>();
        o->transform().SetParent(&root->transform());
        EXPECT_EQ(FindObject("Target") != nullptr, c.expectFound);
        EXPECT_EQ(FindObject("Target", true), o) << "a name lookup may include inactive objects";
        EXPECT_EQ(FindWithTag("Enemy") != nullptr, c.expectFound);
        EXPECT_EQ(FindFirstOfType<Probe>() != nullptr, c.expectFound);
        EXPECT_NE(FindFirstOfType<Probe>(true), nullptr);
        EXPECT_EQ(FindAllOfType<Probe>(true).size(), 1u);
        EXPECT_NE(root->transform().Find("Target"), nullptr) << "child by name includes inactive";
        // Searching children by component type skips inactive objects unless asked, unlike the
        // search by name above.
        EXPECT_EQ(root->GetComponentInChildren<Probe>() != nullptr, c.expectFound);
        EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    }
}

// Everything happens inside Quit, without another frame: first the components' quit step, then the
// event, and destruction last, so quit handlers still find their objects alive.
TEST_F(Lifecycle, QuitRunsQuitStepsThenTearsDown) {
    struct Quitter : Behaviour {
        void OnApplicationQuit() override { g_trace.push_back("quit-step"); }
        void OnDestroy() override { g_trace.push_back("destroy"); }
    };
    rt->CreateObject("q")->AddComponent<Quitter>();
    rt->quitting.Add([] { g_trace.push_back("quit-event"); });
    Take();
    rt->Quit();
    EXPECT_EQ(Take(), (std::vector<std::string>{"quit-step", "quit-event", "destroy"}));
}

// Only a change is passed on. The second SetPaused(true) finds the runtime already paused, so the
// trace holds a single "pause".
TEST_F(Lifecycle, FocusAndPauseReachComponentsAndEvents) {
    struct App : Behaviour {
        void OnApplicationFocus(bool f) override { g_trace.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { g_trace.push_back(p ? "pause" : "resume"); }
    };
    rt->CreateObject("a")->AddComponent<App>();
    rt->SetFocus(false);
    rt->SetPaused(true);
    rt->SetPaused(true);  // no change, no call
    rt->SetPaused(false);
    rt->SetFocus(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(Lifecycle, AddingAComponentWakesOnlyThatComponent) {
    Probe* first = Make("first");
    Take();
    // The label is set after AddComponent returns, so the new component's two steps show "p". A
    // repeated OnEnable of the first one would show up as "first:OnEnable".
    first->sceneObject().AddComponent<Probe>()->label = "second";
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:Awake", "p:OnEnable"})) << "the first one is not enabled again";
}

TEST_F(Lifecycle, DestroyImmediateFromInsideAStepIsSafe) {
    struct SelfDestroyer : Behaviour {
        void Update() override {
            // The object counts as dead right away, but its memory has to last until the running
            // step returns, because the next line still calls into it.
            DestroyImmediate(sceneObjectPtr());
            g_trace.push_back(std::string("after:") + (sceneObject().alive() ? "alive" : "gone"));
        }
    };
    struct ComponentRemover : Behaviour {
        // Destroys just the component, from inside its own step, rather than the object that holds
        // it.
        void Update() override { DestroyImmediate(this); }
    };
    SceneObject* a = rt->CreateObject("a");
    // References are taken before the frame because raw pointers could not be tested once the
    // components are gone.
    Ref<SelfDestroyer> r(a->AddComponent<SelfDestroyer>());
    Ref<ComponentRemover> cr(rt->CreateObject("b")->AddComponent<ComponentRemover>());
    rt->Frame(test::kFrame);
    EXPECT_FALSE(r);
    EXPECT_FALSE(cr);
    EXPECT_EQ(g_trace.back(), "after:gone") << "still readable inside the step that destroyed it";
    EXPECT_EQ(FindFirstOfType<SelfDestroyer>(true), nullptr);
}

// Each round makes three objects: a scene object, its transform and a probe. That gives 150
// instance ids, all of which must differ. Handle slots may repeat, and fewer than 150 distinct
// ones shows that they do.
TEST_F(Lifecycle, InstanceIdsAreNeverReusedWhileHandleSlotsAre) {
    std::set<int> ids;
    std::set<uint32_t> slots;
    int made = 0;
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = rt->CreateObject("o" + std::to_string(i));
        Probe* p = o->AddComponent<Probe>();
        for (const Object* x : {static_cast<const Object*>(o), static_cast<const Object*>(&o->transform()),
                                static_cast<const Object*>(p)}) {
            EXPECT_TRUE(ids.insert(x->GetInstanceID()).second) << "id " << x->GetInstanceID() << " given twice";
            slots.insert(x->handleIndex());
            ++made;
        }
        // Odd rounds destroy at once, even rounds at the end of the frame. The Frame call
        // completes both kinds before the next round creates anything, so both ways of destroying
        // give their slots back.
        if (i % 2) DestroyImmediate(o);
        else Destroy(o);
        rt->Frame(test::kFrame);
    }
    EXPECT_LT(slots.size(), static_cast<size_t>(made)) << "the handle slots of the dead are reused";
    SceneObject* tpl = rt->CreateTemplateRoot("Crate");
    EXPECT_NE(Instantiate(*tpl)->GetInstanceID(), tpl->GetInstanceID()) << "a copy is a new object";
}

// The lookup matches base types as well. Of the object's three components, Probe and Behaviour
// match the two probes, while Component also matches the transform. Probes are returned in the
// order they were added, whichever one is asked.
TEST_F(Lifecycle, ComponentListsItsObjectsComponentsOfAType) {
    SceneObject* o = rt->CreateObject("many");
    Probe* a = o->AddComponent<Probe>();
    Probe* b = o->AddComponent<Probe>();
    EXPECT_EQ(a->GetComponents<Probe>(), (std::vector<Probe*>{a, b}));
    EXPECT_EQ(b->GetComponents<Behaviour>().size(), 2u);
    EXPECT_EQ(a->GetComponents<Component>().size(), 3u) << "the transform counts as a component";
    EXPECT_TRUE(a->GetComponents<Transform>().front() == &o->transform());
}
