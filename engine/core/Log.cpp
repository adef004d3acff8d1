/*
 * Sends each log line to every live LogCapture and, while echo is on, to the console. The four
 * level functions all go through Log::Write, which reads a shared capture list and echo flag. A
 * LogCapture joins that list when built and leaves it when destroyed, so it holds just the lines
 * written in between.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
bool& echo() {
    static bool on = true;
    return on;
}
}  // namespace

namespace Log {
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Write(LogLevel level, std::string_view text) {
    for (LogCapture* c : captures()) c->lines_.push_back({level, std::string(text)});
    if (echo()) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // The text is printed by length because a string_view need not end in a null character.
        std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(out);
    }
}

void Info(std::string_view text, const Object*) { Write(LogLevel::Info, text); }
void Warning(std::string_view text, const Object*) { Write(LogLevel::Warning, text); }
void Error(std::string_view text, const Object*) { Write(LogLevel::Error, text); }
// The type name comes first: message "bad id" with type "ParseError" is logged as "ParseError: bad
// id".
void Exception(std::string_view message, std::string_view typeName, const Object*) {
    std::string line(typeName);
    line += ": ";
    line += message;
    Write(LogLevel::Exception, line);
}
void SetEcho(bool on) { echo() = on; }
}  // namespace Log

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& list = captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }
bool LogCapture::containsExact(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}
// Counts matching lines, not occurrences, so a line holding the text twice adds one.
size_t LogCapture::count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}
}  // namespace engine
