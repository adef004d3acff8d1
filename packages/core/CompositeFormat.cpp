/*
 * Expands format strings with numbered placeholders into text, using a culture's separators and
 * currency patterns. The Format overloads all end in the last one, which scans the string once,
 * copies literal text and passes each placeholder's value to FormatValue. That function picks a
 * number format by its first letter or treats it as a digit pattern; numbers are first written
 * with '.' and ',' and then localized. Malformed input ends in Bad, which throws, so no partial
 * text is returned.
 */
#include "packages/core/CompositeFormat.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/NumberText.h"

namespace zorv {

namespace {

[[noreturn]] void Bad(std::string_view format, const std::string& why) {
    throw std::invalid_argument("The format \"" + std::string(format) + "\" " + why + ".");
}

// Swaps the invariant '.' and ',' of a formatted number for the culture's separators.
std::string Localize(const std::string& invariant, const Culture& culture) {
    if (culture.decimalSeparator == "." && culture.groupSeparator == ",") return invariant;
    // A single pass, so a separator just written is not swapped again: with ',' for decimals and
    // '.' for groups, 1,234.5 becomes 1.234,5. Two replacements in a row would mix them up.
    std::string out;
    for (char c : invariant) {
        if (c == '.') out += culture.decimalSeparator;
        else if (c == ',') out += culture.groupSeparator;
        else out += c;
    }
    return out;
}

// The count after a standard format letter: none gives the default, otherwise 0 to 99.
int Precision(std::string_view formatString, int byDefault) {
    if (formatString.size() == 1) return byDefault;
    int n = 0;
    for (size_t i = 1; i < formatString.size(); ++i) {
        const char c = formatString[i];
        // Refusing a third digit keeps the count at 99 or below.
        if (c < '0' || c > '9' || i > 2) Bad(formatString, "is not a number format this library knows");
        n = n * 10 + (c - '0');
    }
    return n;
}

// At least one 0 or # is required, so separators alone are not a pattern.
bool IsDigitPattern(std::string_view s) {
    bool placeholder = false;
    for (char c : s) {
        if (c == '0' || c == '#') placeholder = true;
        else if (c != '.' && c != ',') return false;
    }
    return placeholder;
}

// Expects bare digits, without sign or point. A comma goes in wherever a multiple of three digits
// remains: 1234567 gets one before the 2 and one before the 5. The i > 0 test keeps 123 from
// starting with a comma.
std::string Grouped(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The number as an exact double, and whether it is an integer kind.
bool Numeric(const FormatArg::Value& v, double& number, bool& integral, int64_t& whole) {
    if (const auto* i = std::get_if<int64_t>(&v)) {
        number = static_cast<double>(*i);
        // Kept beside the double because a double holds every integer only up to 2^53; the D
        // format prints from this one. The fractional kinds leave it untouched.
        whole = *i;
        integral = true;
        return true;
    }
    if (const auto* f = std::get_if<float>(&v)) {
        number = *f;
        integral = false;
        return true;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        number = *d;
        integral = false;
        return true;
    }
    return false;
}

std::string PlainText(const FormatArg::Value& v) {
    struct Visitor {
        // An empty value gives empty text, so its placeholder yields just its padding, if any.
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return engine::text::FloatToString(f); }
        std::string operator()(double d) const { return engine::text::DoubleToString(d); }
        std::string operator()(bool b) const { return engine::text::BoolToString(b); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace

std::string CompositeFormat::FormatValue(const Culture& culture, const FormatArg& arg, std::string_view formatString) {
    const FormatArg::Value& v = arg.value();
    if (formatString.empty()) {
        std::string text = PlainText(v);
        // Only fractional numbers are localized; a string argument keeps its own dots and commas.
        if (std::holds_alternative<float>(v) || std::holds_alternative<double>(v)) return Localize(text, culture);
        return text;
    }
    double number = 0;
    bool integral = false;
    int64_t whole = 0;
    // Number formats do not apply to a text (or a boolean): the value's own text.
    if (!Numeric(v, number, integral, whole)) return PlainText(v);

    const char kind = formatString[0];
    if (kind == 'D' || kind == 'd') {
        if (!integral) Bad(formatString, "asks for an integer format of a fractional number");
        const int digits = Precision(formatString, 1);
        // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating
        // it as signed would overflow.
        const uint64_t magnitude = whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
        std::string text = std::to_string(magnitude);
        // Zeros are added before the sign and the sign is not counted: -42 with D5 gives -00042.
        if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
        return whole < 0 ? "-" + text : text;
    }
    if (kind == 'F' || kind == 'f') {
        return Localize(engine::text::FormatFixed(number, Precision(formatString, 2)), culture);
    }
    if (kind == 'C' || kind == 'c') {
        const int decimals = Precision(formatString, 2);
        std::string fixed = engine::text::FormatFixed(std::fabs(number), decimals);
        const size_t point = fixed.find('.');
        // With no decimals there is no point, and substr up to npos takes the whole text.
        std::string grouped = Grouped(fixed.substr(0, point));
        if (point != std::string::npos) grouped += fixed.substr(point);
        // The sign is decided after rounding: -0.001 at two decimals reads 0.00 and takes the
        // positive pattern, not a negative zero.
        const bool negative = number < 0 && fixed.find_first_not_of("0.") != std::string::npos;
        const std::string& pattern = negative ? culture.currencyNegativePattern : culture.currencyPositivePattern;
        // Localized before it enters the pattern, so dots or commas in the currency symbol or the
        // pattern itself stay as they are.
        const std::string amount = Localize(grouped, culture);
        std::string out;
        for (char c : pattern) {
            if (c == '$') out += culture.currencySymbol;
            else if (c == 'n') out += amount;
            else out += c;
        }
        return out;
    }
    if (IsDigitPattern(formatString)) return Localize(engine::text::FormatCustom(number, formatString), culture);
    Bad(formatString, "is not a number format this library knows");
}

std::string CompositeFormat::Format(std::string_view format, std::initializer_list<FormatArg> args) {
    // The span only borrows the list's array, which lives until the caller's full expression ends,
    // long enough for this call.
    return Format(Culture::Invariant(), format, std::span<const FormatArg>(args.begin(), args.size()));
}
std::string CompositeFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    return Format(Culture::Invariant(), format, args);
}
std::string CompositeFormat::Format(const Culture& culture, std::string_view format,
                                    std::initializer_list<FormatArg> args) {
    return Format(culture, format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string CompositeFormat::Format(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    const size_t n = format.size();
    size_t i = 0;
    while (i < n) {
        const char c = format[i];
        // A doubled brace stands for one literal brace; a single closing brace is an error here,
        // since the placeholder code below consumes its own.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Bad(format, "has a closing brace without an opening one");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        size_t index = 0;
        bool digits = false;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            // Checked at each digit so a long run cannot overflow the index. The comparison with
            // the real argument count comes later.
            if (index > 1'000'000) Bad(format, "names a value past the ones given");
            digits = true;
            ++i;
        }
        if (!digits) Bad(format, "has a placeholder without a number");
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            // A minus sign means left-aligned, with the padding after the value; it is kept as a
            // negative alignment.
            const bool left = i < n && format[i] == '-';
            if (left) ++i;
            bool any = false;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > 10'000) Bad(format, "aligns wider than this library allows");
                any = true;
                ++i;
            }
            if (!any) Bad(format, "has an alignment without a width");
            if (left) alignment = -alignment;
        }
        std::string_view formatString;
        if (i < n && format[i] == ':') {
            const size_t start = ++i;
            while (i < n && format[i] != '}' && format[i] != '{') ++i;
            // Ends at the first brace of either kind, so an opening brace inside a format fails
            // the check below. An empty format, as in {0:}, acts like none.
            formatString = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') Bad(format, "has an unclosed placeholder");
        ++i;
        if (index >= args.size()) Bad(format, "names a value past the ones given");
        std::string value = FormatValue(culture, args[index], formatString);
        // The width is a minimum counted in chars, so longer values are kept whole and a
        // multi-byte UTF-8 character counts as several. For abc, {0,6} puts three spaces before it
        // and {0,-6} three after.
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        if (value.size() < width) {
            if (alignment > 0) value.insert(0, width - value.size(), ' ');
            else value.append(width - value.size(), ' ');
        }
        out += value;
    }
    return out;
}

}  // namespace zorv
