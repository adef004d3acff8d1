// The intro of the logo scene, played through a runtime on the intro fixture scenes: each way out (already
// played, offline, no player, preparation time-out, playback error, end of clip, hold to skip) marks the intro
// as played, fades and loads the chosen scene exactly once.
#include <string>
#include <vector>

#include "Scripts/app/IntroModule.h"
#include "Scripts/app/OnlineIntroManager.h"
#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/content/FileSystem.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"
#include "engine/content/PreferenceStore.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/core/Time.h"
#include "engine/ui/UIModule.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {

// Plays OnlineIntroManager in a runtime with simulated network, video and input, stepping fixed
// frames of 1/64 s so that time limits can be checked to the frame. A test sets the services up
// first, usually with Online(), then calls Boot(), which finds the manager and its parts, then
// StartIntro(), and steps until the outcome shows. Scene loads after the boot are recorded in a
// list, which is how "exactly once" is proved. Services, application state and preferences are
// process-wide, so tests that start the app several times clear what they touched between starts.
std::string IntroContent() { return test::FixtureContent() + "/IntroContent"; }

void IntroTestModules(Runtime& rt) {
    RegisterUI(rt);
    RegisterInput(rt);
    RegisterIntroAndAndroid(rt);
}

constexpr int kLogo = 0;
// Build indices in the intro fixture's scene list. StartIntro takes such an index as the scene to
// continue to.
constexpr int kMainMenu = 5;
constexpr float kFrame = test::kFrame;

class OnlineIntroManagerTest : public testing::Test {
public:  // the case tables reach these through the fixture
    void SetUp() override {
        Application::ResetForTests();
        ResetServicesForTests();
        PreferenceStore::ResetForTests();
    }
    void TearDown() override {
        // The runtime goes first, so nothing in it can run on services or preferences that have
        // already been reset.
        rt.reset();
        ResetServicesForTests();
        Application::ResetForTests();
        PreferenceStore::ResetForTests();
    }

    // Gives the shared settings themselves, not a copy, so a test can change single fields after
    // Online() and before Boot().
    ServiceSettings& S() { return MutableServiceSettings(); }
    // A device online with the intro's address reachable.
    void Online(float prepareSeconds = 0.5f, float length = 8) {
        S().network = "wifi";
        // The "*" entry makes every address reachable. A test that never calls Online() runs with
        // the device offline, which is the state after a reset.
        S().video.reachable = {"*"};
        S().video.prepareSeconds = prepareSeconds;
        S().video.length = length;
        ApplyServiceSettings();
    }

    // The test input is installed before the scene boots. The load listener is added only after
    // the boot, so the logo scene's own load is not recorded.
    void Boot() {
        rt = test::MakeRuntime(IntroContent(), IntroTestModules);
        input = &Input::system().UseTestSource();
        rt->Boot(kLogo);
        // Tests with several cases boot more than once on the same fixture, and the list would
        // otherwise still hold the previous run's loads.
        loads.clear();
        rt->sceneLoaded.Add([this](SceneInfo s, bool) { loads.push_back(s.buildIndex); });
        Frames(1);  // first frame: the manager routes the sound
        intro = FindFirstOfType<OnlineIntroManager>();
        ASSERT_NE(intro.get(), nullptr);
        // The fixture keeps its own handles to the parts, so a test can clear a field on the
        // manager and still inspect the object behind it.
        video = intro->videoPlayer;
        audio = intro->audioSource;
        screen = intro->rawImage;
        circle = intro->skipCircleBackground;
        fill = intro->skipCircleFill;
        fade = intro->fadeImage;
    }

    void Frames(int n) { rt->RunFrames(n, kFrame); }
    void Seconds(double s) { rt->RunSeconds(s, kFrame); }
    int Scene() const { return rt->activeScene().buildIndex; }
    // Each comparison adds 0 or 1, so the sum is the number of times the scene was loaded.
    int LoadsOf(int index) const {
        int n = 0;
        for (int l : loads) n += l == index;
        return n;
    }
    static bool MarkedPlayed() { return PreferenceStore::GetInt(OnlineIntroManager::IntroPlayedKey, 0) == 1; }
    // Both halves are needed: a store that was never written is not dirty either, and a file on
    // disk alone could predate the latest change.
    static bool MarkSaved() { return Files().Exists(PreferenceStore::kFileName) && !PreferenceStore::dirty(); }

