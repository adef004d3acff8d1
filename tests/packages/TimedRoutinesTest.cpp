// Timed routines stepped on fixed frames: the routine factories' traces (progress values, delays, repeats,
// a shrinking period, delays of 0 or less, scaled and unscaled clocks at time scale 0), the legacy clip
// animation waits and end pose, and the shake of a transform on scripted draws.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDraws.h"
#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "packages/core/AnimationExtension.h"
#include "packages/core/EnumeratorExtension.h"
#include "packages/core/TransformExtension.h"

using namespace engine;
using zorv::AnimationExtension;
using zorv::EnumeratorExtension;
using zorv::TransformExtension;

namespace {

// Has no behaviour of its own; it is there because StartRoutine needs a component to run routines
// on.
class Host : public Behaviour {
public:
    static constexpr const char* TypeName = "ExtTestRoutineHost";
};

// Step 1 is the StartRoutine call (after a frame of dt, so the starting frame's delta is dt); step k is the
// (k-1)th frame after it.
class Steps : public test::ScriptedDraws {
protected:
    void SetUp() override {
        test::ScriptedDraws::SetUp();
        rt = test::MakeRuntime();
        rt->Boot(0);
        host = rt->CreateObject("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        // The time scale is global state, so a test that leaves it at 0 would freeze the scaled
        // routines of the tests after it.
        Time::setTimeScale(1);
        test::ScriptedDraws::TearDown();
    }
    // The order matters. One frame runs first so that the starting step already sees a delta of
    // dt, and step is set to 1 before StartRoutine because the routine's first part runs inside
    // that call and may note the step. A second Start in a test counts from 1 again and replaces
    // the handle, but does not stop a routine still running from before.
    void Start(Routine r, float frameTime) {
        dt = frameTime;
        rt->RunFrames(1, dt);
        step = 1;
        handle = host->StartRoutine(std::move(r));
    }
    // The argument is an absolute step, not a number of frames: StepTo(5) after StepTo(3) runs two
    // frames, and a step already reached runs none.
    void StepTo(int last) {
        while (step < last) {
            ++step;  // the step an action sees is the frame running it
            rt->RunFrames(1, dt);
        }
    }
    // The step is read when the action runs, not when it is made. The vector is held by reference,
    // so it must outlive each frame in which the routine can still run.
    std::function<void()> NoteStep(std::vector<int>& into) {
        return [this, &into] { into.push_back(step); };
    }

    std::unique_ptr<Runtime> rt;
    Host* host = nullptr;
    RoutineHandle handle;
    float dt = 0;
    int step = 0;
};

// With a duration of 1 and frames of 0.25 the values fall in steps 1 to 5. The callback comes in
// the same step as the final 1, not a frame later.
TEST_F(Steps, PeriodicActionDeliversExactlyZeroFirstAndOneLast) {
    for (bool withCallback : {false, true}) {
        std::vector<float> values;
        std::vector<int> endedAt;
        auto action = [&](float v) { values.push_back(v); };
        Start(withCallback ? EnumeratorExtension::PeriodicActionWithCallbackScaledEnumerator(1, action, NoteStep(endedAt))
                           : EnumeratorExtension::PeriodicActionScaledEnumerator(1, action),
              0.25f);
        EXPECT_EQ(values, (std::vector<float>{0})) << "the first value in the starting step";
        StepTo(5);
        EXPECT_EQ(values, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
        EXPECT_FALSE(handle.running());
        EXPECT_EQ(endedAt, withCallback ? std::vector<int>{5} : std::vector<int>{});
    }
}

// The raw progress would be 0, 0.417, 0.833, 1.25. The last one is cut to exactly 1, so an action
// that sets an end state from it lands there precisely.
TEST_F(Steps, UnevenFramesStillEndOnExactlyOne) {
    std::vector<float> values;
    Start(EnumeratorExtension::PeriodicActionUnscaledEnumerator(0.3f, [&](float v) { values.push_back(v); }), 0.125f);
    StepTo(4);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values.front(), 0.f);
    EXPECT_FLOAT_EQ(values[1], 0.125f / 0.3f);
    EXPECT_FLOAT_EQ(values[2], 0.25f / 0.3f);
    EXPECT_EQ(values.back(), 1.f) << "not 0.375 / 0.3";
    EXPECT_FALSE(handle.running());
}

// The delay is checked before the step's own delta is added: the checks in steps 1 to 4 see 0,
// 0.2, 0.4 and 0.6, and only the last reaches 0.5.
TEST_F(Steps, DelayedActionRunsInTheStepWhoseDeltasReachTheDelay) {
    std::vector<int> ranAt;
    Start(EnumeratorExtension::DelayedActionScaledEnumerator(0.5f, NoteStep(ranAt)), 0.2f);
    StepTo(3);
    EXPECT_TRUE(ranAt.empty());
    StepTo(4);
    EXPECT_EQ(ranAt, (std::vector<int>{4})) << "0.6 gathered after three deltas";
    EXPECT_FALSE(handle.running());
}

// Unlike a plain delay, a repeat counts the starting step's delta, so four deltas give 1.2 in step
// 4. The 0.2 left over is thrown away; if it were carried on, the second run would come in step 7
// and not in step 8.
TEST_F(Steps, RepeatDropsTheExcessAndNeverEnds) {
    std::vector<int> ranAt;
    Start(EnumeratorExtension::RepeatUnscaledEnumerator(1, NoteStep(ranAt)), 0.3f);
    StepTo(13);
    EXPECT_EQ(ranAt, (std::vector<int>{4, 8, 12}));
    EXPECT_TRUE(handle.running());
}

// The frame times are exact in binary, so the sums hit the period precisely and show that the
// comparison is strict. Rounded values such as 0.1 could fall on either side.
TEST_F(Steps, FrameTimesSummingExactlyToTheDelayDoNotEndARepeat) {
    std::vector<int> ranAt;
    Start(EnumeratorExtension::RepeatScaledEnumerator(1, NoteStep(ranAt)), 0.25f);
    StepTo(16);
    EXPECT_EQ(ranAt, (std::vector<int>{5, 10, 15})) << "1.0 gathered is not more than 1: the run waits a frame";
    EXPECT_TRUE(handle.running());

    std::vector<int> accelerated;
    // The first repeat is still alive and keeps writing to ranAt, which is why this one has its
    // own vector. Two deltas only equal the period of 0.5, so it runs in step 3; the period then
    // drops to 0.25 and needs two frames each time.
    Start(EnumeratorExtension::PeriodicAcceleratingEnumerator(0.5f, 0.25f, 0.25f, NoteStep(accelerated)), 0.25f);
    StepTo(8);
    EXPECT_EQ(accelerated, (std::vector<int>{3, 5, 7}));
    EXPECT_TRUE(handle.running());
}

// A frame of 0.25 holds two whole delays of 0.1, yet the action runs once per step: missed runs
// are not made up for.
TEST_F(Steps, AFrameLongerThanTheDelayRepeatsEveryFrame) {
    std::vector<int> ranAt;
    Start(EnumeratorExtension::RepeatScaledEnumerator(0.1f, NoteStep(ranAt)), 0.25f);
    StepTo(3);
    EXPECT_EQ(ranAt, (std::vector<int>{1, 2, 3}));
}

TEST_F(Steps, TheAcceleratingPeriodShrinksToItsFloor) {
    std::vector<int> ranAt;
    // The arguments are the first period, the floor and the amount taken off after each run. The
    // third subtraction would give 0.1, which is raised to the floor of 0.2.
    Start(EnumeratorExtension::PeriodicAcceleratingEnumerator(1, 0.2f, 0.3f, NoteStep(ranAt)), 0.125f);
    StepTo(25);
    // Runs once more than the period has gathered: 1 -> 9 frames, 0.7 -> 6, 0.4 -> 4, then 0.2 -> 2 each.
    EXPECT_EQ(ranAt, (std::vector<int>{9, 15, 19, 21, 23, 25}));
    EXPECT_TRUE(handle.running());
}

// The two families treat zero differently. A delay of 0 or less is already over, so its action
// runs once in the starting step; a repeat with such a period would never pause, so it ends
// without running at all.
TEST_F(Steps, DelaysOfZeroOrLess) {
    struct Case {
        const char* what;
        // The factories take different arguments, so each case wraps its own call and receives
        // just the action, bound to a fresh vector in every pass.
        std::function<Routine(std::function<void()>)> make;
        std::vector<int> runs;
    };
    const Case cases[] = {
        {"delayed 0", [](auto a) { return EnumeratorExtension::DelayedActionScaledEnumerator(0, a); }, {1}},
        {"delayed -1", [](auto a) { return EnumeratorExtension::DelayedActionUnscaledEnumerator(-1, a); }, {1}},
        {"repeat 0", [](auto a) { return EnumeratorExtension::RepeatScaledEnumerator(0, a); }, {}},
        {"repeat -1", [](auto a) { return EnumeratorExtension::RepeatUnscaledEnumerator(-1, a); }, {}},
        {"accelerating from 0", [](auto a) { return EnumeratorExtension::PeriodicAcceleratingEnumerator(0, 0, 0.1f, a); }, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> ranAt;
        // No StepTo follows, so what is checked here happened inside the StartRoutine call.
        Start(c.make(NoteStep(ranAt)), 0.25f);
        EXPECT_EQ(ranAt, c.runs) << c.what;
        EXPECT_FALSE(handle.running()) << c.what << ": ended in the starting step";
    }

    std::vector<float> values;
    std::vector<int> endedAt;
    auto note = [&](float v) { values.push_back(v); };
    // With no duration the usual opening 0 is left out: the action gets a single 1, and the
    // callback follows in the same step.
    Start(EnumeratorExtension::PeriodicActionWithCallbackUnscaledEnumerator(0, note, NoteStep(endedAt)), 0.25f);
    EXPECT_EQ(values, (std::vector<float>{1}));
    EXPECT_EQ(endedAt, (std::vector<int>{1}));

    // An accelerating period with a floor of 0 ends in the step after it reaches 0.
    std::vector<int> ranAt;
    Start(EnumeratorExtension::PeriodicAcceleratingEnumerator(0.5f, 0, 0.5f, NoteStep(ranAt)), 0.25f);
    StepTo(3);
    EXPECT_EQ(ranAt, (std::vector<int>{3}));
    EXPECT_TRUE(handle.running());
    StepTo(4);
    EXPECT_FALSE(handle.running());
}

TEST_F(Steps, ScaledFormsStandStillAtTimeScaleZeroUnscaledOnesDoNot) {
    // Set before Start, whose frame then already has a scaled delta of 0.
    Time::setTimeScale(0);
    std::vector<int> scaledRan, unscaledRan;
    std::vector<float> scaledValues;
    RoutineHandle scaled, periodic;
    Start(EnumeratorExtension::DelayedActionUnscaledEnumerator(0.5f, NoteStep(unscaledRan)), 0.2f);
    // Started directly on the host, because Start would run a further frame and reset the step
    // count; this way all three routines share step 1.
    scaled = host->StartRoutine(EnumeratorExtension::DelayedActionScaledEnumerator(0.5f, NoteStep(scaledRan)));
    auto noteScaled = [&](float v) { scaledValues.push_back(v); };
    periodic = host->StartRoutine(EnumeratorExtension::PeriodicActionScaledEnumerator(0.5f, noteScaled));
    StepTo(10);
    EXPECT_EQ(unscaledRan, (std::vector<int>{4}));
    EXPECT_TRUE(scaledRan.empty());
    EXPECT_TRUE(scaled.running());
    // The routine is not paused at scale 0. It still calls its action in each of the ten steps,
    // with a progress that stays at 0.
    EXPECT_EQ(scaledValues, std::vector<float>(10, 0.f));
    Time::setTimeScale(1);
    StepTo(14);
    // The deltas of steps 11, 12 and 13 add up to 0.6, which the check in step 14 is the first to
    // see.
    EXPECT_EQ(scaledRan, (std::vector<int>{14})) << "0.2 a step again from step 11";
}

TEST(EnumeratorExtension, OneSharedEndOfFrameWait) {
    EXPECT_EQ(&EnumeratorExtension::WaitForEndOfFrame, &EnumeratorExtension::WaitForEndOfFrame);
    // Checked while compiling: if the member lost its const or changed its type, the build would
    // stop.
    static_assert(std::is_same_v<decltype(EnumeratorExtension::WaitForEndOfFrame), const WaitForEndOfFrame>);
}

// ---------------------------------------------------------------- legacy clip animation

class ClipSteps : public Steps {
protected:
    void SetUp() override {
        Steps::SetUp();
        AnimationClip* swing = Clip("Swing", 0.5f);
        AnimationClip* bow = Clip("Bow", 0.25f);
        // Made inactive so that automatic playing is off and the clips are in place before the
        // component first becomes active. Otherwise the swing could start by itself and spoil the
        // tests that need silence.
        SceneObject* o = rt->CreateObject("Dancer", false);
        anim = o->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->clip = swing;
        anim->clips = {bow};
        o->SetActive(true);
    }
    // Resources takes ownership of the clip, so the raw pointer returned is only borrowed. Add
    // gives back a base type, hence the cast.
    static AnimationClip* Clip(const std::string& name, float length) {
        auto c = std::make_unique<AnimationClip>();
        c->setName(name);
        c->length = length;
        return static_cast<AnimationClip*>(Resources::Add("RoutineTest/" + name, std::move(c)));
    }
    Animation* anim = nullptr;
};

// Even with nothing playing the routine is still running after the starting step, so a caller that
// waits on it gives up at least one frame.
TEST_F(ClipSteps, WaitLastsAtLeastOneFrame) {
    Start(AnimationExtension::Wait(anim), 0.125f);
    EXPECT_TRUE(handle.running());
    StepTo(2);
    EXPECT_FALSE(handle.running()) << "nothing plays: ends in the second step";

    anim->Play("Swing");
    Start(AnimationExtension::Wait(anim), 0.125f);
    // Counting the frame inside Start, 0.375 s of the 0.5 s swing have passed by step 3, so the
    // wait must still hold; by step 8 it is 1 s.
    StepTo(3);
    EXPECT_TRUE(handle.running());
    StepTo(8);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(handle.running());
}

TEST_F(ClipSteps, WhilePlayingEndsAfterTheQueuedClip) {
    anim->Play("Swing");
    Start(AnimationExtension::WhilePlaying(anim, "Bow"), 0.125f);
    EXPECT_TRUE(anim->IsPlaying("Swing"));
    EXPECT_FALSE(anim->IsPlaying("Bow")) << "queued behind the swing";
    bool bowPlayed = false;
    int playingUntil = 0, endedAt = 0;
    // The two clips take 0.75 s, or six frames of 0.125. The bound of 16 keeps a routine that
    // never ends from hanging the test; endedAt then stays 0 and the assertion after the loop
    // fails.
    for (int i = 0; i < 16 && !endedAt; ++i) {
        StepTo(step + 1);
        bowPlayed = bowPlayed || anim->IsPlaying("Bow");
        if (anim->isPlaying()) {
            playingUntil = step;
            EXPECT_TRUE(handle.running()) << "step " << step;
        }
        if (!handle.running()) endedAt = step;
    }
    EXPECT_TRUE(bowPlayed);
    ASSERT_GT(endedAt, 0);
    EXPECT_GE(rt->clocks().time, 0.75) << "the swing's 0.5 s and the bow's 0.25 s";
    EXPECT_LE(endedAt - playingUntil, 2) << "ends once the bow has stopped";
}

TEST_F(ClipSteps, SampleEndPosesTheClipEndAndStopsIt) {
    anim->Play("Bow");
    // Gets the bow under way first, so that finding it stopped afterwards is the work of
    // SampleEnd.
    rt->RunFrames(1, 0.125f);
    EXPECT_TRUE(AnimationExtension::SampleEnd(anim, "Swing"));
    AnimationState* swing = anim->GetState("Swing");
    EXPECT_FLOAT_EQ(swing->normalizedTime(), 1);
    EXPECT_FALSE(swing->enabled);
    EXPECT_FALSE(anim->IsPlaying("Bow")) << "all stopped first";
}

TEST_F(ClipSteps, SampleEndWithAMissingClipChangesNothing) {
    anim->Play("Swing");
    // Two frames bring the swing to a time other than 0, so an unwanted stop or rewind would show
    // in the comparison.
    rt->RunFrames(2, 0.125f);
    const float before = anim->GetState("Swing")->time;
    EXPECT_FALSE(AnimationExtension::SampleEnd(anim, "Curtsey"));
    EXPECT_TRUE(anim->IsPlaying("Swing"));
    EXPECT_EQ(anim->GetState("Swing")->time, before);
    // Looking for an unknown name must not leave an empty state behind.
    EXPECT_EQ(anim->GetState("Curtsey"), nullptr);
}

// ---------------------------------------------------------------- shake

class Shake : public Steps {
protected:
    void SetUp() override {
        Steps::SetUp();
        target = &rt->CreateObject("Shaken")->transform();
        // The z of 5 is a marker: the shake sets z to 0 when it first moves or settles the target,
        // so a z still at 5 shows that it has not written a changed position yet.
        target->setPosition({1, 2, 5});
    }
    Transform* target = nullptr;
    int completed = 0;
    std::function<void()> Complete() {
        return [this] { ++completed; };
    }
};

// With no time to fill, the routine goes straight to its end inside StartRoutine: x and y keep
// their values, z becomes 0 and the callback runs once.
TEST_F(Shake, TimeZeroSettlesAtOnceWithoutADraw) {
    Start(TransformExtension::Shake(target, 0, 1, 1, 0.25f, Complete()), 0.125f);
    EXPECT_EQ(target->position(), Vector3(1, 2, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(DrawCount(), 0u);
    EXPECT_FALSE(handle.running());
}

TEST_F(Shake, SegmentsShrinkAndTheShakeEndsWhereItBegan) {
    // Two draws belong to each segment, so the offsets are (0.5, 0) and (-1, 1). Each is
    // multiplied by the time remaining, which is what makes the shake die down.
    QueueFloats({0.5f, 0, -1, 1});
    Start(TransformExtension::Shake(target, 0.5f, 1, 1, 0.25f, Complete()), 0.125f);
    // Segment 1: target (1, 2) + (0.5, 0) * 0.5 remaining; it lasts 0.25 * 0.25 = 1/16 s of real time.
    EXPECT_EQ(target->position(), Vector3(1, 2, 5)) << "no real time has passed: progress 0";
    // A frame of 1/8 s is longer than the 1/16 s segment, so the progress is cut to 1 and the
    // target is hit exactly, not overshot.
    StepTo(2);
    EXPECT_EQ(target->position(), Vector3(1.25f, 2, 0));
    // Segment 2 begins in step 3 with 0.25 s remaining: (1, 2) + (-1, 1) * 0.25.
    StepTo(3);
    EXPECT_EQ(target->position(), Vector3(1.25f, 2, 0));
    StepTo(4);
    EXPECT_EQ(target->position(), Vector3(0.75f, 2.25f, 0));
    EXPECT_EQ(completed, 0);
    // The half second is used up, so no third segment is drawn and the target goes back to its
    // starting x and y.
    StepTo(5);
    EXPECT_EQ(target->position(), Vector3(1, 2, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(handle.running());
    ASSERT_EQ(rng.calls().size(), 4u) << "dx then dy, per segment";
    for (const auto& c : rng.calls()) {
        EXPECT_EQ(c.kind, ScriptedRandom::Call::Float);
        EXPECT_EQ(c.lo, -1);
        EXPECT_EQ(c.hi, 1);
    }
    // Further frames show that the callback is not run a second time.
    StepTo(8);
    EXPECT_EQ(completed, 1);
}

TEST_F(Shake, AmplitudesFollowTheWorldScale) {
    SceneObject* parent = rt->CreateObject("Scaled");
    parent->transform().setLocalScale({2, 3, 1});
    // The false makes the target take on the parent's scale; the amplitudes 1 and 0.5 then become
    // 1 * 2 = 2 and 0.5 * 3 = 1.5.
    target->SetParent(&parent->transform(), false);
    Start(TransformExtension::Shake(target, 1, 1, 0.5f, 0.25f, Complete()), 0.125f);
    ASSERT_EQ(rng.calls().size(), 2u);
    EXPECT_EQ(rng.calls()[0].hi, 2) << "x by the world scale x";
    EXPECT_EQ(rng.calls()[1].hi, 1.5) << "y by the world scale y";
    EXPECT_EQ(rng.calls()[1].lo, -1.5);
}

// A segment of no duration would make progress 0 / 0, which is NaN, and once in the position it
// would spread to everything computed from it.
TEST_F(Shake, ZeroAmplitudesEndWithoutNaN) {
    // Zero amplitudes (every draw 0), then a zero duration factor with real offsets: segments of no duration.
    for (auto [ampx, ampy, ampDuration] : {std::tuple{0.f, 0.f, 0.25f}, std::tuple{1.f, 1.f, 0.f}}) {
        completed = 0;
        // The first pass leaves z at 0, so the position is put back for the second.
        target->setPosition({1, 2, 5});
        if (ampx > 0) QueueFloats({0.5f, 0.5f, 0.5f, 0.5f});
        Start(TransformExtension::Shake(target, 0.25f, ampx, ampy, ampDuration, Complete()), 0.125f);
        for (int i = 0; i < 6; ++i) {
            StepTo(step + 1);
            const Vector3 p = target->position();
            EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << "step " << step;
        }
        EXPECT_EQ(target->position(), Vector3(1, 2, 0));
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(handle.running());
    }
}

TEST_F(Shake, StoppingItLeavesTheObjectAndCallsNothing) {
    QueueFloats({1, 1, 1, 1});
    // The duration factor of 4 makes the first segment long, so step 3 falls in the middle of a
    // movement and the stop catches the target on its way.
    Start(TransformExtension::Shake(target, 2, 1, 1, 4, Complete()), 0.125f);
    StepTo(3);
    const Vector3 at = target->position();
    host->StopRoutine(handle);
    StepTo(40);
    EXPECT_EQ(target->position(), at);
    EXPECT_EQ(completed, 0);
}

// Making the routine runs none of its body; only StartRoutine does. The null check is the
// exception: it throws at the call itself, so the mistake shows where it was made and not in a
// later frame.
TEST_F(Shake, MadeSuspended) {
    Routine r = TransformExtension::Shake(target, 0, 1, 1, 1, Complete());
    rt->RunFrames(3, 0.125f);
    EXPECT_EQ(target->position(), Vector3(1, 2, 5));
    EXPECT_EQ(completed, 0);
    EXPECT_THROW((void)TransformExtension::Shake(nullptr, 1, 1, 1, 1), zorv::NullReferenceException);
}

}  // namespace
