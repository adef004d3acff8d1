/*
 * Runs marked start-up methods by load phase. Register puts one hook per phase on the runtime, and
 * each hook calls RunPhase, which picks that phase's entries from the fixed list, sorts them by
 * Order and calls them.
 */
#include "Scripts/Generated/RTInvoker.h"

#include <algorithm>

#include "packages/android_package/AndroidInputProxy.h"
#include "packages/core/RoutineHandler.h"

using zorv::RuntimeInitializeLoadType;
using zorv::RuntimeInitializeMethodAttribute;

const std::vector<RTInvoker::Marked>& RTInvoker::MarkedMethods() {
    // Built on the first call and kept for the program's life, so the pointers RunPhase takes into
    // it stay valid.
    static const std::vector<Marked> list = [] {
        RuntimeInitializeMethodAttribute routineService;
        routineService.Order = INT_MIN;  // the timed-routine service comes first
        RuntimeInitializeMethodAttribute backKey(RuntimeInitializeLoadType::AfterSceneLoad);
        return std::vector<Marked>{
            {routineService, "RoutineHandler.Initialize", &zorv::RoutineHandler::Initialize},
            {backKey, "AndroidInputProxy.InitializePlugin", &zorv::AndroidInputProxy::InitializePlugin},
        };
    }();
    return list;
}

void RTInvoker::RunPhase(RuntimeInitializeLoadType phase) {
    std::vector<const Marked*> calls;
    for (const Marked& m : MarkedMethods())
        if (m.attribute.LoadType == phase && !m.attribute.EditorOnly) calls.push_back(&m);
    // Equal orders keep their listed order.
    std::sort(calls.begin(), calls.end(), [](const Marked* a, const Marked* b) {
        // Compared rather than subtracted, since a difference with INT_MIN can overflow.
        if (a->attribute.Order != b->attribute.Order) return a->attribute.Order < b->attribute.Order;
        // std::sort is not stable; all the pointers lead into one vector, so address order is list
        // order.
        return a < b;
    });
    for (const Marked* m : calls) m->method();
}

void RTInvoker::OnBSL() { RunPhase(RuntimeInitializeLoadType::BeforeSceneLoad); }
void RTInvoker::OnASL() { RunPhase(RuntimeInitializeLoadType::AfterSceneLoad); }

void RTInvoker::Register(engine::Runtime& runtime) {
    runtime.AddStartupHook({engine::StartupPhase::BeforeSceneLoad, 0, "RTInvoker.OnBSL", &RTInvoker::OnBSL});
    // Order INT_MIN: the routine service must exist before the other after-load hooks use it.
    runtime.AddStartupHook({engine::StartupPhase::AfterSceneLoad, INT_MIN, "RTInvoker.OnASL", &RTInvoker::OnASL});
}