    // Runs until the clip plays (preparation of the default 0.5 s).
    void UntilPlaying() {
        // The limit of 640 frames is 10 s, so a clip that never starts fails the check below
        // instead of hanging the test.
        for (int i = 0; i < 640 && !intro->hasStartedPlaying; ++i) Frames(1);
        ASSERT_TRUE(intro->hasStartedPlaying);
        ASSERT_TRUE(video->isPlaying());
    }

    std::unique_ptr<Runtime> rt;
    TestInputSource* input = nullptr;
    std::vector<int> loads;
    // These handles read as null once their object is destroyed. The tests use that to see that
    // the logo scene is gone.
    Ref<OnlineIntroManager> intro;
    Ref<VideoPlayer> video;
    Ref<AudioSource> audio;
    Ref<RawImage> screen;
    Ref<SceneObject> circle;
    Ref<Image> fill;
    Ref<Image> fade;
};

// ---------------------------------------------------------------- start and the already-played start

TEST_F(OnlineIntroManagerTest, FirstFrameRoutesTheClipsSoundToItsSource) {
    Boot();
    // StartIntro has not been called yet, so the routing must come from the manager's first frame.
    EXPECT_TRUE(video->IsAudioTrackEnabled(0));
    EXPECT_EQ(video->GetTargetAudioSource(0), audio.get());
    EXPECT_FALSE(screen->sceneObject().activeSelf()) << "the screen waits for the intro";
}

TEST_F(OnlineIntroManagerTest, AnIntroAlreadyPlayedLoadsTheSceneAtOnceWithoutStreaming) {
    // The stream is available, so the missing "Video prepared." line shows that the stored mark,
    // not a lack of network, skipped the intro.
    Online();
    PreferenceStore::SetInt(OnlineIntroManager::IntroPlayedKey, 1);
    PreferenceStore::Save();
    PreferenceStore::Load();  // as a later start reads it
    Boot();
    LogCapture log;
    intro->StartIntro(kMainMenu);
    Frames(1);
    EXPECT_EQ(Scene(), kMainMenu) << "in the same frame";
    EXPECT_EQ(LoadsOf(kMainMenu), 1);
    EXPECT_FALSE(log.contains("Video prepared."));
    EXPECT_FALSE(log.contains("skipelve"));
    // Longer than the 0.5 s preparation and the 0.75 s fade together, so a leftover exit would
    // have time to ask for a second load.
    Seconds(3);
    EXPECT_EQ(LoadsOf(kMainMenu), 1);
}

TEST_F(OnlineIntroManagerTest, AValueOtherThanOneIsNotPlayed) {
    PreferenceStore::SetInt(OnlineIntroManager::IntroPlayedKey, 2);
    Boot();
    LogCapture log;
    intro->StartIntro(kMainMenu);
    // No frame has run since StartIntro, so the offline exit and its mark both happen inside that
    // call.
    EXPECT_TRUE(log.contains("Nincs internet")) << "offline: the intro is tried, and skipped";
    EXPECT_EQ(PreferenceStore::GetInt(OnlineIntroManager::IntroPlayedKey), 1);
}

// ---------------------------------------------------------------- every way out

struct ExitCase {
    const char* name;
    std::function<void(OnlineIntroManagerTest&)> setUp;  // before the boot
    std::function<void(OnlineIntroManager&)> adjust;     // after the boot, before StartIntro
    double before;       // seconds after StartIntro at which the exit has not begun yet (< 0: none)
    double by;           // seconds after StartIntro by which it has begun
    LogLevel level;
    const char* line;    // the log line that names the way out
};

