// Waits bound to their owner: a task coroutine, a routine or an event subscription of a component never runs
// again once that component is gone, and the suspended frames are freed (the sanitizer build checks both).
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/loop/Task.h"

using namespace engine;

namespace {
// File-level state rather than fixture members, so Waiter and FrameProbe can record without a
// pointer to the fixture. SetUp empties both.
std::vector<std::string> g_seen;
int g_framesFreed = 0;
// A local of a coroutine: counts the frames that were freed, ended or not.
struct FrameProbe {
    // A coroutine's locals are destroyed when its body ends and also when its suspended frame is
    // destroyed, so one probe at the top of a body adds one per frame either way.
    ~FrameProbe() { ++g_framesFreed; }
};

class Waiter : public Behaviour {
public:
    // Read after every wait: a resume after the owner was freed reads freed memory.
    std::string label = "waiter";
    void Seen(const std::string& what) { g_seen.push_back(label + ": " + what); }

    // The task is a by-value parameter, so the coroutine frame keeps its own handle across the
    // suspension.
    Task<void> AwaitValue(Task<int> t) {
        FrameProbe p;
        int v = co_await t;
        Seen("value " + std::to_string(v));
    }
    Task<void> AwaitDelay(float seconds) {
        FrameProbe p;
        co_await Delay(seconds, Clock::Scaled);
        Seen("delay");
    }
    Task<int> Inner() {
        FrameProbe p;
        co_await Delay(0.25f, Clock::Unscaled);
        Seen("inner");
        co_return 7;
    }
    // Two frames are suspended at once here, this one and Inner's, each with its own probe, hence
    // the count of 2 in the table. Left alone, Inner ends after 0.25 s and hands over 7, giving
    // "inner" and then "outer 7".
    Task<void> AwaitInner() {
        FrameProbe p;
        int v = co_await Inner();
        Seen("outer " + std::to_string(v));
    }
    Routine TickAfter(float seconds) {
        FrameProbe p;
        co_await WaitForSeconds(seconds);
        Seen("routine");
    }
    Routine RoutineAwaiting(Task<int> t) {
        FrameProbe p;
        int v = co_await t;
        Seen("routine value " + std::to_string(v));
    }
};

// A canceled task also reads as faulted, so result() is called to rethrow the stored error and its
// type decides. Other exceptions, and a task that has not faulted, give false.
bool IsCanceled(const Task<void>& t) {
    if (!t.faulted()) return false;
    try {
        t.result();
    } catch (const TaskCanceled&) {
        return true;
    } catch (...) {
    }
    return false;
}

struct OwnerLifetime : testing::Test {
    // Runs once from the test framework and again by hand at the top of each table pass, so it has
    // to rebuild the runtime and the waiter and not just fill them in.
    void SetUp() override {
        g_seen.clear();
        g_framesFreed = 0;
        rt = test::MakeRuntime();
        waiter = rt->CreateObject("owner")->AddComponent<Waiter>();
    }
    std::unique_ptr<Runtime> rt;
    // Not to be used once the owner was destroyed; the pointer is not cleared and stays stale
    // until the next SetUp.
    Waiter* waiter = nullptr;
    TaskCompletionSource<int> source;
    Event<int> signal;
    int unownedSignals = 0;
    Task<void> outer;  // the owner's task, when the wait is one
};
}  // namespace

