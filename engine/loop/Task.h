#pragma once
// Asynchronous tasks (consent, sign-in, cloud, ads): coroutines that start at once, like the callers expect,
// and whose continuations resume on the main loop, never inside the completing call.
//
// Lifetime: a task coroutine that is a member of an engine object (a component, a scene object, an asset) is
// owned by it (strictly: a coroutine whose first parameter is one, as `*this` is for a member). Once the owner
// is destroyed the coroutine never resumes: a continuation that finds its owner gone ends the coroutine
// instead, and at the end of the frame in which the owner went, coroutines still waiting are ended too. An
// ended task reads as finished with a TaskCanceled error; fire-and-forget callers do not log it.
//
// A finished task keeps its result: awaiting it again, or reading result() after an await, gives the value
// again (a value that cannot be copied goes to the first awaiter).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/loop/Routine.h"

namespace engine {

// Runs fn on the main loop at the routine pass of the current or next frame.
void PostToMainLoop(std::function<void()> fn);

namespace detail {
struct TaskStateBase : std::enable_shared_from_this<TaskStateBase> {
    bool done = false;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;
    virtual ~TaskStateBase() = default;
    void complete() {
        done = true;
        auto list = std::move(continuations);
        continuations.clear();
        // Each posted continuation keeps the state (its result) alive until it has run.
        std::shared_ptr<TaskStateBase> keep = shared_from_this();
        for (auto& c : list) PostToMainLoop([c = std::move(c), keep] { c(); });
    }
    void onDone(std::function<void()> fn) {
        if (done) PostToMainLoop([fn = std::move(fn), keep = shared_from_this()] { fn(); });
        else continuations.push_back(std::move(fn));
    }
};
template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

void LogEscapedTaskError(std::exception_ptr e);

// Who a task coroutine belongs to: set when its object (its first parameter) is an engine object.
struct TaskOwner {
    Ref<const Object> object;
    bool owned = false;
    bool gone() const { return owned && !object; }
};

// Resumes a suspended task coroutine once, or ends it when its owner is gone. A coroutine suspended on a task
// that never finishes is part of a cycle (its frame holds the awaited state, the state holds this
// continuation), so the runtime destroys such frames itself: at the end of the frame its owner went, or when
// the runtime ends.
class PendingResume {
public:
    PendingResume(std::coroutine_handle<> h, TaskOwner owner, std::weak_ptr<TaskStateBase> own)
        : h_(h), owner_(std::move(owner)), own_(std::move(own)) {}
    PendingResume(const PendingResume&) = delete;
    void resume() {
        if (owner_.gone()) return end();
        auto h = h_;
        h_ = {};
        if (h) h.resume();
    }
    bool orphaned() const { return h_ && owner_.gone(); }
    // Frees the frame and finishes the coroutine's own task as canceled, so whoever awaits it goes on.
    void end();
    void destroyFrame() {
        auto h = h_;
        h_ = {};
        if (h) h.destroy();
    }

private:
    std::coroutine_handle<> h_;
    TaskOwner owner_;
    std::weak_ptr<TaskStateBase> own_;
};
void RegisterPending(const std::shared_ptr<PendingResume>& p);
template <class P>
std::function<void()> ResumeOnce(std::coroutine_handle<P> h) {
    TaskOwner owner;
    std::weak_ptr<TaskStateBase> own;
    if constexpr (requires { h.promise().owner; h.promise().state; }) {
        owner = h.promise().owner;
        own = h.promise().state;
    }
    auto p = std::make_shared<PendingResume>(h, std::move(owner), std::move(own));
    RegisterPending(p);
    return [p] { p->resume(); };
}
// Ends the suspended task coroutines of this runtime whose owner is gone.
void EndOrphanedTasks(const void* runtime);
// Destroys the frames of the task coroutines of this runtime that are still suspended.
void DestroyPendingTasks(const void* runtime);
}  // namespace detail

// The error of a task coroutine that was ended because its owner was destroyed.
class TaskCanceled : public std::runtime_error {
public:
    TaskCanceled() : std::runtime_error("task canceled: its owner was destroyed") {}
};

template <class T = void>
class Task;

namespace detail {
template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    TaskOwner owner;
    TaskPromiseBase() = default;
    // The coroutine's parameters; for a member coroutine the first is its object.
    template <class Self, class... Rest>
    explicit TaskPromiseBase(Self& self, Rest&...) noexcept {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<Self>>) {
            owner.object = &self;
            owner.owned = true;
        }
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        state->error = std::current_exception();
        state->complete();
    }
};
}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskPromiseBase<T> {
        using detail::TaskPromiseBase<T>::TaskPromiseBase;
        Task get_return_object() { return Task(this->state); }
        template <class U>
        void return_value(U&& v) {
            this->state->value.emplace(std::forward<U>(v));
            this->state->complete();
        }
    };
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : s_(std::move(s)) {}

    bool valid() const { return static_cast<bool>(s_); }
    bool done() const { return s_ && s_->done; }
    bool faulted() const { return s_ && s_->done && s_->error; }
    // The result of a finished task; rethrows its error.
    const T& result() const {
        if (!done()) throw std::logic_error("task not finished");
        if (s_->error) std::rethrow_exception(s_->error);
        return *s_->value;
    }
    std::exception_ptr error() const { return s_ ? s_->error : nullptr; }
    // Started and not awaited: an error that escapes is logged.
    void Forget() const {
        if (!s_) return;
        // A weak capture: a task that never finishes must not keep itself alive through its own continuation.
        std::weak_ptr<detail::TaskState<T>> w = s_;
        s_->onDone([w] {
            if (auto s = w.lock(); s && s->error) detail::LogEscapedTaskError(s->error);
        });
    }
    void OnCompleted(std::function<void()> fn) const { s_->onDone(std::move(fn)); }
    const std::shared_ptr<detail::TaskState<T>>& state() const { return s_; }

    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> s;
        bool await_ready() const noexcept { return s->done; }
        void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, {WaitKind::Task, 0, {}, 0, s}); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) const {
            s->onDone(detail::ResumeOnce(h));
        }
        T await_resume() const {
            if (s->error) std::rethrow_exception(s->error);
            if constexpr (std::is_copy_constructible_v<T>) return *s->value;
            else return std::move(*s->value);
        }
    };
    Awaiter operator co_await() const { return Awaiter{s_}; }