TEST_F(OnlineIntroManagerTest, EveryWayOutMarksThePlayFadesAndLoadsTheChosenSceneOnce) {
    // Prepare time and length are captured by value because the returned callable runs later, when
    // the table is walked.
    auto online = [](float prepare, float length) {
        return [prepare, length](OnlineIntroManagerTest& t) { t.Online(prepare, length); };
    };
    // The windows follow from the settings: an error 1 s into playback after 0.5 s of preparation
    // falls at 1.5 s, between 1.4 and 1.6, and a 2 s clip ends at 2.5 s. The default preparation
    // limit lies between 9.9 and 10.1 s. A "by" of 0 marks exits taken inside StartIntro.
    const ExitCase cases[] = {
        {"offline", [](OnlineIntroManagerTest&) {}, nullptr, -1, 0, LogLevel::Warning, "Nincs internet – intro skipelve."},
        {"no video player", online(0.5f, 8), [](OnlineIntroManager& m) { m.videoPlayer = nullptr; }, -1, 0,
         LogLevel::Error, "Nincs VideoPlayer beállítva!"},
        {"stream never ready",
         [](OnlineIntroManagerTest& t) {
             t.Online();
             t.S().video.neverPrepares = true;
         },
         nullptr, 9.9, 10.1, LogLevel::Warning, "Video prepare timeout – intro skipelve."},
        {"a shorter time-out set in the scene",
         [](OnlineIntroManagerTest& t) {
             t.Online();
             t.S().video.neverPrepares = true;
         },
         [](OnlineIntroManager& m) { m.prepareTimeout = 2; }, 1.9, 2.1, LogLevel::Warning,
         "Video prepare timeout – intro skipelve."},
        {"address not reachable",
         [](OnlineIntroManagerTest& t) {
             t.Online();
             t.S().video.reachable = {"https://cdn.example/other.mp4"};
         },
         nullptr, -1, 2 * kFrame, LogLevel::Error, "Video hiba: Cannot connect to https://cdn.example/intro.mp4"},
        {"playback error",
         [](OnlineIntroManagerTest& t) {
             t.Online(0.5f, 8);
             t.S().video.errorAfter.value = 1.0;
             t.S().video.error = "stream dropped";
         },
         nullptr, 1.4, 1.6, LogLevel::Error, "Video hiba: stream dropped"},
        {"end of the clip", online(0.5f, 2), nullptr, 2.4, 2.6, LogLevel::Info, "Intro véget ért."},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt.reset();  // each case is a new start of the app
        ResetServicesForTests();
        PreferenceStore::ResetForTests();
        // The services must be configured before Boot(), while the adjustment needs the manager
        // that Boot() finds. A nullptr entry in the table is an empty function and is skipped.
        c.setUp(*this);
        Boot();
        if (c.adjust) c.adjust(*intro);
        LogCapture log;
        intro->StartIntro(kMainMenu);
        EXPECT_EQ(intro->_sceneID, kMainMenu);
        EXPECT_TRUE(screen->sceneObject().activeSelf()) << "the screen is shown when the intro starts";
        // Taken after StartIntro returns, so the limits in the table count from the start of the
        // intro and not from the boot.
        const double start = rt->clocks().realTime;
        if (c.before >= 0) {
            Seconds(c.before);
            EXPECT_FALSE(intro->hasContinued());
            EXPECT_FALSE(MarkedPlayed());
            EXPECT_FALSE(log.contains(c.line));
        }
        // Frame by frame, so the fade below is timed from the continuation.
        while (!intro->hasContinued() && rt->clocks().realTime - start < c.by + 1e-9) Frames(1);
        // The loop above stops at the first frame that has continued, or at the limit. The 1e-9
        // keeps rounding in the clock from cutting off the last allowed frame.
        ASSERT_TRUE(intro->hasContinued());
        EXPECT_TRUE(log.containsExact(c.level, c.line));
        // Marked and on disk before the fade begins.
        EXPECT_TRUE(MarkedPlayed());
        EXPECT_TRUE(MarkSaved());
        // The mark is already saved while the logo scene is still active, so quitting during the
        // fade does not bring the intro back.
        EXPECT_EQ(Scene(), kLogo);
        ASSERT_TRUE(fade);
        EXPECT_TRUE(fade->sceneObject().activeSelf());
        // The fade lasts 0.75 s, so 0.7 s falls just short of its end and the further 0.1 s goes
        // past it.
        Seconds(0.7);
        EXPECT_EQ(Scene(), kLogo) << "still fading";
        Seconds(0.1);
        EXPECT_EQ(Scene(), kMainMenu);
        // Longer than the preparation limit and the clip lengths in the table, so a timer or video
        // event left over from the intro would have time to ask for another load.
        Seconds(12);
        EXPECT_EQ(LoadsOf(kMainMenu), 1);
        EXPECT_EQ(loads.size(), 1u);
        EXPECT_FALSE(log.contains("Scene load requested twice"));
        EXPECT_FALSE(intro) << "the logo scene is gone";
    }
}

