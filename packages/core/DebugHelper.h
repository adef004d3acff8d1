#pragma once
// Developer timing and stack helpers: a stopwatch around an action (once, or collected per named group), the
// calling method's name, a call-site key. The log entry points write nothing, and there is no editor console
// to clear here.
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneObject;
}

namespace zorv {

class DebugHelper {
public:
    // The editor console's clear operation; there is no editor console here, so it stays empty.
    inline static std::function<void()> ConsoleClearMethodInfo;
    // Per group: the steady clock's ticks (nanoseconds) and whole milliseconds of each timed run.
    inline static std::unordered_map<std::string, std::vector<float>> Ticks;
    inline static std::unordered_map<std::string, std::vector<float>> Milliseconds;

    static void ClearConsole();

    // A key for the call site: the stable hash of the text of the file name's stable hash followed by the line
    // (the digits together do not fit an int). The call site is the caller's, whatever stackBack says.
    static int GetLineNumber(int stackBack = 1, std::source_location where = std::source_location::current());

    // "Tick: <ticks> Ms: <milliseconds>". There is no collector to run first.
    static std::string TimeMethod(const std::function<void()>& action);
    static int64_t TimeMethodTickWithGC(const std::function<void()>& action);
    static int64_t TimeMethodTick(const std::function<void()>& action);
    // Adds the run to the group's lists, making them on first use.
    static void TimeMethod(const std::function<void()>& action, const std::string& group);
    // Looks the group up and writes nothing.
    static void TimeMethodLog(const std::string& group);
    // Does nothing, and does not run the action.
    static void TimeMethodLog(const std::function<void()>& action, std::string_view debugMessage);

    // The method `backstep` frames up (0 is this one), read by the C library's backtrace; best effort, and
    // "cannot find method" past the stack.
    static std::string CurrentMethodName(int backstep);

    // These look at the stack and write nothing.
    static void LogMethodName();
    static void LogMethodName(const engine::SceneObject* context);
    static void LogMethodName(std::string_view additionalMessage);
    static void LogMethodName(std::string_view additionalMessage, const engine::SceneObject* context);
    static void LogMethodName(int backFrameCount, std::string_view additionalMessage);

    // Tests: empty groups.
    static void ResetStatics();
};

}  // namespace zorv
