/*
 * Reads the process arguments once, caches them, and finds values by the key in front of them. All
 * look-ups go through Args, which fills the cache when needed, so SetArgs and AppendArgs affect
 * every later look-up.
 */
#include "packages/buildconfig/CommandLineArgParser.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zorv {

std::vector<std::string> CommandLineArgParser::ReadProcessArgs() {
    std::vector<std::string> out;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    // Linux ends each argument with a zero byte. Splitting there keeps empty arguments: "a", zero,
    // zero, "b", zero gives "a", "" and "b". An unreadable file gives no text, and so the single
    // empty entry below.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t from = 0;
    while (from < all.size()) {
        size_t end = all.find('\0', from);
        if (end == std::string::npos) end = all.size();
        out.push_back(all.substr(from, end - from));
        from = end + 1;
    }
    if (out.empty()) out.emplace_back();
    return out;
}

const std::vector<std::string>& CommandLineArgParser::Args() {
    if (!s_Args) s_Args = ReadProcessArgs();
    return *s_Args;
}

void CommandLineArgParser::SetArgs(std::vector<std::string> args) { s_Args = std::move(args); }

void CommandLineArgParser::AppendArgs(const std::vector<std::string>& args) {
    // Going through Args loads the process's own arguments first, so appending before any look-up
    // does not lose them.
    std::vector<std::string> joined = Args();
    joined.insert(joined.end(), args.begin(), args.end());
    s_Args = std::move(joined);
}

int CommandLineArgParser::FindKeyIndex(const std::string& key) {
    const auto& args = Args();
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == key) return static_cast<int>(i);
    return -1;
}

bool CommandLineArgParser::HasKey(const std::string& key) { return FindKeyIndex(key) >= 0; }

std::optional<std::string> CommandLineArgParser::GetStringKey(const std::string& key, std::optional<std::string> defaultValue) {
    const int i = FindKeyIndex(key);
    const auto& args = Args();
    // A key in last place has no value: with {"app", "-x"}, i is 1 and 1 + 1 reaches the size of
    // 2, so the default is returned.
    if (i < 0 || i + 1 >= static_cast<int>(args.size())) return defaultValue;
    return args[static_cast<size_t>(i) + 1];
}

int CommandLineArgParser::GetIntKey(const std::string& key, int defaultValue) {
    const std::optional<std::string> text = GetStringKey(key, std::nullopt);
    if (!text) return defaultValue;
    // Surrounding blanks and a leading sign are allowed, as the platform's integer reading allows them.
    size_t b = text->find_first_not_of(" \t");
    size_t e = text->find_last_not_of(" \t");
    std::string_view digits = b == std::string::npos ? std::string_view() : std::string_view(*text).substr(b, e - b + 1);
    // from_chars accepts a minus sign but not a plus.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Fails on blank text, on overflow such as "3000000000", and on leftovers such as "12x", where
    // reading stops before the end.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("The value of " + key + " is not a whole 32-bit number: '" + *text + "'.");
    return value;
}

// Destroys the cached list, so a reference obtained earlier from Args must not be used afterwards.
void CommandLineArgParser::ResetStatics() { s_Args.reset(); }

}  // namespace zorv
