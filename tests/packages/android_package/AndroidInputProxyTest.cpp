// The Android runtime utilities through a runtime: the back-key watcher on its persistent object, and the
// bridge utilities, both as this (non-Android) platform answers and against fake platform classes.
#include <string>
#include <vector>

#include "packages/android_package/AndroidExtensions.h"
#include "packages/android_package/AndroidHelper.h"
#include "packages/android_package/AndroidInputChecker.h"
#include "packages/android_package/AndroidInputProxy.h"
#include "packages/android_package/AndroidRuntimeUtility.h"
#include "Scripts/app/IntroModule.h"
#include "TestSupport.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/loop/World.h"
#include "packages/core/FastString.h"

using namespace engine;

namespace {

// Receives what the native dialog plug-in reports.
class AndroidTestDialogReceiver : public Behaviour {
public:
    // The name is set down once here, next to the Describe table that goes with it.
    static constexpr const char* TypeName = "AndroidTestDialogReceiver";
    std::vector<std::string> got;
    // Every delivered text is kept in order, so a test can tell one accepted callback from a
    // refused one and from a doubled one.
    void OnDialogButton(std::string button) { got.push_back(button); }
    // Ties the method to a text name. The bridge is handed the method as a string, so the name
    // given here has to match the one passed to NativeDialog_SetCallbackNames and
    // DeliverNativeCallback.
    static void Describe(TypeTable<AndroidTestDialogReceiver>& t) {
        t.Message("OnDialogButton", &AndroidTestDialogReceiver::OnDialogButton);
    }
};

// Handed to MakeRuntime as its registration function. The receiver type is added next to the real
// modules so that a test can put it on an object with AddComponent.
void AndroidTestModules(Runtime& rt) {
    RegisterInput(rt);
    RegisterIntroAndAndroid(rt);
    TypeRegistry::Add<AndroidTestDialogReceiver>();
}

class AndroidInputProxyTest : public testing::Test {
protected:
    // Service state is cleared before the runtime exists. TearDown goes the other way round: the
    // runtime is destroyed first, and the services it may still use are reset after it.
    void SetUp() override {
        ResetServicesForTests();
        Fresh();
    }
    // A new run: a new bridge, and the utilities' handles looked up again.
    void Fresh() {
        // The old runtime is destroyed before the next one is built. With the assignment alone,
        // MakeRuntime would run while the old runtime was still alive, because the right-hand side
        // is evaluated first.
        rt.reset();
        rt = test::MakeRuntime(test::FixtureContent(), AndroidTestModules);
        // The pointer does not own the source and is set again by each Fresh(), so a copy taken
        // before a Fresh() must not be used after it. The source is put in place before Boot, so
        // the first frame already reads from it.
        input = &Input::system().UseTestSource();
        rt->Boot(0);
    }
    void TearDown() override {
        rt.reset();
        ResetServicesForTests();
    }
    void Frames(int n) { rt->RunFrames(n, test::kFrame); }

    std::unique_ptr<Runtime> rt;
    TestInputSource* input = nullptr;
};

// ---------------------------------------------------------------- the back-key watcher

TEST_F(AndroidInputProxyTest, InitializePluginPutsTheWatcherOnAPersistentObject) {
    // The start-up hook after the first scene load has already run it.
    EXPECT_EQ(FindAllOfType<zorv::AndroidInputChecker>().size(), 1u);
    SceneObject* o = FindObject("AndroidInputChecker");
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<zorv::AndroidInputChecker>(), nullptr);
    // A scene index of -1 means that the object belongs to no loaded scene.
    EXPECT_EQ(o->scene(), -1) << "kept across scene loads";
    // Held through a Ref, which can be tested after the load. A raw pointer could not tell a
    // destroyed object from a living one.
    Ref<SceneObject> keep(o);
    rt->LoadScene(0);
    Frames(2);
    ASSERT_TRUE(keep);
    // The same object is found, not a second one created under the same name by the load.
    EXPECT_EQ(FindObject("AndroidInputChecker"), keep.get());

    // Still watching after the scene change.
    int raised = 0;
    // The handler refers to a local variable, so no frame may run once the test body has returned.
    // The same holds for the other handlers below.
    zorv::AndroidInputChecker::OnBackButtonPressed.Add([&] { ++raised; });
    input->Key("escape", true);
    Frames(1);
    EXPECT_EQ(raised, 1);
}

