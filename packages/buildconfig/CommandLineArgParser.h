#pragma once
// The process's command-line arguments by key, for build tooling that runs the app's code. The list is read
// from the operating system on first use (program first) and cached; tests and tools replace or extend it.
#include <optional>
#include <string>
#include <vector>

namespace zorv {

class CommandLineArgParser {
public:
    // One empty text when the process reports none.
    static const std::vector<std::string>& Args();
    static void SetArgs(std::vector<std::string> args);
    static void AppendArgs(const std::vector<std::string>& args);

    // The first argument equal to key (exact), or -1.
    static int FindKeyIndex(const std::string& key);
    static bool HasKey(const std::string& key);
    // The argument right after the key, whatever it is; the default when the key is missing or last.
    static std::optional<std::string> GetStringKey(const std::string& key, std::optional<std::string> defaultValue);
    // The same converted to a 32-bit integer: text that is not a whole 32-bit number is the argument error
    // (std::invalid_argument). The default is returned unconverted.
    static int GetIntKey(const std::string& key, int defaultValue);

    // Tests: read the process's arguments again on next use.
    static void ResetStatics();

private:
    static std::vector<std::string> ReadProcessArgs();
    inline static std::optional<std::vector<std::string>> s_Args;
};

}  // namespace zorv
