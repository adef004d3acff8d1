#pragma once
// Formulas over arithmetic progressions.
namespace zorv {

class MathfArithmeticProgression {
public:
    // (a1 + an) * n / 2.
    static float Sum(float a1, float an, int n);
    // The largest count n - 1, with n at least startN, whose sum by the mean of a1 and an is still below
    // `sum`. startN - 1 when `sum` is not positive, or when a mean that is not positive never reaches it; the
    // overflow error when no int count reaches it.
    static int ApproximateNFromSum(float a1, float an, float sum, int startN);
    // The common difference of an n-term progression from a1 that adds up to `sum`.
    static float CalculateRate(int n, float a1, float sum);
};

}  // namespace zorv
