/*
 * Stateless number functions. Rounding scales by a power of ten, rounds and divides back, and the
 * approximate comparison sends both sides through it first. The integer Lerp overloads clamp t and
 * hand over to LerpUnClamped, which scales the difference in float and adds the step back as an
 * integer.
 */
#include "packages/core/MathfHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "packages/core/LibrarySupport.h"

namespace zorv::Helpers {

namespace {

// Truncates toward zero; NaN gives 0 and values past the range saturate.
int64_t TruncToInt64(float f) {
    if (std::isnan(f)) return 0;
    // Both bounds are powers of two and exact in float, while the largest int64 is not, hence >=
    // here and < below. Casting a value outside them would be undefined.
    if (f >= 9223372036854775808.0f) return std::numeric_limits<int64_t>::max();
    if (f < -9223372036854775808.0f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(f);
}

float RoundScaled(float p) {
    const double pd = p;
    const double whole = std::trunc(pd);
    const double fraction = pd - whole;
    const bool even = std::fmod(whole, 2.0) == 0.0;
    // Exact ties only: 2.5 stays at 2, which is even, and 3.5 goes on to 4. The last line alone
    // would send 2.5 to 3.
    if (p >= 0 && fraction == 0.5) return static_cast<float>(even ? whole : whole + 1);
    if (p < 0 && fraction == -0.5) return static_cast<float>(even ? whole : whole - 1);
    return p >= 0 ? std::floor(p + 0.5f) : std::ceil(p - 0.5f);
}

float Scale(int precision) {
    float scale = 1.0f;
    // Zero or negative precision leaves 1, which rounds to whole numbers. The finite test ends the
    // loop early for a huge precision.
    for (int i = 0; i < precision && std::isfinite(scale); ++i) scale *= 10.0f;
    return scale;
}

constexpr float kPi = 3.1415927f;

}  // namespace

int64_t MathfHelper::Max(const std::vector<int64_t>& array) {
    if (array.empty()) return 0;
    int64_t best = array[0];
    for (int64_t v : array)
        if (v > best) best = v;
    return best;
}

float MathfHelper::RoundToPrecision(float a, int precision) {
    const float scale = Scale(precision);
    return RoundScaled(scale * a) / scale;
}

bool MathfHelper::ApproximatelyScale(float a, float b, int precision) {
    return engine::math::Approximately(RoundToPrecision(a, precision), RoundToPrecision(b, precision));
}

bool MathfHelper::Between(float value, float min, float max) { return min <= value && value <= max; }
bool MathfHelper::Between(int value, int min, int max) { return min <= value && value < max; }

int MathfHelper::Modulo(int k, int n) {
    if (n == 0) return k;
    if (n == -1) return 0;  // also keeps INT_MIN % -1 from trapping
    const int r = k % n;
    // The remainder takes the sign of k: -7 and 3 leave -1, and adding n gives 2.
    return r < 0 ? detail::WrapAdd(r, n) : r;
}

int MathfHelper::MinMax(int value, int min, int max) {
    if (value > max) return max;
    if (value > min) return value;
    return min;
}

float MathfHelper::MinMax(float value, float min, float max) {
    if (value > max) return max;
    if (value < min) return min;
    return value;
}

float MathfHelper::Percentage(float value, float min, float max) { return (value - min) / (max - min); }

float MathfHelper::Percentage(int64_t value, int64_t min, int64_t max) {
    // Subtracting as integers first keeps small differences between large values, which converting
    // each to float could lose.
    return static_cast<float>(detail::WrapSub(value, min)) / static_cast<float>(detail::WrapSub(max, min));
}

float MathfHelper::Herp(float start, float end, float value, float amplitude) {
    return start + (end - start) * Herp(value, amplitude);
}

float MathfHelper::Herp(float value, float amplitude) {
    const float v = engine::math::Clamp01(value);
    // The second term is 0 at both ends, so amplitude only bends the middle: v = 0.5 with
    // amplitude 2 gives 0.75 + 0.5 = 1.25.
    return v * (2.0f - v) + v * ((1.0f - v) * amplitude);
}

float MathfHelper::Berp(float start, float end, float value) {
    const float v = engine::math::Clamp01(value);
    // At v = 1 the power term is 0 and both factors come to 1, so the curve lands on end.
    const float b = (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
                    (1.0f + 1.1f * (1.0f - v));
    return start + (end - start) * b;
}

bool MathfHelper::RestClampAdd(float min, float max, float& value, float& rest, float addvalue) {
    const float s = value + addvalue;
    if (s > max) {
        // The spill is a positive amount on either side: 8 + 5 in [0, 10] stores 10 and leaves 3.
        // Without a spill, rest is not written.
        rest = s - max;
        value = max;
        return true;
    }
    if (s < min) {
        rest = min - s;
        value = min;
        return true;
    }
    value = s;
    return false;
}

int MathfHelper::Pow2N(int exponentValue) {
    return static_cast<int>(1u << (static_cast<uint32_t>(exponentValue) & 31u));
}

int MathfHelper::Pow(int baseValue, int exponentValue) {
    if (exponentValue <= 0) return 1;
    // Squaring gives the same wrapped product as multiplying one factor at a time, in 31 steps at most.
    uint32_t result = 1, factor = static_cast<uint32_t>(baseValue);
    for (uint32_t e = static_cast<uint32_t>(exponentValue); e; e >>= 1) {
        // For 3 to the 5th, bits 1 and 4 of the exponent multiply in 3 and 81, giving 243.
        if (e & 1u) result *= factor;
        factor *= factor;
    }
    return static_cast<int>(result);
}

float MathfHelper::Lerp(const std::vector<float>& array, float t) {
    const long long n = static_cast<long long>(array.size());
    if (n < 2) detail::ThrowIndex(n < 1 ? 0 : 1, n);
    t = engine::math::Clamp01(t);
    const float x = t * static_cast<float>(n - 1);
    // Capping k at n - 2 keeps k + 1 inside the table when t is 1. For {0, 10, 40} and t = 0.75, x
    // is 1.5, k is 1 and the result 25.
    const long long k = std::min<long long>(static_cast<long long>(std::floor(x)), n - 2);
    return array[k] + (x - static_cast<float>(k)) * (array[k + 1] - array[k]);
}

float MathfHelper::LerpWithoutClamp(float from, float to, float t) { return (to - from) * t + from; }

int MathfHelper::LerpUnClamped(int from, int to, float t) {
    const float step = static_cast<float>(detail::WrapSub(to, from)) * t;
    return detail::WrapAdd(from, engine::math::RoundToInt(step));
}

int64_t MathfHelper::LerpUnClamped(int64_t from, int64_t to, float t) {
    const float step = static_cast<float>(detail::WrapSub(to, from)) * t;
    return detail::WrapAdd(from, TruncToInt64(step));
}

int MathfHelper::Lerp(int from, int to, float t) { return LerpUnClamped(from, to, engine::math::Clamp01(t)); }

int64_t MathfHelper::Lerp(int64_t from, int64_t to, float t) {
    return LerpUnClamped(from, to, engine::math::Clamp01(t));
}

}  // namespace zorv::Helpers
