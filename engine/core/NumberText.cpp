/*
 * Turns numbers into text by two routes. The round-trip route asks std::to_chars for the shortest
 * digits and lays them out plain or with an exponent. The fixed and pattern routes print surplus
 * digits, split them at the decimal point and round the strings by hand, since to_chars itself
 * would turn the exact tie 0.125 into 0.12 at two places. FormatFixed and FormatCustom deal with
 * NaN and infinity before rounding a magnitude, and put the sign back afterwards.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::text {

namespace {

// A decimal in scientific shape: value = 0.<digits> * 10^(exponent + 1), i.e. d.ddd * 10^exponent.
struct Scientific {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros (non-zero values only)
    int exponent = 0;
};

// Gets the shortest digits for T itself, so 0.1f yields 1 and not the longer digits it has as a
// double. 1234.5 arrives as 1.2345e+03 and leaves as digits 12345 with exponent 3.
template <class T>
Scientific shortestScientific(T v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    Scientific out;
    size_t i = 0;
    if (s[i] == '-') {
        out.negative = true;
        ++i;
    }
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] != '.') out.digits += s[i];
    }
    if (i < s.size()) out.exponent = std::atoi(std::string(s.substr(i + 1)).c_str());
    return out;
}

// Places the point by comparing exponent + 1, the number of integer digits, with the digits at
// hand. Digits 15 give 0.0015 for exponent -3, 1.5 for exponent 0 and 1500 for exponent 3.
std::string plainForm(const Scientific& d) {
    std::string out = d.negative ? "-" : "";
    const int intDigits = d.exponent + 1;
    const int n = static_cast<int>(d.digits.size());
    if (intDigits <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-intDigits), '0');
        out += d.digits;
    } else if (intDigits >= n) {
        out += d.digits;
        out.append(static_cast<size_t>(intDigits - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<size_t>(intDigits));
        out += '.';
        out.append(d.digits, static_cast<size_t>(intDigits), std::string::npos);
    }
    return out;
}

std::string exponentForm(const Scientific& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1, std::string::npos);
    }
    out += 'E';
    out += d.exponent < 0 ? '-' : '+';
    const int e = std::abs(d.exponent);
    if (e < 10) out += '0';
    out += std::to_string(e);
    return out;
}

// The limits have type T because 1e-5f lies just below the double 1e-5; compared as doubles, that
// float would fall into exponent form.
template <class T>
std::string roundTripText(T v, T plainMin, T plainMax) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Zero has to leave here: it is below plainMin and would otherwise print as 0E+00.
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    const Scientific d = shortestScientific(v);
    const T a = std::fabs(v);
    if (a >= plainMin && a < plainMax) return plainForm(d);
    return exponentForm(d);
}

std::string fixedDigits(double a, int precision) {
    // 309 integer digits at most, plus the point and the requested fraction.
    std::string s(static_cast<size_t>(320 + precision), '\0');
    const auto res = std::to_chars(s.data(), s.data() + s.size(), a, std::chars_format::fixed, precision);
    s.resize(static_cast<size_t>(res.ptr - s.data()));
    return s;
}

// |v| rounded to `decimals` places, ties away from zero, as integer digits and fraction digits.
struct Rounded {
    std::string intPart;   // at least "0"
    std::string fracPart;  // exactly `decimals` digits
};

// |v| / 10^shift split into integer and fraction digits, with at least `precision` fraction digits of |v|
// (rounded only in the last of them).
Rounded splitDigits(double a, int precision, int shift) {
    const std::string s = fixedDigits(a, precision);
    const size_t dot = s.find('.');
    Rounded r;
    r.intPart = s.substr(0, dot);
    r.fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (shift > 0) {
        // Pads so that one digit stays before the point: 5 with shift 3 becomes 0005, then 0 and
        // 005. 1234567 needs no padding and splits into 1234 and 567.
        if (r.intPart.size() < static_cast<size_t>(shift) + 1)
            r.intPart.insert(0, static_cast<size_t>(shift) + 1 - r.intPart.size(), '0');
        const size_t cut = r.intPart.size() - static_cast<size_t>(shift);
        r.fracPart = r.intPart.substr(cut) + r.fracPart;
        r.intPart.resize(cut);
    }
    return r;
}

// |v| / 10^shift rounded to `decimals` places, ties away from zero.
Rounded roundAbs(double a, int decimals, int shift = 0) {
    // A few guard digits decide almost every case; only a guard tail of exactly "5000..." could hide a
    // value just below the halfway point, so then ask for the exact expansion (a double has at most
    // 1074 fraction digits).
    constexpr int kGuard = 24;
    const size_t at = static_cast<size_t>(decimals);
    Rounded r = splitDigits(a, decimals + kGuard, shift);
    // With 1080 places nothing is rounded, so the digit tested below belongs to the exact value
    // and not to a tail rounded up to 5000...
    if (r.fracPart[at] == '5' && r.fracPart.find_first_not_of('0', at + 1) == std::string::npos)
        r = splitDigits(a, 1080, shift);
    const bool up = r.fracPart[at] >= '5';
    r.fracPart.resize(at);
    if (up) {
        // Integer and fraction are joined so a carry can cross the point. 9.996 at two places
        // gives 999, the nines turn to 000, a 1 goes in front, and cutting two digits from the
        // right leaves 10 and 00.
        std::string digits = r.intPart + r.fracPart;
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) digits.insert(digits.begin(), '1');
        else ++digits[static_cast<size_t>(i)];
        const size_t intLen = digits.size() - at;
        r.intPart = digits.substr(0, intLen);
        r.fracPart = digits.substr(intLen);
    }
    return r;
}

bool allZero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// A comma goes in where the digits still to come are a multiple of three: 1234567 gets one before
// 2 and one before 5.
std::string group3(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string FloatToString(float v) { return roundTripText<float>(v, 1e-5f, 1e15f); }
std::string DoubleToString(double v) { return roundTripText<double>(v, 1e-5, 1e15); }

std::string FormatFixed(double v, int decimals) {
    if (decimals < 0 || decimals > 99) {
        Log::Error("FormatFixed: decimals " + std::to_string(decimals) + " is out of range (expected 0..99)");
        decimals = decimals < 0 ? 0 : 99;
    }
    if (!std::isfinite(v)) return nonFinite(v);
    const Rounded r = roundAbs(std::fabs(v), decimals);
    std::string out;
    // The sign waits for the rounded digits: -0.004 at two places prints 0.00, while -0.006 prints
    // -0.01.
    if (std::signbit(v) && !(allZero(r.intPart) && allZero(r.fracPart))) out += '-';
    out += r.intPart;
    if (decimals > 0) {
        out += '.';
        out += r.fracPart;
    }
    return out;
}

// Reads the pattern once to gather counts, then rounds to the number of fraction placeholders and
// trims or pads the digits. For #,##0.0# the scan finds four integer places, grouping, and two
// fraction places of which one is fixed, so 1234.5 prints 1,234.5.
std::string FormatCustom(double v, std::string_view pattern) {
    int intPlaces = 0;       // integer placeholders
    int firstIntZero = -1;   // index of the leftmost integer '0'
    int fracPlaces = 0;      // fraction placeholders
    int lastFracZero = 0;    // fraction digits that are always shown
    int pendingCommas = 0;
    int scaleCommas = 0;
    bool grouping = false;
    bool seenPoint = false;
    for (const char c : pattern) {
        switch (c) {
            case '0':
            case '#':
                if (!seenPoint) {
                    // A comma stays pending until what follows shows its role: a digit placeholder
                    // makes it grouping, the point or the end makes it scaling. One ahead of the
                    // first placeholder is dropped.
                    if (pendingCommas > 0 && intPlaces > 0) grouping = true;
                    pendingCommas = 0;
                    if (c == '0' && firstIntZero < 0) firstIntZero = intPlaces;
                    ++intPlaces;
                } else {
                    ++fracPlaces;
                    if (c == '0') lastFracZero = fracPlaces;
                }
                break;
            case ',':
                if (!seenPoint) ++pendingCommas;
                break;
            case '.':
                if (!seenPoint) {
                    seenPoint = true;
                    if (intPlaces > 0) scaleCommas = pendingCommas;
                    pendingCommas = 0;
                }
                break;
            default:
                Log::Error("FormatCustom: unsupported character '" + std::string(1, c) + "' in pattern \"" +
                           std::string(pattern) + "\" (expected only 0 # . ,)");
                return DoubleToString(v);
        }
    }
    if (!seenPoint && intPlaces > 0) scaleCommas = pendingCommas;
    if (intPlaces == 0 && fracPlaces == 0) {
        Log::Error("FormatCustom: pattern \"" + std::string(pattern) + "\" has no digit placeholder (0 or #)");
        return DoubleToString(v);
    }
    if (!std::isfinite(v)) return nonFinite(v);
    if (scaleCommas > 30) scaleCommas = 30;  // beyond any double's range anyway

    // Scaling by 1000 is a decimal-point shift, so move the digits instead of dividing.
    const Rounded r = roundAbs(std::fabs(v), fracPlaces, 3 * scaleCommas);
    std::string intDigits = r.intPart;
    std::string fracDigits = r.fracPart;

    const bool isZero = allZero(intDigits) && allZero(fracDigits);
    const size_t firstNonZero = intDigits.find_first_not_of('0');
    // Drops the 0 that roundAbs keeps before the point, so #.## shows 0.5 as .5; zeros that the
    // pattern demands are added back below.
    intDigits = firstNonZero == std::string::npos ? "" : intDigits.substr(firstNonZero);
    // Places from the leftmost 0 rightwards are shown even where they are #, so 0## turns 7 into
    // 007.
    const int minInt = firstIntZero < 0 ? 0 : intPlaces - firstIntZero;
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
    // Trailing zeros go only as far back as the last 0 in the pattern: with 0.0## the digits 500
    // shrink to 5, and 000 to a single 0.
    size_t keep = fracDigits.size();
    while (keep > static_cast<size_t>(lastFracZero) && fracDigits[keep - 1] == '0') --keep;
    fracDigits.resize(keep);

    std::string out;
    if (std::signbit(v) && !isZero) out += '-';
    // Grouping follows the padding so that padded zeros count too: 0,000 shows 12 as 0,012.
    out += grouping ? group3(intDigits) : intDigits;
    if (!fracDigits.empty()) {
        out += '.';
        out += fracDigits;
    }
    return out;
}

std::string Vector3ToString(const Vector3& v) {
    return "(" + FormatFixed(v.x, 2) + ", " + FormatFixed(v.y, 2) + ", " + FormatFixed(v.z, 2) + ")";
}

std::string Vector2ToString(const Vector2& v) {
    return "(" + FormatFixed(v.x, 2) + ", " + FormatFixed(v.y, 2) + ")";
}

std::string BoolToString(bool b) { return b ? "True" : "False"; }

}  // namespace engine::text
