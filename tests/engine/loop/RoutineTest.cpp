// Timed routines and asynchronous tasks on the virtual clock.
#include <functional>
#include <stdexcept>

#include "TestSupport.h"
#include "engine/loop/Task.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
class Host : public Behaviour {};

struct Routines : testing::Test {
    void SetUp() override {
        rt = test::MakeRuntime();
        host = rt->CreateObject("host")->AddComponent<Host>();
    }
    std::unique_ptr<Runtime> rt;
    Host* host = nullptr;
};

// The wait is created and awaited inside this routine, so the number stored is the frame in which
// the caller resumes after the nested wait. waitThen is taken by value to live in the coroutine
// frame; frameSeen is a reference and must outlive the routine.
Routine Mark(int& frameSeen, std::function<Routine()> waitThen) {
    co_await waitThen();
    frameSeen = static_cast<int>(Time::frameCount());
}

// These wrappers give the different wait types one common type, Routine, so that a table of
// functions can hold them.
Routine WaitScaled(float s) { co_await WaitForSeconds(s); }
Routine WaitUnscaled(float s) { co_await WaitForSecondsUnscaled(s); }
Routine WaitReal(float s) { co_await WaitForSecondsRealtime(s); }
Routine WaitFrame() { co_await NextFrame{}; }
}  // namespace

