/*
 * Turns waiting into runtime timers: each wait registers a callback that completes a task, and the
 * caller gets that task back at once. Both waits need a current runtime.
 */
#include "engine/Task.h"

#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/Runtime.h"

namespace engine {

Task<void> Delay(float seconds, Clock clock) {
    TaskCompletionSource<void> tcs;
    Runtime& rt = Runtime::current();
    auto& c = rt.clocks();
    // Kinds 0 to 2 pick the clock the due time is measured on; YieldFrame uses 3, whose due value
    // is a frame number.
    int kind = clock == Clock::Scaled ? 0 : clock == Clock::Unscaled ? 1 : 2;
    double now = kind == 0 ? c.time : kind == 1 ? c.unscaledTime : c.realTime;
    // A negative delay counts as zero, so it is due at the present time.
    rt.AddTimer({kind, now + std::max(0.f, seconds), [tcs]() mutable { tcs.TrySetResult(); }});
    return tcs.task();
}

Task<void> YieldFrame() {
    TaskCompletionSource<void> tcs;
    Runtime& rt = Runtime::current();
    rt.AddTimer({3, static_cast<double>(rt.clocks().frameCount + 1), [tcs]() mutable { tcs.TrySetResult(); }});
    return tcs.task();
}

namespace detail {
void LogEscapedTaskError(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::Exception(ex.what(), DemangledName(typeid(ex)));
    } catch (...) {
        Log::Exception("unknown error in a task", "Exception");
    }
}
}  // namespace detail
}  // namespace engine