TEST_F(AndroidInputProxyTest, TheBackKeyIsReportedOnEveryFrameItIsHeld) {
    std::vector<long> frames;
    // One entry is added for each raise, so the size of the list is the number of raises. Two
    // raises within a single frame would show as two entries.
    zorv::AndroidInputChecker::OnBackButtonPressed.Add([&] { frames.push_back(rt->clocks().frameCount); });
    Frames(2);
    EXPECT_TRUE(frames.empty());
    input->Key("escape", true);
    // Three frames with the key held give three entries; a watcher that reported only the press
    // would give one.
    Frames(3);
    EXPECT_EQ(frames.size(), 3u) << "no edge detection";
    input->Key("escape", false);
    Frames(3);
    EXPECT_EQ(frames.size(), 3u);

    // A tap within one sample is still held for one frame.
    input->Key("escape", true);
    input->Key("escape", false);
    Frames(3);
    // Three entries from the long press and one from the tap. Three frames ran after the tap, so
    // the key counted as held in the first and as released in the other two.
    EXPECT_EQ(frames.size(), 4u);

    // Other keys are not the back key.
    input->Key("backspace", true);
    input->Key("return", true);
    Frames(2);
    EXPECT_EQ(frames.size(), 4u);
}

TEST_F(AndroidInputProxyTest, WithoutASubscriberOrAKeyboardNothingHappens) {
    LogCapture log;
    input->Key("escape", true);
    Frames(3);
    // The poll still answers true, which shows that the key press arrived and that the silence
    // comes from the empty subscriber list.
    EXPECT_TRUE(zorv::AndroidInputChecker::IsBackButtonPressed());
    EXPECT_TRUE(log.lines().empty());

    int raised = 0;
    zorv::AndroidInputChecker::OnBackButtonPressed.Add([&] { ++raised; });
    InputEvent devices;
    devices.kind = InputEvent::Kind::Devices;
    devices.devices = {true, false, true, false, true};  // no keyboard
    // Escape is never released in this test, so the false answer below can only come from the
    // keyboard going away.
    input->Push(devices);
    Frames(2);
    EXPECT_FALSE(zorv::AndroidInputChecker::IsBackButtonPressed());
    EXPECT_EQ(raised, 0);
}

TEST_F(AndroidInputProxyTest, ANewRuntimeStartsWithoutTheOldSubscribers) {
    int raised = 0;
    zorv::AndroidInputChecker::OnBackButtonPressed.Add([&] { ++raised; });
    // The subscriber list is static and would outlive the runtime by itself, so a new run has to
    // clear it. A handler left over would go on writing to state of the old run.
    Fresh();
    // Boot has already run the plug-in's start-up, so this is a further call in the same run. It
    // must not bring the old handler back.
    zorv::AndroidInputProxy::InitializePlugin();
    input->Key("escape", true);
    Frames(2);
    EXPECT_EQ(raised, 0);
    // Checked apart from the count: zero raises alone could also mean that the key was never seen.
    EXPECT_TRUE(zorv::AndroidInputChecker::OnBackButtonPressed.empty());
}

// ---------------------------------------------------------------- the bridge utilities here

TEST_F(AndroidInputProxyTest, OnThisPlatformTheBridgeUtilitiesAnswerNotFound) {
    // The capture starts before the first question, because the "not found" line is written only
    // on the first lookup of a run.
    LogCapture log;
    EXPECT_FALSE(zorv::AndroidHelper::EnginePlayerClass());
    EXPECT_FALSE(zorv::AndroidHelper::Activity());
    EXPECT_FALSE(zorv::AndroidHelper::NativeDialog());
    EXPECT_FALSE(zorv::AndroidRuntimeUtility::IsPcGamesRuntime());
    EXPECT_FALSE(zorv::AndroidRuntimeUtility::IsPcGamesRuntime());
    // CheckPcGamesRuntime does not use the remembered answer, yet it must not add another "not
    // found" line for the player class.
    EXPECT_FALSE(zorv::AndroidRuntimeUtility::CheckPcGamesRuntime());
    // Without the platform class both dialog calls do nothing, so callers need no platform check
    // of their own.
    EXPECT_NO_THROW(zorv::AndroidHelper::NativeDialog_SetCallbackNames("Dialog", "OnDialogButton"));
    EXPECT_NO_THROW(zorv::AndroidHelper::NativeDialog_Show("t", "m", "y", "n", "a"));
    // Each class is looked up once per run: one "not found" each, however often it is asked.
    EXPECT_EQ(log.count("'org.kavri.engine.PlayerActivity' not found"), 1u);
    EXPECT_EQ(log.count("'com.brumvek.android.NativeDialog' not found"), 1u);
    // A failed lookup leaves no trace in the bridge: no recorded call, no reference to release and
    // no pending exception.
    EXPECT_TRUE(AndroidBridge::calls().empty());
    EXPECT_EQ(AndroidBridge::liveReferences(), 0);
    EXPECT_FALSE(AndroidBridge::ExceptionCheck());
}

// ---------------------------------------------------------------- against fake platform classes

struct FakePlatform {
    std::shared_ptr<FakeJavaObject> activity = std::make_shared<FakeJavaObject>();
    std::shared_ptr<FakeJavaObject> packageManager = std::make_shared<FakeJavaObject>();

