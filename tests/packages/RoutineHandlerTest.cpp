// The delayed-call queues and waits of the routine service.
#include <stdexcept>

#include "TestSupport.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "packages/core/RoutineHandler.h"

using namespace engine;
using zorv::RoutineHandler;

namespace {
// Each test gets its own booted runtime with the service initialized, and moves time only through
// Run or Frame. Nothing here waits for the real clock, so the order of events is repeatable.
struct Queues : testing::Test {
    void SetUp() override {
        rt = test::MakeRuntime();
        rt->Boot(0);
        RoutineHandler::Initialize();
    }
    // Steps frames of 1/8 s (exact) and records at which game second each call fired.
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count, so 0.875 s becomes 7
        // frames and 0.375 s becomes 3. A frame of 1/8 s has an exact binary form, so summing
        // frames adds no drift.
        int frames = static_cast<int>(seconds * 8 + 0.5f);
        rt->RunFrames(frames, 0.125f);
    }
    std::function<void()> Note(const std::string& what) {
        // The entry reads as the label, an @ and the time. Tests cut it by label length, so
        // substr(2) is the time of a one-letter label and substr(4) that of a three-letter one.
        return [this, what] { fired.push_back(what + "@" + std::to_string(Time::realtimeSinceStartup())); };
    }
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> fired;
};

// A queue records one current routine, so this answers 1 while a wait is pending and 0 when the
// queue has nothing to wait for.
int ServingRoutines(const zorv::BaseInvoker& q) { return q.currentRoutine.running() ? 1 : 0; }
}  // namespace

TEST_F(Queues, ServiceIsPersistentAndNamedAfterItsType) {
    RoutineHandler* h = RoutineHandler::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->sceneObject().name(), "RoutineHandler");
    EXPECT_EQ(h->sceneObject().scene(), -1) << "kept across scene loads";
    // A second Initialize must find the existing service; another instance would show up in the
    // count below.
    RoutineHandler::Initialize();
    EXPECT_EQ(FindAllOfType<RoutineHandler>().size(), 1u);
}

TEST_F(Queues, EntriesFireInDelayOrderEachAtItsTime) {
    // The last argument chooses the queue: false for scaled time, true for unscaled. The entries
    // are added out of order on purpose, so the firing order can only come from their delays.
    RoutineHandler::Invoke(Note("3"), 3, "", false);
    RoutineHandler::Invoke(Note("1"), 1, "", false);
    RoutineHandler::Invoke(Note("2"), 2, "", false);
    RoutineHandler::Invoke(Note("2b"), 2, "", false);  // equal delays: first in, first out
    Run(4);
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0].substr(0, 2), "1@");
    EXPECT_EQ(fired[1].substr(0, 2), "2@");
    EXPECT_EQ(fired[2].substr(0, 3), "2b@");
    EXPECT_EQ(fired[3].substr(0, 2), "3@");
    // Each fires within a frame of its own time.
    EXPECT_NEAR(std::stof(fired[0].substr(2)), 1.f, 0.13f);
    // The tolerance of 0.13 is one frame of 0.125 s plus a little room for float rounding.
    EXPECT_NEAR(std::stof(fired[1].substr(2)), 2.f, 0.13f);
    EXPECT_NEAR(std::stof(fired[3].substr(2)), 3.f, 0.13f);
}

TEST_F(Queues, LaterShorterEntryFiresFirstAndTheLongOneKeepsItsTime) {
    RoutineHandler::Invoke(Note("five"), 5, "", true);
    Run(1);
    // Added at 1 s, this entry is due at 3 s, ahead of the one already being waited for. The
    // running wait has to give way, and the longer entry must keep its due time of 5 s. Restarting
    // its full delay after the shorter one would put it at 8 s, past the 6 s this test runs.
    RoutineHandler::Invoke(Note("two"), 2, "", true);
    Run(5);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].substr(0, 4), "two@");
    float twoAt = std::stof(fired[0].substr(4));
    float fiveAt = std::stof(fired[1].substr(5));
    EXPECT_NEAR(twoAt, 3.0f, 0.2f);
    EXPECT_NEAR(fiveAt, 5.0f, 0.2f);
}

