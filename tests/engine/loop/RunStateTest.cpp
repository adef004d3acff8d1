// Per-run state: two runtimes in one process keep their own application facts, preferences, input devices and
// service settings; registering a type starts its statics over.
#include <string>

#include "TestSupport.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Application.h"
#include "engine/input/InputState.h"
#include "engine/sdk/Review.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"

using namespace engine;

namespace {
// Answers inside the call and does nothing else; the test needs an object that is not the built-in
// fake.
class ScriptedReview : public IReview {
public:
    void RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) override { done({ReviewInfo{9}, ""}); }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(const std::string&)> done) override { done(""); }
};

// Reads the facts of the runtime whose frame runs it.
class RegionReader : public Behaviour {
public:
    std::string seen;
    void Update() override { seen = Application::systemRegion(); }
};

// What one runtime sees, read while it is current.
struct Seen {
    std::string region;
    NetworkReachability reach;
    std::string url;
    int coins;
    std::string network;
    bool replacedReview;
    bool gamepad;
    // Compared by address, so it tells whether two runtimes share a device, not whether the
    // devices are in the same state.
    const KeyboardDevice* keyboard;
    friend bool operator==(const Seen&, const Seen&) = default;
};
// The getters take no runtime and answer for the current one, so rt is made current first, and it
// stays current after the return. For coins, -1 stands for a key that is not stored.
Seen Read(Runtime& rt) {
    rt.MakeCurrent();
    return {Application::systemRegion(),
            Application::internetReachability(),
            Application::lastOpenedURL(),
            PreferenceStore::GetInt("coins", -1),
            CurrentServiceSettings().network,
            &Review() != static_cast<IReview*>(&ReviewFake()),
            GamepadDevice::current() != nullptr,
            KeyboardDevice::current()};
}

// Clears what is kept outside any runtime. Called at both ends of the test, so that neither
// earlier tests affect it nor its own region setting stays behind.
void ResetHost() {
    Application::ResetForTests();
    ResetServicesForTests();
    PreferenceStore::ResetForTests();
}

// made is one variable for the whole process, so a second runtime would go on counting from the
// first one's total if ResetStatics were not run.
struct Counted : Behaviour {
    static inline int made = 0;
    static void ResetStatics() { made = 0; }
    void Awake() override { ++made; }
};
}  // namespace

TEST(RunState, TwoRuntimesShareNoState) {
    ResetHost();
    Application::setSystemRegion("DE");  // the host: what a new runtime starts from
    auto a = test::MakeRuntime();
    auto b = test::MakeRuntime();
    // Read before a is changed, to show that b starts with the host's region and with nothing
    // stored.
    const Seen fresh = Read(*b);
    EXPECT_EQ(fresh.region, "DE");
    EXPECT_EQ(fresh.coins, -1);
    EXPECT_FALSE(fresh.replacedReview);

    ScriptedReview review;
    TestInputSource* input = nullptr;
    // The static calls that follow act on whichever runtime is current, so this has to come first.
    a->MakeCurrent();
    Application::setSystemRegion("FR");
    Application::OpenURL("https://example.org/a");
    PreferenceStore::SetInt("coins", 5);
    MutableServiceSettings().network = "wifi";
    ApplyServiceSettings();
    InstallReview(&review);
    input = &Input::system().UseTestSource();
    input->GamepadConnected(true);
    a->Frame(test::kFrame);

    const Seen inA = Read(*a);
    // The "wifi" setting shows up as ViaLocalArea. The keyboard address cannot be known
    // beforehand, so the reading's own value is passed back in and the devices are compared
    // separately below.
    EXPECT_EQ(inA, (Seen{"FR", NetworkReachability::ViaLocalArea, "https://example.org/a", 5, "wifi", true, true,
                         inA.keyboard}));
    const Seen inB = Read(*b);
    EXPECT_EQ(inB, (Seen{"DE", NetworkReachability::NotReachable, "", -1, "none", false, false, inB.keyboard}));
    // Both must be non-null for the comparison to mean anything: one missing keyboard would also
    // make the two pointers differ.
    ASSERT_NE(inA.keyboard, nullptr);
    ASSERT_NE(inB.keyboard, nullptr);
    EXPECT_NE(inA.keyboard, inB.keyboard) << "each runtime has its own devices";

    // A frame acts on its own runtime's state, whichever runtime was current.
    auto* reader = a->CreateObject("reader")->AddComponent<RegionReader>();
    // Makes the other runtime current on purpose: a's frame must switch to its own state, so that
    // the reader sees FR and not DE, and then switch back.
    b->MakeCurrent();
    a->Frame(test::kFrame);
    EXPECT_EQ(reader->seen, "FR");
    EXPECT_EQ(Runtime::currentOrNull(), b.get()) << "the caller's runtime is current again after the frame";

    // A run's changes end with it; the host is as it was.
    a.reset();
    EXPECT_EQ(Read(*b), inB);
    // With no runtime left, the same calls reach the host again: the region set at the top is
    // still DE, and the 5 coins stored in a did not get through.
    b.reset();
    EXPECT_EQ(Application::systemRegion(), "DE");
    EXPECT_FALSE(PreferenceStore::HasKey("coins"));
    EXPECT_EQ(CurrentServiceSettings().network, "none");
    EXPECT_EQ(KeyboardDevice::current(), nullptr) << "no runtime, no devices";
    ResetHost();
}

TEST(RunState, RegisteringATypeStartsItsStaticsOver) {
    // Passed to MakeRuntime to register the type for each new runtime; that registration is what
    // sets made back to 0.
    auto count = [](Runtime& rt) { TypeRegistry::Add<Counted>(); (void)rt; };
    auto a = test::MakeRuntime(test::FixtureContent(), count);
    a->CreateObject("one")->AddComponent<Counted>();
    a->CreateObject("two")->AddComponent<Counted>();
    // No frame has run, so Awake is called while the component is being added.
    EXPECT_EQ(Counted::made, 2);
    a.reset();
    auto b = test::MakeRuntime(test::FixtureContent(), count);
    EXPECT_EQ(Counted::made, 0) << "a new runtime is a new start of the app";
}
