// The credits panel from the shipped template over the shipped music manager: how long a run takes for a
// text height (also with the game paused), a skip in each phase ending the credits once, the music's
// switch to the credits track and back (also when the panel is switched off early), and broken set-ups.
#include <memory>
#include <string>

#include "Scripts/world/MusicManager.h"
#include "Scripts/world/MusicModule.h"
#include "Scripts/world/RollingCredits.h"
#include "TestSupport.h"
#include "engine/input/InputState.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"
#include "engine/loop/World.h"

using namespace engine;
using State = MusicManager::MusicState;

namespace {

// Frame counts turn into seconds by this length, so kSecond below fits only while a frame is 1/64
// s.
constexpr float kFrame = test::kFrame;
constexpr int kSecond = 64;  // frames
// With the shipped 900-unit text: 1 s delay, 1000 units at 50 per second, then the 1 s hold.
constexpr int kScrollEnds = kSecond + 20 * kSecond;
// In numbers: the scroll ends at frame 64 + 1280 = 1344 and the hold at 1344 + 64 = 1408. Both
// hold only for the 900-unit text; tests with other heights work out their own counts.
constexpr int kHoldEnds = kScrollEnds + kSecond;

// A case calls Make() and then Place(): Place() needs the runtime, and the panel takes over
// whatever music Make() left playing. Looping tests call the pair again for each case, which also
// clears the counters.
class RollingCreditsTest : public testing::Test {
protected:
    // A fresh runtime with the music manager already playing; the credits are placed by Place().
    void Make(float timeScale = 1, bool battle = false) {
        // Assigning alone would build the new runtime while the old one still exists; the reset
        // ends the old one first.
        rt.reset();
        rt = test::MakeRuntime(test::ShippedContent(), RegisterMusic);
        input = &Input::system().UseTestSource();
        SceneObject* obj = Instantiate(*Resources::LoadTemplate("MusicManager"));
        obj->setName("MusicManager");
        music = obj->GetComponent<MusicManager>();
        rt->RunFrames(1, kFrame);
        if (battle) {
            music->SwitchToBattle();
            // Two seconds cover the music's cross-fade, so the battle track has settled before the
            // credits take over.
            rt->RunFrames(2 * kSecond, kFrame);
        }
        // Set last, so that the frames above run at normal speed even for the paused cases.
        Time::setTimeScale(timeScale);
        frame = 0;
        finished = 0;
        finishedAt = -1;
    }

    // Places a copy of the credits template, whose text block is textHeight units high.
    void Place(float textHeight = 900) {
        SceneObject* tpl = Resources::LoadTemplate("Credits_Panel");
        ASSERT_NE(tpl, nullptr);
        Transform* text = tpl->transform().Find("Viewport/Credits_Text");
        ASSERT_NE(text, nullptr);
        auto* rect = text->sceneObject().GetComponent<RectTransform>();
        // The height goes into the template before it is copied, so the panel has it from its
        // first moment. Each call writes it again, so a height from an earlier case does not
        // linger.
        rect->setSizeDelta(Vector2(rect->sizeDelta().x, textHeight));
        panelObject = Instantiate(*tpl);
        credits = panelObject->GetComponent<RollingCredits>();
        ASSERT_NE(credits.get(), nullptr);
        credits->onCreditsFinished.AddListener([this] {
            ++finished;
            finishedAt = frame;
        });
        // Scrolled() measures from here, which keeps the checks independent of where the template
        // puts the text.
        start = credits->creditsTransform->anchoredPosition().y;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so that the listener in Place() stores the number of
            // the very frame that raised the event.
            ++frame;
            rt->Frame(kFrame);
        }
    }
    // Takes a frame number since placing, not a count; a number already reached runs nothing.
    void FramesUntil(int f) { Frames(f - frame); }
    float Scrolled() const { return credits->creditsTransform->anchoredPosition().y - start; }
    float Alpha() const { return credits->canvasGroup->alpha; }
    // Holds the press for exactly one frame. The release is only noted here and takes effect with
    // the next frame a test runs.
    void Tap(bool touch) {
        if (touch) input->TouchDown(0, Vector2(300, 200));
        else input->MouseButton(0, true);
        Frames(1);
        if (touch) input->TouchUp(0);
        else input->MouseButton(0, false);
    }

