#pragma once
// Timed routines: C++20 coroutines run by the frame loop, waiting with co_await on the wait objects below.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
namespace detail {
struct RoutineState;
struct TaskStateBase;
}

// The clocks a wait or a timer counts on: scaled time stands still while the time scale is 0; unscaled time
// is capped per frame like scaled time; real time is the virtual wall clock.
enum class Clock { Scaled, Unscaled, Real };

// What a running routine is waiting for.
enum class WaitKind { None, NextFrame, ScaledSeconds, UnscaledSeconds, RealSeconds, Until, EndOfFrame, FixedStep, Routine, Task };

// A routine does nothing until started (Behaviour::StartRoutine, or co_await in another routine).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;

    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle release() { auto h = h_; h_ = {}; return h; }

    // co_await on a routine runs it nested: it starts at once and the caller resumes when it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    Handle h_;
};

// The handle of a started routine; reads as not running once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    uint64_t id() const { return id_; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    uint64_t id_ = 0;
};

namespace detail {
struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> until;
    uint64_t routine = 0;
    std::shared_ptr<TaskStateBase> task;
};
// Records the wait on the routine behind the handle; the frame loop resumes it when the wait is over.
void SuspendRoutine(Routine::Handle h, WaitSpec wait);
// Starts a nested routine for the awaiting one; true when the awaiting routine must stay suspended.
bool StartNested(Routine::Handle parent, Routine child);
bool RoutineRunning(uint64_t id);
}  // namespace detail

template <WaitKind K>
struct BasicWait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, {K, seconds, {}, 0, {}}); }
    void await_resume() const noexcept {}
};

// Wait until the next frame (also while the time scale is 0).
struct NextFrame : BasicWait<WaitKind::NextFrame> {};
// Scaled seconds: stand still while the time scale is 0. A time of 0 or less still waits one frame.
struct WaitForSeconds : BasicWait<WaitKind::ScaledSeconds> {
    explicit WaitForSeconds(float s) { seconds = s; }
};
struct WaitForSecondsUnscaled : BasicWait<WaitKind::UnscaledSeconds> {
    explicit WaitForSecondsUnscaled(float s) { seconds = s; }
};
struct WaitForSecondsRealtime : BasicWait<WaitKind::RealSeconds> {
    explicit WaitForSecondsRealtime(float s) { seconds = s; }
};
struct WaitForEndOfFrame : BasicWait<WaitKind::EndOfFrame> {};
struct WaitForFixedUpdate : BasicWait<WaitKind::FixedStep> {};

// Tested once per frame after the per-frame steps, from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, {WaitKind::Until, 0, condition, 0, {}}); }
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto c = condition;
        detail::SuspendRoutine(h, {WaitKind::Until, 0, [c] { return !c(); }, 0, {}});
    }
    void await_resume() const noexcept {}
};

struct Routine::Awaiter {
    Routine child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Routine::Handle h) { return detail::StartNested(h, std::move(child)); }
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

struct RoutineHandle::Awaiter {
    uint64_t id;
    bool await_ready() const noexcept { return !detail::RoutineRunning(id); }
    void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, {WaitKind::Routine, 0, {}, id, {}}); }
    void await_resume() const noexcept {}
};
inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{id_}; }

}  // namespace engine
