#pragma once
// The game's clocks. Inside a physics step or a contact callback, deltaTime is the fixed step.
namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();                 // scaled game time since start
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static double realtimeAsDouble();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void setTimeScale(float scale);  // clamped at 0 from below
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static float fixedTime();
    static long frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