private:
    std::shared_ptr<detail::TaskState<T>> s_;
};

template <>
class [[nodiscard]] Task<void> {
public:
    struct promise_type : detail::TaskPromiseBase<void> {
        using detail::TaskPromiseBase<void>::TaskPromiseBase;
        Task get_return_object() { return Task(this->state); }
        void return_void() { this->state->complete(); }
    };
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : s_(std::move(s)) {}

    bool valid() const { return static_cast<bool>(s_); }
    bool done() const { return s_ && s_->done; }
    bool faulted() const { return s_ && s_->done && s_->error; }
    void result() const {
        if (!done()) throw std::logic_error("task not finished");
        if (s_->error) std::rethrow_exception(s_->error);
    }
    std::exception_ptr error() const { return s_ ? s_->error : nullptr; }
    void Forget() const {
        if (!s_) return;
        // A weak capture: a task that never finishes must not keep itself alive through its own continuation.
        std::weak_ptr<detail::TaskState<void>> w = s_;
        s_->onDone([w] {
            if (auto s = w.lock(); s && s->error) detail::LogEscapedTaskError(s->error);
        });
    }
    void OnCompleted(std::function<void()> fn) const { s_->onDone(std::move(fn)); }
    const std::shared_ptr<detail::TaskState<void>>& state() const { return s_; }

    struct Awaiter {
        std::shared_ptr<detail::TaskState<void>> s;
        bool await_ready() const noexcept { return s->done; }
        void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h, {WaitKind::Task, 0, {}, 0, s}); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) const {
            s->onDone(detail::ResumeOnce(h));
        }
        void await_resume() const {
            if (s->error) std::rethrow_exception(s->error);
        }
    };
    Awaiter operator co_await() const { return Awaiter{s_}; }

private:
    std::shared_ptr<detail::TaskState<void>> s_;
};

// A task completed from outside (an SDK callback). The first completion counts; later ones are ignored.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : s_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> task() const { return Task<T>(s_); }
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U v) {
        if (s_->done) return false;
        s_->value.emplace(std::move(v));
        s_->complete();
        return true;
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool TrySetResult() {
        if (s_->done) return false;
        s_->complete();
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (s_->done) return false;
        s_->error = std::move(e);
        s_->complete();
        return true;
    }
    bool done() const { return s_->done; }

private:
    std::shared_ptr<detail::TaskState<T>> s_;
};

// A delay counted on the given clock; a scaled delay stands still while the time scale is 0.
Task<void> Delay(float seconds, Clock clock = Clock::Real);
// Completes on the next frame.
Task<void> YieldFrame();
// Completes when the task completes or the time runs out: true when the task finished first.
// A time-out is a result, not an error; the late task keeps running.
template <class T>
Task<bool> WithTimeout(Task<T> task, float seconds, Clock clock = Clock::Real) {
    TaskCompletionSource<bool> tcs;
    task.OnCompleted([tcs]() mutable { tcs.TrySetResult(true); });
    Delay(seconds, clock).OnCompleted([tcs]() mutable { tcs.TrySetResult(false); });
    return tcs.task();
}
// The index of the first task to finish.
template <class... Ts>
Task<int> WhenAny(const Task<Ts>&... tasks) {
    TaskCompletionSource<int> tcs;
    int i = 0;
    (tasks.OnCompleted([tcs, idx = i++]() mutable { tcs.TrySetResult(idx); }), ...);
    return tcs.task();
}

}  // namespace engine
