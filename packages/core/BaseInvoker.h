#pragma once
// A queue of named delayed calls, served by a single routine that waits for the head entry only.
// Delays are kept relative to one moment, invokeStart, and re-based whenever the head changes.
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"

namespace zorv {

class RoutineHandler;

class BaseInvoker {
public:
    struct InvokeItem {
        std::function<void()> Method;
        float Delay = 0;
        std::string Name;
    };

    float invokeStart = 0;
    std::vector<InvokeItem> MethodList;
    RoutineHandler* Handler = nullptr;  // the service that owns this queue
    engine::RoutineHandle currentRoutine;

    explicit BaseInvoker(RoutineHandler* handler) : Handler(handler) {}
    virtual ~BaseInvoker() = default;

    virtual float currentTime() const;  // real time since start
    virtual engine::Routine InvokeEnumerator(float delay);

    void Add(std::function<void()> callback, float delay, const std::string& name);
    void CancelMethod(const std::string& name);
    void Refresh();
    void DelayFixer();
    void InvokeFinished();
    float GetMethodDelta(const std::string& name) const;

protected:
    virtual float frameTime() const;  // what the serving routine accumulates

private:
    unsigned refreshSerial_ = 0;
};

}  // namespace zorv