TEST_F(Queues, ScaledQueueStandsStillWhilePausedUnscaledDoesNot) {
    RoutineHandler::Invoke(Note("scaled"), 0.5f, "", false);
    RoutineHandler::Invoke(Note("unscaled"), 0.5f, "", true);
    // With a time scale of 0 only the unscaled queue advances. Two seconds is far beyond the 0.5 s
    // delay, so a scaled entry that crept forward would show.
    Time::setTimeScale(0);
    Run(2);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].substr(0, 9), "unscaled@");
    Time::setTimeScale(1);
    Run(1);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(Queues, CancelRemovesTheNameFromBothQueuesOthersKeepTheirTimes) {
    RoutineHandler::Invoke(Note("x1"), 1, "x", false);
    RoutineHandler::Invoke(Note("x2"), 2, "x", true);
    RoutineHandler::Invoke(Note("y"), 2, "y", false);
    // The test counts on x1 still waiting after these eight frames, even though its delay is 1 s:
    // it must not appear in the fired list at the end.
    Run(1);
    RoutineHandler::CancelMethodInvoke("x");
    RoutineHandler::CancelMethodInvoke("");  // cancels nothing
    RoutineHandler* h = RoutineHandler::Instance();
    // GetMethodDelta gives the time left for a named entry: a 2 s delay after 1 s leaves about 1
    // s. Removing x1 from in front of y must not lengthen or shorten that. An unknown name gives 0
    // rather than an error.
    EXPECT_NEAR(h->ScaledInvoker_->GetMethodDelta("y"), 1.0f, 0.15f);
    EXPECT_EQ(h->ScaledInvoker_->GetMethodDelta("nope"), 0.f);
    Run(2);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].substr(0, 2), "y@");
}

TEST_F(Queues, ZeroDelayFiresInsideAddAndOneRoutineServesTheRest) {
    RoutineHandler* h = RoutineHandler::Instance();
    int zero = 0;
    // Nothing is left in the queue once this has fired, so no wait may be recorded afterwards.
    RoutineHandler::Invoke([&] { ++zero; }, 0, "", false);
    EXPECT_EQ(zero, 1) << "fires within the call";
    EXPECT_EQ(ServingRoutines(*h->ScaledInvoker_), 0);

    // A zero-delay head with others waiting: the next wait starts at once and is the one recorded.
    RoutineHandler::Invoke(Note("later"), 1, "", false);
    RoutineHandler::Invoke([&] { ++zero; }, 0, "", false);
    EXPECT_EQ(zero, 2);
    EXPECT_EQ(ServingRoutines(*h->ScaledInvoker_), 1);
    // A call added from inside a firing callback sees the queue without the fired entry.
    RoutineHandler::Invoke([&] { RoutineHandler::Invoke([&] { ++zero; }, 0, "", false); }, 0, "", false);
    EXPECT_EQ(zero, 3);
    EXPECT_EQ(ServingRoutines(*h->ScaledInvoker_), 1);
    // The wait for this entry was set up anew after the zero-delay calls. An older wait left
    // running beside it would show here as a second firing.
    Run(2);
    EXPECT_EQ(fired.size(), 1u) << "the waiting entry fires exactly once";
}

TEST_F(Queues, FailingCallbackDoesNotStopTheQueue) {
    LogCapture log;
    // The exception must stay inside the queue: it ends up in the log, and the entry due 0.25 s
    // later still gets its turn.
    RoutineHandler::Invoke([] { throw std::runtime_error("bad call"); }, 0.25f, "", false);
    RoutineHandler::Invoke(Note("after"), 0.5f, "", false);
    Run(1);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(log.contains("bad call"));
}

