#include "engine/content/JsonText.h"
#include "engine/core/Json.h"

#include <array>
#include <cstring>
#include <string>

namespace engine::content {
namespace {

std::string Prefix(std::string_view name) { return name.empty() ? std::string() : std::string(name) + ": "; }

// The offset of the first bracket that opens one level more than allowed, or npos. Brackets inside strings
// do not count; text that is not JSON may count wrongly, which only changes which error it gets. Strings are
// skipped with memchr: this runs before every parse, so it stays a small part of the parse's cost.
size_t TooDeepAt(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    int depth = 0;
    // Only quotes and brackets matter outside strings; a table skips everything else in a tight loop.
    static constexpr auto kMatters = [] {
        std::array<bool, 256> m{};
        for (unsigned char c : {'"', '[', '{', ']', '}'}) m[c] = true;
        return m;
    }();
    while (p < end) {
        while (p < end && !kMatters[static_cast<unsigned char>(*p)]) ++p;
        if (p == end) break;
        char c = *p;
        if (c == '"') {
            // Past the closing quote: a quote after an odd run of backslashes is escaped.
            for (;;) {
                const char* q = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
                if (!q) return std::string_view::npos;
                const char* b = q;
                while (b > p + 1 && b[-1] == '\\') --b;
                p = q;
                if ((q - b) % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return static_cast<size_t>(p - text.data());
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        ++p;
    }
    return std::string_view::npos;
}

}  // namespace

Json ParseJsonText(std::string_view text, std::string_view name) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    if (size_t at = TooDeepAt(text); at != std::string_view::npos) {
        size_t line = 1, lineStart = 0;
        for (size_t i = 0; i < at; ++i)
            if (text[i] == '\n') ++line, lineStart = i + 1;
        throw ContentError(Prefix(name) + "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (line " +
                           std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ")");
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw ContentError(Prefix(name) + "broken JSON: " + e.what());
    }
}

}  // namespace engine::content
