#include "packages/core/EnumeratorExtension.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

namespace {
float Delta(bool unscaled) { return unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime(); }
}  // namespace

engine::Routine EnumeratorExtension::Delayed(float delay, std::function<void()> action, bool unscaled) {
    float t = 0;
    while (t < delay) {
        t += Delta(unscaled);
        co_await engine::NextFrame{};
    }
    detail::Invoke(action);
}

engine::Routine EnumeratorExtension::Repeat(float delay, std::function<void()> action, bool unscaled) {
    // Ends only for a delay of 0 or less: gathered frame times that land exactly on the delay must not end
    // an endless repeat (the run waits for the next frame, as "more than delay" asks).
    if (delay <= 0) co_return;
    float t = 0;
    for (;;) {
        t += Delta(unscaled);
        if (t > delay) {
            detail::Invoke(action);
            t = 0;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine EnumeratorExtension::Periodic(float delay, std::function<void(float)> action, std::function<void()> endAction,
                                              bool unscaled) {
    float t = 0;
    const float r = delay > 0 ? 1 / delay : 0;  // unused when the delay is 0 or less
    while (t < delay) {
        detail::Invoke(action, t * r);
        t += Delta(unscaled);
        co_await engine::NextFrame{};
    }
    detail::Invoke(action, 1.f);
    if (endAction) endAction();
}

engine::Routine EnumeratorExtension::DelayedActionScaledEnumerator(float delay, std::function<void()> action) {
    return Delayed(delay, std::move(action), false);
}
engine::Routine EnumeratorExtension::DelayedActionUnscaledEnumerator(float delay, std::function<void()> action) {
    return Delayed(delay, std::move(action), true);
}
engine::Routine EnumeratorExtension::RepeatScaledEnumerator(float delay, std::function<void()> action) {
    return Repeat(delay, std::move(action), false);
}
engine::Routine EnumeratorExtension::RepeatUnscaledEnumerator(float delay, std::function<void()> action) {
    return Repeat(delay, std::move(action), true);
}

engine::Routine EnumeratorExtension::PeriodicAcceleratingEnumerator(float startDelay, float endDelay,
                                                                    float delayDecreasePerCycle, std::function<void()> action) {
    float t = 0;
    float period = startDelay;
    // As with Repeat: only a period of 0 or less ends it, not frame times summing exactly to the period.
    while (period > 0) {
        t += engine::Time::deltaTime();
        if (t > period) {
            detail::Invoke(action);
            t = 0;
            // Below endDelay becomes endDelay, above startDelay becomes startDelay (endDelay wins if they cross).
            period -= delayDecreasePerCycle;
            if (period > startDelay) period = startDelay;
            if (period < endDelay) period = endDelay;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine EnumeratorExtension::PeriodicActionScaledEnumerator(float delay, std::function<void(float)> action) {
    return Periodic(delay, std::move(action), {}, false);
}
engine::Routine EnumeratorExtension::PeriodicActionUnscaledEnumerator(float delay, std::function<void(float)> action) {
    return Periodic(delay, std::move(action), {}, true);
}
engine::Routine EnumeratorExtension::PeriodicActionWithCallbackScaledEnumerator(float delay, std::function<void(float)> action,
                                                                                std::function<void()> endAction) {
    return Periodic(delay, std::move(action), std::move(endAction), false);
}
engine::Routine EnumeratorExtension::PeriodicActionWithCallbackUnscaledEnumerator(float delay, std::function<void(float)> action,
                                                                                  std::function<void()> endAction) {
    return Periodic(delay, std::move(action), std::move(endAction), true);
}

}  // namespace zorv
