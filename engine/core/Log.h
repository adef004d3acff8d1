#pragma once
// The engine log: one line per call, with a level. Tests install a capture sink to read lines back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text, const Object* context = nullptr);
void Warning(std::string_view text, const Object* context = nullptr);
void Error(std::string_view text, const Object* context = nullptr);
// An exception line: the message followed by the error's type name.
void Exception(std::string_view message, std::string_view typeName = "Exception", const Object* context = nullptr);
void Write(LogLevel level, std::string_view text);

// Where lines go besides the capture: stdout by default; a test can silence it.
void SetEcho(bool on);
const char* LevelName(LogLevel level);
}  // namespace Log

// Collects every line written while it lives (nested captures all see the lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;              // any line holds this text
    bool containsExact(LogLevel level, std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
