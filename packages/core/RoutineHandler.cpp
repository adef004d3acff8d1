/*
 * Static calls that need the singleton fetch it through Instance() and hand it their work: delayed
 * calls go to one of two invoker queues, waits run on it as routines. With no instance they do
 * nothing or return an empty handle. The members that return a Routine start nothing themselves;
 * the caller has to run it. The queues exist only after OnSingletonInitComplete, which must come
 * before the first invoke or cancel. Start, pause and quit run the base class first and then raise
 * a static event, whose subscribers do not depend on one instance.
 */
#include "packages/core/RoutineHandler.h"

#include <stdexcept>

#include "engine/input/InputState.h"
#include "engine/core/Time.h"

namespace zorv {
namespace {
void EmptyHandlers() {
    RoutineHandler::SceneLoadedEvent.Clear();
    RoutineHandler::AppQuitEvent.Clear();
    RoutineHandler::AppPauseEvent.Clear();
    RoutineHandler::OnStart.Clear();
    RoutineHandler::SceneLoadedEvent.Add([] {});
    RoutineHandler::AppQuitEvent.Add([] {});
    RoutineHandler::AppPauseEvent.Add([](bool) {});
    RoutineHandler::OnStart.Add([] {});
}

float FrameTime(bool unscaled) { return unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime(); }
}  // namespace

void RoutineHandler::ResetStatics() {
    ZorvSingleton<RoutineHandler>::ResetStatics();
    EmptyHandlers();
    // Callers can replace this public static with their own test, so a reset has to put the
    // default back.
    DefaultClickTest = &RoutineHandler::PointerOrReturnDown;
}

bool RoutineHandler::PointerOrReturnDown() {
    return engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown("return");
}

void RoutineHandler::Initialize() { ZorvSingleton<RoutineHandler>::Init(); }

void RoutineHandler::Invoke(std::function<void()> callback, float delay, const std::string& name, bool unscaled) {
    // With no instance the callback is dropped without being run.
    if (RoutineHandler* h = Instance()) h->invoke(std::move(callback), delay, name, unscaled);
}

void RoutineHandler::invoke(std::function<void()> callback, float delay, const std::string& name, bool unscaled) {
    if (unscaled) UnScaledInvoker_->Add(std::move(callback), delay, name);
    else ScaledInvoker_->Add(std::move(callback), delay, name);
}

void RoutineHandler::CancelMethodInvoke(const std::string& name) {
    if (RoutineHandler* h = Instance()) h->cancelMethodInvoke(name);
}

void RoutineHandler::cancelMethodInvoke(const std::string& name) {
    // Unnamed calls, such as the one ThrowException queues, carry an empty name, so an empty name
    // cancels nothing.
    if (name.empty()) return;
    // The name does not tell which clock the call was queued on, so both queues are asked.
    UnScaledInvoker_->CancelMethod(name);
    ScaledInvoker_->CancelMethod(name);
}

// Ends once the summed frame times reach time: with frames of 0.25 and time 0.6 it yields three
// times and stops at 0.75. Zero or negative time ends without a yield, and a scaled wait makes no
// progress while the time scale is 0.
engine::Routine RoutineHandler::WaitForSecondsEnumerator(float time, bool ignoreTimeScale) {
    float passed = 0;
    while (passed < time) {
        passed += FrameTime(ignoreTimeScale);
        co_await engine::NextFrame{};
    }
}

engine::RoutineHandle RoutineHandler::WaitForSeconds(float time, bool ignoreTimeScale) {
    RoutineHandler* h = Instance();
    return h ? h->StartRoutine(WaitForSecondsEnumerator(time, ignoreTimeScale)) : engine::RoutineHandle{};
}

engine::Routine RoutineHandler::WaitForSecondsOrClickEnumerator(float time, bool ignoreTimeScale,
                                                                std::function<bool(bool)> clickAction) {
    float passed = 0;
    while (passed < time) {
        // Tested before the yield, so a click in the very frame the wait begins ends it at once.
        // An empty clickAction leaves a plain timed wait.
        if (clickAction && clickAction(true)) co_return;
        passed += FrameTime(ignoreTimeScale);
        co_await engine::NextFrame{};
    }
}

engine::Routine RoutineHandler::WaitForSecondsOrClick(float time, bool ignoreTimeScale,
                                                      std::function<bool(bool)> clickAction) {
    return WaitForSecondsOrClickEnumerator(time, ignoreTimeScale, std::move(clickAction));
}

engine::Routine RoutineHandler::WaitForSecondsOrClick(float time, bool ignoreTimeScale) {
    // The lambda reads DefaultClickTest at each test, so a replacement set during the wait takes
    // effect.
    return WaitForSecondsOrClickEnumerator(time, ignoreTimeScale, [](bool) { return DefaultClickTest(); });
}

// True from the predicate means keep waiting; an empty predicate goes straight to onFinishAction.
// Both functions are taken by value so that the routine's frame owns them across its yields.
engine::Routine RoutineHandler::WaitForActionEnumerator(std::function<bool(bool)> waitPredicate,
                                                        std::function<void()> onFinishAction) {
    while (waitPredicate && waitPredicate(true)) co_await engine::NextFrame{};
    if (onFinishAction) onFinishAction();
}

engine::RoutineHandle RoutineHandler::WaitForAction(std::function<bool(bool)> waitPredicate,
                                                    std::function<void()> onFinishAction) {
    RoutineHandler* h = Instance();
    return h ? h->StartRoutine(WaitForActionEnumerator(std::move(waitPredicate), std::move(onFinishAction)))
             : engine::RoutineHandle{};
}

engine::RoutineHandle RoutineHandler::WaitForClick() {
    // Negated because WaitForAction goes on while its predicate is true.
    return WaitForAction([](bool) { return !DefaultClickTest(); }, nullptr);
}

// The caller gets no exception: the throw happens inside a callback queued for 1 second on the
// unscaled queue.
void RoutineHandler::ThrowException(const std::string& message) {
    auto error = std::make_shared<std::runtime_error>(message);
    Invoke([error] { throw *error; }, 1.f, "", true);
}

void RoutineHandler::ZorvAwake() {
    ZorvSingleton<RoutineHandler>::ZorvAwake();
    // Kept so that OnDestroy can unsubscribe from this same runtime; the handler captures this and
    // must not outlive the object.
    subscribedTo_ = engine::Runtime::currentOrNull();
    if (subscribedTo_)
        sceneLoadedToken_ = subscribedTo_->sceneLoaded.Add([this](engine::SceneInfo, bool) { OnSceneLoaded(); });
}

void RoutineHandler::OnSingletonInitComplete() {
    ZorvSingleton<RoutineHandler>::OnSingletonInitComplete();
    UnScaledInvoker_ = std::make_unique<UnScaledInvoker>(this);
    ScaledInvoker_ = std::make_unique<ScaledInvoker>(this);
}

void RoutineHandler::OnSceneLoaded() {
    // The null checks cover a scene load that comes before the queues are built. Both refreshes
    // precede the event, so calls queued by its subscribers are added after them.
    if (UnScaledInvoker_) UnScaledInvoker_->Refresh();
    if (ScaledInvoker_) ScaledInvoker_->Refresh();
    SceneLoadedEvent.Raise();
}

void RoutineHandler::Start() {
    ZorvSingleton<RoutineHandler>::Start();
    OnStart.Raise();
}

void RoutineHandler::OnApplicationPause(bool paused) {
    ZorvSingleton<RoutineHandler>::OnApplicationPause(paused);
    AppPauseEvent.Raise(paused);
}

void RoutineHandler::OnApplicationQuit() {
    ZorvSingleton<RoutineHandler>::OnApplicationQuit();
    AppQuitEvent.Raise();
}

void RoutineHandler::OnDestroy() {
    // The stored pointer is followed only while it is still the current runtime; one that has been
    // replaced may no longer exist.
    if (subscribedTo_ && engine::Runtime::currentOrNull() == subscribedTo_) subscribedTo_->sceneLoaded.Remove(sceneLoadedToken_);
    subscribedTo_ = nullptr;
    ZorvSingleton<RoutineHandler>::OnDestroy();
}

}  // namespace zorv