    // Builds the chain that the utility walks: the player class holds the activity in a static
    // field, the activity returns the package manager, and the package manager answers the feature
    // question. A text in throws makes that last call raise an exception with this message instead
    // of answering.
    explicit FakePlatform(bool hasFeature, std::string throws = "") {
        packageManager->className = "android.content.pm.PackageManager";
        packageManager->methods["hasSystemFeature"] = {
            "(Ljava/lang/String;)Z",
            [hasFeature](FakeJavaObject*, const std::vector<JavaValue>& args) -> JavaValue {
                // A missing argument or one that is not a string leaves name null, and the answer
                // is then false.
                const auto* name = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
                // Only the exact feature name gets a yes, so asking for a wrong name would fail
                // the test that expects true.
                return hasFeature && name && *name == zorv::AndroidRuntimeUtility::PcGamesRuntimeFeature;
            },
            throws};
        activity->className = "android.app.Activity";
        // The lambda captures this shared pointer and not the FakePlatform, so the method does not
        // depend on how long the struct lives.
        auto pm = packageManager;
        // Each call hands out a new reference that the caller must delete. The deletedReferences
        // checks below count exactly these.
        activity->methods["getPackageManager"] = {
            "()Landroid/content/pm/PackageManager;",
            [pm](FakeJavaObject*, const std::vector<JavaValue>&) -> JavaValue { return AndroidBridge::NewRef(pm); }, ""};
        FakeJavaClass player;
        player.name = AndroidBridge::kPlayerClass;
        player.staticFields["currentActivity"] = {"Landroid/app/Activity;", activity};
        // Registered last, when the class is complete. Because a class is looked up once per run,
        // this has to happen before the first question to the utilities.
        AndroidBridge::RegisterFakeClass(player);
    }
    static int FeatureQueries() {
        int n = 0;
        // The comparison adds 1 for each recorded call that names the method and 0 for any other.
        for (const std::string& c : AndroidBridge::calls()) n += c.find("hasSystemFeature") != std::string::npos;
        return n;
    }
};

TEST_F(AndroidInputProxyTest, ThePcGamesRuntimeIsAskedOncePerRunAndThePackageManagerReleased) {
    // Both answers are tried because a remembered "no" must be told apart from "not asked yet". A
    // cache that kept only true would query three times in the false round.
    for (bool has : {true, false}) {
        SCOPED_TRACE(has);
        // The fake is built after the new run has begun, so the answer and handles cached in the
        // round before are gone and the counters start again.
        Fresh();
        FakePlatform platform(has);
        EXPECT_EQ(zorv::AndroidRuntimeUtility::IsPcGamesRuntime(), has);
        EXPECT_EQ(zorv::AndroidRuntimeUtility::IsPcGamesRuntime(), has);
        EXPECT_EQ(zorv::AndroidRuntimeUtility::IsPcGamesRuntime(), has);
        EXPECT_EQ(FakePlatform::FeatureQueries(), 1);
        ASSERT_FALSE(AndroidBridge::calls().empty());
        // At this point the package manager has been fetched and asked once, so the first and last
        // recorded calls show the order of the two steps.
        EXPECT_EQ(AndroidBridge::calls().front(), "android.app.Activity.getPackageManager()");
        EXPECT_EQ(AndroidBridge::calls().back(),
                  "android.content.pm.PackageManager.hasSystemFeature(\"com.google.android.play.feature.HPE_EXPERIENCE\")");
        EXPECT_EQ(AndroidBridge::deletedReferences(), 1) << "the package manager's handle";
        EXPECT_EQ(AndroidBridge::liveReferences(), 2) << "the cached player class and activity stay";
        // Asking directly goes to the platform again.
        EXPECT_EQ(zorv::AndroidRuntimeUtility::CheckPcGamesRuntime(), has);
        EXPECT_EQ(FakePlatform::FeatureQueries(), 2);
        EXPECT_EQ(AndroidBridge::deletedReferences(), 2);
    }
}

TEST_F(AndroidInputProxyTest, APlatformErrorReachesTheCallerAfterTheHandleIsReleased) {
    // The feature is set as present, so neither true nor false may come back: the exception has to
    // win over the answer.
    FakePlatform platform(true, "java.lang.SecurityException: denied");
    // Written as try and catch because the message is checked too, not only the type.
    try {
        zorv::AndroidRuntimeUtility::IsPcGamesRuntime();
        ADD_FAILURE() << "the error must reach the caller";
    } catch (const zorv::AndroidJavaException& e) {
        EXPECT_STREQ(e.what(), "java.lang.SecurityException: denied");
    }
    EXPECT_EQ(AndroidBridge::deletedReferences(), 1);
    EXPECT_FALSE(AndroidBridge::ExceptionCheck()) << "handed on, not left pending";
    // Nothing was cached, so the next read asks again.
    EXPECT_THROW(zorv::AndroidRuntimeUtility::IsPcGamesRuntime(), zorv::AndroidJavaException);
    EXPECT_EQ(FakePlatform::FeatureQueries(), 2);
    // Two attempts, two queries and two releases: each failed attempt cleans up its own handle.
    EXPECT_EQ(AndroidBridge::deletedReferences(), 2);
}

