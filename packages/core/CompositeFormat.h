#pragma once
// The library's one interpreter of composite formats: "{0}", "{{" and "}}", an alignment "{0,5}", and the
// number formats "{0:D3}" (integers, at least 3 digits), "{0:F2}" (2 decimals), "{0:C2}" (the culture's
// currency with 2 decimals) and digit patterns of 0 # . , such as "{0:0.##}" and "{0:###,###}". Anything else,
// a placeholder past the values, or a stray brace, is the argument error. Invariant unless a culture is given.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "packages/core/Culture.h"

namespace zorv {

// One value for a placeholder. A missing value (nullptr) formats as empty text.
class FormatArg {
public:
    FormatArg(std::nullptr_t) {}
    FormatArg(int v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(long long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(bool v) : value_(v) {}
    FormatArg(const char* v) : value_(v ? std::string(v) : std::string()) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}

    using Value = std::variant<std::monostate, int64_t, float, double, bool, std::string>;
    const Value& value() const { return value_; }

private:
    Value value_;
};

class CompositeFormat {
public:
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(const Culture& culture, std::string_view format, std::initializer_list<FormatArg> args);
    static std::string Format(const Culture& culture, std::string_view format, std::span<const FormatArg> args);

    // One value by one format string (the part after the colon; empty for the plain text form).
    static std::string FormatValue(const Culture& culture, const FormatArg& arg, std::string_view formatString);
};

}  // namespace zorv
