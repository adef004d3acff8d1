#pragma once
// Scalar number functions: rounding to decimals with ties to even, approximate comparison, range tests,
// clamping, modulo, integer powers, interpolation over integers and over a table, and two easing curves.
// 32-bit integer results wrap instead of overflowing; float-to-integer conversions saturate.
#include <cstdint>
#include <vector>

namespace zorv::Helpers {

class MathfHelper {
public:
    // The greatest element; 0 for an empty array.
    static int64_t Max(const std::vector<int64_t>& array);

    // `a` to `precision` decimals: ties go to the even number (2.5 -> 2, 0.375 -> 0.38).
    static float RoundToPrecision(float a, int precision);
    // Both rounded as above, then compared within a millionth of the larger.
    static bool ApproximatelyScale(float a, float b, int precision);

    // min <= value <= max.
    static bool Between(float value, float min, float max);
    // min <= value < max: integers exclude the upper bound.
    static bool Between(int value, int min, int max);

    // In [0, n) for n > 0; n = 0 gives k, n = -1 gives 0.
    static int Modulo(int k, int n);

    static int MinMax(int value, int min, int max);
    static float MinMax(float value, float min, float max);

    // (value - min) / (max - min), not clamped.
    static float Percentage(float value, float min, float max);
    static float Percentage(int64_t value, int64_t min, int64_t max);

    // Quadratic ease-out that bulges past 1 before the end by `amplitude`; value clamped to [0, 1].
    static float Herp(float start, float end, float value, float amplitude);
    static float Herp(float value, float amplitude);
    // Overshoots and swings back before settling on `end`.
    static float Berp(float start, float end, float value);

    // Adds, keeps the sum inside [min, max] and reports what spilled over in `rest`; true when it spilled.
    static bool RestClampAdd(float min, float max, float& value, float& rest, float addvalue);

    // 1 << (exponentValue & 31); 31 gives the sign bit.
    static int Pow2N(int exponentValue);
    // 1 for exponents <= 0; otherwise the wrapping 32-bit product.
    static int Pow(int baseValue, int exponentValue);

    // Piecewise-linear through the table, t clamped to [0, 1]; fewer than two values is the index error.
    static float Lerp(const std::vector<float>& array, float t);
    static float LerpWithoutClamp(float from, float to, float t);
    // The step rounded half to even.
    static int LerpUnClamped(int from, int to, float t);
    // The step truncated toward zero.
    static int64_t LerpUnClamped(int64_t from, int64_t to, float t);
    static int Lerp(int from, int to, float t);
    static int64_t Lerp(int64_t from, int64_t to, float t);
};

}  // namespace zorv::Helpers
