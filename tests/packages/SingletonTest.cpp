// Component singletons, the component bases and the event text.
#include "TestSupport.h"
#include "packages/core/BasicSingleton.h"
#include "engine/physics/Rigidbody.h"
#include "packages/core/ZorvBehaviour.h"
#include "packages/core/ZorvEvent.h"
#include "packages/core/ZorvSingleton.h"

using namespace engine;
using namespace zorv;

namespace {
// It declares no SingletonAttribute and so runs on the base's defaults: created on demand and lost
// on a scene load. The counter shows how often set-up was completed.
class Plain : public ZorvSingleton<Plain> {
public:
    static constexpr const char* TypeName = "Plain";
    int inits = 0;
    void OnSingletonInitComplete() override { ++inits; }
    static void Describe(TypeTable<Plain>& t) { t.Base<ZorvSingleton<Plain>>(); }
};
class Kept : public ZorvSingleton<Kept> {
public:
    static constexpr const char* TypeName = "Kept";
    // With the second flag set, the object survives LoadScene, as the scene-load test shows by
    // comparing it with Plain.
    static ZorvSingletonAttribute SingletonAttribute() { return {false, true, false, ""}; }
};
class Never : public ZorvSingleton<Never> {
public:
    static constexpr const char* TypeName = "Never";
    // With the first flag set, Instance yields null when no object exists, instead of creating
    // one.
    static ZorvSingletonAttribute SingletonAttribute() { return {true, false, false, ""}; }
};

struct Singletons : testing::Test {
    void SetUp() override {
        // The registered instance and the Disposed flag are static per type, so a value left by an
        // earlier test would point into a runtime that is gone.
        Plain::ResetStatics();
        Kept::ResetStatics();
        Never::ResetStatics();
        rt = test::MakeRuntime(test::FixtureContent(), [](Runtime&) { TypeRegistry::Add<Plain>(); });
        rt->Boot(0);
    }
    std::unique_ptr<Runtime> rt;
};
}  // namespace

TEST_F(Singletons, KeepsTheFirstFoundAndDestroysTheOthers) {
    Plain* a = rt->CreateObject("a")->AddComponent<Plain>();
    Plain* b = rt->CreateObject("b")->AddComponent<Plain>();
    EXPECT_EQ(a->inits, 1) << "creation stores the instance and completes its set-up";
    Plain::ResetStatics();  // as if neither had registered
    // A Ref reads as none once its object is destroyed, so it can be tested after the frame, where
    // a raw pointer would dangle.
    Ref<SceneObject> bo(&b->sceneObject());
    // With the static cleared, Instance has to search the scene. It finds both components, keeps a
    // and marks b's object for destruction.
    EXPECT_EQ(Plain::Instance(), a);
    // The duplicate goes away during the frame, so the check on its reference comes after this
    // call.
    rt->Frame(test::kFrame);
    EXPECT_FALSE(bo);
    EXPECT_EQ(Plain::Instance(), a) << "the destroyed duplicate does not take the instance with it";
}

TEST_F(Singletons, CreatesAnObjectNamedAfterTheTypeLostOrKeptAcrossLoads) {
    Plain* p = Plain::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sceneObject().name(), "Plain");
    Kept* k = Kept::Instance();
    ASSERT_NE(k, nullptr);
    // Both references are taken before the load, because p may point at a destroyed component
    // afterwards.
    Ref<Plain> pr(p);
    Ref<Kept> kr(k);
    rt->LoadScene(0);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(pr);
    EXPECT_TRUE(kr);
    // Losing the object also clears the registration. This is checked before the next Instance
    // call, which would register a fresh one.
    EXPECT_FALSE(Plain::Initialized());
    EXPECT_NE(Plain::Instance(), nullptr) << "the next read creates a new one";
}

TEST_F(Singletons, DontCreateNewYieldsNone) {
    EXPECT_EQ(Never::Instance(), nullptr);
    // Checking the scene as well rules out an object that was created but not returned.
    EXPECT_EQ(FindObject("Never"), nullptr);
}

TEST_F(Singletons, DisposedFollowsPauseQuitAndSetActive) {
    Plain::Instance();
    Plain::SetActive(false);
    EXPECT_TRUE(Plain::Disposed);
    // Instance still returns the component while its object is inactive, so SetActive(true) can
    // bring the same one back.
    EXPECT_FALSE(Plain::Instance()->sceneObject().activeSelf());
    Plain::SetActive(true);
    EXPECT_FALSE(Plain::Disposed);
    rt->SetPaused(true);
    EXPECT_TRUE(Plain::Disposed);
    rt->SetPaused(false);
    EXPECT_FALSE(Plain::Disposed);
    // Quitting sets the flag again after the unpause cleared it, so it is the last step; nothing
    // afterwards resets it.
    rt->Quit();
    EXPECT_TRUE(Plain::Disposed);
}

