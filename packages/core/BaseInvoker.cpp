#include "packages/core/BaseInvoker.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "packages/core/RoutineHandler.h"
#include "packages/core/ScaledInvoker.h"

namespace zorv {

float BaseInvoker::currentTime() const { return engine::Time::realtimeSinceStartup(); }
float BaseInvoker::frameTime() const { return engine::Time::unscaledDeltaTime(); }

engine::Routine BaseInvoker::InvokeEnumerator(float delay) {
    float passed = 0;
    while (passed < delay) {
        passed += frameTime();
        co_await engine::NextFrame{};
    }
    InvokeFinished();
}

void BaseInvoker::DelayFixer() {
    if (MethodList.empty()) return;
    float passed = currentTime() - invokeStart;
    for (auto& item : MethodList) item.Delay = std::max(0.f, item.Delay - passed);
}

void BaseInvoker::Add(std::function<void()> callback, float delay, const std::string& name) {
    bool wasEmpty = MethodList.empty();
    DelayFixer();
    invokeStart = currentTime();
    size_t at = MethodList.size();
    for (size_t i = 0; i < MethodList.size(); ++i)
        if (MethodList[i].Delay > delay) {
            at = i;
            break;
        }
    MethodList.insert(MethodList.begin() + static_cast<std::ptrdiff_t>(at), InvokeItem{std::move(callback), delay, name});
    if (at == 0 || wasEmpty) Refresh();
}

void BaseInvoker::CancelMethod(const std::string& name) {
    MethodList.erase(std::remove_if(MethodList.begin(), MethodList.end(), [&](auto& i) { return i.Name == name; }),
                     MethodList.end());
    Refresh();
}

void BaseInvoker::Refresh() {
    if (currentRoutine.running() && Handler) Handler->StopRoutine(currentRoutine);
    currentRoutine = {};
    DelayFixer();
    invokeStart = currentTime();
    if (MethodList.empty() || !Handler) return;
    // A zero delay fires inside StartRoutine, and its InvokeFinished may refresh again and record the next
    // serving routine; only keep this handle when no nested refresh happened, so one routine serves the queue.
    unsigned mine = ++refreshSerial_;
    engine::RoutineHandle h = Handler->StartRoutine(InvokeEnumerator(MethodList.front().Delay));
    if (refreshSerial_ == mine) currentRoutine = h;
}

void BaseInvoker::InvokeFinished() {
    if (MethodList.empty()) return;
    InvokeItem head = std::move(MethodList.front());
    MethodList.erase(MethodList.begin());
    // A failing call must not take the rest of the queue with it.
    try {
        if (head.Method) head.Method();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what(), engine::detail::DemangledName(typeid(e)));
    }
    if (!MethodList.empty()) Refresh();
}

float BaseInvoker::GetMethodDelta(const std::string& name) const {
    for (auto& item : MethodList)
        if (item.Name == name) return item.Delay - (currentTime() - invokeStart);
    return 0;
}

float ScaledInvoker::currentTime() const { return engine::Time::time(); }
float ScaledInvoker::frameTime() const { return engine::Time::deltaTime(); }
// The base routine accumulates frameTime(), which is the scaled frame time here.
engine::Routine ScaledInvoker::InvokeEnumerator(float delay) { return BaseInvoker::InvokeEnumerator(delay); }

}  // namespace zorv