    std::unique_ptr<Runtime> rt;
    TestInputSource* input = nullptr;
    Ref<MusicManager> music;
    SceneObject* panelObject = nullptr;
    Ref<RollingCredits> credits;
    int frame = 0;  // frames since the panel was placed
    int finished = 0;
    int finishedAt = -1;
    float start = 0;
};

TEST_F(RollingCreditsTest, TotalTimeForTextHeightAlsoWhilePaused) {
    struct Case {
        float height, timeScale, seconds;  // seconds: delay + (height + 100) / 50 + hold
    };
    // 900 units take 1 + 1000 / 50 + 1 = 22 s and 400 take 1 + 500 / 50 + 1 = 12 s. An empty text
    // still scrolls the 100-unit margin: 1 + 2 + 1 = 4 s. Time scale 0 expects the same seconds,
    // so the panel must not run on scaled time.
    const Case cases[] = {{900, 1, 22}, {900, 0, 22}, {400, 1, 12}, {400, 0, 12}, {0, 1, 4}};
    for (const Case& c : cases) {
        Make(c.timeScale);
        Place(c.height);
        std::string name = "height " + std::to_string(c.height) + " time scale " + std::to_string(c.timeScale);
        int scrollFrames = static_cast<int>((c.height + 100) / 50 * kSecond);
        // No frame has run since Place(), so the music switch and the transparent start belong to
        // the panel's activation.
        EXPECT_EQ(music->currentState, State::Credits) << name;
        EXPECT_EQ(Alpha(), 0.f) << name;

        Frames(kSecond / 2);
        // The one-second fade-in runs during the start delay, not after it: 32 of 64 frames give
        // 0.5 while the text has not moved.
        EXPECT_NEAR(Alpha(), 0.5f, 1e-5f) << name << ": fading in";
        EXPECT_EQ(Scrolled(), 0.f) << name << ": still waiting";
        FramesUntil(kSecond + 1);
        EXPECT_EQ(Alpha(), 1.f) << name;
        EXPECT_GT(Scrolled(), 0.f) << name << ": scrolling after the delay";

        FramesUntil(kSecond + scrollFrames);
        EXPECT_NEAR(Scrolled(), c.height + 100, 1e-3f) << name << ": the whole text and the margin";
        EXPECT_TRUE(credits->isHolding()) << name;
        Frames(kSecond / 2);
        EXPECT_NEAR(Scrolled(), c.height + 100, 1e-3f) << name << ": the text holds still";
        EXPECT_EQ(finished, 0) << name;

        // Two frames of slack for the phase changes; the check on finishedAt below allows the
        // same.
        FramesUntil(static_cast<int>(c.seconds * kSecond) + 2);
        ASSERT_EQ(finished, 1) << name;
        EXPECT_NEAR(finishedAt * kFrame, c.seconds, 2 * kFrame) << name;
        EXPECT_EQ(music->currentState, State::Calm) << name;
        // The event comes when the fade-out begins, so listeners run while the panel is still
        // active.
        EXPECT_TRUE(panelObject->activeSelf()) << name << ": fading out";

        Frames(kSecond + 1);
        EXPECT_FALSE(panelObject->activeSelf()) << name << ": off after the fade-out";
        EXPECT_EQ(Alpha(), 0.f) << name;
        Frames(kSecond);  // the music's cross-fade is twice as long as the panel's fade-out
        EXPECT_NEAR(music->calmMusic->volume, 1, 1e-5f) << name;
        EXPECT_NEAR(music->creditsMusic->volume, 0, 1e-5f) << name;
        EXPECT_EQ(finished, 1) << name;
    }
}

