#pragma once
// Numbers to text, the same on every machine: invariant culture ('.' decimal point, ',' groups),
// never the process locale.
#include <concepts>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::text {

// Shortest text that parses back to the same value. Plain digits for 1e-5 <= |x| < 1e15, otherwise
// exponent form "1.5E-07" / "1E+15". Whole numbers have no ".0"; -0 prints "-0" so it round-trips.
// NaN -> "NaN", infinities -> "Infinity" / "-Infinity".
std::string FloatToString(float v);
std::string DoubleToString(double v);

// "(1.00, 2.50, -3.00)"
std::string Vector3ToString(const Vector3& v);
std::string Vector2ToString(const Vector2& v);

// Exactly `decimals` digits after the point, rounding the exact binary value with ties away from zero
// (0.125 -> "0.13", 2.5 -> "3"). A result that rounds to zero has no minus sign. decimals outside 0..99
// is clamped with an error.
std::string FormatFixed(double v, int decimals);
// Keeps FormatFixed(3, 2) from being ambiguous once float and double callers both exist.
template <std::integral T>
std::string FormatFixed(T v, int decimals) {
    return FormatFixed(static_cast<double>(v), decimals);
}

// Digit patterns made of '0' (digit always shown), '#' (digit shown when significant), '.' (decimal point)
// and ',' (between integer placeholders: groups of three; right before the point or at the end: divide by
// 1000 each). Rounds like FormatFixed. "0.##": 3.14159 -> "3.14", 2 -> "2"; "###,###": 1234567 -> "1,234,567".
// Any other character logs an error and falls back to DoubleToString.
std::string FormatCustom(double v, std::string_view pattern);

// "True" / "False"
std::string BoolToString(bool b);

}  // namespace engine::text
