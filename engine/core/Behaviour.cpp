/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls, and passes routine requests
 * to the runtime of the behaviour's object.
 */
#include "engine/core/Behaviour.h"

#include "engine/loop/Runtime.h"

namespace engine {

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const { return enabled_ && sceneObject().activeInHierarchy(); }

void Behaviour::setEnabled(bool on) {
    // Setting the same value again runs no step, so OnEnable and OnDisable are not repeated.
    if (enabled_ == on) return;
    enabled_ = on;
    // Comes before the activity check, so UI objects report the change even while inactive.
    if (kindBits() & kKindUI) sceneObject().notifyChanged();
    if (!awoken() || !sceneObject().activeInHierarchy()) return;
    Runtime* rt = sceneObject().runtime();
    if (!rt) {
        if (on) OnEnable();
        else OnDisable();
        return;
    }
    Runtime::CurrentScope scope(*rt);
    if (on) {
        OnEnable();
        rt->onBehaviourEnabled(*this);
    } else {
        OnDisable();  // routines keep running: only deactivation or destroy stops them
    }
}

namespace {
Runtime& RuntimeOf(const Behaviour& b) {
    Runtime* rt = b.sceneObject().runtime();
    // An object outside any runtime uses the current one.
    return rt ? *rt : Runtime::current();
}
}  // namespace

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    Runtime& rt = RuntimeOf(*this);
    Runtime::CurrentScope scope(rt);
    return rt.StartRoutine(*this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineHandle handle) { RuntimeOf(*this).StopRoutine(handle); }
void Behaviour::StopAllRoutines() { RuntimeOf(*this).StopAllRoutines(*this); }

}  // namespace engine
