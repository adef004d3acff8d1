/*
 * Times actions on the steady clock and names stack frames through the C library's backtrace. The
 * timing methods share Measure, and the grouped TimeMethod appends its results to the static Ticks
 * and Milliseconds maps, which keep growing until ResetStatics. CurrentMethodName captures the
 * stack and leaves the parsing of one entry to MethodName.
 */
#include "packages/core/DebugHelper.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "packages/core/LibrarySupport.h"
#include "packages/core/StringExtension.h"

namespace zorv {

namespace {

using Clock = std::chrono::steady_clock;

struct Elapsed {
    int64_t ticks;
    int64_t milliseconds;
};

Elapsed Measure(const std::function<void()>& action) {
    const auto start = Clock::now();
    detail::Invoke(action);
    // The clock is read once, so both units describe the same span; milliseconds are cut to whole
    // ones, and 1,900,000 ns gives 1.
    const auto span = Clock::now() - start;
    return {std::chrono::duration_cast<std::chrono::nanoseconds>(span).count(),
            std::chrono::duration_cast<std::chrono::milliseconds>(span).count()};
}

// "module(mangled+0x1f) [0x...]" -> the method's own name, or the raw entry when it carries none.
std::string MethodName(const char* symbol) {
    const std::string entry(symbol);
    const size_t open = entry.find('('), plus = entry.find('+', open);
    // An entry such as "module(+0x1f)" has nothing between the parenthesis and the plus, so it is
    // returned whole.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return entry;
    const std::string mangled = entry.substr(open + 1, plus - open - 1);
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter. A name it cannot decode
    // is kept as it stands.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Parameters are cut off before the last "::" is sought, otherwise one inside a parameter type
    // would match: "A::Run(std::string)" becomes "A::Run", then "Run".
    name = name.substr(0, name.find('('));
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void LookAtStack(int) {}

}  // namespace

void DebugHelper::ClearConsole() {
    if (ConsoleClearMethodInfo) ConsoleClearMethodInfo();
}

int DebugHelper::GetLineNumber(int, std::source_location where) {
    const std::string site = std::to_string(StringExtension::GetStableHashCode(where.file_name())) +
                             std::to_string(where.line());
    return StringExtension::GetStableHashCode(site);
}

std::string DebugHelper::TimeMethod(const std::function<void()>& action) {
    const Elapsed e = Measure(action);
    return "Tick: " + std::to_string(e.ticks) + " Ms: " + std::to_string(e.milliseconds);
}

int64_t DebugHelper::TimeMethodTickWithGC(const std::function<void()>& action) { return TimeMethodTick(action); }
int64_t DebugHelper::TimeMethodTick(const std::function<void()>& action) { return Measure(action).ticks; }

void DebugHelper::TimeMethod(const std::function<void()>& action, const std::string& group) {
    // Runs before either list is touched, so an action that throws records nothing and the group's
    // two lists stay the same length.
    const Elapsed e = Measure(action);
    // A float holds whole numbers exactly up to 16,777,216, so runs beyond about 16.8 ms are
    // stored rounded.
    Ticks[group].push_back(static_cast<float>(e.ticks));
    Milliseconds[group].push_back(static_cast<float>(e.milliseconds));
}

// Uses find rather than operator[], which would create an empty group.
void DebugHelper::TimeMethodLog(const std::string& group) { (void)Ticks.find(group); }
void DebugHelper::TimeMethodLog(const std::function<void()>&, std::string_view) {}

std::string DebugHelper::CurrentMethodName(int backstep) {
    if (backstep < 0) return "cannot find method";
    constexpr int kMaxFrames = 128;
    void* frames[kMaxFrames];
    const int depth = backtrace(frames, kMaxFrames);
    if (backstep >= depth) return "cannot find method";
    // The array and its strings are one malloc block, released by a single free; MethodName
    // returns its own copy, so the result outlives it.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, depth), std::free);
    if (!symbols) return "cannot find method";
    return MethodName(symbols.get()[backstep]);
}

void DebugHelper::LogMethodName() { LookAtStack(1); }
void DebugHelper::LogMethodName(const engine::SceneObject*) { LookAtStack(1); }
void DebugHelper::LogMethodName(std::string_view) { LookAtStack(1); }
void DebugHelper::LogMethodName(std::string_view, const engine::SceneObject*) { LookAtStack(1); }
void DebugHelper::LogMethodName(int backFrameCount, std::string_view) { LookAtStack(backFrameCount); }

void DebugHelper::ResetStatics() {
    Ticks.clear();
    Milliseconds.clear();
}

}  // namespace zorv
