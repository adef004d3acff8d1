// Each phase of the frame visits only the behaviours whose class has that step, in the order they first woke,
// and a behaviour that is gone, disabled or on an inactive object is never stepped.
#include <string>
#include <vector>

#include "TestSupport.h"

using namespace engine;

namespace {
// Shared by the behaviours below. Each test clears it, and clears it again after the frame that
// starts the objects.
std::vector<std::string> g_trace;

class OnlyUpdate : public Behaviour {
public:
    std::string label;
    void Update() override { g_trace.push_back(label + ":Update"); }
};

class OnlyLate : public Behaviour {
public:
    std::string label;
    void LateUpdate() override { g_trace.push_back(label + ":LateUpdate"); }
};

class OnlyFixed : public Behaviour {
public:
    std::string label;
    void FixedUpdate() override { g_trace.push_back(label + ":FixedUpdate"); }
};

// Inherits its step from a game base class.
class FromBase : public OnlyUpdate {};

// Overrides privately: cannot be named from outside, so it counts as having the step.
class PrivateStep : public Behaviour {
public:
    std::string label;

private:
    void LateUpdate() override { g_trace.push_back(label + ":LateUpdate"); }
};

class NoSteps : public Behaviour {};

// Destroys another behaviour in its step; the other must not run later in the same phase.
class Destroyer : public Behaviour {
public:
    Behaviour* victim = nullptr;
    bool now = false;
    void Update() override {
        g_trace.push_back("destroyer:Update");
        if (!victim) return;
        // Destroys at once rather than at the end of the frame, so the victim is already gone when
        // this same phase would reach it.
        if (now) Runtime::current().DestroyImmediate(victim);
        else victim->setEnabled(false);
        // Acts once: later frames just record the step, and a pointer to a destroyed behaviour is
        // not followed again.
        victim = nullptr;
    }
};

}  // namespace

TEST(StepLists, ClassesHaveTheStepsTheyDefine) {
    EXPECT_EQ(TypeOf<OnlyUpdate>().steps, kStepUpdate);
    EXPECT_EQ(TypeOf<OnlyLate>().steps, kStepLateUpdate);
    EXPECT_EQ(TypeOf<OnlyFixed>().steps, kStepFixedUpdate);
    EXPECT_EQ(TypeOf<FromBase>().steps, kStepUpdate) << "inherited from a class that defines it";
    // Looks at the one bit and leaves the others open, unlike the exact comparisons above, because
    // an override that cannot be named says less about the class.
    EXPECT_EQ(TypeOf<PrivateStep>().steps & kStepLateUpdate, kStepLateUpdate);
    EXPECT_EQ(TypeOf<NoSteps>().steps, 0u);
}

TEST(StepLists, EachPhaseKeepsCreationOrderAcrossClasses) {
    g_trace.clear();
    auto rt = test::MakeRuntime();
    // As long as the frame used here, 1/64 s, so the traced frame holds one FixedUpdate.
    rt->clocks().fixedStep = 1.f / 64.f;
    // Generic because these classes each have a label but share no base class that declares it.
    auto add = [&](auto* b, const std::string& label) {
        b->label = label;
        return b;
    };
    add(rt->CreateObject("a")->AddComponent<OnlyLate>(), "a");
    add(rt->CreateObject("b")->AddComponent<OnlyUpdate>(), "b");
    add(rt->CreateObject("c")->AddComponent<OnlyFixed>(), "c");
    add(rt->CreateObject("d")->AddComponent<FromBase>(), "d");
    add(rt->CreateObject("e")->AddComponent<PrivateStep>(), "e");
    rt->CreateObject("f")->AddComponent<NoSteps>();
    // Same class as b but created after d. The expected order b, d, g shows that a phase goes by
    // creation and does not group objects by class.
    add(rt->CreateObject("g")->AddComponent<OnlyUpdate>(), "g");
    rt->Frame(test::kFrame);  // starts
    g_trace.clear();
    // The phases run as fixed, update, late, so c comes first and a last but one, although a was
    // created first.
    rt->Frame(test::kFrame);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c:FixedUpdate", "b:Update", "d:Update", "g:Update", "a:LateUpdate",
                                                 "e:LateUpdate"}));
}

TEST(StepLists, GoneDisabledAndInactiveBehavioursAreNotStepped) {
    struct Case {
        const char* name;
        bool destroy;
    };
    // Both ways of removing the victim must leave the same trace, so the rows share their
    // expectations.
    for (Case c : {Case{"disabled in an earlier step", false}, Case{"destroyed in an earlier step", true}}) {
        SCOPED_TRACE(c.name);
        g_trace.clear();
        auto rt = test::MakeRuntime();
        // Created before the victim, so its Update runs earlier in the same phase; in the opposite
        // order the victim would already have been stepped.
        auto* d = rt->CreateObject("d")->AddComponent<Destroyer>();
        auto* v = rt->CreateObject("v")->AddComponent<OnlyUpdate>();
        v->label = "victim";
        auto* w = rt->CreateObject("w")->AddComponent<OnlyUpdate>();
        w->label = "w";
        rt->Frame(test::kFrame);
        g_trace.clear();
        // Set after the first frame, in which the destroyer had no victim and all three were
        // stepped normally.
        d->victim = v;
        d->now = c.destroy;
        rt->Frame(test::kFrame);
        EXPECT_EQ(g_trace, (std::vector<std::string>{"destroyer:Update", "w:Update"}));
        // Now the object is inactive while the behaviour itself stays enabled. Two frames leave
        // two destroyer entries and nothing from w.
        w->sceneObject().SetActive(false);
        g_trace.clear();
        rt->RunFrames(2, test::kFrame);
        EXPECT_EQ(g_trace, (std::vector<std::string>{"destroyer:Update", "destroyer:Update"}));
        // Reactivating brings w back from the next frame on, still after the destroyer. The victim
        // stays away in both rows.
        w->sceneObject().SetActive(true);
        g_trace.clear();
        rt->Frame(test::kFrame);
        EXPECT_EQ(g_trace, (std::vector<std::string>{"destroyer:Update", "w:Update"})) << "back in its place";
    }
}