TEST_F(AndroidInputProxyTest, TheNativeDialogCallsItsPlatformClassAndMayCallBackTheNamedPair) {
    FakeJavaClass dialog;
    dialog.name = "com/brumvek/android/NativeDialog";
    // With no function body the fake method does nothing; the bridge still records the call with
    // its arguments.
    dialog.staticMethods["SetCallbackNames"] = {"(Ljava/lang/String;Ljava/lang/String;)V", nullptr, ""};
    dialog.staticMethods["Show"] = {"", nullptr, ""};
    AndroidBridge::RegisterFakeClass(dialog);
    // The object's name is one half of the allowed pair, so it must equal the first name passed to
    // NativeDialog_SetCallbackNames.
    SceneObject* target = CreateObject("Dialog_Receiver");
    auto* receiver = target->AddComponent<AndroidTestDialogReceiver>();

    // Object, component and method all exist by now, so the refusal comes only from the names not
    // being set.
    EXPECT_FALSE(AndroidBridge::DeliverNativeCallback("Dialog_Receiver", "OnDialogButton", "yes"))
        << "not allowed before the names are set";
    zorv::AndroidHelper::NativeDialog_SetCallbackNames("Dialog_Receiver", "OnDialogButton");
    zorv::AndroidHelper::NativeDialog_Show("Quit?", "Leave the game?", "Yes", "No", "Later");
    const std::vector<std::string> expected = {
        "com.brumvek.android.NativeDialog.SetCallbackNames(\"Dialog_Receiver\", \"OnDialogButton\")",
        "com.brumvek.android.NativeDialog.Show(\"Quit?\", \"Leave the game?\", \"Yes\", \"No\", \"Later\")"};
    // The whole list is compared, which fixes the order and number of the calls as well as their
    // arguments. The refused delivery above has added nothing to it.
    EXPECT_EQ(AndroidBridge::calls(), expected);
    EXPECT_EQ(AndroidBridge::liveReferences(), 1) << "one cached class handle";

    EXPECT_TRUE(AndroidBridge::DeliverNativeCallback("Dialog_Receiver", "OnDialogButton", "yes"));
    // The object is right but the method is not the named one. Both halves of the pair must match,
    // so the platform side cannot reach other methods of the object.
    EXPECT_FALSE(AndroidBridge::DeliverNativeCallback("Dialog_Receiver", "Destroy", "x"));
    // A single entry, although "yes" was sent twice: the delivery before the names were set did
    // not reach the receiver later.
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"yes"}));
}

TEST_F(AndroidInputProxyTest, ADialogCallThatThrowsOnThePlatformSideReachesTheCaller) {
    FakeJavaClass dialog;
    dialog.name = zorv::AndroidHelper::NativeDialogClassName;
    // The last field holds the exception that the call raises on the platform side.
    dialog.staticMethods["Show"] = {"", nullptr, "java.lang.IllegalStateException: no window"};
    AndroidBridge::RegisterFakeClass(dialog);
    EXPECT_THROW(zorv::AndroidHelper::NativeDialog_Show("a", "b", "c", "d", "e"), zorv::AndroidJavaException);
    // The error has been turned into a C++ exception and cleared in the bridge, so the next bridge
    // call does not run into it.
    EXPECT_FALSE(AndroidBridge::ExceptionCheck());
}

// ---------------------------------------------------------------- version numbers

TEST_F(AndroidInputProxyTest, TheVersionNumberIsTheBuildIdBeforeItsLastPoint) {
    struct Case {
        const char* id;
        const char* version;
    };
    const Case cases[] = {{"1.2.3.45", "1.2.3"}, {"10.4", "10"}, {"7", ""},      {"", ""},
                          {"2.0.", "2.0"},       {".5", ""},     {"1..2", "1."}, {"1.2.3.4.5.6.7.8.9.10", "1.2.3.4.5.6.7.8.9"}};
    for (const Case& c : cases) EXPECT_EQ(zorv::AndroidExtensions::GetVersionNumberFromBuildID(c.id), c.version) << c.id;
    // Built in the shared builder, which the next user finds emptied.
    zorv::AndroidExtensions::GetVersionNumberFromBuildID("3.1.4");
    EXPECT_EQ(zorv::FastString::Get().Length(), 0);
}

}  // namespace
