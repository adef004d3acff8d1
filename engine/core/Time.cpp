/*
 * Reads and adjusts the clock record owned by the current runtime; nothing is stored here. Each
 * call looks the record up again, so a runtime must be current. While the record says a fixed step
 * is running, the delta and scaled-time getters switch to the fixed clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/loop/Runtime.h"

namespace engine {
namespace {
Runtime::Clocks& C() { return Runtime::current().clocks(); }
}

float Time::deltaTime() { auto& c = C(); return c.inFixedStep ? c.fixedStep : c.deltaTime; }
float Time::unscaledDeltaTime() { auto& c = C(); return c.inFixedStep ? c.fixedStep : c.unscaledDeltaTime; }
float Time::time() { auto& c = C(); return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time); }
double Time::timeAsDouble() { auto& c = C(); return c.inFixedStep ? c.fixedTime : c.time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::unscaledTimeAsDouble() { return C().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realTime); }
double Time::realtimeAsDouble() { return C().realTime; }
// Measured on the frame clock, even inside a fixed step.
float Time::timeSinceLevelLoad() { auto& c = C(); return static_cast<float>(c.time - c.levelLoadTime); }
float Time::timeScale() { return C().timeScale; }
void Time::setTimeScale(float scale) { C().timeScale = std::max(0.f, scale); }
float Time::fixedDeltaTime() { return C().fixedStep; }
// The floor keeps the step above zero: 0 or a negative value becomes 0.0001.
void Time::setFixedDeltaTime(float step) { C().fixedStep = std::max(1e-4f, step); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
long Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixedStep; }

}  // namespace engine
