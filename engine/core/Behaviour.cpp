#include "engine/core/Behaviour.h"

#include "engine/loop/Runtime.h"

namespace engine {

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const { return enabled_ && sceneObject().activeInHierarchy(); }

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!awoken() || !sceneObject().activeInHierarchy()) return;
    Runtime* rt = Runtime::currentOrNull();
    if (on) {
        OnEnable();
        if (rt) rt->onBehaviourEnabled(*this);
    } else {
        OnDisable();  // routines keep running: only deactivation or destroy stops them
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Runtime::current().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { Runtime::current().StopRoutine(handle); }
void Behaviour::StopAllRoutines() { Runtime::current().StopAllRoutines(*this); }

}  // namespace engine