TEST_F(RollingCreditsTest, SkipInEachPhaseFinishesOnce) {
    struct Case {
        const char* phase;
        int tapFrame;
        bool touch;
        bool scrolled;
    };
    // Frames 20 and 60 fall in the delay, 364 and 1343 in the scroll, 1354 and 1406 in the hold:
    // each phase is skipped once by click and once by touch.
    const Case cases[] = {
        {"start delay, fading in, by click", 20, false, false},
        {"start delay, faded in, by touch", kSecond - 4, true, false},
        {"scrolling, by touch", kSecond + 300, true, true},
        {"scrolling, by click", kScrollEnds - 1, false, true},
        {"hold, by click", kScrollEnds + 10, false, true},
        {"hold, by touch", kHoldEnds - 2, true, true},
    };
    for (const Case& c : cases) {
        // Starting from battle shows that the music returns to the track it had before, not simply
        // to the calm one.
        Make(1, true);
        Place();
        // One frame short, because Tap() runs the frame of the press itself.
        FramesUntil(c.tapFrame - 1);
        float alphaBefore = Alpha();
        Tap(c.touch);
        float at = Scrolled();
        EXPECT_EQ(finished, 1) << c.phase;
        EXPECT_EQ(finishedAt, c.tapFrame) << c.phase;
        EXPECT_EQ(at > 0, c.scrolled) << c.phase;
        EXPECT_EQ(music->currentState, State::Battle) << c.phase;
        EXPECT_LE(Alpha(), alphaBefore) << c.phase << ": the fade-out never brightens the panel";

        Tap(!c.touch);  // a second tap while fading out
        Frames(3 * kSecond);  // past where the hold would have ended
        EXPECT_EQ(finished, 1) << c.phase;
        EXPECT_EQ(Scrolled(), at) << c.phase << ": no scrolling after a skip";
        EXPECT_FALSE(panelObject->activeSelf()) << c.phase;
        EXPECT_EQ(Alpha(), 0.f) << c.phase;
        EXPECT_NEAR(music->battleMusic->volume, 1, 1e-5f) << c.phase;
        EXPECT_NEAR(music->creditsMusic->volume, 0, 1e-5f) << c.phase;
    }
}