TEST_F(Singletons, InactiveOnStartDeactivatesOnTheFirstFrame) {
    Plain* p = Plain::Instance();
    // The flag is set after creation and still takes effect, because it is read on the first frame
    // and not when the component is added.
    p->InactiveOnStart = true;
    EXPECT_TRUE(p->sceneObject().activeSelf());
    rt->Frame(test::kFrame);
    EXPECT_FALSE(p->sceneObject().activeSelf());
}

TEST(BasicSingletonTest, CreatesOnceOnFirstUse) {
    struct Counter {
        int n = 0;
    };
    // The holder is static, so it is reset first; the value 4 must then survive from one Instance
    // call to the next.
    BasicSingleton<Counter>::ResetStatics();
    BasicSingleton<Counter>::Instance().n = 4;
    EXPECT_EQ(BasicSingleton<Counter>::Instance().n, 4);
}

TEST(ZorvEventText, NamesParametersAndBlanks) {
    // A default event prints blanks for its unset parts, and a null Sender or Receiver prints as a
    // single space, which explains the wider gaps in the expected text.
    ZorvEvent empty;
    EXPECT_EQ(empty.ToString(), "SenderMethod:  | Sender:   | Receiver:   | ReceiverMethod:  | Parameters: ");

    auto rt = test::MakeRuntime();
    SceneObject* s = rt->CreateObject("Sender");
    ZorvEvent e;
    e.SenderMethod = "Open";
    e.Sender = s;
    e.ReceiverMethod = "OnOpen";
    ZorvEventParam i;
    i.IntParameter(5);
    // The value is an int although the declared type is float, and it still prints as 2. The label
    // comes from the declared type, so "speed" does not appear in the text.
    ZorvEventParam f(ParameterInfo{typeid(float), "speed"}, std::any(2));
    ZorvEventParam b(ParameterInfo{typeid(bool), "on"});
    // The formatter has no case for double. The parameter is labelled unhandledParam with a blank
    // value, and GetCurrentParam gives an empty any. The bool above, also without a value, prints
    // False instead.
    ZorvEventParam odd(ParameterInfo{typeid(double), "x"});
    e.Parameters = {i, f, b, odd};
    EXPECT_EQ(e.ToString(), "SenderMethod: Open | Sender: Sender | Receiver:   | ReceiverMethod: OnOpen | Parameters: "
                            "(intParam = 5), (floatParam = 2), (boolParam = False), (unhandledParam = )");
    EXPECT_FALSE(odd.GetCurrentParam().has_value());
}

namespace {
class Cacher : public ZorvBehaviour {
public:
    int wakes = 0;
    void ZorvAwake() override { ++wakes; }
};
}  // namespace

TEST(ZorvBehaviourCache, LooksUpOnceAndCachesAMissingComponentAsNone) {
    auto rt = test::MakeRuntime();
    SceneObject* o = rt->CreateObject("o");
    o->setLayer(9);
    auto* c = o->AddComponent<Cacher>();
    EXPECT_EQ(c->wakes, 1) << "creation work goes through ZorvAwake";
    // This first read stores the miss. Adding the Rigidbody afterwards therefore changes nothing
    // for this component, so needed components must be added before the first cached read.
    EXPECT_EQ(c->cachedRigidbody(), nullptr);
    o->AddComponent<Rigidbody>();
    EXPECT_EQ(c->cachedRigidbody(), nullptr) << "a miss is not looked up again";
    EXPECT_EQ(c->cachedLayer(), 9);
    // The layer was cached as 9 by the read just above, so a later change on the object is not
    // seen through cachedLayer.
    o->setLayer(3);
    EXPECT_EQ(c->cachedLayer(), 9);
    EXPECT_EQ(&c->cachedTransform(), &o->transform());

    ZorvEvent e;
    e.SenderMethod = "A";
    // The last argument selects the store: false puts the event in EventPool, true in
    // PermanentEvents. The same name can be used in both.
    c->SubscribeEvent("open", e, false);
    c->SubscribeEvent("open", e, true);
    c->InvokeIfExists("open");
    // Invoking a name that nobody subscribed to must simply do nothing.
    c->InvokeIfExists("nothing");
    EXPECT_EQ(c->EventPool["open"].size(), 1u) << "lists stay after invoking";
    EXPECT_EQ(c->PermanentEvents["open"].size(), 1u);
}