TEST_F(OwnerLifetime, OwnerDestroyedWhileWaiting) {
    // One way of waiting: start begins it, and finish delivers what would wake it. The delay rows
    // have an empty finish, because letting time pass is enough.
    struct Wait {
        const char* name;
        std::function<void(OwnerLifetime&, Waiter&)> start;
        std::function<void(OwnerLifetime&)> finish;
        // Compared with g_framesFreed. It is 0 just for the event subscription, which has no
        // coroutine, and the test uses that to pick out the row.
        int frames;  // coroutine frames the wait holds
        std::vector<std::string> seenWhenKept;
    };
    const Wait waits[] = {
        {"task awaiting a completion source",
         [](OwnerLifetime& f, Waiter& w) { f.outer = w.AwaitValue(f.source.task()); },
         [](OwnerLifetime& f) { f.source.TrySetResult(5); }, 1, {"waiter: value 5"}},
        {"task awaiting a delay", [](OwnerLifetime& f, Waiter& w) { f.outer = w.AwaitDelay(0.5f); },
         [](OwnerLifetime&) {}, 1, {"waiter: delay"}},
        {"task awaiting another task of the same owner", [](OwnerLifetime& f, Waiter& w) { f.outer = w.AwaitInner(); },
         [](OwnerLifetime&) {}, 2, {"waiter: inner", "waiter: outer 7"}},
        {"fire-and-forget task", [](OwnerLifetime& f, Waiter& w) { w.AwaitValue(f.source.task()).Forget(); },
         [](OwnerLifetime& f) { f.source.TrySetResult(6); }, 1, {"waiter: value 6"}},
        {"routine waiting for seconds", [](OwnerLifetime&, Waiter& w) { w.StartRoutine(w.TickAfter(0.5f)); },
         [](OwnerLifetime&) {}, 1, {"waiter: routine"}},
        {"routine awaiting a task",
         [](OwnerLifetime& f, Waiter& w) { w.StartRoutine(w.RoutineAwaiting(f.source.task())); },
         [](OwnerLifetime& f) { f.source.TrySetResult(8); }, 1, {"waiter: routine value 8"}},
        {"event subscription",
         [](OwnerLifetime& f, Waiter& w) {
             // The control: a handler added without an owner beside one bound to the waiter. With
             // the owner gone, size() must drop from 2 to 1 and this one must still be called.
             f.signal.Add([&f](int) { ++f.unownedSignals; });
             f.signal.Add(w, [&w](int v) { w.Seen("signal " + std::to_string(v)); });
         },
         [](OwnerLifetime& f) { f.signal.Raise(3); }, 0, {"waiter: signal 3"}},
    };
    struct Ending {
        const char* name;
        std::function<void(Waiter&)> end;  // none: the owner stays
    };
    const Ending endings[] = {
        {"owner kept", nullptr},
        {"object destroyed at the end of the frame", [](Waiter& w) { Destroy(w.sceneObjectPtr()); }},
        {"object destroyed at once", [](Waiter& w) { DestroyImmediate(w.sceneObjectPtr()); }},
        {"component destroyed alone", [](Waiter& w) { Destroy(&w); }},
    };
    for (const Wait& w : waits) {
        for (const Ending& e : endings) {
            SCOPED_TRACE(std::string(w.name) + ", " + e.name);
            SetUp();
            // SetUp leaves these members alone, so they are reset here. A task left in outer by an
            // earlier row would otherwise make outer.valid() true in the routine rows.
            outer = {};
            signal.Clear();
            unownedSignals = 0;
            source = TaskCompletionSource<int>();
            LogCapture log;
            w.start(*this, *waiter);
            // One frame of 1/64 s lets the wait settle and is far shorter than the delays of 0.25
            // and 0.5 s, so nothing has finished when the ending comes.
            rt->Frame(test::kFrame);
            if (e.end) e.end(*waiter);
            rt->Frame(test::kFrame);  // a deferred destroy takes effect at the end of this frame
            if (e.end) {
                // Checked while the runtime is still alive; after rt.reset() the count could not
                // tell frames freed with the owner from frames freed at teardown.
                EXPECT_EQ(g_framesFreed, w.frames) << "waiting frames end with their owner, not with the runtime";
                // Three rows store a task in outer. The others leave it empty and skip this check.
                if (outer.valid()) {
                    EXPECT_TRUE(IsCanceled(outer)) << "the owner's task reads as canceled";
                }
            }
            // With the owner gone, this completes a source or raises an event that the dead wait
            // was listening to, which must reach nobody.
            w.finish(*this);
            rt->RunFrames(48, test::kFrame);  // 0.75 s: past every delay
            EXPECT_EQ(g_seen, e.end ? std::vector<std::string>{} : w.seenWhenKept);
            // Holds for both outcomes: a kept wait has run to its end by now, and a canceled one
            // must not be counted a second time.
            EXPECT_EQ(g_framesFreed, w.frames);
            if (outer.valid() && !e.end) {
                EXPECT_TRUE(outer.done() && !outer.faulted());
            }
            if (w.frames == 0) {
                EXPECT_EQ(unownedSignals, 1) << "a subscription without an owner is not affected";
                EXPECT_EQ(signal.size(), e.end ? 1u : 2u) << "the dead owner's subscription no longer counts";
            }
            EXPECT_FALSE(log.contains("canceled")) << "an owner going away is not an error to report";
            // The runtime goes within the pass, before the next pass replaces the source and the
            // signal its waits were using.
            rt.reset();
            g_seen.clear();
        }
    }
}

TEST_F(OwnerLifetime, AwaitingATaskWhoseOwnerWentGetsTaskCanceled) {
    bool canceled = false;
    bool resumed = false;
    // The captures live in the lambda object and not in the coroutine frame, so awaiter must stay
    // in scope for as long as its task can resume.
    auto awaiter = [&](Task<void> t) -> Task<void> {
        try {
            co_await t;
            resumed = true;
        } catch (const TaskCanceled&) {
            canceled = true;
        }
    };
    // Two tasks in a chain: the inner one belongs to the component, while the outer one comes from
    // a plain lambda and outlives it.
    Task<void> a = awaiter(waiter->AwaitValue(source.task()));
    rt->Frame(test::kFrame);
    Destroy(waiter->sceneObjectPtr());
    // The first frame carries out the deferred destroy at its end; the second gives the outer task
    // a frame in which to see the cancellation.
    rt->RunFrames(2, test::kFrame);
    EXPECT_TRUE(canceled) << "someone else awaiting the owner's task goes on";
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(a.done() && !a.faulted());
    // True means that nobody had completed the source: canceling the waiting task does not cancel
    // what it waited for. The empty g_seen below shows that the value no longer reaches
    // AwaitValue.
    EXPECT_TRUE(source.TrySetResult(1)) << "the awaited source is untouched and may still finish";
    rt->RunFrames(2, test::kFrame);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(OwnerLifetime, AFinishedTaskGivesItsValueToEveryReader) {
    TaskCompletionSource<std::string> tcs;
    std::vector<std::string> got;
    auto twice = [&](Task<std::string> t) -> Task<void> {
        got.push_back(co_await t);
        got.push_back(co_await t);  // already finished: no suspension
    };
    Task<std::string> t = tcs.task();
    // Three reads wait on one task: two in a row from this reader and one from the routine, which
    // makes the three "gold" entries.
    Task<void> reader = twice(t);
    auto routine = [&]() -> Routine { got.push_back(co_await t); };
    waiter->StartRoutine(routine());
    tcs.TrySetResult("gold");
    rt->RunFrames(2, test::kFrame);
    EXPECT_EQ(got, (std::vector<std::string>{"gold", "gold", "gold"}));
    EXPECT_EQ(t.result(), "gold") << "result() after the awaits";
    // No frame runs between this call and the check, so both awaits must pass straight through: 3
    // entries plus 2 make 5.
    Task<void> late = twice(t);
    EXPECT_EQ(got.size(), 5u) << "a finished task is read again at once";
    EXPECT_EQ(got.back(), "gold");
}