TEST_F(Queues, ThrowExceptionSurfacesOneSecondLaterOutsideTheCaller) {
    LogCapture log;
    EXPECT_NO_THROW(RoutineHandler::ThrowException("late failure"));
    // Seven frames stop one short of a second. The next three reach 1.25 s, which leaves room for
    // the frame on which the delayed call is noticed.
    Run(0.875f);
    EXPECT_FALSE(log.contains("late failure"));
    Run(0.375f);
    ASSERT_TRUE(log.contains("late failure"));
    EXPECT_EQ(log.lines().back().level, LogLevel::Exception);
}

TEST_F(Queues, EntriesSurviveSceneLoads) {
    RoutineHandler::Invoke(Note("kept"), 1, "", false);
    // The service is not tied to a scene, so its entries and their running wait carry over the
    // load.
    rt->LoadScene(0);
    Run(1.5f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Queues, Waits) {
    bool clicked = false;
    int finished = 0;
    // A press on the frame the wait starts ends it on that frame.
    RoutineHandler* h = RoutineHandler::Instance();
    // The routine runs up to its first wait as soon as it is started, and the click test is asked
    // in that stretch. The handle is therefore finished before any frame has passed.
    RoutineHandle w = h->StartRoutine(RoutineHandler::WaitForSecondsOrClick(5, false, [&](bool) { return true; }));
    EXPECT_FALSE(w.running());
    // A condition false at the start calls the finish callback at once.
    RoutineHandle a = RoutineHandler::WaitForAction([](bool) { return false; }, [&] { ++finished; });
    EXPECT_FALSE(a.running());
    EXPECT_EQ(finished, 1);
    // Seconds: unscaled runs while paused.
    Time::setTimeScale(0);
    RoutineHandle s = RoutineHandler::WaitForSeconds(0.5f, true);
    RoutineHandle p = RoutineHandler::WaitForSeconds(0.5f, false);
    // WaitForClick is given no test of its own and falls back to this one. It reads the local flag
    // by reference, so the test can press the button by setting it.
    RoutineHandler::DefaultClickTest = [&] { return clicked; };
    RoutineHandle c = RoutineHandler::WaitForClick();
    Run(1);
    EXPECT_FALSE(s.running());
    EXPECT_TRUE(p.running());
    EXPECT_TRUE(c.running());
    clicked = true;
    rt->Frame(0.125f);
    EXPECT_FALSE(c.running());
}

TEST_F(Queues, StaticEventsRelayTheAppMoments) {
    std::vector<std::string> seen;
    RoutineHandler::SceneLoadedEvent.Add([&] { seen.push_back("loaded"); });
    RoutineHandler::AppPauseEvent.Add([&](bool p) { seen.push_back(p ? "paused" : "resumed"); });
    RoutineHandler::AppQuitEvent.Add([&] { seen.push_back("quit"); });
    // Subscribing after Initialize is still in time, because the start event is raised with the
    // first frame. The handlers are added in a different order from the expected one, so the list
    // reflects when the events occur.
    RoutineHandler::OnStart.Add([&] { seen.push_back("start"); });
    rt->Frame(0.125f);
    rt->LoadScene(0);
    rt->Frame(0.125f);
    rt->SetPaused(true);
    // Quitting while paused must not report a resume first, so the list ends with paused and then
    // quit.
    rt->Quit();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "loaded", "paused", "quit"}));
}

TEST_F(Queues, DefaultClickIsThePrimaryPointerOrReturn) {
    auto& input = rt->system<engine::InputSystem>().UseTestSource();
    RoutineHandle c = RoutineHandler::WaitForClick();
    // Three idle frames show that the wait does not end by itself before a key is pressed.
    rt->RunFrames(3, 0.125f);
    EXPECT_TRUE(c.running());
    input.Key("return", true);
    rt->Frame(0.125f);
    rt->Frame(0.125f);
    EXPECT_FALSE(c.running());
    // Return is released before the second wait, so the mouse button is what ends it.
    input.Key("return", false);
    RoutineHandle m = RoutineHandler::WaitForClick();
    input.MouseButton(0, true);
    rt->Frame(0.125f);
    rt->Frame(0.125f);
    EXPECT_FALSE(m.running());
}
