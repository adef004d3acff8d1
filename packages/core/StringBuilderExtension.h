/*
 * Each append changes sb in place and returns that same reference, so the result can be passed on
 * to the next call. The format variants build their text with CompositeFormat and then use the
 * plain variant with the same line end. Indented variants all go through IndentAppend, which reads
 * the shared level at the time of the call, so a changed level affects later appends only.
 */
#pragma once
// Line appends to a text being built (a std::string): Windows or Unix line ends, with or without the current
// indent (StringExtension::Indent levels of four spaces), and composite formats of 1 to 5 values (1 to 6 with
// the indent). Each returns the builder.
#include <string>
#include <string_view>

#include "packages/core/CompositeFormat.h"
#include "packages/core/StringExtension.h"

namespace zorv {

class StringBuilderExtension {
public:
    // A reference to StringExtension's own level, not a copy: raising it here raises it for
    // everything that reads that level.
    static int& Indent() { return StringExtension::Indent; }

    // The indent is written once, ahead of value; line breaks inside value get none. At level 2,
    // eight spaces come first.
    static std::string& IndentAppend(std::string& sb, std::string_view value) {
        return sb.append(CurrentIndent()).append(value);
    }

    static std::string& AppendLineWindows(std::string& sb, std::string_view value) {
        return sb.append(value).append(StringExtension::WindowNewLine);
    }
    static std::string& AppendLineWindows(std::string& sb) { return sb.append(StringExtension::WindowNewLine); }
    // A call with no values does not compile; plain text belongs in AppendLineWindows, which
    // copies braces as they are.
    template <class... P>
        requires(sizeof...(P) >= 1 && sizeof...(P) <= 5)
    static std::string& AppendLineWindowsFormat(std::string& sb, std::string_view value, const P&... p) {
        return AppendLineWindows(sb, CompositeFormat::Format(value, {FormatArg(p)...}));
    }

    // The platform's line end, a line feed here.
    static std::string& IndentAppendLine(std::string& sb, std::string_view value) {
        return IndentAppend(sb, value).append(StringExtension::UnixNewLine);
    }
    static std::string& IndentAppendLineWindows(std::string& sb, std::string_view value) {
        return IndentAppend(sb, value).append(StringExtension::WindowNewLine);
    }
    template <class... P>
        requires(sizeof...(P) >= 1 && sizeof...(P) <= 6)
    static std::string& IndentAppendLineWindowsFormat(std::string& sb, std::string_view value, const P&... p) {
        // Formatting comes first, so the indent is never read as part of the format.
        return IndentAppendLineWindows(sb, CompositeFormat::Format(value, {FormatArg(p)...}));
    }

    static std::string& AppendLineUnix(std::string& sb, std::string_view value) {
        return sb.append(value).append(StringExtension::UnixNewLine);
    }
    // Writes no indent: it ends the current line, or adds an empty one when sb already ends in a
    // line feed.
    static std::string& AppendLineUnix(std::string& sb) { return sb.append(StringExtension::UnixNewLine); }
    template <class... P>
        requires(sizeof...(P) >= 1 && sizeof...(P) <= 5)
    static std::string& AppendLineUnixFormat(std::string& sb, std::string_view value, const P&... p) {
        return AppendLineUnix(sb, CompositeFormat::Format(value, {FormatArg(p)...}));
    }

    static std::string& IndentAppendLineUnix(std::string& sb, std::string_view value) {
        return IndentAppend(sb, value).append(StringExtension::UnixNewLine);
    }
    template <class... P>
        requires(sizeof...(P) >= 1 && sizeof...(P) <= 6)
    static std::string& IndentAppendLineUnixFormat(std::string& sb, std::string_view value, const P&... p) {
        return IndentAppendLineUnix(sb, CompositeFormat::Format(value, {FormatArg(p)...}));
    }

private:
    // Passes GetIndent's result on by reference, so that string has to outlive this call.
    static const std::string& CurrentIndent() { return StringExtension::GetIndent(StringExtension::Indent); }
};

}  // namespace zorv