TEST_F(OnlineIntroManagerTest, TheFadeRunsOverThreeQuartersOfASecondAndTurnsTheSoundDown) {
    Boot();  // offline: the fade starts with StartIntro
    intro->StartIntro(kMainMenu);
    ASSERT_TRUE(fade->sceneObject().activeSelf());
    // The fade takes its first step inside StartIntro. One frame of 1/64 s out of 0.75 s is 1/48.
    EXPECT_NEAR(fade->color.a, 1.f / 48, 1e-6);
    Frames(23);  // t = 24 frames of 1/64 s
    EXPECT_NEAR(fade->color.a, 0.5f, 1e-6);
    EXPECT_NEAR(audio->volume, 0.5f, 1e-6);
    float last = fade->color.a;
    // These 23 frames bring the fade to 47/48, one step short of the end, so the logo scene is
    // still active afterwards. Volume and opacity must add up to 1 on each frame.
    for (int i = 0; i < 23; ++i) {
        Frames(1);
        EXPECT_GE(fade->color.a, last);
        last = fade->color.a;
        EXPECT_NEAR(audio->volume, 1 - fade->color.a, 1e-6);
    }
    EXPECT_EQ(Scene(), kLogo);
    Frames(2);
    EXPECT_EQ(Scene(), kMainMenu);
}

TEST_F(OnlineIntroManagerTest, WithoutAFadeImageTheSceneLoadsInTheFrameOfTheContinuationAfterStoppingTheMedia) {
    Online();
    Boot();
    intro->fadeImage = nullptr;
    intro->StartIntro(kMainMenu);
    UntilPlaying();
    // The source is started by hand so that there is certainly a sound for the exit to stop.
    audio->Play();
    LogCapture log;
    intro->MarkIntroPlayedAndContinue();  // between frames: the load is pending now
    // Every later way out in the same frame is a no-op, so only one load is asked for.
    intro->OnVideoError(*video, "late error");
    intro->OnVideoFinished(*video);
    intro->MarkIntroPlayedAndContinue();
    EXPECT_FALSE(log.contains("Scene load requested twice"));
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(audio->isPlaying());
    // The manager's field was cleared but the image still exists in the scene. Its object must
    // stay inactive because no fade takes place.
    EXPECT_FALSE(fade->sceneObject().activeSelf());
    // The exit has only requested the load, and the next frame carries it out.
    EXPECT_EQ(Scene(), kLogo);
    Frames(1);
    EXPECT_EQ(Scene(), kMainMenu);
    EXPECT_EQ(LoadsOf(kMainMenu), 1);
}

// ---------------------------------------------------------------- the exit runs once