TEST_F(RollingCreditsTest, FadeOutFallsFromTheAlphaReachedAndNeverFlashes) {
    // After the fade-in the panel fades from 1 to 0 over the fade-out time. A skip while it is still fading
    // in fades from where it got to: jumping to 1 first would flash a panel the player asked to leave.
    struct Case {
        const char* when;
        int tapFrame;
        float alphaAtTap;
    };
    // Frame 16 of the 64-frame fade-in gives 16 / 64 = 0.25; the later two cases start from a full
    // panel.
    const Case cases[] = {
        {"during the fade-in", kSecond / 4, 0.25f},
        {"scrolling", kSecond + 200, 1.f},
        {"the end of the hold", kHoldEnds, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Make();
        Place();
        // The last case has no tap: the hold runs out by itself, and that fade-out must behave
        // like the one after a skip.
        if (c.tapFrame < kHoldEnds) {
            FramesUntil(c.tapFrame - 1);
            Tap(false);
        } else {
            FramesUntil(c.tapFrame + 1);
        }
        ASSERT_EQ(finished, 1);
        // The tolerance is one and a half frames' worth of a one-second fade, about 0.023.
        EXPECT_NEAR(Alpha(), c.alphaAtTap, 1.5f / kSecond);
        float previous = Alpha();
        for (int i = 1; i <= kSecond; ++i) {
            Frames(1);
            EXPECT_LE(Alpha(), previous) << "frame " << i << " of the fade-out";
            previous = Alpha();
            if (i == kSecond / 2) {
                // The fade-out lasts a full second whatever it starts from: a skip at 0.25 stands
                // near 0.125 after 32 frames.
                EXPECT_NEAR(Alpha(), c.alphaAtTap / 2, 1.5f / kSecond) << "half way";
            }
        }
        EXPECT_EQ(Alpha(), 0.f);
        Frames(1);
        EXPECT_FALSE(panelObject->activeSelf());
    }
}

TEST_F(RollingCreditsTest, NoSkipWhenNotAllowed) {
    Make();
    Place();
    credits->allowSkip = false;
    Frames(10);
    Tap(false);
    Tap(true);
    EXPECT_EQ(finished, 0);
    // The refused taps must not shorten or restart the run, so it still ends once at its usual
    // time.
    FramesUntil(kHoldEnds + 2);
    EXPECT_EQ(finished, 1);
}

TEST_F(RollingCreditsTest, StoppedEarlySwitchesTheMusicBackAndRunsAgainWhenEnabled) {
    Make(1, true);
    Place();
    // One second of delay and two of scrolling, so the panel is switched off in mid-scroll.
    Frames(3 * kSecond);
    ASSERT_GT(Scrolled(), 0.f);
    ASSERT_EQ(music->currentState, State::Credits);

    panelObject->SetActive(false);
    // Checked without running a frame: switching the panel off must itself hand the music back.
    EXPECT_EQ(music->currentState, State::Battle);
    EXPECT_TRUE(music->isBattle);
    // The cross-fade has to finish although the panel that asked for it is off.
    Frames(2 * kSecond);
    EXPECT_NEAR(music->battleMusic->volume, 1, 1e-5f);
    EXPECT_NEAR(music->creditsMusic->volume, 0, 1e-5f);
    EXPECT_EQ(finished, 0) << "switched off is not finished";

    // Enabled again: a new run from the placed position, with the credits track again.
    frame = 0;
    panelObject->SetActive(true);
    // Also before any frame: enabling alone puts text, alpha and track back to their start.
    EXPECT_EQ(Scrolled(), 0.f);
    EXPECT_EQ(Alpha(), 0.f);
    EXPECT_EQ(music->currentState, State::Credits);
    EXPECT_EQ(music->creditsMusic->time(), 0.f);
    FramesUntil(kHoldEnds + 2);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(finishedAt * kFrame, 22, 2 * kFrame);
    EXPECT_EQ(music->currentState, State::Battle);
}

TEST_F(RollingCreditsTest, WithoutMusicManagerTheCreditsStillRun) {
    Make();
    // Switched off before Place(), so that the panel finds no manager when it looks for one.
    music->sceneObject().SetActive(false);
    Place();
    EXPECT_EQ(credits->musicManager.get(), nullptr);
    FramesUntil(kHoldEnds + kSecond + 2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(panelObject->activeSelf());
}

TEST_F(RollingCreditsTest, BrokenSetUpIsReportedAndSwitchedOff) {
    struct Case {
        const char* name;
        bool withGroup, textUnderRect;
        const char* error;
    };
    const Case cases[] = {
        {"no canvas group", false, true, "[RollingCredits] creditsTransform vagy canvasGroup hiányzik!"},
        {"text under a plain object", true, false, "[RollingCredits] creditsTransform parentje nem RectTransform!"},
    };
    for (const Case& c : cases) {
        Make();
        LogCapture log;
        // Built inactive, so the component gets its references before its first activation checks
        // them.
        SceneObject* panel = rt->CreateObject("Credits", false);
        if (c.withGroup) panel->AddComponent<CanvasGroup>();
        if (c.textUnderRect) panel->AddComponent<RectTransform>();
        SceneObject* text = rt->CreateObject("Text", false);
        text->transform().SetParent(&panel->transform(), false);
        text->SetActive(true);
        auto* rect = text->AddComponent<RectTransform>();
        auto* rc = panel->AddComponent<RollingCredits>();
        rc->creditsTransform = rect;
        // Stays null in the first case, where no group was added.
        rc->canvasGroup = panel->GetComponent<CanvasGroup>();
        panel->SetActive(true);
        EXPECT_TRUE(log.containsExact(LogLevel::Error, c.error)) << c.name;
        EXPECT_FALSE(rc->enabled()) << c.name;
        // The set-up must be refused before the music is touched, or the credits track would play
        // with no run to end it.
        EXPECT_EQ(music->currentState, State::Calm) << c.name;
        rt->RunFrames(2 * kSecond, kFrame);
        EXPECT_EQ(rect->anchoredPosition().y, 0.f) << c.name;
        EXPECT_EQ(music->currentState, State::Calm) << c.name;
    }
}

TEST_F(RollingCreditsTest, ShippedPanelLoadsWired) {
    Make();
    Place();
    EXPECT_EQ(rt->contentErrors(), 0);
    EXPECT_EQ(credits->creditsTransform->sceneObject().name(), "Credits_Text");
    EXPECT_EQ(credits->viewport->sceneObject().name(), "Viewport");
    EXPECT_EQ(credits->canvasGroup->sceneObject().name(), "Credits_Panel(Clone)");
    EXPECT_EQ(credits->musicManager.get(), music.get());
    // The 900 units Place() sets by default plus the 100-unit margin.
    EXPECT_EQ(credits->scrollDistanceTotal, 1000.f);
}

}  // namespace
