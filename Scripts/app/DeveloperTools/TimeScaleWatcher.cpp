/*
 * Compares the time scale with the last logged value each frame. That value moves only when a line
 * is logged, so slow drift adds up until it counts as a change.
 */
#include "Scripts/app/DeveloperTools/TimeScaleWatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"

void TimeScaleWatcher::Start() { last = engine::Time::timeScale(); }

void TimeScaleWatcher::Update() {
    float now = engine::Time::timeScale();
    if (engine::math::Approximately(now, last)) return;
    last = now;
    engine::Log::Info(std::string(ChangedLine) + engine::text::FloatToString(now), &sceneObject());
}