TEST_F(OnlineIntroManagerTest, TheExitRunsOnceWhateverElseAsksForIt) {
    // The hold begins with playback and completes after 1.5 s. The 1.8 s clip therefore ends about
    // 0.3 s into the 0.75 s fade, while the exit is already running.
    Online(0.5f, 1.8f);  // the clip ends while the skip's fade runs
    Boot();
    LogCapture log;
    intro->StartIntro(kMainMenu);
    UntilPlaying();
    input->TouchDown(0, {500, 250});
    Seconds(1.5 + 2 * kFrame);
    ASSERT_TRUE(intro->hasContinued());
    EXPECT_EQ(log.count("Intro skipelve kör töltéssel."), 1u);
    float alpha = fade->color.a;
    intro->MarkIntroPlayedAndContinue();
    // A different scene is passed on purpose: the final list of loads shows that the first choice
    // stands.
    intro->StartIntro(1);
    EXPECT_TRUE(log.contains("StartIntro(1)")) << "a second start is refused";
    // One fade from start to end: a restarted one would drop back to clear.
    int frames = 0;
    while (Scene() == kLogo && frames < 200) {
        Frames(1);
        ++frames;
        // The fade image disappears with the logo scene, so its handle becomes null in the frame
        // of the load and must not be read after that.
        if (!fade) break;
        EXPECT_GE(fade->color.a, alpha) << "frame " << frames;
        alpha = fade->color.a;
    }
    EXPECT_TRUE(log.contains("Intro véget ért.")) << "the clip ended during the fade";
    // 48 frames is the full 0.75 s fade. A fade begun again when the clip ended would take longer.
    EXPECT_LE(frames, 48) << "the skip's own fade, not a later one";
    EXPECT_EQ(Scene(), kMainMenu);
    Seconds(5);
    EXPECT_EQ(loads, (std::vector<int>{kMainMenu}));
    EXPECT_FALSE(log.contains("Scene load requested twice"));
}

TEST_F(OnlineIntroManagerTest, APreparationThatArrivesAfterTheWayOutDoesNotStartTheClip) {
    Online(0.5f, 8);
    Boot();
    intro->StartIntro(kMainMenu);
    intro->MarkIntroPlayedAndContinue();  // e.g. the app's own exit, before the stream is ready
    // At 0.6 s the stream has become ready after its 0.5 s, but the 0.75 s fade has not finished.
    // The manager is still alive to receive the event and must ignore it.
    Seconds(0.6);
    EXPECT_TRUE(video->isPrepared());
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(intro->hasStartedPlaying);
    Seconds(0.3);
    EXPECT_EQ(loads, (std::vector<int>{kMainMenu}));
}

// ---------------------------------------------------------------- hold to skip

TEST_F(OnlineIntroManagerTest, HoldingTheScreenForOneAndAHalfSecondsSkips) {
    struct Hold {
        const char* name;
        std::function<void(TestInputSource&)> press;
    };
    const Hold holds[] = {
        {"a finger", [](TestInputSource& in) { in.TouchDown(3, {200, 200}); }},
        {"the left mouse button", [](TestInputSource& in) { in.MouseButton(0, true); }},
    };
    // Both ways of pressing go through the same frame counts, so a finger and the left button must
    // fill the circle at the same rate.
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.name);
        rt.reset();  // each case is a new start of the app
        ResetServicesForTests();
        PreferenceStore::ResetForTests();
        Online();
        Boot();
        LogCapture log;
        intro->StartIntro(kMainMenu);
        UntilPlaying();
        h.press(*input);
        // The hold needs 1.5 s, which is 96 frames, so 48 frames fill exactly half the circle.
        Frames(48);  // 0.75 s
        EXPECT_TRUE(circle->activeSelf());
        EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-6);
        EXPECT_FALSE(intro->isSkipping);
        Frames(47);  // 95 frames: just short of 1.5 s
        EXPECT_FALSE(intro->hasContinued());
        // The 96th frame reaches 1.5 s, and the skip, the mark and the continuation all happen
        // within it.
        Frames(1);
        EXPECT_TRUE(intro->isSkipping);
        EXPECT_TRUE(intro->introFinished);
        EXPECT_TRUE(intro->hasContinued());
        EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
        EXPECT_EQ(log.count("Intro skipelve kör töltéssel."), 1u);
        EXPECT_TRUE(MarkedPlayed());
        EXPECT_TRUE(MarkSaved());
        // The finger or button is still down during these frames, so a timer that kept counting
        // would pass 1.5 s and could trigger the skip again.
        Frames(10);
        EXPECT_FLOAT_EQ(intro->holdTimer, 1.5f) << "the hold no longer counts once the skip has started";
        EXPECT_EQ(log.count("Intro skipelve kör töltéssel."), 1u);
        Seconds(1);
        EXPECT_EQ(loads, (std::vector<int>{kMainMenu}));
    }
}

