// The one JSON text reader: nesting limit, every library error as one ContentError naming the file.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/JsonText.h"
#include "engine/core/Json.h"

using engine::ContentError;
using engine::Json;
using engine::content::kMaxJsonDepth;
using engine::content::ParseJsonText;

namespace {
// Feeds texts to ParseJsonText and compares the complete error message, or its absence, with a
// table of expectations. One helper builds deeply nested input and another turns a ContentError
// into a string, so good and bad texts share one loop. A final test looks at the values and key
// order of a parsed document.
std::string Nested(int depth, const std::string& open = "[", const std::string& close = "]") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// The message of the error a text gets, or "" when it parses.
std::string ErrorOf(const std::string& text, const std::string& name = "f.json") {
    // Only ContentError is caught; another exception type would escape and fail the test, which
    // holds the reader to a single error type.
    try {
        ParseJsonText(text, name);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(JsonText, RefusesWhatWouldCrashOrAbortWithOneLineNamingTheFile) {
    struct Case {
        const char* name;
        std::string text;
        std::string expect;  // the whole message; "" when the text parses
    };
    // Nested puts nothing between the innermost pair, which suits arrays but leaves the last "a":
    // without a value. The table entry therefore cuts off the 257 closing braces, adds 1 and
    // closes again. Each opener is 5 characters, so the 257th brace stands at column 256 * 5 + 1 =
    // 1281.
    const std::string objects = Nested(kMaxJsonDepth + 1, R"({"a":)", "}");
    const Case cases[] = {
        {"arrays at the limit", Nested(kMaxJsonDepth), ""},
        {"arrays past the limit", Nested(kMaxJsonDepth + 1), "f.json: nested deeper than 256 levels (line 1, column 257)"},
        {"a hundred thousand arrays", Nested(100000), "f.json: nested deeper than 256 levels (line 1, column 257)"},
        {"objects past the limit", objects.substr(0, objects.size() - kMaxJsonDepth - 1) + "1" + std::string(kMaxJsonDepth + 1, '}'),
         "f.json: nested deeper than 256 levels (line 1, column 1281)"},
        {"the line and column of the bracket", "{\n  \"x\": 1,\n  \"deep\": " + Nested(300) + "\n}",
         "f.json: nested deeper than 256 levels (line 3, column 266)"},
        {"brackets in strings do not count", "[\"" + Nested(300) + "\"]", ""},
        {"an escaped quote keeps the string open", "[\"\\\"" + Nested(300) + "\"]", ""},
        {"an escaped backslash ends the string", "[\"\\\\\"," + Nested(300) + "]",
         "f.json: nested deeper than 256 levels (line 1, column 262)"},
        {"a byte order mark is skipped", "\xEF\xBB\xBF{\"a\": 1}", ""},
        {"a number beyond a double",
         R"({"gold": 1e400})", "f.json: broken JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"a negative number beyond a double",
         R"([-1e400])", "f.json: broken JSON: [json.exception.out_of_range.406] number overflow parsing '-1e400'"},
        {"a tiny number is zero, not an error", R"([1e-400])", ""},
        {"cut short", R"({"a": [1, 2)", "f.json: broken JSON: [json.exception.parse_error.101] parse error at line 1, column 12: "
                                       "syntax error while parsing array - unexpected end of input; expected ']'"},
        {"not UTF-8", "[\"\xC3\x28\"]", "f.json: broken JSON: [json.exception.parse_error.101] parse error at line 1, "
                                       "column 4: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
                                       "last read: '\"\xC3('"},
        {"empty", "", "f.json: broken JSON: [json.exception.parse_error.101] parse error at line 1, column 1: syntax error "
                      "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure, since every case fails on the same source line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.text), c.expect);
    }
    EXPECT_EQ(ErrorOf(Nested(300), ""), "nested deeper than 256 levels (line 1, column 257)") << "no name, no prefix";
}

TEST(JsonText, KeepsKeyOrderAndValues) {
    Json doc = ParseJsonText(R"({"b": 1, "a": [1.5, "x", null, true], "big": 18446744073709551615})", "f.json");
    // A parser that sorted its keys would give "a" first.
    EXPECT_EQ(doc.begin().key(), "b");
    EXPECT_EQ(doc["a"][0].get<double>(), 1.5);
    // This is 2^64 - 1, the largest uint64_t; it fits neither a signed 64-bit integer nor,
    // exactly, a double.
    EXPECT_EQ(doc["big"].get<uint64_t>(), 18446744073709551615ull);
}
