#pragma once
// Logs every change of the time scale, to find who paused the game.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class TimeScaleWatcher : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "TimeScaleWatcher";
    static constexpr const char* ChangedLine = "Az időskála megváltozott: ";
    float last = 1;

    static void Describe(engine::TypeTable<TimeScaleWatcher>& t) { t.Field("last", &TimeScaleWatcher::last); }

protected:
    void Start() override;
    void Update() override;
};
