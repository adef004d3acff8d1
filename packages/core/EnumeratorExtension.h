#pragma once
// Timed routines built from plain actions: after a delay, repeatedly, with a shrinking period, or every
// frame with a 0-to-1 progress over a duration, on scaled or unscaled time. Each factory makes a suspended
// routine that a behaviour's StartRoutine (or RoutineHandler) runs; every step but the last waits one frame.
// The delta of the frame that starts a routine counts. Actions are required (an empty one is the
// null-reference error when it is due); the end actions may be empty.
#include <functional>

#include "engine/loop/Routine.h"

namespace zorv {

class EnumeratorExtension {
public:
    // One shared end-of-frame wait for callers that wait without allocating; nothing here uses it.
    inline static const engine::WaitForEndOfFrame WaitForEndOfFrame{};

    static engine::Routine DelayedActionScaledEnumerator(float delay, std::function<void()> action);
    static engine::Routine DelayedActionUnscaledEnumerator(float delay, std::function<void()> action);
    // Runs each time more than `delay` has gathered since the last run (the excess is dropped); endless
    // unless delay is 0 or less, which ends it at once without a run.
    static engine::Routine RepeatScaledEnumerator(float delay, std::function<void()> action);
    static engine::Routine RepeatUnscaledEnumerator(float delay, std::function<void()> action);
    // Like Repeat on scaled time, the period shrinking by delayDecreasePerCycle after each run, kept within
    // [endDelay, startDelay].
    static engine::Routine PeriodicAcceleratingEnumerator(float startDelay, float endDelay, float delayDecreasePerCycle,
                                                          std::function<void()> action);
    // Every frame the progress over `delay`: exactly 0 first, exactly 1 last.
    static engine::Routine PeriodicActionScaledEnumerator(float delay, std::function<void(float)> action);
    static engine::Routine PeriodicActionUnscaledEnumerator(float delay, std::function<void(float)> action);
    static engine::Routine PeriodicActionWithCallbackScaledEnumerator(float delay, std::function<void(float)> action,
                                                                      std::function<void()> endAction);
    static engine::Routine PeriodicActionWithCallbackUnscaledEnumerator(float delay, std::function<void(float)> action,
                                                                        std::function<void()> endAction);

private:
    static engine::Routine Delayed(float delay, std::function<void()> action, bool unscaled);
    static engine::Routine Repeat(float delay, std::function<void()> action, bool unscaled);
    static engine::Routine Periodic(float delay, std::function<void(float)> action, std::function<void()> endAction, bool unscaled);
};

}  // namespace zorv