TEST_F(Routines, ResumeFrameByWaitKindAndTimeScale) {
    // Frames are 1/4 s; the frame counter reads n during frame n (0-based).
    struct Case {
        const char* name;
        std::function<Routine()> wait;
        float timeScale;
        int expectFrame;  // -1: never within 20 frames
    };
    // With 0.25 s frames, 0.5 s of scaled time is reached at the second frame, which is number 1,
    // and 1 s at the fourth, number 3. A wait of 0 s still does not resume on the spot but in the
    // first frame run, number 0.
    const Case cases[] = {
        {"scaled 0.5 s", [] { return WaitScaled(0.5f); }, 1, 1},
        {"scaled 0 s waits a frame", [] { return WaitScaled(0); }, 1, 0},
        {"scaled 1 s", [] { return WaitScaled(1.f); }, 1, 3},
        {"scaled at scale 0 never", [] { return WaitScaled(0.5f); }, 0, -1},
        {"unscaled at scale 0", [] { return WaitUnscaled(0.5f); }, 0, 1},
        {"real at scale 0", [] { return WaitReal(0.5f); }, 0, 1},
        {"next frame at scale 0", [] { return WaitFrame(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each row starts the frame counter at 0, which the expected frame
        // numbers rely on.
        SetUp();
        Time::setTimeScale(c.timeScale);
        // Stays -1 if the routine never resumes, which is also what the table expects for a scaled
        // wait at scale 0.
        int seen = -1;
        host->StartRoutine(Mark(seen, c.wait));
        EXPECT_EQ(seen, -1) << "never resumes inside its start";
        rt->RunFrames(20, 0.25f);
        EXPECT_EQ(seen, c.expectFrame);
    }
}

TEST_F(Routines, BodyRunsToItsFirstWaitInsideStart) {
    int steps = 0;
    auto r = [&]() -> Routine {
        ++steps;
        co_await NextFrame{};
        ++steps;
    };
    // The first increment has happened by the time StartRoutine returns, and the routine is then
    // parked at NextFrame. One frame takes it to its end, so the handle stops reading as running.
    RoutineHandle h = host->StartRoutine(r());
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.running());
    rt->Frame(test::kFrame);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, RoutineEndingInsideItsStartLeavesNoLiveHandle) {
    auto r = []() -> Routine { co_return; };
    RoutineHandle h = host->StartRoutine(r());
    EXPECT_FALSE(h.running());
    host->StopRoutine(h);  // stopping an ended routine is a no-op
}

// Disabling the component leaves its routines running; deactivating or destroying the object ends
// them.
TEST_F(Routines, OwnerLifetimeRules) {
    struct Case {
        const char* name;
        std::function<void(Host&)> act;
        bool keepsRunning;
    };
    const Case cases[] = {
        {"component disabled", [](Host& h) { h.setEnabled(false); }, true},
        {"object deactivated", [](Host& h) { h.sceneObject().SetActive(false); }, false},
        {"object destroyed", [](Host& h) { Destroy(h.sceneObjectPtr()); }, false},
        {"stopped by handle", [](Host& h) { h.StopAllRoutines(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int ticks = 0;
        // Endless on purpose: ticks grows for as long as the routine is alive, so a count that
        // stands still means it was stopped.
        auto r = [&]() -> Routine {
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        };
        host->StartRoutine(r());
        rt->RunFrames(2, test::kFrame);
        c.act(*host);
        rt->Frame(test::kFrame);  // a destroy takes effect at the end of this frame
        // Taken after the frame in which a destroy takes effect, since the routine may still tick
        // during that frame. The three frames that follow decide the result.
        int before = ticks;
        rt->RunFrames(3, test::kFrame);
        EXPECT_EQ(ticks > before, c.keepsRunning);
    }
}

TEST_F(Routines, StartOnInactiveObjectIsRefused) {
    host->sceneObject().SetActive(false);
    // Has to exist before StartRoutine is called, so that the message about the refusal is
    // captured.
    LogCapture log;
    auto r = []() -> Routine { co_await NextFrame{}; };
    RoutineHandle h = host->StartRoutine(r());
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log.contains("inactive"));
}

TEST_F(Routines, NestedRoutineResumesCallerWhenItEnds) {
    std::vector<std::string> trace;
    auto inner = [&]() -> Routine {
        trace.push_back("inner start");
        co_await WaitForSeconds(0.5f);
        trace.push_back("inner end");
    };
    auto outer = [&]() -> Routine {
        trace.push_back("outer start");
        // Awaiting a routine starts it at once: "inner start" is in the trace before any frame has
        // run. When the inner wait of 0.5 s ends in the second 0.25 s frame, the outer routine
        // goes on in that same frame.
        co_await inner();
        trace.push_back("outer after");
    };
    host->StartRoutine(outer());
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner start"}));
    rt->RunFrames(2, 0.25f);
    EXPECT_EQ(trace.back(), "outer after");
}

TEST_F(Routines, WaitUntilEndOfFrameAndFixedStep) {
    std::vector<std::string> order;
    struct Late : Behaviour {
        std::vector<std::string>* order;
        void LateUpdate() override { order->push_back("late"); }
    };
    // The pointer is set before a frame can call LateUpdate, which follows it without a check.
    rt->CreateObject("l")->AddComponent<Late>()->order = &order;
    auto r = [&]() -> Routine {
        co_await WaitForEndOfFrame{};
        order.push_back("end of frame");
        co_await WaitForFixedUpdate{};
        order.push_back("fixed");
        bool flag = false;
        // The predicate flips flag and returns the new value, so its first call already gives
        // true. Even so the routine does not go straight on: "until" comes a frame after "fixed".
        // flag lives in the coroutine frame, so the reference stays valid while suspended.
        co_await WaitUntil([&] { return flag = !flag; });
        order.push_back("until");
    };
    // A tiny first frame gets the start of the new component out of the way; its trace is then
    // dropped.
    rt->Frame(0.001f);  // starts the LateUpdate host
    order.clear();
    host->StartRoutine(r());
    rt->RunFrames(3, 0.02f);
    // By frame: "late" and "end of frame", then "fixed" and "late", then "until" and "late".
    EXPECT_EQ(order, (std::vector<std::string>{"late", "end of frame", "fixed", "late", "until", "late"}));
}

TEST_F(Routines, ErrorInRoutineIsLoggedAndOthersContinue) {
    LogCapture log;
    int other = 0;
    auto bad = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    auto good = [&]() -> Routine {
        co_await NextFrame{};
        co_await NextFrame{};
        ++other;
    };
    // The failing routine is started first and throws in its first resume. The other needs two
    // more frames after its start, so other reaching 1 shows that the loop carried on past the
    // error.
    host->StartRoutine(bad());
    host->StartRoutine(good());
    rt->RunFrames(3, test::kFrame);
    EXPECT_EQ(other, 1);
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, LogLevel::Exception);
    EXPECT_TRUE(log.contains("boom"));
}

// ---------------- tasks ----------------
namespace {
// Returns a + 1 rather than a, so the results 2 and 3 show that the code after the delay ran.
Task<int> AddLater(int a, float seconds, Clock clock) {
    co_await Delay(seconds, clock);
    co_return a + 1;
}
// Yields a frame first, so the error is thrown during a later resume and not inside the call that
// creates the task.
Task<int> Throws() {
    co_await YieldFrame();
    throw std::runtime_error("sign-in failed");
}
}  // namespace

TEST_F(Routines, TaskDelaysOnEachClock) {
    Time::setTimeScale(0);
    Task<int> scaled = AddLater(1, 0.5f, Clock::Scaled);
    Task<int> real = AddLater(2, 0.5f, Clock::Real);
    // One second of real time passes, enough for the real delay of 0.5 s, while scaled time does
    // not move at scale 0. After the scale returns to 1, three frames give 0.75 s and the scaled
    // delay ends too.
    rt->RunFrames(4, 0.25f);
    EXPECT_FALSE(scaled.done()) << "scaled delay stands still while paused";
    ASSERT_TRUE(real.done());
    EXPECT_EQ(real.result(), 3);
    Time::setTimeScale(1);
    rt->RunFrames(3, 0.25f);
    ASSERT_TRUE(scaled.done());
    EXPECT_EQ(scaled.result(), 2);
}

TEST_F(Routines, CompletionSourceFirstResultWinsAndResumesOnTheLoop) {
    TaskCompletionSource<int> tcs;
    int got = 0;
    auto waiter = [&]() -> Task<void> { got = co_await tcs.task(); };
    Task<void> w = waiter();
    // The first call completes the source and returns true; the second is turned down and its 8 is
    // dropped. The waiting task picks up the 7 in the next frame.
    EXPECT_TRUE(tcs.TrySetResult(7));
    EXPECT_FALSE(tcs.TrySetResult(8));
    EXPECT_EQ(got, 0) << "continuations never run inside the completing call";
    rt->Frame(test::kFrame);
    EXPECT_EQ(got, 7);
    EXPECT_TRUE(w.done());
}

TEST_F(Routines, TimeOutIsAResultAndTheLateTaskKeepsRunning) {
    TaskCompletionSource<int> never;
    Task<bool> t = WithTimeout(never.task(), 8.f, Clock::Real);
    // 31 frames make 7.75 s, just short of the 8 s limit; two more make 8.25 s and pass it. The
    // false result then means that time ran out, not that an error occurred.
    rt->RunFrames(31, 0.25f);
    EXPECT_FALSE(t.done());
    rt->RunFrames(2, 0.25f);
    ASSERT_TRUE(t.done());
    EXPECT_FALSE(t.result());
    EXPECT_TRUE(never.TrySetResult(1)) << "the late task can still finish";
}

TEST_F(Routines, TaskErrorsPropagateToTheAwaiterAndForgetLogsThem) {
    bool caught = false;
    auto caller = [&]() -> Task<void> {
        try {
            co_await Throws();
        } catch (const std::runtime_error& e) {
            caught = std::string(e.what()) == "sign-in failed";
        }
    };
    Task<void> c = caller();
    LogCapture log;
    // Nobody awaits this one, so its error can end up just in the log, while the same error from
    // the awaited call is caught in caller. The capture is created first to have it.
    Throws().Forget();
    rt->RunFrames(3, test::kFrame);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(c.done());
    EXPECT_TRUE(log.contains("sign-in failed"));
}

TEST_F(Routines, RoutineCanAwaitATask) {
    TaskCompletionSource<void> tcs;
    bool after = false;
    auto r = [&]() -> Routine {
        co_await tcs.task();
        after = true;
    };
    host->StartRoutine(r());
    // A frame without a result shows that the routine really waits; after TrySetResult it takes
    // one more frame to resume.
    rt->Frame(test::kFrame);
    EXPECT_FALSE(after);
    tcs.TrySetResult();
    rt->Frame(test::kFrame);
    EXPECT_TRUE(after);
}

TEST_F(Routines, TimersFireOnTheirClock) {
    // Frames of 0.5 s with frame time capped at 0.25 s: scaled and unscaled time advance 0.25 s a frame at
    // time scale 1, real time 0.5 s.
    struct Case {
        Clock clock;
        float timeScale;
        double after;
        int firedInFrame;  // -1: not within 6 frames
    };
    // Scaled or unscaled time needs two frames for 0.5 s, so the timer fires in frame 1, and four
    // frames for 1 s, so in frame 3. Real time covers 1 s in two frames and 2 s in four.
    const Case cases[] = {
        {Clock::Scaled, 1, 0.5, 1},   {Clock::Scaled, 0, 0.5, -1},  {Clock::Unscaled, 0, 0.5, 1},
        {Clock::Unscaled, 1, 1.0, 3}, {Clock::Real, 0, 1.0, 1},     {Clock::Real, 1, 2.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.clock));
        SCOPED_TRACE(c.after);
        SetUp();
        // Half the length of the frames run below, which is what makes unscaled and real time
        // differ in this test.
        rt->clocks().maxFrameTime = 0.25f;
        Time::setTimeScale(c.timeScale);
        int fired = -1;
        // The due time is absolute on the chosen clock, hence now plus the wait.
        rt->AddTimer({c.clock, rt->now(c.clock) + c.after, [&] { fired = static_cast<int>(Time::frameCount()); }});
        rt->RunFrames(6, 0.5f);
        EXPECT_EQ(fired, c.firedInFrame);
        Time::setTimeScale(1);
    }
    int frameFired = -1;
    // AtFrame also takes an absolute number. No frame runs before at is read, so both use the same
    // count, and four frames are enough to reach count + 2.
    rt->AtFrame(rt->clocks().frameCount + 2, [&] { frameFired = static_cast<int>(Time::frameCount()); });
    long at = rt->clocks().frameCount;
    rt->RunFrames(4, 0.5f);
    EXPECT_EQ(frameFired, at + 2);
}