TEST_F(OnlineIntroManagerTest, AHoldReleasedEarlyResetsTheCircleAndANewHoldStartsFromZero) {
    Online();
    Boot();
    intro->StartIntro(kMainMenu);
    UntilPlaying();
    input->TouchDown(0, {10, 10});
    Frames(90);  // about 1.4 s
    // 90 frames come to 1.40625 s, six frames short of the skip.
    EXPECT_NEAR(intro->holdTimer, 90 * kFrame, 1e-6);
    EXPECT_TRUE(circle->activeSelf());
    input->TouchUp(0);
    // The release is noticed on the next frame, which clears the timer and the fill and hides the
    // circle.
    Frames(1);
    EXPECT_FLOAT_EQ(intro->holdTimer, 0.f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
    EXPECT_FALSE(circle->activeSelf());
    input->TouchDown(1, {10, 10});
    // Added to the first 90, these would make 185 frames, far past the 96 needed. Nothing skips,
    // so the count must have begun again at zero.
    Frames(95);
    EXPECT_FALSE(intro->hasContinued()) << "the first hold's time is not carried over";
    Frames(1);
    EXPECT_TRUE(intro->hasContinued());
}

TEST_F(OnlineIntroManagerTest, AHoldWhilePreparingDoesNotCountAFingerKeptDownCountsFromPlaybackOn) {
    Online(3.f, 8);
    Boot();
    intro->StartIntro(kMainMenu);
    input->TouchDown(0, {10, 10});
    // 2.5 s is longer than a whole hold but still inside the 3 s preparation, so a timer running
    // too early would already have skipped.
    Seconds(2.5);
    EXPECT_FALSE(intro->hasStartedPlaying);
    EXPECT_FLOAT_EQ(intro->holdTimer, 0.f);
    EXPECT_FALSE(circle->activeSelf());
    UntilPlaying();
    // The finger has been down since before playback and is never pressed again. The 1.5 s count
    // begins with the clip, so 1.4 s is too short and the further 0.2 s completes it.
    Seconds(1.4);
    EXPECT_FALSE(intro->hasContinued());
    Seconds(0.2);
    EXPECT_TRUE(intro->isSkipping);
}

TEST_F(OnlineIntroManagerTest, TheRightMouseButtonIsNotAHold) {
    Online();
    Boot();
    intro->StartIntro(kMainMenu);
    UntilPlaying();
    input->MouseButton(1, true);
    // Twice the time a hold needs, so a counted right button would have skipped long before the
    // end.
    Seconds(3);
    EXPECT_FLOAT_EQ(intro->holdTimer, 0.f);
    EXPECT_FALSE(circle->activeSelf());
    EXPECT_FALSE(intro->hasContinued());
}

// ---------------------------------------------------------------- fitting the picture

TEST_F(OnlineIntroManagerTest, TheClipIsLetterboxedInsideItsFrame) {
    struct Fit {
        int w, h;
        Vector2 size;
        const char* line;
    };
    // The frame measures 1000x500. A clip narrower in shape than the frame keeps the full height,
    // so 1920x1080 becomes about 889 wide. A clip wider in shape keeps the full width, so at
    // 1280x400 the height is 1000 / 3.2 = 312.5.
    const Fit fits[] = {
        // wider frame than clip (2 > 1.78): bars left and right
        {1920, 1080, {1920.f / 1080.f * 500.f, 500}, "PARENT size: 1000x500, video aspect: 1.7777778, parent aspect: 2"},
        // wider clip than frame: bars above and below
        {1280, 400, {1000, 312.5f}, "PARENT size: 1000x500, video aspect: 3.2, parent aspect: 2"},
        {800, 400, {1000, 500}, "PARENT size: 1000x500, video aspect: 2, parent aspect: 2"},
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(f.line);
        rt.reset();  // each case is a new start of the app
        ResetServicesForTests();
        PreferenceStore::ResetForTests();
        Online();
        S().video.width = f.w;
        S().video.height = f.h;
        Boot();
        LogCapture log;
        intro->StartIntro(kMainMenu);
        UntilPlaying();
        EXPECT_TRUE(log.containsExact(LogLevel::Info, "Video prepared."));
        EXPECT_TRUE(log.containsExact(LogLevel::Info, f.line));
        EXPECT_EQ(screen->texture.get(), video->texture());
        RectTransform* rect = screen->rectTransform();
        // With both anchors on the same point, sizeDelta is the rectangle's actual size, which is
        // what lets the checks below compare it with the fitted size.
        EXPECT_EQ(rect->anchorMin(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(rect->anchorMax(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, f.size.x);
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, f.size.y);
        EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
    }
}

TEST_F(OnlineIntroManagerTest, AScreenOutsideAFrameIsLeftAsItIsAndTheClipStillPlays) {
    Online();
    Boot();
    screen->transform().SetParent(nullptr);
    // Read after the screen is detached, so any later difference could only come from the fitting
    // step.
    const Vector2 before = screen->rectTransform()->sizeDelta();
    LogCapture log;
    intro->StartIntro(kMainMenu);
    UntilPlaying();
    EXPECT_TRUE(log.containsExact(LogLevel::Warning, "AdjustAspectRatio: parent RectTransform == null"));
    EXPECT_EQ(screen->rectTransform()->sizeDelta(), before);
    // A missing frame costs only the fitting. It is a warning and not one of the ways out.
    EXPECT_FALSE(intro->hasContinued());
}

TEST_F(OnlineIntroManagerTest, WithoutAScreenOrSkipCircleTheIntroStillPlaysAndSkips) {
    Online();
    Boot();
    // Cleared after Boot(), whose first frame uses the audio source to route the sound. The video
    // player stays, because a missing one ends the intro at once.
    intro->rawImage = nullptr;
    intro->skipCircleBackground = nullptr;
    intro->skipCircleFill = nullptr;
    intro->audioSource = nullptr;
    intro->StartIntro(kMainMenu);
    UntilPlaying();
    input->TouchDown(0, {1, 1});
    // Two frames more than the hold needs, so the check does not depend on which frame first sees
    // the finger.
    Seconds(1.5 + 2 * kFrame);
    EXPECT_TRUE(intro->isSkipping);
    // With the fade image still set, the load follows after the 0.75 s fade, which fits inside
    // this second.
    Seconds(1);
    EXPECT_EQ(loads, (std::vector<int>{kMainMenu}));
}

// ---------------------------------------------------------------- later starts

TEST_F(OnlineIntroManagerTest, OnceMarkedTheNextStartOfTheAppGoesStraightToTheScene) {
    Boot();
    intro->StartIntro(1);  // offline the first time
    Seconds(1);
    ASSERT_EQ(loads, (std::vector<int>{1}));
    rt.reset();
    // Replaces the values in memory with those on disk, so the second start skips only if the
    // first one really saved its mark.
    PreferenceStore::Load();  // the next run reads the store from disk
    // The first start was offline and this one could stream, so going straight to the scene must
    // be due to the mark.
    Online();
    Boot();
    LogCapture log;
    intro->StartIntro(kMainMenu);
    // One frame is enough because an intro already played goes on without a fade. Boot() emptied
    // the list, so it holds the second start's load alone.
    Frames(1);
    EXPECT_EQ(loads, (std::vector<int>{kMainMenu}));
    EXPECT_FALSE(log.contains("Video prepared."));
}

}  // namespace
